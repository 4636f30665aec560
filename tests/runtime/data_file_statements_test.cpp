/*
 * Runs small icon programs against files in a temporary folder and compares the bytes left on
 * disk, or the value handed back, with the expected ones. A test writes a file, names it in a row
 * of the files column, loads a program and then calls the statement or evaluator. Rows and the
 * argument of ExecuteFileCommand count from 0, while file, record and field numbers inside a
 * program count from 1. Seeking and reading share the slot's Position, so several tests also check
 * that it comes back unchanged.
 */
#include "runtime/data_file_statements.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include "core/document.h"
#include "core/run_flags.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/switch_statement.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/arrays.h"
#include "runtime/assignment.h"
#include "runtime/data_file_services.h"
#include "runtime/data_files.h"
#include "runtime/event_queue.h"
#include "runtime/variables.h"
#include "support/arguments_number_fixture.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::Bytes;
using test::TempDir;

class FileStatement : public test::NumberArgumentsTest {
protected:
    void SetUp() override
    {
        NumberArgumentsTest::SetUp();
        RunFlags().RunActive = true;
        Document().ProgramFolder = ToShortString(dir.path() + "/");
    }
    // Row n is what a program calls file n + 1. The cell is filled before the reset, so that the
    // slot starts from the new text.
    void entry(int n, const char *text)
    {
        Document().ResourceTable.cell(ColumnFiles, n) = text;
        ResetFileSlot(n);
    }
    // WriteOnly empties an existing file first, and f closes at the end of the scope, so the bytes
    // are on disk before the runtime opens the file. A failed ASSERT leaves just this helper; the
    // calling test runs on.
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker keeps a file that cannot be opened apart from an empty one.
    QByteArray read(const char *name) const
    {
        QFile f(dir.path() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Declared first and therefore destroyed last, after the scoped states below.
    TempDir dir;
    TCurrent<TDataFileState>::Scoped files;
    TCurrent<TRecordPosCacheState>::Scoped cache;
    TCurrent<TRunState>::Scoped runState;
    TCurrent<TVariablesState>::Scoped variables;
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TSwitchValueState>::Scoped switches;
    TCurrent<TEventQueueState>::Scoped events;
};

// Record 5 of 4-byte fields starts at byte 16, but the file ends at 8, so records 3 and 4 are
// filled with zeros before the 7 is written.
TEST_F(FileStatement, NumberIntoRecordPastTheEnd_ExtendsWithZeros)
{
    write("l.bin", Bytes().i32(1).i32(2).data());
    entry(0, "l.bin L");
    load(ProgramBuilder().add(CommaSeparator).number(5).add(AssignOp).number(7).add(CmdStep));
    ExecuteFileCommand(0);
    EXPECT_EQ(read("l.bin"), Bytes().i32(1).i32(2).i32(0).i32(0).i32(7).data());
    EXPECT_EQ(FileSlot(0).Position, 0) << "the position before the statement comes back";
}

// A Wb record takes 3 bytes. Record 2, field 1 is the word at byte 3, where 20 + 5 gives 25.
TEST_F(FileStatement, IncreaseAtPosition_AddsToTheField)
{
    write("w.bin", Bytes().i16(10).u8(3).i16(20).u8(4).data());
    entry(0, "w.bin Wb");
    load(ProgramBuilder().add(CommaSeparator).number(2).add(CommaSeparator).number(1)
             .add(IncreaseOp).number(5).add(CmdStep));
    ExecuteFileCommand(0);
    EXPECT_EQ(read("w.bin"), Bytes().i16(10).u8(3).i16(25).u8(4).data());
    // Record 1, field 2 is the single byte at offset 2, where 3 - 1 gives 2; its neighbours must
    // keep their values.
    load(ProgramBuilder().add(CommaSeparator).number(1).add(CommaSeparator).number(2)
             .add(DecreaseOp).number(1).add(CmdStep));
    ExecuteFileCommand(0);
    EXPECT_EQ(read("w.bin"), Bytes().i16(10).u8(2).i16(25).u8(4).data());
}

TEST_F(FileStatement, TextLines_ReplaceInsertDelete)
{
    write("t.txt", "a\r\nb\r\n");
    entry(0, "t.txt");
    load(ProgramBuilder().add(CommaSeparator).number(2).add(AssignOp).literal("\"x\ry").add(CmdStep));
    ExecuteFileCommand(0);
    EXPECT_EQ(read("t.txt"), QByteArray("a\r\nx\r\ny\r\n")) << "a CR inside the text gets its LF";

    // Without a record number the statement works at the slot's position, still 0 here, so the new
    // line goes in front of the first one.
    load(ProgramBuilder().add(IncreaseOp).literal("\"new").add(CmdStep));
    ExecuteFileCommand(0);
    EXPECT_EQ(read("t.txt"), QByteArray("new\r\na\r\nx\r\ny\r\n"));

    // On a text file the decrease operator removes the line at the position instead of
    // subtracting.
    load(ProgramBuilder().add(DecreaseOp).number(0).add(CmdStep));
    ExecuteFileCommand(0);
    EXPECT_EQ(read("t.txt"), QByteArray("a\r\nx\r\ny\r\n"));
}

// Character positions count from 1. The line has three characters, so 5 needs one space as
// padding, 4 appends directly and 2 replaces the b; the line break stays behind the text.
TEST_F(FileStatement, CharacterPosition_OverwritesAndPads)
{
    struct Case {
        int pos;
        const char *want;
    } cases[] = {{5, "abc Z\r\n"}, {4, "abcZ\r\n"}, {2, "aZc\r\n"}};
    for (const Case &c : cases) {
        write("c.txt", "abc\r\n");
        entry(0, "c.txt");
        load(ProgramBuilder().add(CommaSeparator).number(1).add(IndexOpen).number(c.pos).add(IndexClose)
                 .add(AssignOp).literal("\"Z").add(CmdStep));
        ExecuteFileCommand(0);
        EXPECT_EQ(read("c.txt"), QByteArray(c.want)) << c.pos;
    }
}

// The three programs fail on a step icon in place of an operator, on record 0, and on an index
// that is not closed. None of them may change the file.
TEST_F(FileStatement, Errors_BadOperatorAndPositionBelowOne)
{
    write("l.bin", Bytes().i32(1).data());
    entry(0, "l.bin L");
    load(ProgramBuilder().add(CommaSeparator).number(1).add(CmdStep).number(2));
    EXPECT_THROW(ExecuteFileCommand(0), ESyntaxError);
    load(ProgramBuilder().add(CommaSeparator).number(0).add(AssignOp).number(2));
    EvaluationErrors().ProgramErrorCode = 0;
    EXPECT_THROW(ExecuteFileCommand(0), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 20);
    // The code still holds 20 from the statement before, so a 4 can come from this one alone.
    load(ProgramBuilder().add(CommaSeparator).number(1).add(IndexOpen).number(2).add(AssignOp).number(2));
    EXPECT_THROW(ExecuteFileCommand(0), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 4);
    EXPECT_EQ(read("l.bin"), Bytes().i32(1).data());
}

TEST_F(FileStatement, FileValues_RecordKindsAndExistence)
{
    double real = 4.75;
    write("r.bin", QByteArray(reinterpret_cast<const char *>(&real), 8));
    write("l.bin", Bytes().i32(-4).i32(11).data());
    write("t.txt", "first\r\nsecond\r\n");
    entry(0, "r.bin r");
    entry(1, "l.bin L");
    entry(2, "t.txt");
    entry(3, "missing.bin L");
    struct Case {
        int file, record;
        TValueKind kind;
        double value;
    } cases[] = {{1, 1, KindReal, 4.75}, {2, 2, KindInteger, 11}, {3, 2, KindText, 's'}};
    // A text record returns the code of its first character as the number, 's' for "second", and
    // leaves the whole line in the value buffer.
    for (const Case &c : cases) {
        load(ProgramBuilder().number(c.file).add(CommaSeparator).number(c.record).add(CmdStep));
        double value = 0;
        ShortString format;
        int32_t given = 0;
        EXPECT_EQ(EvalFileValue(value, format, given), c.kind) << c.file;
        EXPECT_EQ(value, c.value) << c.file;
        EXPECT_EQ(given, 1);
    }
    EXPECT_EQ(RunValueBuffer().texts[0].chars, "second");
    EXPECT_EQ(FileSlot(2).Position, 0) << "a read as a value leaves the position";
    // With no record number the value tells whether the file exists: 1 for l.bin, 0 for
    // missing.bin. Starting at -1 shows that both answers are really written.
    for (int file : {2, 4}) {
        load(ProgramBuilder().number(file).add(CmdStep));
        double value = -1;
        ShortString format;
        int32_t given = 0;
        EvalFileValue(value, format, given);
        EXPECT_EQ(value, file == 2 ? 1 : 0);
    }
}

// Whole days count from 30 December 1899, which makes 24 December 2023 day 45284. A digit after
// the icon picks one part, and endPos is then 3 instead of 2 because that digit belongs to the
// value.
TEST_F(FileStatement, FileValues_DateIconAfterTheNumberGivesTheFileDate)
{
    write("d.txt", "x");
    entry(0, "d.txt");
    ASSERT_TRUE(tamrie::SetFileDate(dir.path() + "/d.txt", QDateTime(QDate(2023, 12, 24), QTime(18, 30, 15))));
    struct Case {
        const char *what;
        std::vector<TIconCode> program;
        TValueKind kind;
        double value;
        int32_t endPos;
    } cases[] = {
        {"year", {Digit(1), DateOf, Digit(1), CmdStep}, KindInteger, 2023, 3},
        {"whole days", {Digit(1), DateOf, CmdStep}, KindDate, 45284, 2},
        {"minutes", {Digit(1), TimeOf, Digit(2), CmdStep}, KindInteger, 30, 3},
        {"date and time", {Digit(1), DateTime, CmdStep}, KindDateTime, 45284 + (18 * 3600 + 30 * 60 + 15) / 86400.0, 2},
    };
    for (const Case &c : cases) {
        ProgramBuilder p;
        for (TIconCode code : c.program)
            p.add(code);
        load(p);
        double value = 0;
        ShortString format;
        int32_t given = -1;
        EXPECT_EQ(EvalFileValue(value, format, given), c.kind) << c.what;
        // One second is about 1.2e-5 of a day, so this tolerance still catches a time that is a
        // second off.
        EXPECT_NEAR(value, c.value, 1e-6) << c.what;
        EXPECT_EQ(given, 0) << c.what;
        EXPECT_EQ(RunPos(), c.endPos) << c.what << ": RunPos behind the value";
    }
}

// The lines take 3, 4 and 5 bytes with their line breaks, 12 together.
TEST_F(FileStatement, FileLength_InRecordsAndBytes)
{
    write("t.txt", "a\r\nbb\r\nccc\r\n");
    entry(0, "t.txt");
    load(ProgramBuilder().number(1).add(AnyObject).add(CmdStep));
    EXPECT_EQ(EvalFileLength(), 3);
    load(ProgramBuilder().number(1).add({NumberOfObject, AnyObject}).add(CmdStep));
    EXPECT_EQ(EvalFileLength(), 12);
}

// Numbers are right-aligned in widths 4, 8, 7 and 12 for B, I, W and L. The real and the hyphen
// follow without padding, and each text gets one space in front. The record is 1 + 2 + 2 + 4 + 8 +
// 4 + 5 = 26 bytes long.
TEST_F(FileStatement, FormatFileRecordText_TheRecordAtThePositionInColumns)
{
    const double half = 0.5;
    write("r.bin", Bytes()
                       .u8(7).i16(-12).i16(65000).i32(123456)
                       .raw(QByteArray(reinterpret_cast<const char *>(&half), 8))
                       .raw(QByteArray("Ala", 4)).raw("kot\r\n")
                       .u8(9)
                       .data());
    entry(0, "r.bin BIWLR-ST");
    // FormatFileRecordText takes no file argument; this field selects the slot.
    DataFileState().LastFileRead = 0;
    RunValueBuffer().texts[0].chars = "kept";
    EXPECT_EQ(FormatFileRecordText().str(), "   7     -12  65000      1234560.5- Ala kot");
    EXPECT_EQ(FileSlot(0).Position, 0) << "the position stays";
    EXPECT_EQ(RunValueBuffer().texts[0].chars, "kept") << "the last value read stays";

    // The next record: at the position of the slot, with what is missing read as zero.
    FileSlot(0).Position = 26;
    EXPECT_EQ(FormatFileRecordText().str(), "   9       0      0           00-  ");
}

TEST_F(FileStatement, FormatFileRecordText_MissingFileOrScanModeIsEmpty)
{
    entry(3, "nowhere.bin L");
    DataFileState().LastFileRead = 3;
    EXPECT_EQ(FormatFileRecordText().str(), "");
    // The file exists now, so scan mode is the one remaining reason for an empty text.
    write("l.bin", Bytes().i32(5).data());
    entry(3, "l.bin L");
    scanMode();
    EXPECT_EQ(FormatFileRecordText().str(), "");
}

} // namespace
} // namespace tamrie
