/*
 * Runs whole programs that write, copy, rename, delete and date files, folders and stacks, then
 * looks at the disk to see what they did. Most tests build the words, pass them through the run
 * harness and compare bytes, attributes or a snapshot of the folder. Statements that are skipped
 * must leave the disk alone and end exactly where the next one begins. The later tests call the
 * folder walks directly, for stopping, large sizes and symbolic links, and read date values.
 * Document, file and run state are shared through scoped objects, so each test sets up what it
 * needs.
 */
#include "interpreter/file_commands.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>
#include <sys/stat.h>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/ui_text.h"
#include "core/run_flags.h"
#include "interpreter/step_loop.h"
#include "interpreter/file_arguments.h"
#include "interpreter/file_tree.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "language/value_format.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/assignment.h"
#include "runtime/data_file_services.h"
#include "runtime/data_files.h"
#include "runtime/variables.h"
#include "support/arguments_number_fixture.h"
#include "support/fake_run_host.h"
#include "support/run_harness.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::Bytes;
using test::TempDir;

// The text returned for a file that cannot be opened keeps it apart from an empty one, so a
// comparison with an empty string also proves that the file exists.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Makes the parent folders first. It has to return void for ASSERT_TRUE, whose failure leaves only
// this function and not the test that called it.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Whole runs through the step loop, in a program folder of their own.
class FileRuns : public ::testing::Test {
protected:
    // The program folder and the process's folder are the same place here; a test that needs to
    // tell them apart changes the latter.
    void SetUp() override
    {
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = "hra";
        saved = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(saved);
        // A folder statement can leave a folder set that outlasts its run, so it is cleared for
        // the next test.
        SetCurrentFolder({});
    }
    // For programs that must succeed. Tests that expect an error call h.start and h.run
    // themselves, as this one fails on any error text. The harness is not finished here, so
    // variables can still be read afterwards.
    void run(const ProgramBuilder &program)
    {
        h.start(program);
        h.run(1000);
        EXPECT_EQ(h.errorText(), "");
    }

    TempDir dir;
    QString saved;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TDataFileState>::Scoped files;
    TCurrent<TRecordPosCacheState>::Scoped cache;
    TCurrent<TFileArgumentState>::Scoped fileArguments;
    // Declared last, so the harness is destroyed first, while the state its run works on is still
    // in place.
    test::TRunHarness h;
};

// The table entry holds the file name and, after a space, one letter per field of a record. Seven
// assignments fill the fields of record 1 one by one, and the expected bytes follow in the same
// order.
TEST_F(FileRuns, ProgramWritesRecordsOfEveryLetterAndReadsThemBack)
{
    Document().ResourceTable.cell(ColumnFiles, 0) = "out.bin BIWLRST";
    // Files 1 , 1 , k = value for each field of the first record.
    ProgramBuilder p;
    const int values[] = {200, 30000, 65000, 123456, 3};
    // Field numbers start at 1 and the array at 0, hence k + 1. No line end is needed between
    // these assignments: the next Files icon begins a new one.
    for (int k = 0; k < 5; ++k)
        p.add({Files, Digit(1), CommaSeparator, Digit(1), CommaSeparator, Digit(k + 1), AssignOp}).number(values[k]);
    p.add({Files, Digit(1), CommaSeparator, Digit(1), CommaSeparator, Digit(6),
           AssignOp}).literal("\"ab").add(EndOfLine);
    p.add({Files, Digit(1), CommaSeparator, Digit(1), CommaSeparator, Digit(7), AssignOp}).literal("\"line");
    run(p);
    const double three = 3;
    // The sizes are 1, 2, 2, 4, 8, 3 and 6 bytes, 26 in all. 65000 does not fit a signed 16-bit
    // number but has the same two bytes as -536. The length 3 takes in the zero that ends ab,
    // while the line ends with CR LF.
    const QByteArray want = Bytes()
                                .u8(200)
                                .i16(30000)
                                .i16(65000)
                                .i32(123456)
                                .raw(QByteArray(reinterpret_cast<const char *>(&three), 8))
                                .raw(QByteArray("ab", 3))
                                .raw("line\r\n")
                                .data();
    EXPECT_EQ(ReadAll(dir.path() + "/out.bin"), want);
}

TEST_F(FileRuns, StackStatementWritesTheLiveVariables)
{
    // A = 5, stack 3 =
    run(ProgramBuilder().add({203001, AssignOp, Digit(5), Heap, Digit(3), AssignOp}));
    // The text after the leading 20 is 20 characters long, and 8 pairs follow the 8. Only this
    // beginning is compared byte for byte; the variable is searched for in the rest, wherever it
    // lies.
    Bytes want;
    want.i32(20).str("Tamrie's varfile 1.0").u8(0).i32(8);
    for (auto [k, s] : {std::pair{0, 4}, {2, 44}, {4, 8}, {6, 48}, {8, 8}, {12, 16}, {24, 16}, {28, 32}})
        want.i32(k).i32(s);
    // Stack 3 of the program hra is the file hra.V03.
    const QByteArray file = ReadAll(dir.path() + "/hra.V03");
    // Checked first, so that a short or missing file ends the test here with a clear failure.
    ASSERT_GE(file.size(), want.data().size() + 4);
    EXPECT_EQ(file.left(want.data().size()), want.data());
    EXPECT_TRUE(file.contains(Bytes().i32(203001).i32(0).i32(0).i32(5).data()));
}

