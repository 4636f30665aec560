/*
 * Moves scenes between numbered files, the current scene and the project's cache of 100 scenes,
 * and carries out the commands on them. Commands that replace the scene first pass the save
 * question, then empty the scene, then set folder, name and number from a path, and last read the
 * file into the record. That order matters because emptying the scene also forgets its name, and a
 * failed read leaves the record as it stands. After a save the project's cache is read again, so
 * it follows the files on disk.
 */
#include "core/scene_file.h"

#include <QByteArray>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <cctype>
#include <cstdio>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/interfaces/main_window_services.h"
#include "core/ui_text.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace tamrie {

namespace {

// Every file access goes through the path layer (separators, drive root, letter case).
QString HostPath(std::string_view path) { return ResolvePath(ShortString(path)); }

TMainWindowServices &Main() { return MainWindowServices(); }

void ReleaseSceneBanks() { FreeBankBitmaps(SceneBanks()); }

TAMRIE_USES_TEXTS(2300, 2303)

// The scene open or save dialog; the chosen path as stored, or nothing when cancelled.
std::optional<ShortString> RunSceneDialog(bool save, int title, int filter, const ShortString &fileName,
                                          const std::string &ext)
{
    TFileDialogRequest r;
    r.Save = save;
    r.Title = ToQString(GetUiText(title));
    r.Filter = ToQString(GetUiText(filter));
    r.InitialDir = ResolvePath(SceneState().SceneFolder);
    r.FileName = ToQString(fileName);
    r.DefaultExt = QString::fromLatin1(ext);
    r.OverwritePrompt = save;
    const TFileDialogResult chosen = CurrentHost().FileDialog(r);
    if (!chosen.Accepted || chosen.FileName.isEmpty())
        return std::nullopt;
    // A dialog that gave a typed name back without the default extension: the scene file must
    // carry its number, or the open dialog's filter hides it.
    if (!QFileInfo(chosen.FileName).fileName().contains(QLatin1Char('.')))
        return ToShortString(chosen.FileName + QLatin1Char('.') + r.DefaultExt);
    return ToShortString(chosen.FileName);
}

ShortString TwoDigits(int n)
{
    // Numbers 0 to 99 give exactly two characters, 5 becoming "05"; callers wrap or limit the
    // number beforehand.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return ShortString(buf);
}

ShortString Concat(std::initializer_list<std::string_view> parts)
{
    ShortString s;
    for (std::string_view p : parts)
        s.append(p);
    return s;
}

// A whole text read as a signed decimal number, as the edits and file names give it.
std::optional<int> ParseInteger(std::string_view text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i >= text.size())
        return std::nullopt;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // The cap keeps v from overflowing on a long run of digits, while the loop goes on to
        // reject a later character that is no digit. "1234567" gives 1000000, "-5" gives -5, and
        // an empty text or a lone sign gives nothing.
        if (v > 1000000)
            v = 1000000;
    }
    return static_cast<int>(negative ? -v : v);
}

int WrapSceneNumber(int number)
{
    // The remainder keeps the sign of the number in C++, so a negative one is lifted into range:
    // 105 gives 5, -1 gives 99 and -100 gives 0.
    int n = number % SceneCacheSize;
    return n < 0 ? n + SceneCacheSize : n;
}

// The scene is placed in the project before the previous/next buttons and the number edit move.
void PlaceSceneInProject()
{
    // Changes folder and name only; SceneNumber stays, so the callers can still count from it.
    // Whatever is saved after this call goes to the project's folder, not to the place the scene
    // came from.
    TSceneState &st = SceneState();
    st.SceneFolder = Document().ProgramFolder;
    const ShortString name = Document().ProgramName;
    st.SceneName = name.empty() ? ShortString("prog") : name;
}

} // namespace

std::string SceneExtension(int number)
{
    return "S" + TwoDigits(WrapSceneNumber(number)).str();
}

ShortString SceneFilePath(std::string_view folder, std::string_view name, int number)
{
    // LoadSceneCache passes folder and name already joined and leaves name empty, which gives the
    // same path.
    const std::string ext = SceneExtension(number);
    return Concat({folder, name, ".", ext});
}

