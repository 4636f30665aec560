/*
 * Checks how file and folder arguments in a program's words become paths, attribute masks and file
 * slot numbers. The fixtures build on each other: the first gives the test a program folder and a
 * different working folder, the next adds the operand reader that numbers need, the last adds the
 * run and file state behind slots. A test loads words, calls one reading function, then checks
 * both the result and the item the reader stopped at, since the next part of a statement is read
 * from there. The current folder must come out unchanged, even when reading fails.
 */
#include "interpreter/file_arguments.h"

#include <QDir>
#include <gtest/gtest.h>

#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "platform/file_system.h"
#include "platform/codepage.h"
#include "runtime/text_values.h"
#include "support/arguments_number_fixture.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::ArgumentsTest;
using test::TempDir;

ShortString S(const QString &text) { return ToShortString(text); }

// Runs the test inside a folder of its own and puts the process's folder back afterwards.
class FileArguments : public ArgumentsTest {
protected:
    // proj and work are kept apart so that a path taken from the wrong base folder gives a visibly
    // different result. The base SetUp runs first, ahead of the change to Document().
    void SetUp() override
    {
        ArgumentsTest::SetUp();
        saved = QDir::currentPath();
        QDir(dir.path()).mkpath("proj");
        QDir(dir.path()).mkpath("work");
        Document().ProgramFolder = S(dir.path() + "/proj\\");
        QDir::setCurrent(dir.path() + "/work");
    }
    // The process leaves the temporary folder here, before the member dir is destroyed.
    void TearDown() override { QDir::setCurrent(saved); }

    // The folder relative paths start from (the process's, while no run has set its own).
    ShortString cwd() const { return S(CurrentFolder()); }

    TempDir dir;
    QString saved;
};

// Folder chains read numbers, through the operand reader a run installs.
class FolderChains : public FileArguments {
protected:
    // The reader is installed into the slot that operandReader holds for this test, so the
    // installation stays within it.
    void SetUp() override
    {
        FileArguments::SetUp();
        InstallInterpreterOperandReader();
    }

    TCurrent<TNumberState>::Scoped numbers;
    OperandReaderSlot::Scoped operandReader{nullptr};
};