// The first program copies a tree and makes a nested folder along with its missing parent. The
// second deletes the copy. Freeze stands on the copy and the delete, so neither waits for an
// answer.
TEST_F(FileRuns, FolderCommandsCreateCopyAndDelete)
{
    WriteAll(dir.path() + "/src/a.txt", "A");
    WriteAll(dir.path() + "/src/sub/b.txt", "BB");
    // folder "copy" = folder "src" (freeze: no questions); folder "made\deep" =
    run(ProgramBuilder()
            .add(Folders).literal("\"copy").add(AssignOp).add(Folders).literal("\"src").add(Freeze)
            .add(EndOfLine).add(Folders).literal("\"made\\deep").add(AssignOp).add(CmdStep));
    EXPECT_EQ(ReadAll(dir.path() + "/copy/a.txt"), "A");
    EXPECT_EQ(ReadAll(dir.path() + "/copy/sub/b.txt"), "BB");
    EXPECT_TRUE(QDir(dir.path() + "/made/deep").exists());
    // With subfolders the size is 1 + 2 = 3 bytes, without them just the 1 of a.txt. The counts
    // are 2 files, and 4 entries when folders are included: copy itself, a.txt, sub and b.txt.
    EXPECT_EQ(FolderSize(ToShortString(dir.path() + "/copy"), true, AnyAttributes), 3);
    EXPECT_EQ(FolderSize(ToShortString(dir.path() + "/copy"), false, AnyAttributes), 1);
    EXPECT_EQ(CountFolderEntries(ToShortString(dir.path() + "/copy"), true, 1, AnyAttributes), 2);
    EXPECT_EQ(CountFolderEntries(ToShortString(dir.path() + "/copy"), true, 3, AnyAttributes), 4);

    // - folder "copy" (freeze)
    run(ProgramBuilder().add(Folders).add(MinusOp).literal("\"copy").add(Freeze).add(CmdStep));
    EXPECT_FALSE(QDir(dir.path() + "/copy").exists());
}

// Three folders are told apart: the program's, the one a run selects, and the process's. The first
// program selects sub and makes a there; the second makes b without selecting anything, and it has
// to appear beside sub, not in it.
TEST_F(FileRuns, RelativePathsStartFromTheProgramFolderInEveryRun)
{
    // Tamrie started from another folder, which no run changes.
    const QString elsewhere = dir.path() + "/elsewhere";
    QDir().mkpath(elsewhere);
    QDir().mkpath(dir.path() + "/sub");
    // Moves the process away from the program folder, which SetUp had made the same.
    QDir::setCurrent(elsewhere);
    // folder = "sub" ; folder "a" =
    run(ProgramBuilder().add({Folders, CmdEqual}).literal("\"sub").add(EndOfLine)
            .add(Folders).literal("\"a").add(AssignOp));
    EXPECT_TRUE(QDir(dir.path() + "/sub/a").exists());
    // The next run starts from the program's folder again.
    run(ProgramBuilder().add(Folders).literal("\"b").add(AssignOp));
    EXPECT_TRUE(QDir(dir.path() + "/b").exists());
    EXPECT_FALSE(QDir(dir.path() + "/sub/b").exists());
    EXPECT_FALSE(QDir(elsewhere + "/a").exists());
    EXPECT_EQ(QDir::currentPath(), elsewhere);
}

// A copy that went ahead would meet its own target among the entries it is copying. The run has to
// end with the error, and no second inner may appear inside the first.
TEST_F(FileRuns, CopyingAFolderIntoItself_IsTheFolderError)
{
    WriteAll(dir.path() + "/src/a.txt", "A");
    h.start(ProgramBuilder().add(Folders).literal("\"src\\inner").add(AssignOp).add(Folders)
                .literal("\"src").add(Freeze).add(CmdStep));
    h.run(1000);
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
    EXPECT_FALSE(QDir(dir.path() + "/src/inner/inner").exists());
}

// What stands right of the sign decides the action: another file is copied, nothing creates an
// empty file, and a text renames. The rename comes last because the copy still needs one.txt under
// its old name.
TEST_F(FileRuns, FileAssignmentCopiesRenamesAndCreates)
{
    Document().ResourceTable.cell(ColumnFiles, 0) = "one.txt";
    Document().ResourceTable.cell(ColumnFiles, 1) = "two.txt";
    Document().ResourceTable.cell(ColumnFiles, 2) = "three.txt";
    WriteAll(dir.path() + "/one.txt", "first");
    // file 2 = file 1 (freeze); file 3 = (creates it empty); file 1 = "renamed.txt" (freeze)
    run(ProgramBuilder()
            .add({Files, Digit(2), AssignOp, Files, Digit(1), Freeze})
            .add({Files, Digit(3), AssignOp, Freeze, EndOfLine})
            .add({Files, Digit(1), AssignOp}).literal("\"renamed.txt").add(Freeze).add(CmdStep));
    EXPECT_EQ(ReadAll(dir.path() + "/two.txt"), "first");
    // An empty result means the file is there; a missing one would read differently.
    EXPECT_EQ(ReadAll(dir.path() + "/three.txt"), "");
    EXPECT_EQ(ReadAll(dir.path() + "/renamed.txt"), "first");
    EXPECT_FALSE(QFile::exists(dir.path() + "/one.txt"));
}

