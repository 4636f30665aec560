/*
 * Runs ReadOutputArgument on small programs built word by word and checks what it leaves behind:
 * the style, the shared output buffers and the output position. The style's kind tells the
 * outcomes apart: 4 for text, 5 for a row of items, 6 for a number. The first fixture loads a
 * program and calls the reader directly. The second writes two data files, starts a run over them
 * and then either puts the reader back on the first word or lets the run execute the output
 * command itself. Results live in shared state, so the buffers are looked at after the read.
 */
#include "interpreter/output_argument.h"

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/document.h"
#include "core/resource_table.h"
#include "interpreter/step_loop.h"
#include "interpreter/file_commands.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "platform/codepage.h"
#include "runtime/arrays.h"
#include "runtime/data_file_statements.h"
#include "runtime/data_files.h"
#include "runtime/assignment.h"
#include "support/numbers_fixture.h"
#include "support/run_harness.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

// Holds the state that one read needs. GoogleTest builds a new fixture object for each test, so
// the style and the start position are fresh every time.
class OutputArgument : public NumbersFixture {
protected:
    TCurrent<TOutputBuffers>::Scoped buffers_;
    TCurrent<TPositionState>::Scoped positions_;
    TOutputStyle style;
    // These stand for the cursor's place. A read without position words must leave 100 and 50
    // alone, and a read with them must replace both.
    int32_t x = 100;
    int32_t y = 50;
};

TEST_F(OutputArgument, ANumericExpressionIsANumber)
{
    Load(ProgramBuilder().add({Digit(3), PlusOp, Digit(4), EndOfLine}));
    ReadOutputArgument(style, x, y);
    const TOutputBuffers &out = OutputBuffers();
    EXPECT_EQ(style.kind, 6);
    EXPECT_EQ(style.value, 7);
    EXPECT_EQ(out.OutputItems[0], 7);
    EXPECT_EQ(out.OutputItemCount, 1);
    EXPECT_EQ(out.OutputTextLength, 0);
    EXPECT_EQ(x, 100) << "without a position the output stays at the cursor";
    EXPECT_EQ(y, 50);
    // The flag is 1 because no position words followed the value; the test with CellX and CellY
    // expects 0.
    EXPECT_EQ(out.OutputAtCursor, 1);
}

// Item i goes to entry i - 1, so 5050 is the last one kept, in entry 49. Items 51 to 60 are
// written to entry 50 one after another, which leaves 5060 there, while the count stays at 50. The
// style takes its value from the first item, 5001.
TEST_F(OutputArgument, AtMostFiftyItemsAreKeptAndTheLastOneOverwritesTheSpareEntry)
{
    ProgramBuilder program;
    for (int i = 1; i <= 60; ++i)
        program.add(5000 + i);
    program.add(EndOfLine);
    Load(program);
    ReadOutputArgument(style, x, y);
    const TOutputBuffers &out = OutputBuffers();
    EXPECT_EQ(style.kind, 5);
    EXPECT_EQ(style.width, 49);
    EXPECT_EQ(style.value, 5001);
    EXPECT_EQ(out.OutputItemCount, 50);
    EXPECT_EQ(out.OutputItems[49], 5050);
    EXPECT_EQ(out.OutputItems[50], 5060);
}

struct TextCase {
    size_t length;
    // Counts the closing 0 as well, so an empty text gives 1 and three characters give 4. A text
    // that fills the cells has no closing 0 to count.
    int32_t textLength; // OutputTextLength
    // The style's own copy of the text stops at 255 characters, even where the cells hold more.
    int styleChars;
};

