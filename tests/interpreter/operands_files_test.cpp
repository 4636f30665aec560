// Whole runs of programs that compute values from files and folders: sizes, counts, records,
// dates, the existence of a variable stack, and the texts of files, folders and table cells.
#include "interpreter/operands.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/resource_table.h"
#include "interpreter/step_loop.h"
#include "interpreter/file_commands.h"
#include "interpreter/file_tree.h"
#include "interpreter/run_state.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/assignment.h"
#include "runtime/data_file_services.h"
#include "runtime/data_files.h"
#include "runtime/variables.h"
#include "support/run_harness.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::Bytes;
using test::TempDir;

// The thousands part of a code picks the variable type (203 integer, 206 real, 209 text) and the
// last three digits its number from 1, so 203002 further down is the second integer variable. The
// text() helper of the fixture depends on this split.
constexpr TIconCode IntA = 203001;
constexpr TIconCode RealA = 206001;
constexpr TIconCode TextA = 209001;

// Creates the missing parent folders first, because opening a file for writing does not make them.
// ASSERT_TRUE leaves only this helper when the open fails: the calling test is marked as failed
// but goes on.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs in a program folder of their own, with the file statements installed.
class FileValueRuns : public ::testing::Test {
protected:
    // The folder settings come before the table entries and the files, so names such as rec.bin
    // and box belong to the temporary folder. The sizes written here are the source of the
    // expected numbers in the tests, so a change of contents has to be carried over to them.
    void SetUp() override
    {
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = "hra";
        // The old folder has to be noted before setCurrent, since TearDown puts it back from here.
        saved = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // File 1: three records of the format B I L (1 + 2 + 4 bytes each).
        WriteAll(dir.path() + "/rec.bin", Bytes().u8(1).i16(2).i32(3).u8(4).i16(5).i32(6).u8(7).i16(8).i32(9).data());
        // Table rows count from 0 and file numbers from 1, so row 0 is file 1. The letters after
        // the name give the record format, and the entry is also read back whole as a text in the
        // last test.
        Document().ResourceTable.cell(ColumnFiles, 0) = "rec.bin BIL";
        // File 2: three lines of text.
        WriteAll(dir.path() + "/lines.txt", "one\r\ntwo\r\nthree\r\n");
        Document().ResourceTable.cell(ColumnFiles, 1) = "lines.txt";
        // A folder of two files (3 and 5 bytes) and one sub-folder with a file of 7 bytes.
        WriteAll(dir.path() + "/box/a.txt", "aaa");
        WriteAll(dir.path() + "/box/b.txt", "bbbbb");
        WriteAll(dir.path() + "/box/sub/c.txt", "ccccccc");
    }
    void TearDown() override
    {
        // This runs before the members are destroyed, so the process has already left the
        // temporary folder when dir goes away.
        QDir::setCurrent(saved);
    }
    // Takes the number out of the code and turns it into an index from 0: 209002 % 1000 - 1 gives
    // element 1. The number must be at least 1, as a code ending in 000 would give -1 and wrap to
    // a huge index.
    std::string text(TIconCode code) const { return GlobalVariables()->texts[static_cast<size_t>(code % 1000 - 1)].chars; }

    // Members are built in this order and destroyed in reverse, so the harness goes first and the
    // folder last. A harness declared above the scoped states would outlive them.
    TempDir dir;
    QString saved;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TDataFileState>::Scoped files;
    TCurrent<TRecordPosCacheState>::Scoped cache;
    test::TRunHarness h;
};

// The value function adds only the words to the right of the assignment. The loop puts the target
// and the assignment icon in front of them, and the target code is used again to read the result.
struct ValueCase {
    const char *name;
    TIconCode target;
    std::function<void(ProgramBuilder &)> value;
    double expected;
};