// A plain assignment replaces the whole set, += adds to it and -= takes away: .HS.. becomes RHS..
// and then R.S.. in the fixed places of the text. Small letters work like capitals.
TEST_F(FileRuns, AttributesSetAndReadBack)
{
    Document().ResourceTable.cell(ColumnFiles, 0) = "f.txt";
    WriteAll(dir.path() + "/f.txt", "x");
    // file 1 attribute = "HS"
    run(ProgramBuilder().add({FFAtributes, Digit(1), AssignOp}).literal("\"hs").add(CmdStep));
    EXPECT_EQ(FileAttributesText(ToShortString(dir.path() + "/f.txt")).str(), ".HS..");
    // file 1 attribute += "R", -= "H"
    run(ProgramBuilder().add({FFAtributes, Digit(1), IncreaseOp}).literal("\"R").add(EndOfLine)
            .add({FFAtributes, Digit(1), DecreaseOp}).literal("\"H").add(CmdStep));
    EXPECT_EQ(FileAttributesText(ToShortString(dir.path() + "/f.txt")).str(), "R.S..");
}

// The file starts with R set, so a statement wrongly taken for an assignment would show as a
// changed text.
TEST_F(FileRuns, AttributesWithoutAnAssignment_AreATextNotAStatement)
{
    Document().ResourceTable.cell(ColumnFiles, 0) = "f.txt";
    WriteAll(dir.path() + "/f.txt", "x");
    ASSERT_TRUE(SetFileAttributes(dir.path() + "/f.txt", AttributeLetterBits[0]));
    // file 1 attribute, as a statement of its own: the letters are written in front of the
    // character, and the file keeps its attributes
    run(ProgramBuilder().add({FFAtributes, Digit(1), EndOfLine, CmdStep}));
    EXPECT_EQ(FileAttributesText(ToShortString(dir.path() + "/f.txt")).str(), "R....");
}

// Day number 45000 replaces the date alone: the file goes from 2 January 2020 to 15 March 2023 and
// stays at 10:20:30.
TEST_F(FileRuns, DateStatementSetsTheFileDateKeepingItsTime)
{
    WriteAll(dir.path() + "/d.txt", "x");
    ASSERT_TRUE(tamrie::SetFileDate(dir.path() + "/d.txt", QDateTime(QDate(2020, 1, 2), QTime(10, 20, 30))));
    // date file "d.txt" = 45000 (15 March 2023)
    run(ProgramBuilder().add({DateOf, Files}).literal("\"d.txt").add(AssignOp).number(45000).add(EndOfLine)
            .add(CmdStep));
    EXPECT_EQ(GetFileDate(dir.path() + "/d.txt"), QDateTime(QDate(2023, 3, 15), QTime(10, 20, 30)));
}

// Row 3 is index 2 of the table. The new entry has to take effect at once, so the letter behind
// the name is already the slot's format, and the program counts as modified. The column may be
// given by icon or by number.
TEST_F(FileRuns, TableCellStatementChangesTheFileEntry)
{
    // table (file column, row 3) = "x.txt L"
    run(ProgramBuilder().add({MultimediaTable, Files, CommaSeparator, Digit(3), AssignOp}).literal("\"x.txt L")
            .add(EndOfLine).add(CmdStep));
    EXPECT_EQ(Document().ResourceTable.cell(ColumnFiles, 2).str(), "x.txt L");
    EXPECT_TRUE(Document().ProgramModified);
    EXPECT_EQ(FileSlot(2).Format.str(), "L");
    h.start(ProgramBuilder().add({MultimediaTable, Digit(7), CommaSeparator, Digit(1),
                                  AssignOp}).literal("\"x").add(CmdStep));
    h.run(1000);
    EXPECT_EQ(h.errorClass(), "ESyntaxError") << "column 7 does not exist";
}

// Each statement needs something on disk that is not there, and the run must end with an error of
// the same class. The cases are not const, because CmdStep is added to each program as it is
// started.
TEST_F(FileRuns, MissingFiles_GiveTheirRunErrors)
{
    Document().ResourceTable.cell(ColumnFiles, 0) = "nowhere.txt";
    struct Case {
        const char *what;
        ProgramBuilder program;
    } cases[] = {
        {"attributes of a missing file", ProgramBuilder().add({FFAtributes, Digit(1), AssignOp}).literal("\"R")},
        {"rename of a missing file", ProgramBuilder().add({Files, Digit(1), AssignOp}).literal("\"x.txt")},
        {"copy of a missing folder", ProgramBuilder().add(Folders).literal("\"a").add(AssignOp).add(Folders)
                                         .literal("\"no such folder")},
    };
    for (Case &c : cases) {
        h.start(c.program.add(CmdStep));
        h.run(1000);
        EXPECT_EQ(h.errorClass(), "ESyntaxError") << c.what;
    }
}

// FileLength can be read but not assigned, so the message is the general one for an unexpected
// command, text 2120.
TEST_F(FileRuns, FileSizeAssignmentStopsTheRunAsAnUnexpectedCommand)
{
    // bytes = 5
    h.start(ProgramBuilder().add({FileLength, AssignOp, Digit(5), CmdStep}));
    h.run(1000);
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
    EXPECT_EQ(h.errorText(), GetUiText(2120).str());
}