TEST_F(OutputArgument, ATextFillsTheCellsAndTheStyleKeepsItsFirstCharacters)
{
    for (const TextCase c : {TextCase{0, 1, 0}, TextCase{3, 4, 3}, TextCase{6000, 5298, 255}}) {
        SCOPED_TRACE(c.length);
        // The word 209001 stands for a text variable whose content is taken from texts[0], so that
        // entry has to be filled before the read below.
        Load(ProgramBuilder().add({209001, EndOfLine}));
        std::string text(c.length, 'x');
        // A repeating alphabet instead of one letter, so that a text shifted by a cell would show
        // up in the check of the last cell.
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>('a' + i % 26);
        GlobalVariables()->texts[0].chars = text;
        ReadOutputArgument(style, x, y);
        const TOutputBuffers &out = OutputBuffers();
        EXPECT_EQ(style.kind, 4);
        EXPECT_EQ(out.OutputTextLength, c.textLength);
        EXPECT_EQ(style.text.length(), c.styleChars);
        if (c.length < OutputCharCells) {
            EXPECT_EQ(out.OutputChars[c.length].ch, 0) << "a closing 0";
        } else {
            EXPECT_EQ(out.OutputChars[OutputCharCells - 1].ch, text[OutputCharCells - 1]) << "no room for the 0";
        }
        if (c.length > 0) {
            EXPECT_EQ(out.OutputChars[0].ch, 'a');
        }
    }
}

TEST_F(OutputArgument, APositionReplacesTheCursor)
{
    // x 2 (cells) after the value: the position's own unit words.
    Load(ProgramBuilder().add({Digit(5), CellX, Digit(2), CellY, Digit(3), EndOfLine}));
    ReadOutputArgument(style, x, y);
    EXPECT_EQ(OutputBuffers().OutputAtCursor, 0);
    EXPECT_EQ(RunState().OutputCursor.Shown, 0);
    // Cell positions count in steps of 39 across and 29 down, so X 2 Y 3 becomes 78 and 87 pixels.
    EXPECT_EQ(x, 2 * 39);
    EXPECT_EQ(y, 3 * 29);
}

TEST_F(OutputArgument, ABadNumberStopsTheRun)
{
    // The value is computed while the argument is read, so 1 / 0 raises out of ReadOutputArgument
    // itself.
    Load(ProgramBuilder().add({Digit(1), DivideOp, Digit(0), EndOfLine}));
    EXPECT_THROW(ReadOutputArgument(style, x, y), ESyntaxError);
}


// A file read as the value: the run is started on the output argument's words, which are then
// read directly, as the text output command reads them.
class OutputFileValue : public ::testing::Test {
protected:
    void SetUp() override
    {
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = "out";
        // File 1: two records of the format B I L; file 2: lines of text.
        write("rec.bin", test::Bytes().u8(1).i16(2).i32(3).u8(4).i16(-5).i32(600).data());
        Document().ResourceTable.cell(ColumnFiles, 0) = "rec.bin BIL";
        write("lines.txt", "one\r\ntwo words\r\n");
        Document().ResourceTable.cell(ColumnFiles, 1) = "lines.txt";
    }
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(dir.path() + "/" + name);
        // A failed ASSERT_TRUE returns from this helper only, which is why it has to return void;
        // the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Reads the argument; RunPos is left where the reader ended.
    void read(const ProgramBuilder &program)
    {
        h.start(program);
        // The position and the count of words left are set back together, and FetchToken then
        // makes the first word current, because the reader is entered on a token that is already
        // fetched.
        RunPos() = 0;
        RunItemsLeft() = ProgramBuffer().count;
        FetchToken();
        ReadOutputArgument(style, x, y);
    }
    std::string cells() const
    {
        const TOutputBuffers &out = OutputBuffers();
        std::string text;
        // OutputTextLength includes the closing 0, so the loop stops one short of it. Writing the
        // test as i + 1 < length also makes a length of 0 give an empty string.
        for (int i = 0; i + 1 < out.OutputTextLength; ++i)
            text += static_cast<char>(out.OutputChars[static_cast<size_t>(i)].ch);
        return text;
    }

    // Members are destroyed in reverse order: the harness goes first, then the document, and the
    // folder last, after everything that may refer to its files.
    test::TempDir dir;
    TCurrent<TDocument>::Scoped document;
    test::TRunHarness h;
    TOutputStyle style;
    int32_t x = 0;
    int32_t y = 0;
};