// All cases run in one fixture on the same files, so a case added here must not change them, or
// the later numbers no longer hold.
TEST_F(FileValueRuns, SizesCountsAndRecordsOfFilesAndFolders)
{
    // The numbers follow from SetUp: 3 records of 1 + 2 + 4 bytes are 21, field 3 of a record is
    // the L of 4 bytes, box holds 3 + 5 = 8 bytes and its tree 8 + 7 = 15. The 17 bytes of
    // lines.txt are 11 letters and three line ends of 2 bytes.
    const std::vector<ValueCase> cases = {
        {"bytes of a file", IntA, [](ProgramBuilder &p) { p.add({FileLength, Digit(1)}); }, 21},
        {"records of a file", IntA, [](ProgramBuilder &p) { p.add({FileCount, Digit(1)}); }, 3},
        {"lines of a text file", IntA, [](ProgramBuilder &p) { p.add({FileCount, Digit(2)}); }, 3},
        {"bytes of the field at a position", IntA,
         [](ProgramBuilder &p) { p.add({FileLength, Digit(1), CommaSeparator, Digit(2), CommaSeparator, Digit(3)}); },
         4},
        {"fields of a record", IntA, [](ProgramBuilder &p) { p.add({FileCount, Digit(1), CommaSeparator, Digit(2)}); },
         3},
        {"one field when a field is named", IntA,
         [](ProgramBuilder &p) { p.add({FileCount, Digit(1), CommaSeparator, Digit(2), CommaSeparator, Digit(2)}); },
         1},
        {"bytes of a folder's files", IntA, [](ProgramBuilder &p) { p.add({FileLength, Folders}).literal("\"box"); },
         8},
        {"bytes of a folder tree", IntA,
         [](ProgramBuilder &p) { p.add({FileLength, FileLength, Folders}).literal("\"box"); }, 15},
        {"files of a folder tree, in brackets", IntA,
         [](ProgramBuilder &p) {
             p.add({FileCount, FileCount, ParenOpen, Folders}).literal("\"box").add({Files, ParenClose});
         },
         3},
        {"sub-folders of a folder, itself left out", IntA,
         [](ProgramBuilder &p) { p.add({FileCount, Folders}).literal("\"box").add(Folders); }, 1},
        // The file icon is a text word: in a number it stands behind an operator.
        {"a record read as a value, in a sum", IntA,
         [](ProgramBuilder &p) {
             // Field 3 of record 3 holds 9, and 1 + 9 gives 10.
             p.add({Digit(1), PlusOp, Files, Digit(1), CommaSeparator, Digit(3), CommaSeparator, Digit(3)});
         },
         10},
        {"the number of sub-folders", IntA,
         [](ProgramBuilder &p) { p.add({NumberOfObject, Folders}).literal("\"box"); }, 1},
        {"the number of files of a folder", IntA,
         [](ProgramBuilder &p) { p.add({NumberOfObject, Folders}).literal("\"box").add(Files); }, 2},
        {"the number of records of a whole file", IntA,
         [](ProgramBuilder &p) { p.add({NumberOfObject, Files, Digit(2), AnyObject}); }, 3},
        {"the number of bytes of a whole file", IntA,
         [](ProgramBuilder &p) { p.add({NumberOfObject, Files, Digit(2), NumberOfObject, AnyObject}); }, 17},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder p;
        p.add({c.target, AssignOp});
        c.value(p);
        h.start(p);
        h.run(1000);
        // The error text is compared before the number, so a run that stopped shows its reason
        // beside the wrong value. EXPECT lets the remaining cases run on.
        EXPECT_EQ(h.errorText(), "");
        EXPECT_DOUBLE_EQ(h.number(c.target), c.expected);
    }
}

TEST_F(FileValueRuns, ASizeOfABadFileNumberStopsTheRun)
{
    // The minus form of a file number names no file a size can be taken of.
    h.start(ProgramBuilder().add({IntA, AssignOp, FileLength, MinusOp, Digit(1)}));
    h.run(1000);
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
}

TEST_F(FileValueRuns, DatesAndTimesOfAFile)
{
    WriteAll(dir.path() + "/d.txt", "x");
    const QDateTime stamp(QDate(2023, 12, 24), QTime(18, 30, 15));
    // The stamp has to be set after the file is written, because writing would replace the
    // modification time with the present one.
    ASSERT_TRUE(tamrie::SetFileDate(dir.path() + "/d.txt", stamp));
    // The whole part counts days and the fraction is the time of day: 18:30:15 is 66615 of 86400
    // seconds, about 0.771. The cases split the value with trunc accordingly.
    const double days = DateTimeToValue(stamp);
    const std::vector<ValueCase> cases = {
        {"the date of a file", IntA, [](ProgramBuilder &p) { p.add({DateOf, Files}).literal("\"d.txt"); },
         std::trunc(days)},
        {"the month of a file's date", IntA,
         [](ProgramBuilder &p) { p.add({DateOf, Digit(2), Files}).literal("\"d.txt"); }, 12},
        {"the hours of a file's time", IntA,
         [](ProgramBuilder &p) { p.add({TimeOf, Digit(1), Files}).literal("\"d.txt"); }, 18},
        {"the minutes of a file's time", IntA,
         [](ProgramBuilder &p) { p.add({TimeOf, Digit(2), Files}).literal("\"d.txt"); }, 30},
        {"the time of day of a file", RealA, [](ProgramBuilder &p) { p.add({TimeOf, Files}).literal("\"d.txt"); },
         days - std::trunc(days)},
        {"the date and time of a file", RealA,
         [](ProgramBuilder &p) { p.add({DateTime, Files}).literal("\"d.txt"); }, days},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder p;
        p.add({c.target, AssignOp});
        c.value(p);
        h.start(p);
        h.run(1000);
        EXPECT_EQ(h.errorText(), "");
        // The tolerance is in days, so 1e-6 allows less than a tenth of a second. The whole-number
        // cases go through the same check.
        EXPECT_NEAR(h.number(c.target), c.expected, 1e-6);
    }
}