// Every file of the folder with its bytes, date and permissions.
std::map<QString, QString> FolderSnapshot(const QString &root)
{
    std::map<QString, QString> files;
    // Hidden and system entries are included, since the statements under test can set such
    // attributes.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString what = QString::number(info.lastModified().toMSecsSinceEpoch()) + " " +
                       QString::number(static_cast<int>(info.permissions()));
        // Folders get an entry as well, with time and permissions but no bytes, so a newly made
        // empty folder is noticed.
        if (info.isFile())
            what += " " + QString::fromLatin1(ReadAll(path).toHex());
        // Keys are relative to the root, so a difference shows the path inside the folder.
        files[path.mid(root.size())] = what;
    }
    return files;
}

// Every statement stands in a block whose condition is 0. Setting the marker right behind the
// block proves that skipping stopped at the matching BlockClose: passing too few or too many words
// would lose the 7 or raise an error.
TEST_F(FileRuns, SkippedStatements_MoveOverTheirArgumentsAndTouchNoFile)
{
    constexpr TIconCode Marker = 203001;
    struct Case {
        const char *what;
        std::function<void(ProgramBuilder &)> statement;
    } cases[] = {
        {"stack save", [](ProgramBuilder &p) { p.add({Heap, Digit(3), AssignOp}); }},
        {"stack delete", [](ProgramBuilder &p) { p.add({Heap, MinusOp, Digit(2)}); }},
        {"stack assignment inside the file",
         [](ProgramBuilder &p) { p.add({Heap, Digit(2), 203002, AssignOp, Digit(9)}); }},
        {"record write",
         [](ProgramBuilder &p) { p.add({Files, Digit(1), CommaSeparator, Digit(1), AssignOp, Digit(5)}); }},
        {"character position",
         [](ProgramBuilder &p) {
             p.add({Files, Digit(1), CommaSeparator, Digit(1), IndexOpen, Digit(2), IndexClose, AssignOp})
                 .literal("\"x");
         }},
        {"file delete", [](ProgramBuilder &p) { p.add({Files, MinusOp, Digit(1), Freeze}); }},
        {"file copy", [](ProgramBuilder &p) { p.add({Files, Digit(2), AssignOp, Files, Digit(1), Freeze}); }},
        {"file rename",
         [](ProgramBuilder &p) { p.add({Files, Digit(1), AssignOp}).literal("\"new.txt").add(Freeze); }},
        {"file attributes",
         [](ProgramBuilder &p) { p.add({Files, Digit(1), FFAtributes, AssignOp}).literal("\"R"); }},
        {"folder create", [](ProgramBuilder &p) { p.add(Folders).literal("\"made").add(AssignOp); }},
        {"folder delete", [](ProgramBuilder &p) { p.add({Folders, MinusOp}).literal("\"src").add(Freeze); }},
        {"folder copy",
         [](ProgramBuilder &p) {
             p.add(Folders).literal("\"copy").add(AssignOp).add(Folders).literal("\"src").add(Freeze);
         }},
        {"file date",
         [](ProgramBuilder &p) { p.add({DateOf, Files}).literal("\"one.txt").add(AssignOp).number(45000); }},
        {"table cell",
         [](ProgramBuilder &p) {
             p.add({MultimediaTable, Files, CommaSeparator, Digit(1), AssignOp}).literal("\"x.txt");
         }},
        {"file selection", [](ProgramBuilder &p) { p.add({Files, CmdEqual, Digit(2)}); }},
        {"no questions", [](ProgramBuilder &p) { p.add({Files, CmdEqual, Freeze}); }},
        {"file size assignment", [](ProgramBuilder &p) { p.add({FileLength, AssignOp, Digit(5)}); }},
    };
    WriteAll(dir.path() + "/one.txt", "first");
    WriteAll(dir.path() + "/src/a.txt", "A");
    // Plain text without the beginning a saved stack has; a skipped statement has no reason to
    // open it.
    WriteAll(dir.path() + "/hra.V02", "not read");
    Document().ResourceTable.cell(ColumnFiles, 0) = "one.txt B";
    Document().ResourceTable.cell(ColumnFiles, 1) = "two.txt";
    // Taken once, before the first case: as nothing may change, it serves for all of them.
    const std::map<QString, QString> before = FolderSnapshot(dir.path());
    for (const Case &c : cases) {
        ProgramBuilder p;
        // if 0 { statement } marker = 7
        p.add({CmdIf, Digit(0), BlockOpen});
        c.statement(p);
        p.add({BlockClose, Marker, AssignOp, Digit(7), CmdStep});
        h.start(p);
        h.run(1000);
        EXPECT_EQ(h.errorText(), "") << c.what;
        EXPECT_EQ(h.number(Marker), 7) << c.what;
        EXPECT_EQ(FolderSnapshot(dir.path()), before) << c.what;
        // The remaining checks cover effects that no snapshot shows: the table entry, the switch
        // for questions and the file selection.
        EXPECT_EQ(Document().ResourceTable.cell(ColumnFiles, 0).str(), "one.txt B") << c.what;
        EXPECT_FALSE(RunFlags().NoFileConfirm) << c.what;
        EXPECT_EQ(FileArgumentState().CurrentFileNumber, 0) << c.what;
        h.finish();
    }
}