TEST_F(OutputFileValue, FieldsRecordsAndTextLines)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> words;
        uint8_t kind;
        double value;
        std::string text;
    };
    // The fields of record 2 are joined without separators: 4, -5 and 600 give "4-5600". Naming
    // field 3 gives the number 600 instead of text, and the interval 1 to 3 cuts "two" out of "two
    // words".
    const std::vector<Case> cases = {
        // A whole record of several fields is one line of its fields.
        {"a whole record", {Files, Digit(1), CommaSeparator, Digit(2)}, 4, 0, "4-5600"},
        {"one field of a record", {Files, Digit(1), CommaSeparator, Digit(2), CommaSeparator, Digit(3)}, 6, 600, ""},
        {"a line of a text file", {Files, Digit(2), CommaSeparator, Digit(2)}, 4, 0, "two words"},
        {"a part of the line", {Files, Digit(2), CommaSeparator, Digit(2), IndexOpen, Digit(1), CmdInterval, Digit(3),
                                IndexClose}, 4, 0, "two"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder p;
        for (TIconCode w : c.words)
            p.add(w);
        p.add(EndOfLine);
        read(p);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(style.kind, c.kind);
        if (c.kind == 4) {
            EXPECT_EQ(cells(), c.text);
            EXPECT_EQ(style.text.str(), c.text);
        } else {
            EXPECT_EQ(style.value, c.value);
            EXPECT_EQ(OutputBuffers().OutputTextLength, 0);
        }
        // The reader ended behind the value, on the line end.
        EXPECT_EQ(TokenState().TokenCode, EndOfLine);
        // Each case starts a run of its own, so the current one is ended before the next start.
        h.finish();
    }
}

TEST_F(OutputFileValue, ATextAfterTheLineIsAppended)
{
    read(ProgramBuilder().add({Files, Digit(2), CommaSeparator, Digit(1)}).literal("\"!").add(EndOfLine));
    EXPECT_EQ(cells(), "one!");
    // Three characters from the file, one from the literal and the closing 0 make 5.
    EXPECT_EQ(OutputBuffers().OutputTextLength, 5);
    EXPECT_EQ(TokenState().TokenCode, EndOfLine);
}

TEST_F(OutputFileValue, TheTextOutputShowsAFileLineInARun)
{
    // Output of line 1, then one step: the run reaches its end.
    h.start(ProgramBuilder().add({OutText, Files, Digit(2), CommaSeparator, Digit(1), EndOfLine, CmdStep}));
    h.run(1000);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_FALSE(h.running());
    EXPECT_EQ(cells(), "one");
}

TEST_F(OutputFileValue, AFileWithoutARecordNumberShowsItsCurrentRecordAsText)
{
    // Without a record number the file is the output's subject: its current record, formatted.
    h.start(ProgramBuilder().add({Files, Digit(1), EndOfLine}));
    // The value 1 is the slot of file 2, on purpose a different file from the one the program
    // names, so that the check below can tell whether the read put it back.
    DataFileState().LastFileRead = 1;
    // Byte 7 is the start of the second record of file 1.
    FileSlot(0).Position = 7;
    RunPos() = 0;
    RunItemsLeft() = ProgramBuffer().count;
    FetchToken();
    ReadOutputArgument(style, x, y);
    EXPECT_EQ(h.errorText(), "");
    const TOutputBuffers &out = OutputBuffers();
    EXPECT_EQ(out.OutputToFile, 1);
    EXPECT_EQ(out.OutputChars[OutputFileSlotCell].ch, 0) << "the slot of file 1";
    EXPECT_EQ(style.kind, 4);
    // The formatted record is counted in OutputCharsLength, not in OutputTextLength, which stays
    // 0.
    EXPECT_EQ(out.OutputTextLength, 0);
    EXPECT_EQ(DataFileState().LastFileRead, 1) << "the last file read stays";
    // FormatFileRecordText works on the last file read. Slot 0 is file 1, so this call formats the
    // same record as the read did and gives the text to compare with.
    DataFileState().LastFileRead = 0;
    const std::string second = FormatFileRecordText().str();
    EXPECT_NE(second.find("600"), std::string::npos) << "the second record: " << second;
    EXPECT_EQ(style.text.str(), second);
    EXPECT_EQ(out.OutputCharsLength, static_cast<int32_t>(second.size()) + 1);
    EXPECT_EQ(out.OutputChars[0].flag, 1);
    EXPECT_EQ(TokenState().TokenCode, EndOfLine);
}

} // namespace
} // namespace tamrie