TSceneFileResult ReadSceneFile(std::string_view path, TSceneRecord &record)
{
    QFile f(HostPath(path));
    if (!f.open(QIODevice::ReadOnly))
        return TSceneFileResult::CannotOpen;
    // One byte more than a record tells a longer, foreign file from a scene.
    const QByteArray bytes = f.read(SceneRecordSize + 1);
    if (bytes.size() < SceneRecordSize)
        return TSceneFileResult::Damaged;
    if (bytes.size() > SceneRecordSize)
        return TSceneFileResult::NotASceneFile;
    TSceneRecord read;
    if (!read.fromBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
        return TSceneFileResult::Damaged;
    // Done on the local copy before it is handed over, so the caller's record receives no code
    // outside the item banks. A bad cell does not make the file fail; it just reads as empty.
    read.dropInvalidCells();
    record = read;
    return TSceneFileResult::Ok;
}

TSceneFileResult WriteSceneFile(std::string_view path, const TSceneRecord &record)
{
    const auto bytes = record.toBytes();
    // The view points into bytes, which must stay alive until the write has returned.
    const std::string_view data(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    return WriteFileReplacing(DecodeCodePage(path), data) ? TSceneFileResult::Ok : TSceneFileResult::CannotWrite;
}

void LoadSceneCache(TSceneCache &cache, std::string_view base)
{
    if (base.empty())
        return;
    // One listing of the folder tells which of the numbered files are there: a missing file
    // would otherwise cost a search of the whole folder for its name in another letter case.
    const size_t cut = base.find_last_of("\\/");
    const std::string_view folder = cut == std::string_view::npos ? std::string_view() : base.substr(0, cut + 1);
    const QString name = ToQString(ShortString(cut == std::string_view::npos ? base : base.substr(cut + 1)));
    std::vector<QString> found;
    for (const TFoundEntry &e : ListFolder(ToQString(ShortString(folder)), name + QStringLiteral(".S*"),
                                           faReadOnly | faHidden | faSysFile | faArchive))
        found.push_back(e.Name);
    for (int n = 0; n < SceneCacheSize; ++n) {
        TSceneRecord &entry = cache.entries[static_cast<size_t>(n)];
        entry.clearCells();
        cache.present[static_cast<size_t>(n)] = 0;
        const QString file = name + "." + QString::fromStdString(SceneExtension(n));
        // The mask ".S*" also lets through names such as "prog.SAV" or "prog.S100", so each number
        // is compared with the whole file name. Letter case is ignored: "prog.s05" counts as
        // number 5.
        if (std::none_of(found.begin(), found.end(),
                         [&file](const QString &e) { return e.compare(file, Qt::CaseInsensitive) == 0; }))
            continue;
        const ShortString path = SceneFilePath(base, "", n);
        if (ReadSceneFile(path.view(), entry) == TSceneFileResult::Ok)
            cache.present[static_cast<size_t>(n)] = 1;
    }
}

std::string DropDoubledSceneExtension(std::string_view name, std::string_view defaultExt)
{
    const size_t e = defaultExt.size();
    const size_t n = name.size();
    // At least one character must precede the two extensions. This also makes dot 4 or more, so
    // taking the four characters before it stays inside the name.
    if (n <= e + 4)
        return std::string(name);
    const size_t dot = n - e - 1;
    if (name[dot] != '.')
        return std::string(name);
    for (size_t i = 0; i < e; ++i)
        if (std::toupper(static_cast<unsigned char>(name[dot + 1 + i])) !=
            std::toupper(static_cast<unsigned char>(defaultExt[i])))
            return std::string(name);
    // For "a.S05.S05" dot is 5 and these four characters are ".S05", so the result is "a.S05". The
    // two numbers need not agree: "a.S07.S05" with default "S05" gives "a.S07", keeping the number
    // that was typed.
    const std::string_view before = name.substr(dot - 4, 4);
    if (before[0] != '.' || (before[1] != 'S' && before[1] != 's') ||
        !std::isdigit(static_cast<unsigned char>(before[2])) || !std::isdigit(static_cast<unsigned char>(before[3])))
        return std::string(name);
    return std::string(name.substr(0, dot));
}

ShortString CurrentSceneFilePath()
{
    const TSceneState &st = SceneState();
    return SceneFilePath(st.SceneFolder.view(), st.SceneName.view(), st.SceneNumber);
}

void SetSceneFileName(std::string_view path)
{
    // path must not be a view of SceneFolder or SceneName, because both are overwritten while it
    // is still being read.
    TSceneState &st = SceneState();
    const size_t slash = path.find_last_of("\\/");
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    st.SceneFolder = ShortString(path.substr(0, nameStart));
    std::string_view name = path.substr(nameStart);
    st.SceneNumber = 0;
    const size_t dot = name.find('.');
    // The name ends at the first dot. In "forest.S05" the dot is at 6 and the digits begin at 8,
    // giving 5. The length test is needed because substr throws when its start lies past the end,
    // as it would for "forest."; that name gets number 0, as do digits that do not parse.
    if (dot != std::string_view::npos) {
        // The two characters after the dot and the letter S.
        const std::string_view digits = dot + 2 <= name.size() ? name.substr(dot + 2, 2) : std::string_view();
        const int n = ParseInteger(digits).value_or(0);
        st.SceneNumber = n < 0 ? 0 : (n >= SceneCacheSize ? SceneCacheSize - 1 : n);
        name = name.substr(0, dot);
    }
    st.SceneName = ShortString(name);
    SceneWindow().ShowSceneNumber(TwoDigits(st.SceneNumber));
    SceneWindow().RefreshSceneButtonCaptions();
}

TSceneFileResult LoadScene(std::string_view fileName)
{
    TSceneState &st = SceneState();
    const TSceneFileResult r = ReadSceneFile(fileName, st.SceneRecord);
    // The bitmaps go before the redraw and whatever the read returned, so the scene is drawn again
    // even when the file failed.
    ReleaseSceneBanks();
    SceneWindow().RedrawScene();
    return r;
}

void SetSceneModified(bool modified)
{
    SceneState().SceneModified = modified;
    SceneWindow().SceneModifiedChanged(modified);
}

bool AskSaveScene()
{
    if (!SceneState().SceneModified)
        return true;
    SceneWindow().ShowBuildingPageIfProgramming();
    const int answer = Main().RunSaveChangesForm(GetUiText(311), GetUiText(312), true, false);
    if (answer == SaveChangesCancel)
        return false;
    // With No the scene stays marked as modified; the caller goes on and clears the mark itself.
    if (answer != SaveChangesYes)
        return true;
    SaveSceneClick();
    // The mark is the test, not the save's return value: it is cleared only by a write that
    // succeeded. A failed write or a cancelled save dialog leaves it set, and the caller stops.
    return !SceneState().SceneModified;
}

bool NewScene()
{
    if (!AskSaveScene())
        return false;
    TSceneState &st = SceneState();
    SetSceneModified(false);
    // A copy is needed because SetSceneFileName assigns SceneFolder while reading its argument. A
    // path that ends in its separator has no name part, so the folder is kept, the name becomes
    // empty and the number 0.
    const ShortString folder = st.SceneFolder;
    SetSceneFileName(folder.view());
    st.SceneRecord = TSceneRecord();
    SceneWindow().RedrawScene();
    return true;
}

bool NewSceneClick()
{
    const bool ok = NewScene();
    if (ok) {
        Main().SetBusyCursor(true);
        Main().SetStatusText(GetUiText(308));
        ReleaseSceneBanks();
        Main().ShowHintInStatusBar();
        SceneWindow().RedrawScene();
        Main().SetBusyCursor(false);
    }
    Main().UpdateCaption();
    return ok;
}

void ClearSceneClick()
{
    Main().SetBusyCursor(true);
    // Folder, name and number stay, so a later save writes the emptied cells to the same file.
    SceneState().SceneRecord.clearCells();
    SceneWindow().RedrawScene();
    Main().SetBusyCursor(false);
}

TSceneFileResult OpenSceneClick()
{
    TSceneState &st = SceneState();
    const std::string ext = SceneExtension(st.SceneNumber);
    const ShortString program = Document().ProgramName;
    ShortString fileName = !st.SceneName.empty() ? Concat({st.SceneName.view(), ".", ext})
                           : !program.empty()    ? Concat({program.view(), ".", ext})
                                                 : ShortString("*.s*");
    const std::optional<ShortString> chosen = RunSceneDialog(false, 300, 301, fileName, ext);
    // The save question comes only after a file was chosen, so cancelling the dialog leaves the
    // scene alone. NewScene must run before SetSceneFileName, since it would wipe the new name.
    if (!chosen || !NewScene()) {
        Main().UpdateCaption();
        return TSceneFileResult::Cancelled;
    }
    SetSceneFileName(chosen->view());
    // Choosing "forest.S07" when it does not exist leaves an empty scene named "forest" with
    // number 0. The LoadScene below then returns CannotOpen and keeps the empty record that
    // NewScene made.
    if (!FileExistsShort(*chosen)) {
        st.SceneNumber = 0;
        SceneWindow().ShowSceneNumber(TwoDigits(0));
    }
    Main().SetBusyCursor(true);
    Main().SetStatusText(Concat({GetUiText(309).view(), st.SceneName.view(), "..."}));
    const TSceneFileResult r = LoadScene(chosen->view());
    Main().ShowHintInStatusBar();
    Main().SetBusyCursor(false);
    Main().UpdateCaption();
    return r;
}

namespace {

bool WriteCurrentScene(const ShortString &path)
{
    Main().SetBusyCursor(true);
    Main().SetStatusText(Concat({GetUiText(2978).view(), path.view(), "..."}));
    const bool ok = WriteSceneFile(path.view(), SceneState().SceneRecord) == TSceneFileResult::Ok;
    // Only a successful write clears the modified mark, which AskSaveScene relies on. The status
    // text is left standing here; both callers put the hint back when they have finished.
    if (ok)
        SetSceneModified(false);
    else
        SceneWindow().ReportSceneWriteFailed(path);
    Main().SetBusyCursor(false);
    return ok;
}

} // namespace

bool SaveSceneClick()
{
    TSceneState &st = SceneState();
    if (st.SceneName.empty())
        return SaveSceneAs();
    const bool ok = WriteCurrentScene(CurrentSceneFilePath());
    // Reads the project's files again so that a scene saved among them also appears in the cache
    // with its presence flag set.
    LoadProjectScenes();
    Main().ShowHintInStatusBar();
    SceneWindow().RefreshSceneButtonCaptions();
    return ok;
}

bool SaveSceneAs()
{
    TSceneState &st = SceneState();
    const std::string ext = SceneExtension(st.SceneNumber);
    const ShortString program = Document().ProgramName;
    ShortString fileName = !st.SceneName.empty() ? Concat({st.SceneName.view(), ".", ext})
                           : !program.empty()    ? Concat({program.view(), ".", ext})
                                                 : ShortString("prog");
    const std::optional<ShortString> chosen = RunSceneDialog(true, 302, 303, fileName, ext);
    if (!chosen)
        return false;
    const ShortString path(DropDoubledSceneExtension(chosen->view(), ext));
    // Copied before SetSceneFileName replaces them. Saving "a.S05" as "a.S06" changes only the
    // number and keeps the bank bitmaps; another folder or name releases them.
    const ShortString oldFolder = st.SceneFolder, oldName = st.SceneName;
    const bool ok = WriteCurrentScene(path);
    // A scene that could not be written keeps its old name, so it is not taken for the
    // unwritten file.
    if (ok) {
        SetSceneFileName(path.view());
        if (st.SceneFolder.view() != oldFolder.view() || st.SceneName.view() != oldName.view())
            ReleaseSceneBanks();
    }
    LoadProjectScenes();
    Main().ShowHintInStatusBar();
    SceneWindow().RefreshSceneButtonCaptions();
    Main().UpdateCaption();
    return ok;
}

TSceneFileResult SwitchSceneNumber(int number, bool fromPageSwitcher)
{
    TSceneState &st = SceneState();
    const int target = WrapSceneNumber(number);
    TSceneFileResult r = TSceneFileResult::Ok;
    if (target != st.SceneNumber || fromPageSwitcher) {
        // Built before NewScene, which empties SceneName and sets the number to 0.
        // SetSceneFileName below restores both from this path.
        const ShortString path = SceneFilePath(st.SceneFolder.view(), st.SceneName.view(), target);
        if (!fromPageSwitcher && !NewScene()) {
            r = TSceneFileResult::Cancelled;
        } else {
            st.SceneNumber = target;
            SetSceneFileName(path.view());
            Main().UpdateCaption();
            Main().SetBusyCursor(true);
            Main().SetStatusText(Concat({GetUiText(309).view(), st.SceneName.view(), "..."}));
            // After NewScene, a missing file leaves the fresh empty record in place, so moving to
            // an unused number starts a new scene there.
            r = ReadSceneFile(path.view(), st.SceneRecord);
            SceneWindow().RedrawScene();
            Main().ShowHintInStatusBar();
            Main().SetBusyCursor(false);
            Main().UpdateCaption();
            SceneWindow().RefreshSceneButtonCaptions();
        }
    }
    // Runs on every path, also after a cancel or when the number did not change, so the edit shows
    // the number really in force: "105" typed while scene 5 is current turns back into "05".
    SceneWindow().ShowSceneNumber(TwoDigits(st.SceneNumber));
    return r;
}

TSceneFileResult PreviousSceneClick()
{
    // Asked before PlaceSceneInProject, so a save still goes to the scene's own folder and name.
    // Clearing the mark afterwards keeps the NewScene inside SwitchSceneNumber from asking a
    // second time.
    if (!AskSaveScene())
        return TSceneFileResult::Cancelled;
    SetSceneModified(false);
    PlaceSceneInProject();
    // Adding 99 is one step back modulo 100: 5 gives 104, which wraps to 4, and 0 gives 99.
    return SwitchSceneNumber(SceneState().SceneNumber + SceneCacheSize - 1, false);
}

TSceneFileResult NextSceneClick()
{
    if (!AskSaveScene())
        return TSceneFileResult::Cancelled;
    SetSceneModified(false);
    PlaceSceneInProject();
    return SwitchSceneNumber(SceneState().SceneNumber + 1, false);
}

TSceneFileResult SceneNumberEntered(std::string_view text)
{
    PlaceSceneInProject();
    // Text that is no number becomes the current number, for which SwitchSceneNumber loads nothing
    // and only shows the digits again. "-1" leads to scene 99.
    const int number = ParseInteger(text).value_or(SceneState().SceneNumber);
    return SwitchSceneNumber(number, false);
}

bool SceneFileExists(int number)
{
    // The folder is the scene's own even when the name falls back to the program's.
    const TSceneState &st = SceneState();
    ShortString name = st.SceneName;
    if (name.empty())
        name = Document().ProgramName;
    if (name.empty())
        name = ShortString("TAMRIE");
    return FileExistsShort(SceneFilePath(st.SceneFolder.view(), name.view(), number));
}

bool SceneFileCaption(bool ofProgram, int number, ShortString &text)
{
    const TSceneState &st = SceneState();
    const TDocument &doc = Document();
    ShortString base = ofProgram ? (doc.ProgramName.empty() ? st.SceneName : doc.ProgramName) : st.SceneName;
    const ShortString &folder = ofProgram ? doc.ProgramFolder : st.SceneFolder;
    std::string lower(base.view());
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string ext = ".s" + TwoDigits(WrapSceneNumber(number)).str();
    // The file is looked up with the base name as stored; the lower-case copy serves only the
    // caption. An empty base is refused first, as it would look for a file named just ".S05".
    if (!lower.empty() && FileExistsShort(Concat({folder.view(), base.view(), ".S", TwoDigits(WrapSceneNumber(number)).view()}))) {
        // "longforest" with number 5 shows as "longfor~.s05", while a name of exactly 8 letters is
        // shown whole.
        if (lower.size() > 8)
            lower = lower.substr(0, 7) + "~";
        text = ShortString(lower + ext);
        return true;
    }
    text = ShortString("???" + ext);
    return false;
}

void LoadProjectScenes()
{
    TSceneState &st = SceneState();
    const TDocument &doc = Document();
    const ShortString &name = doc.ProgramName.empty() ? st.SceneName : doc.ProgramName;
    // Without a name the cache keeps what it held before.
    if (name.empty())
        return;
    // The joined text is a temporary that lives until the call returns, so the view passed to
    // LoadSceneCache stays valid throughout.
    LoadSceneCache(st.SceneCache, Concat({doc.ProgramFolder.view(), name.view()}).view());
}

} // namespace tamrie