// The file and stack statements written on the line of an if, behind an else and as the body of
// a loop: where the statement is not run its words are passed over whole, the run goes on with
// the next line and no file changes; where it runs, it does what it says.
TEST_F(FileRuns, FileAndStackStatementsWithoutABlock_ArePassedOverWholeOrRun)
{
    constexpr TIconCode S = 203001, T = 203002, U = 203003;
    // Marks the place of a literal in the list of words; p.add puts the case's text there.
    const TIconCode text = -1; // a text literal, given with the case
    struct Case {
        const char *what;
        std::vector<TIconCode> statement;
        std::string literal;
        bool changesFiles; // when run
        double tWhenRun;
    } cases[] = {
        {"record write", {Files, Digit(1), CommaSeparator, Digit(2), AssignOp, Digit(3)}, "", true, 0},
        {"record add", {Files, Digit(1), CommaSeparator, Digit(1), IncreaseOp, Digit(4)}, "", true, 0},
        {"record subtract", {Files, Digit(1), CommaSeparator, Digit(1), DecreaseOp, Digit(4)}, "", true, 0},
        {"record and field",
         {Files, Digit(1), CommaSeparator, Digit(1), CommaSeparator, Digit(1), AssignOp, Digit(9)}, "", true, 0},
        {"a text at a character position",
         {Files, Digit(1), CommaSeparator, Digit(1), IndexOpen, Digit(2), IndexClose, AssignOp, text}, "\"x", true, 0},
        {"a text as the value", {Files, Digit(1), CommaSeparator, Digit(1), AssignOp, text}, "\"z", true, 0},
        {"the named file", {Files, text, CommaSeparator, Digit(1), AssignOp, Digit(7)}, "\"named.bin", true, 0},
        {"file copy", {Files, Digit(2), AssignOp, Files, Digit(1), Freeze}, "", true, 0},
        {"file rename", {Files, Digit(1), AssignOp, text, Freeze}, "\"new.txt", true, 0},
        {"file create", {Files, Digit(2), AssignOp}, "", true, 0},
        {"file delete", {Files, MinusOp, Digit(1), Freeze}, "", true, 0},
        {"file attributes", {Files, Digit(1), FFAtributes, AssignOp, text}, "\"R", true, 0},
        {"file selection", {Files, CmdEqual, Digit(2)}, "", false, 0},
        {"stack save", {Heap, Digit(3), AssignOp}, "", true, 0},
        {"stack save of one variable", {Heap, Digit(3), AssignOp, T}, "", true, 0},
        {"stack load", {Heap, Digit(0), AssignOp, Heap, Digit(1)}, "", false, 5},
        {"stack assignment inside the file", {Heap, Digit(1), T, AssignOp, Digit(2)}, "", true, 0},
        {"stack assignment of the live variables", {Heap, Digit(0), T, AssignOp, Digit(2)}, "", false, 2},
        {"every variable of the stack", {Heap, Digit(1), CmdInfinity, AssignOp, Digit(7)}, "", true, 0},
        {"stack delete", {Heap, MinusOp, Digit(1)}, "", true, 0},
        {"a stack value as a repeat count", {Heap, Digit(1), T, CmdStep}, "", false, 0},
    };
    enum Shape { OnTheIfLine, BehindElse, LoopBody };
    for (const Case &c : cases) {
        for (Shape shape : {OnTheIfLine, BehindElse, LoopBody}) {
            for (bool runs : {false, true}) {
                // The loop's condition is a constant, so a body that runs would be repeated
                // without end.
                if (shape == LoopBody && runs)
                    continue;
                SCOPED_TRACE(std::string(c.what) + (shape == OnTheIfLine ? ", on the if's line"
                                                    : shape == BehindElse ? ", behind else"
                                                                          : ", a loop body") +
                             (runs ? ", run" : ", passed over"));
                // The folder as every case starts: a data file and a stack holding T = 5.
                for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
                    QFile::remove(dir.path() + "/" + name);
                WriteAll(dir.path() + "/one.txt", "first");
                Document().ResourceTable.cell(ColumnFiles, 0) = "one.txt B";
                Document().ResourceTable.cell(ColumnFiles, 1) = "two.txt";
                // Writes T = 5 into stack 1, the stack that most of the stack cases then use.
                run(ProgramBuilder().add({T, AssignOp, Digit(5), EndOfLine, Heap, Digit(1), AssignOp}));
                // Ends the preparing run before the snapshot; the run under test starts with T at
                // 0 again.
                h.finish();
                const std::map<QString, QString> before = FolderSnapshot(dir.path());

                ProgramBuilder p;
                // The digit is chosen so that the statement's branch is taken exactly when runs is
                // true. Behind else that means the condition is reversed, and U += fills the other
                // branch.
                if (shape == OnTheIfLine)
                    p.add({CmdIf, Digit(runs ? 1 : 0)});
                else if (shape == BehindElse)
                    p.add({CmdIf, Digit(runs ? 0 : 1), U, IncreaseOp, CmdElse});
                else
                    p.add({WhileCycle, Digit(0)});
                p.add(c.statement, text, c.literal).add({EndOfLine, S, IncreaseOp});
                h.start(p);
                h.run(1000);
                EXPECT_EQ(h.errorText(), "");
                EXPECT_FALSE(h.running());
                EXPECT_EQ(h.number(S), 1);
                EXPECT_EQ(h.number(T), runs ? c.tWhenRun : 0);
                // Tests both directions: a statement that runs must leave a trace if it is said to
                // change files, and one that is passed over must leave none.
                EXPECT_EQ(FolderSnapshot(dir.path()) != before, runs && c.changesFiles);
                // File selection is the only case whose second word is CmdEqual. It selects file
                // 2, which is number 1 counted from 0.
                EXPECT_EQ(FileArgumentState().CurrentFileNumber, runs && c.statement[1] == CmdEqual ? 1 : 0);
                h.finish();
                // A selection outlives its run, so it is cleared by hand for the next round.
                FileArgumentState().CurrentFileNumber = 0;
            }
        }
    }
}