// The same expression is read twice with the saving of stack 3 between, so the change from 0 to 1
// can come only from that statement.
TEST_F(FileValueRuns, AStackWithoutAVariableTellsWhetherItsFileExists)
{
    // A := stack 3; stack 3 =; B := stack 3
    h.start(ProgramBuilder()
                .add({IntA, AssignOp, Heap, Digit(3), EndOfLine})
                .add({Heap, Digit(3), AssignOp, EndOfLine})
                .add({203002, AssignOp, Heap, Digit(3), EndOfLine}));
    h.run(1000);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(h.number(IntA), 0);
    EXPECT_EQ(h.number(203002), 1);
}

// Each variable is changed after its stack is saved and before the stack is read, so the old value
// can come only from the stack.
TEST_F(FileValueRuns, AVariableAsAStackHoldsIt)
{
    // A := 7; stack 4 =; A := 1; B := stack 4 A; T := "x"; stack 5 =; T := ""; U := stack 5 T
    h.start(ProgramBuilder()
                .add({IntA, AssignOp, Digit(7), EndOfLine, Heap, Digit(4), AssignOp, EndOfLine})
                .add({IntA, AssignOp, Digit(1), EndOfLine, 203002, AssignOp, Heap, Digit(4), IntA, EndOfLine})
                .add({TextA, AssignOp})
                .literal("\"x")
                .add({EndOfLine, Heap, Digit(5), AssignOp, EndOfLine, TextA, AssignOp})
                .literal("\"")
                .add({EndOfLine, 209002, AssignOp, Heap, Digit(5), TextA, EndOfLine}));
    h.run(1000);
    EXPECT_EQ(h.errorText(), "");
    // Reading stack 4 into the second variable must leave the first one at its later value.
    EXPECT_EQ(h.number(IntA), 1);
    EXPECT_EQ(h.number(203002), 7);
    EXPECT_EQ(text(209002), "x");
}

TEST_F(FileValueRuns, TextsOfFilesFoldersAndTableCells)
{
    // File 3 names the same file as file 2, so the attribute cases reach it by both numbers and
    // expect the same letters.
    Document().ResourceTable.cell(ColumnFiles, 2) = "lines.txt";
    ASSERT_TRUE(tamrie::SetFileAttributes(dir.path() + "/lines.txt", 1));
    // The cell is addressed from 0 here and from 1 in the program, where it is column 3, row 5.
    Document().ResourceTable.cell(2, 4) = "zvuk.wav";
    // The path in front of a folder text depends on the temporary folder, so onlyTheEnd limits the
    // comparison to the closing characters.
    struct TextCase {
        const char *name;
        std::function<void(ProgramBuilder &)> value;
        std::string expected;
        bool onlyTheEnd = false;
    };
    const std::vector<TextCase> cases = {
        {"a line read from a file", [](ProgramBuilder &p) { p.add({Files, Digit(2), CommaSeparator, Digit(2)}); },
         "two"},
        {"a file's table entry", [](ProgramBuilder &p) { p.add({Files, Digit(1)}); }, "rec.bin BIL"},
        {"a file's attribute letters", [](ProgramBuilder &p) { p.add({FFAtributes, Digit(3)}); }, "R...."},
        {"attribute letters after a file number", [](ProgramBuilder &p) { p.add({Files, Digit(2), FFAtributes}); },
         "R...."},
        {"a table cell", [](ProgramBuilder &p) { p.add({MultimediaTable, Digit(3), CommaSeparator, Digit(5)}); },
         "zvuk.wav"},
        {"a folder path and a text after it",
         [](ProgramBuilder &p) { p.add(Folders).literal("\"box").add(PlusOp).literal("\"!"); }, "box!", true},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder p;
        p.add({TextA, AssignOp});
        c.value(p);
        h.start(p);
        h.run(1000);
        EXPECT_EQ(h.errorText(), "");
        const std::string got = text(TextA);
        // The size check demands something in front of the expected end, so a bare "box!" without
        // its path fails.
        if (c.onlyTheEnd)
            EXPECT_TRUE(got.size() > c.expected.size() && got.ends_with(c.expected)) << got;
        else
            EXPECT_EQ(got, c.expected);
    }
    // The read-only mark is taken off again because Windows refuses to delete a read-only file,
    // which would keep the temporary folder from being removed.
    tamrie::SetFileAttributes(dir.path() + "/lines.txt", 0);
}

} // namespace
} // namespace tamrie
