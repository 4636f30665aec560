/*
 * Checks scene files and the commands around them: the byte layout of a scene record, reading and
 * writing with its error results, the cache of a project's scenes, and new, open, save, clear and
 * change of number. The first tests call the record and file functions directly on a temporary
 * folder. Those built on SceneFixture run whole commands against the current scene state, document
 * and bank tables. Fakes in the service slots answer questions and file dialogs from a script and
 * record what was asked, so a test fills the script before the command and inspects the records
 * after it.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <deque>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/interfaces/main_window_services.h"
#include "core/scene_file.h"
#include "core/ui_text.h"
#include "platform/host.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::Bytes;
using tamrie::test::TempDir;

namespace {

// A scene file as bytes: header fields as given, cells as listed (the rest empty).
Bytes SceneBytes(const std::vector<int32_t> &cells, int direction = 1, int column = 1, int row = 10)
{
    Bytes b;
    // 19 header bytes: four single bytes, five 16-bit fields, one more byte, then the grid size 15
    // by 10. The lone byte puts the grid size and the cells behind it at odd offsets, so the
    // record cannot be laid over a plainly aligned struct. With 150 cells of four bytes the file
    // has 19 + 600 = 619 bytes.
    b.u8(50).u8(119).u8(35).u8(69).i16(5).i16(direction).i16(0).i16(column).i16(row).u8(0).i16(15).i16(10);
    for (int i = 0; i < SceneCellCount; ++i)
        b.i32(i < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(i)] : -1);
    return b;
}

std::string Path(const TempDir &dir, const char *name) { return dir.fileStd(name); }

// Copies the bytes into the array, so the result stays valid after the temporary returned by
// toBytes() is gone.
QByteArray ToQBytes(const std::array<uint8_t, SceneRecordSize> &a)
{
    return QByteArray(reinterpret_cast<const char *>(a.data()), SceneRecordSize);
}

// Records what the scene operations ask of the pages, the main window and the host, and
// answers from a script.
class FakeSceneWindow : public TNoScenePages {
public:
    void ReportSceneWriteFailed(const ShortString &path) override { writeFailures.push_back(path.str()); }
    void RedrawScene() override { ++redraws; }
    void ShowSceneNumber(const ShortString &twoDigits) override { shownNumber = twoDigits.str(); }

    // Left empty as long as writes succeed, so a test can also check how many failures were
    // reported.
    std::vector<std::string> writeFailures;
    int redraws = 0;
    std::string shownNumber;
};

class FakeMainWindow : public TNoMainWindow {
public:
    // Joins both lines of the question into one string, with "|cancel" added if cancelling was
    // offered, which is the form saveQuestion() builds. An unscripted question is answered with
    // No, since taking the front of an empty deque is undefined.
    int RunSaveChangesForm(const ShortString &line1, const ShortString &line2, bool withCancel, bool) override
    {
        questions.push_back(line1.str() + "|" + line2.str() + (withCancel ? "|cancel" : ""));
        if (answers.empty())
            return SaveChangesNo;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void SetStatusText(const ShortString &text) override { statusTexts.push_back(text.str()); }

    std::deque<int> answers;
    std::vector<std::string> questions, statusTexts;
};

class FakeHost : public TUnattendedHost {
public:
    // Puts the request into one line and hands out the next scripted path. With no path left the
    // result keeps its defaults, which the commands take as a cancelled dialog.
    TFileDialogResult FileDialog(const TFileDialogRequest &r) override
    {
        // The slash is added here because the start folder arrives without one, while the tests
        // compare with folder(), which ends in a slash.
        dialogs.push_back(std::string(r.Save ? "save " : "open ") + r.InitialDir.toStdString() + "/ " +
                          r.DefaultExt.toStdString() + " " + r.FileName.toStdString());
        TFileDialogResult result;
        if (!chosen.empty()) {
            result.Accepted = true;
            result.FileName = QString::fromStdString(chosen.front());
            chosen.pop_front();
        }
        return result;
    }

    std::deque<std::string> chosen;
    std::vector<std::string> dialogs;
};

// A fresh scene state, document and bank tables with the fakes installed.
struct SceneFixture : ::testing::Test {
    TCurrent<TSceneState>::Scoped state;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TBankState>::Scoped banks;
    FakeSceneWindow window;
    FakeMainWindow main;
    FakeHost host;
    // The slots must come after the fakes they refer to. Members are destroyed in reverse order,
    // so the slots let go while the fakes still exist.
    SceneWindowSlot::Scoped windowSlot{window};
    MainWindowServicesSlot::Scoped mainSlot{main};
    TScopedHost hostSlot{host};
    TempDir dir;
    // Ends in a slash because scene paths are made by plain joining of folder, name and extension.
    std::string folder() const { return dir.pathStd() + "/"; }
    std::string saveQuestion() const { return GetUiText(311).str() + "|" + GetUiText(312).str() + "|cancel"; }
    // A blank raster is enough: these tests look only at whether the pointer is set, which counts
    // as the bank being loaded.
    void loadSceneBank(int bank) { SceneBanks()[static_cast<size_t>(bank)].Picture = std::make_unique<TRaster>(585, 290); }
    bool sceneBankLoaded(int bank) { return SceneBanks()[static_cast<size_t>(bank)].Picture != nullptr; }
};

} // namespace

TEST(SceneRecord, NewScene_IsEmptyWithCharacterBottomLeftFacingEast)
{
    TSceneRecord r;
    EXPECT_EQ(r.direction, SceneEast);
    EXPECT_EQ(r.column, 1);
    EXPECT_EQ(r.row, 10);
    for (TIconCode c : r.cells)
        EXPECT_EQ(c, EmptySceneCell);
    // The default arguments of SceneBytes, 1, 1 and 10, are the direction, column and row of a new
    // scene.
    EXPECT_EQ(ToQBytes(r.toBytes()), SceneBytes({}).data());
}

// Cells are stored column by column, so the entry number is column * 10 + row: (1, 0) is entry 10
// and (14, 9) is entry 149.
TEST(SceneRecord, ToBytes_PutsFieldsAtTheirOddOffsetsColumnMajor)
{
    TSceneRecord r;
    r.direction = SceneNorth;
    r.column = 7;
    r.row = 2;
    r.cell(0, 1) = 1005;   // entry 1
    r.cell(1, 0) = 199150; // entry 10
    r.cell(14, 9) = 150;   // entry 149
    std::vector<int32_t> cells(150, -1);
    cells[1] = 1005;
    cells[10] = 199150;
    cells[149] = 150;
    const QByteArray expected = SceneBytes(cells, 4, 7, 2);
    ASSERT_EQ(expected.size(), SceneRecordSize);
    EXPECT_EQ(ToQBytes(r.toBytes()), expected);
    // Column 15 would give entry 150, one past the end. cellAt answers such positions with an
    // empty cell.
    EXPECT_EQ(r.cellAt(15, 0), EmptySceneCell);
    EXPECT_EQ(r.cellAt(14, 9), 150);
}

// The record keeps the whole header as read, not just direction and position, or saving would
// change bytes that the program has no use for.
TEST(SceneFile, ByteBuiltFile_LoadsAndSavesBackByteIdentical)
{
    TempDir dir;
    // Header fields are taken as read, even ones the program never writes itself.
    Bytes b;
    b.str("ABCD").i16(9).i16(3).i16(-2).i16(12).i16(4).u8(7).i16(1).i16(2);
    for (int i = 0; i < SceneCellCount; ++i)
        b.i32(i % 3 == 0 ? -1 : (i % 200) * 1000 + 1 + i % 150);
    ASSERT_EQ(b.size(), SceneRecordSize);
    dir.write("a.S00", b);

    TSceneRecord r;
    ASSERT_EQ(ReadSceneFile(Path(dir, "a.S00"), r), TSceneFileResult::Ok);
    EXPECT_EQ(r.direction, 3);
    EXPECT_EQ(r.column, 12);
    EXPECT_EQ(r.row, 4);
    EXPECT_EQ(r.cell(0, 1), 1002);

    ASSERT_EQ(WriteSceneFile(Path(dir, "b.S00"), r), TSceneFileResult::Ok);
    EXPECT_EQ(dir.read("b.S00"), b.data());
}

// A cell holds bank * 1000 + item, with banks 0 to 199 and items 1 to 150. So 5000 fails on item
// 0, 151 on its item and 200001 on its bank, while 199150 is the highest valid code. A bad cell is
// emptied alone, and the load still succeeds.
TEST(SceneFile, Load_InvalidCellsBecomeEmpty)
{
    const struct {
        int32_t stored, loaded;
    } cases[] = {
        // The cells as the file stores them: a command word (200001) is no item.
        {0, -1}, {150, 150}, {151, -1}, {1000, -1}, {1150, 1150}, {200001, -1},
        {5000, -1}, {199150, 199150}, {-1, -1}, {-1001, -1}, {1, 1},
    };
    std::vector<int32_t> cells;
    for (const auto &c : cases)
        cells.push_back(c.stored);
    TempDir dir;
    dir.write("s.S01", SceneBytes(cells));
    TSceneRecord r;
    ASSERT_EQ(ReadSceneFile(Path(dir, "s.S01"), r), TSceneFileResult::Ok);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(r.cells[i], cases[i].loaded) << "stored " << cases[i].stored;
}

// The size decides: too short means damaged, too long means not a scene file. The header bytes are
// not a test for this, since other values there load normally. The record must be filled only once
// the whole file has proved good.
TEST(SceneFile, DamagedOrForeignFile_GivesErrorAndLeavesRecord)
{
    const QByteArray whole = SceneBytes({1001, 1002, 1003});
    const struct {
        const char *what;
        QByteArray bytes;
        TSceneFileResult result;
    } cases[] = {
        {"empty", QByteArray(), TSceneFileResult::Damaged},
        {"header only", whole.left(19), TSceneFileResult::Damaged},
        {"one byte short", whole.left(SceneRecordSize - 1), TSceneFileResult::Damaged},
        {"one byte long", whole + QByteArray(1, '\0'), TSceneFileResult::NotASceneFile},
        {"a picture", QByteArray("BM") + QByteArray(2000, '\x11'), TSceneFileResult::NotASceneFile},
    };
    TempDir dir;
    for (const auto &c : cases) {
        dir.write("x.S02", c.bytes);
        TSceneRecord r;
        // Values a new scene does not have, so a reset of the record would show up as well as a
        // partial load.
        r.cell(3, 3) = 7007;
        r.column = 5;
        const TSceneRecord before = r;
        EXPECT_EQ(ReadSceneFile(Path(dir, "x.S02"), r), c.result) << c.what;
        EXPECT_EQ(r, before) << c.what;
        EXPECT_EQ(dir.read("x.S02"), c.bytes) << c.what;
    }
    TSceneRecord r;
    EXPECT_EQ(ReadSceneFile(Path(dir, "missing.S00"), r), TSceneFileResult::CannotOpen);
    EXPECT_EQ(r, TSceneRecord());
    QDir().mkpath(dir.file("folder.S00"));
    // Which error a folder gives is left open; it must not pass as a scene.
    EXPECT_NE(ReadSceneFile(Path(dir, "folder.S00"), r), TSceneFileResult::Ok);
    EXPECT_EQ(r, TSceneRecord());
}

// Name and extension both differ in case from the path asked for, which matters on file systems
// that tell the cases apart.
TEST(SceneFile, Read_FindsTheFileWhateverItsLetterCase)
{
    TempDir dir;
    dir.write("PROG.s05", SceneBytes({5005}));
    TSceneRecord r;
    EXPECT_EQ(ReadSceneFile(Path(dir, "prog.S05"), r), TSceneFileResult::Ok);
    EXPECT_EQ(r.cells[0], 5005);
}

// Writing does not create folders on the way; the caller gets an error result instead.
TEST(SceneFile, WriteIntoMissingFolder_Fails)
{
    TempDir dir;
    EXPECT_EQ(WriteSceneFile(Path(dir, "no/such/x.S00"), TSceneRecord()), TSceneFileResult::CannotWrite);
}

TEST(SceneFile, WriteOverExistingFile_ReplacesItWhole)
{
    TempDir dir;
    // Longer than a scene record, so leftover bytes behind the new content would show, and would
    // make the file too long to load again.
    dir.write("x.S00", QByteArray(700, 'z'));
    TSceneRecord r;
    r.cell(2, 2) = 3003;
    ASSERT_EQ(WriteSceneFile(Path(dir, "x.S00"), r), TSceneFileResult::Ok);
    EXPECT_EQ(dir.read("x.S00"), ToQBytes(r.toBytes()));
}

TEST(SceneFile, Names_UseUpperCaseSAndTwoDigits)
{
    EXPECT_EQ(SceneExtension(0), "S00");
    EXPECT_EQ(SceneExtension(7), "S07");
    EXPECT_EQ(SceneExtension(42), "S42");
    EXPECT_EQ(SceneFilePath("/p/", "prog", 5).str(), "/p/prog.S05");
}

// The last extension goes only if it equals the default one, ignoring case, and what precedes it
// ends in a dot, S and two digits. Of "a.S04.S05" the first number remains, because the second is
// the one a dialog appends.
TEST(SceneFile, DropDoubledSceneExtension_RemovesOnlyARepeatedSceneExtension)
{
    const struct {
        const char *name, *ext, *result;
    } cases[] = {
        {"a.S05.S05", "S05", "a.S05"},
        {"a.s05.s05", "S05", "a.s05"},
        {"dir\\x.S05.S05", "S05", "dir\\x.S05"},
        {"a.S05", "S05", "a.S05"},          // a single extension
        {"a.S04.S05", "S05", "a.S04"},      // the typed scene number wins
        {"a.S05.S06", "S05", "a.S05.S06"},  // the last extension is not the default
        {"a.T05.S05", "S05", "a.T05.S05"},  // not a scene extension before it
        {"a.Sx5.S05", "S05", "a.Sx5.S05"},
        {".S05.S05", "S05", ".S05"},
        {"S05.S05", "S05", "S05.S05"},      // no dot before the first one
    };
    for (const auto &c : cases)
        EXPECT_EQ(DropDoubledSceneExtension(c.name, c.ext), c.result) << c.name;
}

// The path is folder and project name without extension. Damaged files, folders and other
// projects' scenes leave their entries empty without stopping the search.
TEST(SceneCache, ProjectScenes00And05_FillOnlyThoseEntries)
{
    TempDir dir;
    dir.write("prog.S00", SceneBytes({1001}));
    dir.write("prog.S05", SceneBytes({5000, 5005}));
    dir.write("prog.S03", QByteArray(100, '\0')); // damaged: ignored
    dir.write("other.S01", SceneBytes({1001}));
    // Names are found without regard to letter case; a folder of a scene's name is no scene.
    dir.write("Prog.s08", SceneBytes({8008}));
    ASSERT_TRUE(QDir(dir.path()).mkdir("prog.S09"));
    TSceneCache cache;
    // An entry from an earlier project with no file here. Loading must clear both its flag and its
    // cells.
    cache.present[7] = 1;
    cache.entries[7].cell(0, 0) = 1001;
    LoadSceneCache(cache, Path(dir, "prog"));
    for (int n = 0; n < SceneCacheSize; ++n)
        EXPECT_EQ(cache.has(n), n == 0 || n == 5 || n == 8) << n;
    EXPECT_EQ(cache.entries[8].cells[0], 8008);
    EXPECT_EQ(cache.entries[0].cells[0], 1001);
    EXPECT_EQ(cache.entries[5].cells[0], -1); // item 0 is no item
    EXPECT_EQ(cache.entries[5].cells[1], 5005);
    EXPECT_EQ(cache.entries[7].cells[0], -1);
    EXPECT_EQ(cache.entries[3].cells[0], -1);
}

// The scene name alone is enough to find the project's scenes, but the folder comes from the
// document, not from the scene.
TEST_F(SceneFixture, LoadProjectScenes_UsesSceneNameWithoutProgram)
{
    dir.write("bau.S02", SceneBytes({2002}));
    state->SceneName = "bau";
    document->ProgramFolder = ShortString(folder());
    LoadProjectScenes();
    EXPECT_TRUE(state->SceneCache.has(2));
    EXPECT_EQ(state->SceneCache.entries[2].cells[0], 2002);

    state->SceneName.clear();
    // Still set after the second call, which shows that the cache is not even cleared when there
    // is no name to look for.
    state->SceneCache.present[2] = 1;
    LoadProjectScenes(); // neither name: nothing happens
    EXPECT_TRUE(state->SceneCache.has(2));
}

// The folder reaches through the last slash or backslash, and the name ends at the first dot after
// it. The number is read from what follows the first letter of the extension, with 0 for whatever
// is no number. Nothing is looked up on disk, so the paths need not exist.
TEST_F(SceneFixture, SetSceneFileName_SplitsFolderNameAndNumber)
{
    const struct {
        const char *path, *folder, *name;
        int number;
    } cases[] = {
        {"/x/y/a.S05", "/x/y/", "a", 5},
        {"C:\\gry\\b.s42", "C:\\gry\\", "b", 42},
        {"/x/c", "/x/", "c", 0},
        {"/x/d.txt", "/x/", "d", 0},   // "xt" is no number
        {"/x/e.S5", "/x/", "e", 5},
        {"/x/f.S-1", "/x/", "f", 0},   // negative gives 0
        {"/x/g.S05.S07", "/x/", "g", 5}, // the first dot counts
        {"/x/", "/x/", "", 0},
        {"h.S", "", "h", 0},
    };
    for (const auto &c : cases) {
        // Different from each expected number, so a path without a number must reset it to 0 and
        // not keep the old one.
        state->SceneNumber = 33;
        SetSceneFileName(c.path);
        EXPECT_EQ(state->SceneFolder.str(), c.folder) << c.path;
        EXPECT_EQ(state->SceneName.str(), c.name) << c.path;
        EXPECT_EQ(state->SceneNumber, c.number) << c.path;
        // Builds the two shown digits by hand: 42 gives '4' and '2', and 5 gives '0' and '5'.
        char two[3] = {char('0' + c.number / 10), char('0' + c.number % 10), 0};
        EXPECT_EQ(window.shownNumber, two) << c.path;
    }
}

TEST_F(SceneFixture, LoadScene_ReadsReleasesBanksAndRedraws)
{
    dir.write("a.S00", SceneBytes({4004}, 2, 3, 4));
    loadSceneBank(4);
    EXPECT_EQ(LoadScene(Path(dir, "a.S00")), TSceneFileResult::Ok);
    EXPECT_EQ(state->SceneRecord.cells[0], 4004);
    EXPECT_EQ(state->SceneRecord.direction, 2);
    // A successful load releases the scene banks, so that they are loaded afresh for the new
    // scene.
    EXPECT_FALSE(sceneBankLoaded(4));
    EXPECT_EQ(window.redraws, 1);

    const TSceneRecord before = state->SceneRecord;
    EXPECT_EQ(LoadScene(Path(dir, "missing.S00")), TSceneFileResult::CannotOpen);
    // LoadScene leaves the old scene when it fails. SwitchSceneNumber differs: it ends with an
    // empty one.
    EXPECT_EQ(state->SceneRecord, before);
}

// The folder survives a new scene, while name and number are reset. Of the scripted answers, 2
// cancels, so the command returns false before touching anything, and 7 drops the changes.
TEST_F(SceneFixture, NewScene_AsksOnlyWhenModifiedAndCancelKeepsScene)
{
    state->SceneFolder = ShortString(folder());
    state->SceneName = "a";
    state->SceneNumber = 4;
    state->SceneRecord.cell(0, 0) = 1001;

    EXPECT_TRUE(NewScene()); // not modified: no question
    EXPECT_TRUE(main.questions.empty());
    EXPECT_EQ(state->SceneRecord, TSceneRecord());
    EXPECT_EQ(state->SceneFolder.str(), folder());
    EXPECT_EQ(state->SceneName.str(), "");
    EXPECT_EQ(state->SceneNumber, 0);

    state->SceneRecord.cell(0, 0) = 1001;
    SetSceneModified(true);
    main.answers = {2};
    EXPECT_FALSE(NewScene());
    EXPECT_EQ(main.questions, std::vector<std::string>{saveQuestion()});
    EXPECT_EQ(state->SceneRecord.cell(0, 0), 1001);
    EXPECT_TRUE(state->SceneModified);

    main.answers = {7};
    EXPECT_TRUE(NewScene());
    EXPECT_FALSE(state->SceneModified);
    EXPECT_EQ(state->SceneRecord, TSceneRecord());
}

// The scene lies in the program's folder under the program's name, so it is one of the project's
// own scenes, and saving it also updates the cache.
TEST_F(SceneFixture, AskSaveScene_YesWritesTheSceneFile)
{
    state->SceneFolder = ShortString(folder());
    state->SceneName = "a";
    state->SceneNumber = 3;
    document->ProgramFolder = ShortString(folder());
    document->ProgramName = "a";
    state->SceneRecord.cell(1, 1) = 2011;
    SetSceneModified(true);
    main.answers = {SaveChangesYes};
    EXPECT_TRUE(AskSaveScene());
    EXPECT_FALSE(state->SceneModified);
    EXPECT_EQ(dir.read("a.S03"), ToQBytes(state->SceneRecord.toBytes()));
    // Front, because this text is shown before later ones: the file name with dots while the
    // saving runs.
    EXPECT_EQ(main.statusTexts.front(), GetUiText(2978).str() + folder() + "a.S03...");
    // The project's scene cache follows the save.
    EXPECT_TRUE(state->SceneCache.has(3));
    EXPECT_EQ(state->SceneCache.entries[3].cell(1, 1), 2011);
}

TEST_F(SceneFixture, SaveScene_FailedWriteIsReportedAndSceneStaysModified)
{
    // A folder that does not exist makes the write fail, as WriteSceneFile creates none.
    state->SceneFolder = ShortString(folder() + "gone/");
    state->SceneName = "a";
    SetSceneModified(true);
    EXPECT_FALSE(SaveSceneClick());
    EXPECT_TRUE(state->SceneModified);
    EXPECT_EQ(window.writeFailures, std::vector<std::string>{folder() + "gone/a.S00"});

    // Yes on the question, but the save fails: the caller must not go on.
    main.answers = {6};
    // False means "do not continue" both for a cancelled question and for a failed save, so a
    // caller cannot lose the scene by going on.
    EXPECT_FALSE(AskSaveScene());
}

// The extension offered comes from the current scene number. The name falls back from scene to
// program to "prog".
TEST_F(SceneFixture, SaveSceneAs_DialogDefaultsAndDoubledExtension)
{
    state->SceneFolder = ShortString(folder());
    state->SceneNumber = 5;
    document->ProgramName = "gra";
    // The path a dialog gives when it appends the default extension to a name that already has it.
    host.chosen = {folder() + "x.S05.S05"};
    loadSceneBank(0);
    SetSceneModified(true);
    EXPECT_TRUE(SaveSceneAs());
    EXPECT_EQ(host.dialogs, std::vector<std::string>{"save " + folder() + " S05 gra.S05"});
    EXPECT_TRUE(QFile::exists(dir.file("x.S05")));
    EXPECT_FALSE(QFile::exists(dir.file("x.S05.S05")));
    EXPECT_EQ(state->SceneName.str(), "x");
    EXPECT_EQ(state->SceneNumber, 5);
    EXPECT_FALSE(state->SceneModified);
    EXPECT_FALSE(sceneBankLoaded(0)); // the name changed: the banks load again

    // Without any name the dialog offers "prog"; a cancelled dialog writes nothing.
    state->SceneName.clear();
    document->ProgramName.clear();
    EXPECT_FALSE(SaveSceneAs());
    EXPECT_EQ(host.dialogs.back(), "save " + folder() + " S05 prog");
}

// Name and folder may change only after the write has succeeded. Otherwise the next plain save
// would go to a place the user never got a file in.
TEST_F(SceneFixture, SaveSceneAs_FailedWriteKeepsTheOldName)
{
    state->SceneFolder = ShortString(folder());
    state->SceneName = "old";
    SetSceneModified(true);
    host.chosen = {folder() + "gone/new.S01"};
    EXPECT_FALSE(SaveSceneAs());
    EXPECT_EQ(state->SceneName.str(), "old");
    EXPECT_EQ(state->SceneFolder.str(), folder());
    EXPECT_TRUE(state->SceneModified);
    EXPECT_EQ(window.writeFailures.size(), 1u);
}

// Numbers run in a ring, so one before 00 is 99. The step also leaves the scene's own folder and
// name for those of the project, which is why /elsewhere/ and "other" are gone afterwards.
TEST_F(SceneFixture, PreviousFromScene00_OpensProjectScene99)
{
    dir.write("gra.S99", SceneBytes({9009}));
    document->ProgramFolder = ShortString(folder());
    document->ProgramName = "gra";
    state->SceneFolder = "/elsewhere/";
    state->SceneName = "other";
    state->SceneRecord.cell(0, 0) = 1001;
    SetSceneModified(true);
    main.answers = {7};
    EXPECT_EQ(PreviousSceneClick(), TSceneFileResult::Ok);
    EXPECT_EQ(main.questions.size(), 1u); // asked once
    EXPECT_EQ(state->SceneNumber, 99);
    EXPECT_EQ(state->SceneFolder.str(), folder());
    EXPECT_EQ(state->SceneName.str(), "gra");
    EXPECT_EQ(state->SceneRecord.cells[0], 9009);
    EXPECT_EQ(window.shownNumber, "99");

    // Next from 99 wraps to 00, which has no file: an empty scene.
    EXPECT_EQ(NextSceneClick(), TSceneFileResult::CannotOpen);
    EXPECT_EQ(state->SceneNumber, 0);
    EXPECT_EQ(state->SceneRecord, TSceneRecord());
}

// The number is looked up in the project, with "prog" as the name when the document has none.
TEST_F(SceneFixture, NumberEdit_Typing7OpensProjectSceneS07)
{
    dir.write("prog.S07", SceneBytes({7007}));
    document->ProgramFolder = ShortString(folder());
    EXPECT_EQ(SceneNumberEntered("7"), TSceneFileResult::Ok);
    EXPECT_EQ(state->SceneNumber, 7);
    EXPECT_EQ(state->SceneName.str(), "prog"); // no program: "prog"
    EXPECT_EQ(state->SceneRecord.cells[0], 7007);
    EXPECT_EQ(CurrentSceneFilePath().str(), folder() + "prog.S07");

    // Not a number: the current one, so nothing is loaded again.
    state->SceneRecord.cells[0] = 1;
    EXPECT_EQ(SceneNumberEntered("x"), TSceneFileResult::Ok);
    EXPECT_EQ(state->SceneRecord.cells[0], 1);
    // The display is set back to two digits, replacing what was typed.
    EXPECT_EQ(window.shownNumber, "07");
}

TEST_F(SceneFixture, SwitchScene_DamagedFileGivesErrorAndEmptyScene)
{
    dir.write("p.S08", QByteArray(300, '\x01'));
    state->SceneFolder = ShortString(folder());
    state->SceneName = "p";
    state->SceneRecord.cell(0, 0) = 1001;
    // The number is taken modulo 100, so 108 means scene 08. The new number stands even though its
    // file cannot be used, and that file is left as it is.
    EXPECT_EQ(SwitchSceneNumber(108, false), TSceneFileResult::Damaged);
    EXPECT_EQ(state->SceneNumber, 8);
    EXPECT_EQ(state->SceneRecord, TSceneRecord());
    EXPECT_EQ(dir.read("p.S08"), QByteArray(300, '\x01'));
}

// With the second argument true, scene 2 is read again although it is the current one. The changes
// are dropped without a question, and loaded banks stay, unlike after LoadScene.
TEST_F(SceneFixture, SwitchScene_FromPageSwitcherReloadsWithoutQuestion)
{
    dir.write("p.S02", SceneBytes({2002}));
    state->SceneFolder = ShortString(folder());
    state->SceneName = "p";
    state->SceneNumber = 2;
    SetSceneModified(true);
    loadSceneBank(2);
    EXPECT_EQ(SwitchSceneNumber(2, true), TSceneFileResult::Ok);
    EXPECT_TRUE(main.questions.empty());
    EXPECT_EQ(state->SceneRecord.cells[0], 2002);
    EXPECT_TRUE(sceneBankLoaded(2));
}

// Choosing a file that does not exist is a way to name a new scene: the result is CannotOpen, yet
// the name is taken over. The number becomes 0 and not the 04 that was chosen.
TEST_F(SceneFixture, OpenScene_MissingFileStartsNewSceneUnderThatName)
{
    host.chosen = {folder() + "nowa.S04"};
    state->SceneFolder = ShortString(folder());
    EXPECT_EQ(OpenSceneClick(), TSceneFileResult::CannotOpen);
    // Without a scene name the dialog offers the pattern *.s*; once there is one, it offers that
    // scene's file.
    EXPECT_EQ(host.dialogs, std::vector<std::string>{"open " + folder() + " S00 *.s*"});
    EXPECT_EQ(state->SceneName.str(), "nowa");
    EXPECT_EQ(state->SceneNumber, 0);
    EXPECT_EQ(window.shownNumber, "00");

    dir.write("stara.S03", SceneBytes({3003}));
    host.chosen = {folder() + "stara.S03"};
    EXPECT_EQ(OpenSceneClick(), TSceneFileResult::Ok);
    EXPECT_EQ(host.dialogs.back(), "open " + folder() + " S00 nowa.S00");
    EXPECT_EQ(state->SceneNumber, 3);
    EXPECT_EQ(state->SceneRecord.cells[0], 3003);

    // The script is used up by now, so the fake cancels, and the open scene must stay.
    EXPECT_EQ(OpenSceneClick(), TSceneFileResult::Cancelled); // dialog cancelled
    EXPECT_EQ(state->SceneRecord.cells[0], 3003);
}

// Clearing empties the grid in place. It is not a new scene, so the character keeps its position
// and direction.
TEST_F(SceneFixture, ClearScene_EmptiesCellsKeepsCharacterAndModifiedFlag)
{
    state->SceneRecord.cell(4, 4) = 1001;
    state->SceneRecord.column = 6;
    state->SceneRecord.direction = SceneWest;
    SetSceneModified(false);
    ClearSceneClick();
    EXPECT_EQ(state->SceneRecord.cell(4, 4), EmptySceneCell);
    EXPECT_EQ(state->SceneRecord.column, 6);
    EXPECT_EQ(state->SceneRecord.direction, SceneWest);
    EXPECT_FALSE(state->SceneModified);
}

// One name is chosen, not a list tried in turn: TAMRIE serves only while neither scene nor program
// has a name. Once the program is called "gra", scene 2 is found and TAMRIE.S01 no longer counts.
TEST_F(SceneFixture, SceneFileExists_FallsBackToProgramThenTamrie)
{
    state->SceneFolder = ShortString(folder());
    dir.write("TAMRIE.S01", SceneBytes({}));
    dir.write("gra.S02", SceneBytes({}));
    EXPECT_TRUE(SceneFileExists(1));
    EXPECT_FALSE(SceneFileExists(2));
    document->ProgramName = "gra";
    EXPECT_TRUE(SceneFileExists(2));
    EXPECT_FALSE(SceneFileExists(1));
}