// Bits cleared in the lower half are the ones tested, and each must equal its bit in the upper
// half. With read-only and hidden both wanted, a file that has only read-only fails, while an
// extra archive bit does not matter because it is not tested.
TEST(FileAttributes, MasksMatch)
{
    const int32_t notHidden = 0xFFFF & ~faHidden;
    const int32_t readOnlyHidden = ((faReadOnly | faHidden) << 16) | (0xFFFF & ~(faReadOnly | faHidden));
    struct Case {
        int32_t attributes, mask;
        bool match;
    } cases[] = {
        {faArchive, AnyAttributes, true},   {faHidden, notHidden, false},
        {faArchive, notHidden, true},       {faReadOnly | faHidden, readOnlyHidden, true},
        {faReadOnly, readOnlyHidden, false}, {faReadOnly | faHidden | faArchive, readOnlyHidden, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AttributesMatch(c.attributes, c.mask), c.match) << c.attributes << " " << c.mask;
    EXPECT_TRUE(IsFolderEntry(faDirectory | faArchive, true));
    EXPECT_FALSE(IsFolderEntry(faArchive, true));
}

// A folder that still holds a file is left alone without an exception; only the empty one goes.
TEST(FileTree, DeleteEmptyFolderLeavesAFolderThatHoldsAFile)
{
    TempDir dir;
    WriteAll(dir.path() + "/full/x.txt", "x");
    QDir().mkpath(dir.path() + "/empty");
    TCurrent<TRunFlags>::Scoped flags;
    DeleteEmptyFolder(ToShortString(dir.path() + "/full"), true);
    DeleteEmptyFolder(ToShortString(dir.path() + "/empty"), true);
    EXPECT_TRUE(QDir(dir.path() + "/full").exists());
    EXPECT_FALSE(QDir(dir.path() + "/empty").exists());
}

// Each walk has to notice a run ending under it and leave with ERunAborted. What counts is the
// change of RunActive from true to false during the walk, since at the end a walk started with
// false runs through.
TEST(FileTree, WalksOfARunStopWhenThePersonStopsIt)
{
    TempDir dir;
    for (int i = 0; i < 5; ++i)
        WriteAll(dir.path() + QStringLiteral("/src/sub%1/f.txt").arg(i), "x");
    TCurrent<TRunFlags>::Scoped flags;
    test::TFakeRunHost host;
    // The deletion comes last, because the other walks need the tree complete.
    const std::vector<std::function<void()>> walks = {
        [&] { FolderSize(ToShortString(dir.path() + "/src"), true, AnyAttributes); },
        [&] { CountFolderEntries(ToShortString(dir.path() + "/src"), true, 3, AnyAttributes); },
        [&] { CopyTree(ToShortString(dir.path() + "/copy"), ToShortString(dir.path() + "/src"), AnyAttributes, true); },
        [&] { DeleteTree(ToShortString(dir.path() + "/src"), AnyAttributes, true); },
    };
    // The posted action has cleared RunActive in the round before, so it is set anew for each
    // walk.
    for (const auto &walk : walks) {
        // Esc arrives while the walk lets the window handle its messages.
        RunFlags().RunActive = true;
        host.post([] { RunFlags().RunActive = false; });
        EXPECT_THROW(walk(), ERunAborted);
    }
    // Stopped at its first entry, the deletion left the tree whole.
    EXPECT_EQ(ReadAll(dir.path() + "/src/sub4/f.txt"), "x");
    // Outside a run nothing stops a walk.
    RunFlags().RunActive = false;
    EXPECT_EQ(FolderSize(ToShortString(dir.path() + "/src"), true, AnyAttributes), 5);
}

// Each file of 1.5 GiB, 1610612736 bytes, still fits a signed 32-bit number, but their sum of
// 3221225472 does not. The total has to be kept in 64 bits all the way.
TEST(FileTree, FolderSizePast2GiB_IsTheTrueSize)
{
    TempDir dir;
    for (const char *name : {"a.bin", "b.bin"}) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Growing the file without writing to it gives the size without filling the disk, where
        // the file system supports that.
        ASSERT_TRUE(f.resize(int64_t(1536) * 1024 * 1024)); // sparse
    }
    EXPECT_EQ(FolderSize(ToShortString(dir.path()), true, AnyAttributes), int64_t(3) * 1024 * 1024 * 1024);
}

// The whole part of a value counts days and the fraction is the time of day, so cutting the
// fraction off leaves 45356 for 5 March 2024. The text has no leading zero on the hour, and a
// value beyond any usable date becomes question marks.
TEST(FileDates, DateTimeValuesAndText)
{
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 8, 9));
    const double v = DateTimeToValue(t);
    EXPECT_EQ(static_cast<int64_t>(v), 45356);
    EXPECT_EQ(ValueToDateTime(v), t);
    EXPECT_EQ(FormatDateTimeText(255, v).str(), (FormatDateText(2024, 3, 5) + "  7:08:09").str());
    EXPECT_EQ(FormatDateTimeText(255, 1e12).str(), "???");
}

class FileDateParts : public test::NumberArgumentsTest {
protected:
    TempDir dir;
    TCurrent<TDataFileState>::Scoped files;
    TCurrent<TRunState>::Scoped runState;
};