TEST_F(FileArguments, ExpandPathArgument_ResolvesMarksAndRelativePaths)
{
    const QString root = dir.path();
    const ShortString temp = GetTempFolder();
    struct Case {
        ShortString path;
        bool relativeToProgram;
        ShortString expanded;
    } cases[] = {
        {"*\\a.txt", false, S(root + "/proj/a.txt")},
        {"*\\", false, S(root + "/proj/")},
        {"?\\t.txt", false, temp + "t.txt"},
        {"a.txt", true, S(root + "/proj/a.txt")},
        {"a.txt", false, S(root + "/work/a.txt")},
        {"sub\\..\\b.txt", false, S(root + "/work/b.txt")},
        {".\\c.txt", true, S(root + "/proj/c.txt")},
        {"C:\\Hry\\x.txt", true, "C:\\Hry\\x.txt"},
        {"\\Hry\\x.txt", true, "\\Hry\\x.txt"},
        {"/srv/x.txt", true, "/srv/x.txt"},
        {"my file.txt", false, "\"" + S(root + "/work/my file.txt") + "\""},
        {"\"*\\my file.bmp\"", false, "\"" + S(root + "/proj/my file.bmp") + "\""},
        {":*\\pic.bmp", false, ":" + S(root + "/proj/pic.bmp")},
        {":\"C:\\a b.bmp\"", false, ":\"C:\\a b.bmp\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandPathArgument(c.path, c.relativeToProgram), c.expanded) << c.path.str();
}

// Counting starts at 1 and ignores case: alpha precedes Beta, although a comparison by character
// codes would put the capital B first. Zero, negative numbers and numbers past the last entry give
// an empty result.
TEST_F(FileArguments, NthFolderEntry_CountsFoldersOrFilesInListingOrder)
{
    const QString work = dir.path() + "/work";
    QDir(work).mkpath("Beta");
    QDir(work).mkpath("alpha");
    dir.write("work/b.txt", "x");
    dir.write("work/A.txt", "x");
    const ShortString folder = S(work);
    struct Case {
        int32_t n;
        bool folders;
        ShortString entry;
    } cases[] = {
        {1, true, folder + "\\alpha"}, {2, true, folder + "\\Beta"}, {3, true, ""},
        {1, false, folder + "\\A.txt"}, {2, false, folder + "\\b.txt"}, {0, false, ""},
        {-1, true, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NthFolderEntry(folder, c.n, c.folders), c.entry) << c.n << c.folders;
    // A folder that already ends in a backslash must not get a second one.
    EXPECT_EQ(NthFolderEntry(folder + "\\", 1, true), folder + "\\alpha");
}

// Folder 2 of work is b, and folder 1 of b is x, so each number counts within the folder found
// before it. Four items are read and the reader stops on CmdStep at position 4.
TEST_F(FolderChains, NumbersPickSubFoldersOfTheFolderBefore)
{
    const QString work = dir.path() + "/work";
    QDir(work).mkpath("a");
    QDir(work).mkpath("b/x");
    QDir(work).mkpath("b/y");
    const ShortString before = cwd();
    // The first sub-folder of the second sub-folder.
    load(ProgramBuilder().add(Folders).number(2).add(Folders).number(1).add(CmdStep));
    TStringValue path;
    EXPECT_FALSE(ReadFolderPathArgument(path, false));
    EXPECT_EQ(StringValueToShort(path), S(work) + "\\b\\x");
    EXPECT_EQ(cwd(), before);
    EXPECT_EQ(RunPos(), 4);
}

// Numbers and names can be mixed in a chain. The quote that opens each literal is a mark and does
// not become part of the path.
TEST_F(FolderChains, TextsAndFiles)
{
    const QString work = dir.path() + "/work";
    QDir(work).mkpath("docs/old");
    dir.write("work/docs/1.txt", "x");
    dir.write("work/docs/2.txt", "x");

    load(ProgramBuilder().add(Folders).number(1).add(Files).number(2).add(CmdStep));
    TStringValue path;
    EXPECT_FALSE(ReadFolderPathArgument(path, true));
    EXPECT_EQ(StringValueToShort(path), S(work) + "\\docs\\2.txt");
    EXPECT_EQ(token(), CmdStep);

    load(ProgramBuilder().add(Folders).literal("\"docs").add(Folders).literal("\"old").add(CmdStep));
    EXPECT_FALSE(ReadFolderPathArgument(path, true));
    EXPECT_EQ(StringValueToShort(path), S(work + "/docs/old"));
    EXPECT_EQ(token(), CmdStep);

    // The file does not exist, yet its name is joined to the folder found so far. Its space brings
    // no quotes here, unlike in ExpandPathArgument.
    load(ProgramBuilder().add(Folders).number(1).add(Folders).number(1).add(Files).literal("\"new file.txt"));
    EXPECT_FALSE(ReadFolderPathArgument(path, true));
    EXPECT_EQ(StringValueToShort(path), S(work) + "\\docs\\old\\new file.txt");
}

// The return value tells whether a minus was read, in front of the number or inside brackets. With
// a minus in two parts of the chain it stays true; the second does not cancel the first.
TEST_F(FolderChains, MinusFormAndItsToggles)
{
    QDir(dir.path() + "/work").mkpath("a");
    struct Case {
        std::vector<TIconCode> words;
        bool minus;
    } cases[] = {
        {{Folders, MinusOp, Digit(1)}, true},
        {{Folders, ParenOpen, UnaryMinus, Digit(1), ParenClose}, true},
        {{Folders, ParenOpen, UnaryMinus, Digit(1), ParenClose, Folders, UnaryMinus, Digit(1)}, true},
        {{Folders, Digit(1)}, false},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        TStringValue path;
        EXPECT_EQ(ReadFolderPathArgument(path, false), c.minus) << testing::PrintToString(c.words);
    }
}

// Folder a exists, so number 1 can be resolved and the missing bracket is what fails. The error
// leaves by exception with code 4 set, and the current folder has to be as before all the same.
TEST_F(FolderChains, OpenBracketNeedsItsClose)
{
    const ShortString before = cwd();
    QDir(dir.path() + "/work").mkpath("a");
    load(ProgramBuilder().add({Folders, ParenOpen, Digit(1), CmdStep}));
    TStringValue path;
    EXPECT_THROW(ReadFolderPathArgument(path, false), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 4);
    EXPECT_EQ(cwd(), before);
}

// Neither folder 5 nor the named one exists. In scan mode that is no error, because the words are
// passed over without looking at the disk.
TEST_F(FolderChains, InScanModeOnlyPassesOver)
{
    const ShortString before = cwd();
    load(ProgramBuilder().add(Folders).number(5).add(Folders).literal("\"nowhere").add(CmdStep));
    scanMode();
    TStringValue path;
    ReadFolderPathArgument(path, true);
    EXPECT_EQ(token(), CmdStep);
    EXPECT_EQ(cwd(), before);
}

// The lower 16 bits keep a 1 for each attribute that does not matter, the upper 16 hold the values
// wanted for the others. For R and not H, bits 1 and 2 are cleared below and only 1 is set above:
// 65532 + 65536 = 131068. Case is ignored, and unknown letters add nothing.
TEST_F(FolderChains, AttributeMask_LettersRequireBitsAndMinusForbidsThem)
{
    struct Case {
        const char *letters;
        int32_t mask;
    } cases[] = {
        {"\"", 65535},
        {"\"-H", 65535 & ~2},
        {"\"RH", (65535 & ~3) | (3 << 16)},
        {"\"r-h", (65535 & ~3) | (1 << 16)},
        {"\"AD", (65535 & ~48) | (48 << 16)},
        {"\"x-s?", 65535 & ~4},
        {"\"-xH", (65535 & ~2) | (2 << 16)}, // the minus belongs to the letter right after it
    };
    for (const Case &c : cases) {
        load(ProgramBuilder().add(FFAtributes).literal(c.letters).add(CmdStep));
        EXPECT_EQ(ReadAttributeMask(), c.mask) << c.letters;
        EXPECT_EQ(token(), CmdStep) << c.letters;
    }
    // Without the attribute icon the mask accepts everything and no item is consumed.
    load(ProgramBuilder().add(CmdStep));
    EXPECT_EQ(ReadAttributeMask(), 65535);
    EXPECT_EQ(RunPos(), 0);
}

class FileSlots : public FolderChains {
protected:
    TCurrent<TRunState>::Scoped run;
    TCurrent<TFileArgumentState>::Scoped files;
};

// File 3 is slot 2, counted from 0. A minus is returned as the complement, ~2 = -3, so that slot 0
// can carry it too, as -1. Zero or no number means the current file. Number 201 is slot 200, which
// stands for the remembered entry.
TEST_F(FileSlots, NumbersNameRowsTheCurrentFileOrTheRememberedOne)
{
    FileArgumentState().CurrentFileNumber = 4;
    FileArgumentState().RememberedFileEntry = ShortString("kept.txt");
    struct Case {
        std::vector<TIconCode> words;
        int32_t slot;
    } cases[] = {
        {{Digit(3), CmdStep}, 2},
        {{MinusOp, Digit(3), CmdStep}, ~2},
        {{ParenOpen, UnaryMinus, Digit(3), ParenClose, CmdStep}, ~2},
        {{ParenOpen, Digit(0), MinusOp, Digit(3), ParenClose, CmdStep}, ~2}, // a negative number
        {{Digit(0), CmdStep}, 4},
        {{CmdStep}, 4},
        {{MultimediaTable, Digit(5), CmdStep}, 4},
        {{Digit(2), Digit(0), Digit(1), CmdStep}, 200},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        EXPECT_EQ(ReadFileSlotArgument(), c.slot) << testing::PrintToString(c.words);
        EXPECT_EQ(token(), CmdStep) << testing::PrintToString(c.words);
    }
    // Left by the last case, the one that asked for slot 200.
    ASSERT_TRUE(RunState().NamedFileEntry);
    EXPECT_EQ(*RunState().NamedFileEntry, "kept.txt");
}

TEST_F(FileSlots, TextsNameTheFileOfSlot200)
{
    Document().ProgramName = ShortString("GRA");
    load(ProgramBuilder().literal("\"dane.txt").add(CmdStep));
    EXPECT_EQ(ReadFileSlotArgument(), 200);
    EXPECT_EQ(*RunState().NamedFileEntry, "dane.txt");

    load(ProgramBuilder().literal("\"*\\").add(CmdStep));
    EXPECT_EQ(ReadFileSlotArgument(), 200);
    EXPECT_EQ(*RunState().NamedFileEntry, Document().ProgramFolder + "GRA.TPR");

    load(ProgramBuilder().add(MinusOp).literal("\"wyniki?\\").add(CmdStep));
    // The minus form of slot 200 is ~200 = -201.
    EXPECT_EQ(ReadFileSlotArgument(), ~200);
    const ShortString temp = *RunState().NamedFileEntry;
    // Only the folder and the six letters of wyniki are compared; what follows them in the name is
    // left open.
    EXPECT_EQ(temp.mid(0, GetTempFolder().length() + 6), GetTempFolder() + "wyniki");
    EXPECT_TRUE(FileExistsShort(temp));
    // Reading the argument has already created the file, outside the test's own folder, so it is
    // removed by hand.
    QFile::remove(ToQString(temp));
}

TEST_F(FileSlots, OpenBracketNeedsItsClose)
{
    load(ProgramBuilder().add({ParenOpen, Digit(3), CmdStep}));
    EXPECT_THROW(ReadFileSlotArgument(), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 4);
}

} // namespace
} // namespace tamrie