// A number behind the icon picks one part of the date or time and gives an integer. Without a
// number the time comes back whole, as milliseconds since midnight.
TEST_F(FileDateParts, PartsOfTheFileDate)
{
    Document().ProgramFolder = ToShortString(dir.path() + "/");
    Document().ResourceTable.cell(ColumnFiles, 0) = "d.txt";
    WriteAll(dir.path() + "/d.txt", "x");
    ASSERT_TRUE(tamrie::SetFileDate(dir.path() + "/d.txt", QDateTime(QDate(2023, 12, 24), QTime(18, 30, 15))));
    struct Case {
        TIconCode icon;
        int part;
        TValueKind kind;
        double value;
    } cases[] = {
        {DateOf, 1, KindInteger, 2023}, {DateOf, 2, KindInteger, 12}, {DateOf, 3, KindInteger, 24},
        {DateOf, 4, KindInteger, 0},    {TimeOf, 1, KindInteger, 18}, {TimeOf, 2, KindInteger, 30},
        {TimeOf, 3, KindInteger, 15},   {TimeOf, 5, KindBad, 0},
    };
    for (const Case &c : cases) {
        load(ProgramBuilder().number(c.part).add(CmdStep));
        // Starts at -1 so that the case expecting 0 passes only if the function really writes the
        // value.
        double value = -1;
        EXPECT_EQ(ReadFileDatePart(value, 0, c.icon), c.kind) << c.icon << " " << c.part;
        // For KindBad only the kind is checked; the value then has no meaning to compare.
        if (c.kind == KindInteger) {
            EXPECT_EQ(value, c.value) << c.icon << " " << c.part;
        }
    }
    load(ProgramBuilder().add(CmdStep));
    double value = 0;
    EXPECT_EQ(ReadFileDatePart(value, 0, TimeOf), KindClockTime);
    // 18:30:15 is 66615 seconds, thus 66615000.
    EXPECT_EQ(value, (18 * 3600 + 30 * 60 + 15) * 1000.0);
}

// With no number before the comma, the statement uses the file selected earlier. As a one-byte
// field 65 is the letter A, and one.bin must not even be created.
TEST_F(FileRuns, FileSelectionMakesTheFileCurrentForTheFileStatements)
{
    Document().ResourceTable.cell(ColumnFiles, 0) = "one.bin B";
    Document().ResourceTable.cell(ColumnFiles, 1) = "two.bin B";
    // file = 2; file , 1 = 65 (the current file, record 1)
    run(ProgramBuilder().add({Files, CmdEqual, Digit(2), EndOfLine})
            .add({Files, CommaSeparator, Digit(1), AssignOp}).number(65).add(CmdStep));
    EXPECT_EQ(ReadAll(dir.path() + "/two.bin"), "A");
    EXPECT_FALSE(QFile::exists(dir.path() + "/one.bin"));
}

// The live variable is changed to 1 after saving, so the 5 in B can only have come from the file.
// For C, the variable's value 1 is taken as the stack number, and only stack 4 was saved.
TEST_F(FileRuns, StackValueReadsTheVariableAsTheFileHoldsIt)
{
    // A = 5; stack 4 =; A = 1; B = stack 4 A; C = stack A (whether stack A = 1 exists)
    run(ProgramBuilder()
            .add({203001, AssignOp, Digit(5), EndOfLine})
            .add({Heap, Digit(4), AssignOp, EndOfLine})
            .add({203001, AssignOp, Digit(1), EndOfLine})
            .add({203002, AssignOp, Heap, Digit(4), 203001, EndOfLine})
            .add({203003, AssignOp, Heap, 203001, EndOfLine}));
    EXPECT_EQ(h.number(203002), 5);
    EXPECT_EQ(h.number(203003), 0) << "a variable right after the stack icon is its number: no stack 1";
}

// The same words that give a value on the right of an assignment act as a count when they open a
// statement; three rounds raise B from 0 to 3.
TEST_F(FileRuns, StackValueAtTheStartOfAStatement_IsARepeatCount)
{
    // A = 3; stack 4 =; B = 0; stack 4 A { B += 1 }: the stored A repeats the block after it
    run(ProgramBuilder()
            .add({203001, AssignOp, Digit(3), EndOfLine})
            .add({Heap, Digit(4), AssignOp, EndOfLine})
            .add({203002, AssignOp, Digit(0), EndOfLine})
            .add({Heap, Digit(4), 203001, BlockOpen, 203002, IncreaseOp, Digit(1), BlockClose, EndOfLine}));
    EXPECT_EQ(h.number(203002), 3);
}

// Folder-tree walks and symbolic links: a link inside a tree is an entry of the tree, never a
// way out of it. A delete removes the link, a copy copies the link, and what it points to stays
// byte for byte.
mode_t ModeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// tree/ holds a file, a link to the folder outside/ (which holds a file of its own), a link to
// the file outside/kept.txt, and below sub/ a link back to tree/ itself.
class TreeWithLinks : public ::testing::Test {
protected:
    // The links are made last, when their targets exist. Mode 0640 is set explicitly, so a later
    // check can tell whether a walk changed permissions through a link.
    void SetUp() override
    {
        WriteAll(tree + "/own.txt", "own");
        WriteAll(tree + "/sub/deep.txt", "deep");
        WriteAll(outside + "/kept.txt", Kept);
        ASSERT_EQ(::chmod(QFile::encodeName(outside + "/kept.txt").constData(), 0640), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(tree + "/LNK").constData()), 0);
        ASSERT_EQ(::symlink(QFile::encodeName(outside + "/kept.txt").constData(),
                            QFile::encodeName(tree + "/file-link.txt").constData()), 0);
        // A relative target counts from the folder holding the link, so from tree/sub it leads to
        // tree and makes a cycle.
        ASSERT_EQ(::symlink("../", QFile::encodeName(tree + "/sub/up").constData()), 0);
    }
    // Looks for damage done through a link: changed bytes, changed permissions, and entries added
    // or removed.
    void ExpectOutsideWhole()
    {
        EXPECT_EQ(ReadAll(outside + "/kept.txt"), Kept);
        EXPECT_EQ(ModeOf(outside + "/kept.txt"), 0640u) << "the mode of what a link points to is not touched";
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"kept.txt"});
    }

    // The length is given because the text contains a zero byte, where a constructor without it
    // would stop: 7 + 1 + 5 + 2 = 15.
    static inline const QByteArray Kept = QByteArray("outside\0bytes\r\n", 15);
    TempDir dir;
    // Built from dir, so both paths have to be declared after it.
    const QString tree = dir.path() + "/tree";
    const QString outside = dir.path() + "/outside";
    TCurrent<TRunFlags>::Scoped flags;
};

// The tree holds a link to a folder, one to a file and one back to itself. Following the first
// would empty outside, and following the last would not come to an end.
TEST_F(TreeWithLinks, DeleteRemovesTheLinksAsLinks_AndWhatTheyPointToStays)
{
    DeleteTree(ToShortString(tree), AnyAttributes, true);
    EXPECT_FALSE(QFileInfo::exists(tree)) << "the tree itself is gone, links and all";
    ExpectOutsideWhole();
}

// The link is the starting point of the walk here, not something met inside it. It must still be
// removed as a link, with its target and the rest of the tree untouched.
TEST_F(TreeWithLinks, DeleteOfALinkNamedItself_RemovesOnlyTheLink)
{
    DeleteTree(ToShortString(tree + "/LNK"), AnyAttributes, true);
    EXPECT_FALSE(IsSymbolicLink(tree + "/LNK"));
    EXPECT_EQ(ReadAll(tree + "/own.txt"), "own");
    ExpectOutsideWhole();
}

TEST_F(TreeWithLinks, CopyCopiesTheLinksAsLinks)
{
    QDir().mkpath(dir.path() + "/copy"); // as the folder statement makes it
    CopyTree(ToShortString(dir.path() + "/copy"), ToShortString(tree), AnyAttributes, true);
    EXPECT_EQ(ReadAll(dir.path() + "/copy/own.txt"), "own");
    EXPECT_EQ(ReadAll(dir.path() + "/copy/sub/deep.txt"), "deep");
    // Covers all three kinds of link: to a folder, to a file and back up the tree.
    for (const char *link : {"/copy/LNK", "/copy/file-link.txt", "/copy/sub/up"})
        EXPECT_TRUE(QFileInfo(dir.path() + link).isSymLink()) << link;
    // LNK has an absolute target, so the copied link leads to the same outside folder as the first
    // one.
    EXPECT_EQ(QFileInfo(dir.path() + "/copy/LNK").symLinkTarget(), QFileInfo(outside).absoluteFilePath());
    ExpectOutsideWhole();

    // Deleting the copy leaves the outside folder as it was too.
    DeleteTree(ToShortString(dir.path() + "/copy"), AnyAttributes, true);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/copy"));
    ExpectOutsideWhole();
    EXPECT_EQ(ReadAll(tree + "/own.txt"), "own");
}

// The tree has a folder sub, but at that place the target holds a link to outside. Going through
// it would put deep.txt there, so the copy must fail instead. What may already have been copied
// elsewhere in the target is not checked.
TEST_F(TreeWithLinks, ACopyIntoALinkWhereAFolderGoes_IsRefusedAndWritesNothingThere)
{
    QDir().mkpath(dir.path() + "/target");
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(dir.path() + "/target/sub").constData()), 0);
    EXPECT_THROW(CopyTree(ToShortString(dir.path() + "/target"), ToShortString(tree), AnyAttributes, true),
                 EProgramError);
    ExpectOutsideWhole();
}

// A link to a file counts as a file and adds the size of what it points to: 3 + 4 + 15 = 22 bytes.
// Links to folders are single entries and add no bytes, which also keeps the walk finite despite
// the cycles.
TEST_F(TreeWithLinks, SizesAndCountsDoNotGoDownALink)
{
    // Two more ways back up: a walk that went down links would meet 2^64 trees.
    ASSERT_EQ(::symlink("../", QFile::encodeName(tree + "/sub/up2").constData()), 0);
    struct Case { const char *what; int64_t got, want; } cases[] = {
        {"size of the tree", FolderSize(ToShortString(tree), true, AnyAttributes), 3 + 4 + Kept.size()},
        // own.txt, file-link.txt, deep.txt
        {"files of the tree", CountFolderEntries(ToShortString(tree), true, 1, AnyAttributes), 3},
        // and the tree, LNK, sub, sub/up, sub/up2
        {"entries of the tree", CountFolderEntries(ToShortString(tree), true, 3, AnyAttributes), 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

} // namespace
} // namespace tamrie
