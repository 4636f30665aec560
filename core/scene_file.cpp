#include "core/scene_file.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <cctype>
#include <cstdio>

#include "core/ui_text.h"
#include "platform/codepage.h"

namespace tamrie {

namespace {

// Stored paths are code page 1250 with "\" or "/" separators.
QString HostPath(std::string_view path)
{
    QString p = DecodeCodePage(path);
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

TSceneWindow &Window()
{
    static TSceneWindow none;
    TSceneWindow *w = SceneState().window;
    return w ? *w : none;
}

ShortString TwoDigits(int n)
{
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
        if (v > 1000000)
            v = 1000000;
    }
    return static_cast<int>(negative ? -v : v);
}

int WrapSceneNumber(int number)
{
    int n = number % SceneCacheSize;
    return n < 0 ? n + SceneCacheSize : n;
}

// The scene is placed in the project before the previous/next buttons and the number edit move.
void PlaceSceneInProject()
{
    TSceneState &st = SceneState();
    st.SceneFolder = Window().ProgramFolder();
    ShortString name = Window().ProgramName();
    st.SceneName = name.empty() ? ShortString("prog") : name;
}

} // namespace

std::string SceneExtension(int number)
{
    return "S" + TwoDigits(WrapSceneNumber(number)).str();
}

ShortString SceneFilePath(std::string_view folder, std::string_view name, int number)
{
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
    read.dropInvalidCells();
    record = read;
    return TSceneFileResult::Ok;
}

TSceneFileResult WriteSceneFile(std::string_view path, const TSceneRecord &record)
{
    // The new file is written beside the old one and renamed over it only when complete.
    QSaveFile f(HostPath(path));
    if (!f.open(QIODevice::WriteOnly))
        return TSceneFileResult::CannotWrite;
    const auto bytes = record.toBytes();
    if (f.write(reinterpret_cast<const char *>(bytes.data()), SceneRecordSize) != SceneRecordSize) {
        f.cancelWriting();
        return TSceneFileResult::CannotWrite;
    }
    return f.commit() ? TSceneFileResult::Ok : TSceneFileResult::CannotWrite;
}

void LoadSceneCache(TSceneCache &cache, std::string_view base)
{
    if (base.empty())
        return;
    for (int n = 0; n < SceneCacheSize; ++n) {
        TSceneRecord &entry = cache.entries[static_cast<size_t>(n)];
        entry.clearCells();
        cache.present[static_cast<size_t>(n)] = 0;
        const ShortString path = SceneFilePath(base, "", n);
        if (ReadSceneFile(path.view(), entry) == TSceneFileResult::Ok)
            cache.present[static_cast<size_t>(n)] = 1;
    }
}

std::string DropDoubledSceneExtension(std::string_view name, std::string_view defaultExt)
{
    const size_t e = defaultExt.size();
    const size_t n = name.size();
    if (n <= e + 4)
        return std::string(name);
    const size_t dot = n - e - 1;
    if (name[dot] != '.')
        return std::string(name);
    for (size_t i = 0; i < e; ++i)
        if (std::toupper(static_cast<unsigned char>(name[dot + 1 + i])) !=
            std::toupper(static_cast<unsigned char>(defaultExt[i])))
            return std::string(name);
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
    TSceneState &st = SceneState();
    const size_t slash = path.find_last_of("\\/");
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    st.SceneFolder = ShortString(path.substr(0, nameStart));
    std::string_view name = path.substr(nameStart);
    st.SceneNumber = 0;
    const size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        // The two characters after the dot and the letter S.
        const std::string_view digits = dot + 2 <= name.size() ? name.substr(dot + 2, 2) : std::string_view();
        const int n = ParseInteger(digits).value_or(0);
        st.SceneNumber = n < 0 ? 0 : (n >= SceneCacheSize ? SceneCacheSize - 1 : n);
        name = name.substr(0, dot);
    }
    st.SceneName = ShortString(name);
    Window().ShowSceneNumber(TwoDigits(st.SceneNumber));
    Window().RefreshSceneButtonCaptions();
}

TSceneFileResult LoadScene(std::string_view fileName)
{
    TSceneState &st = SceneState();
    const TSceneFileResult r = ReadSceneFile(fileName, st.SceneRecord);
    Window().ReleaseSceneBanks();
    Window().RedrawScene();
    return r;
}

void SetSceneModified(bool modified)
{
    SceneState().SceneModified = modified;
    Window().SceneModifiedChanged(modified);
}

bool AskSaveScene()
{
    if (!SceneState().SceneModified)
        return true;
    Window().ShowBuildingPageIfProgramming();
    const int answer = Window().AskSaveChanges(GetUiText(311), GetUiText(312));
    if (answer == 2)
        return false;
    if (answer != 6)
        return true;
    SaveSceneClick();
    return !SceneState().SceneModified;
}

bool NewScene()
{
    if (!AskSaveScene())
        return false;
    TSceneState &st = SceneState();
    SetSceneModified(false);
    const ShortString folder = st.SceneFolder;
    SetSceneFileName(folder.view());
    st.SceneRecord = TSceneRecord();
    Window().RedrawScene();
    return true;
}

bool NewSceneClick()
{
    const bool ok = NewScene();
    if (ok) {
        Window().SetBusyCursor(true);
        Window().SetStatusText(GetUiText(308));
        Window().ReleaseSceneBanks();
        Window().SetStatusText(ShortString());
        Window().RedrawScene();
        Window().SetBusyCursor(false);
    }
    Window().UpdateCaption();
    return ok;
}

void ClearSceneClick()
{
    Window().SetBusyCursor(true);
    SceneState().SceneRecord.clearCells();
    Window().RedrawScene();
    Window().SetBusyCursor(false);
}

TSceneFileResult OpenSceneClick()
{
    TSceneState &st = SceneState();
    const std::string ext = SceneExtension(st.SceneNumber);
    const ShortString program = Window().ProgramName();
    ShortString fileName = !st.SceneName.empty() ? Concat({st.SceneName.view(), ".", ext})
                           : !program.empty()    ? Concat({program.view(), ".", ext})
                                                 : ShortString("*.s*");
    const std::optional<ShortString> chosen =
        Window().RunSceneFileDialog(false, GetUiText(300), GetUiText(301), st.SceneFolder, ShortString(ext), fileName);
    if (!chosen || !NewScene()) {
        Window().UpdateCaption();
        return TSceneFileResult::Cancelled;
    }
    SetSceneFileName(chosen->view());
    if (!QFile::exists(HostPath(chosen->view()))) {
        st.SceneNumber = 0;
        Window().ShowSceneNumber(TwoDigits(0));
    }
    Window().SetBusyCursor(true);
    Window().SetStatusText(Concat({GetUiText(309).view(), st.SceneName.view(), "..."}));
    const TSceneFileResult r = LoadScene(chosen->view());
    Window().SetStatusText(ShortString());
    Window().SetBusyCursor(false);
    Window().UpdateCaption();
    return r;
}

namespace {

bool WriteCurrentScene(const ShortString &path)
{
    Window().SetBusyCursor(true);
    Window().SetStatusText(Concat({GetUiText(2978).view(), path.view(), "..."}));
    const bool ok = WriteSceneFile(path.view(), SceneState().SceneRecord) == TSceneFileResult::Ok;
    if (ok)
        SetSceneModified(false);
    else
        Window().ReportSceneWriteFailed(path);
    Window().SetBusyCursor(false);
    return ok;
}

} // namespace

bool SaveSceneClick()
{
    TSceneState &st = SceneState();
    if (st.SceneName.empty())
        return SaveSceneAs();
    const bool ok = WriteCurrentScene(CurrentSceneFilePath());
    Window().ReloadProjectScenes();
    Window().SetStatusText(ShortString());
    Window().RefreshSceneButtonCaptions();
    return ok;
}

bool SaveSceneAs()
{
    TSceneState &st = SceneState();
    const std::string ext = SceneExtension(st.SceneNumber);
    const ShortString program = Window().ProgramName();
    ShortString fileName = !st.SceneName.empty() ? Concat({st.SceneName.view(), ".", ext})
                           : !program.empty()    ? Concat({program.view(), ".", ext})
                                                 : ShortString("prog");
    const std::optional<ShortString> chosen =
        Window().RunSceneFileDialog(true, GetUiText(302), GetUiText(303), st.SceneFolder, ShortString(ext), fileName);
    if (!chosen)
        return false;
    const ShortString path(DropDoubledSceneExtension(chosen->view(), ext));
    const ShortString oldFolder = st.SceneFolder, oldName = st.SceneName;
    const bool ok = WriteCurrentScene(path);
    // A scene that could not be written keeps its old name, so it is not taken for the
    // unwritten file.
    if (ok) {
        SetSceneFileName(path.view());
        if (st.SceneFolder.view() != oldFolder.view() || st.SceneName.view() != oldName.view())
            Window().ReleaseSceneBanks();
    }
    Window().ReloadProjectScenes();
    Window().SetStatusText(ShortString());
    Window().RefreshSceneButtonCaptions();
    Window().UpdateCaption();
    return ok;
}

TSceneFileResult SwitchSceneNumber(int number, bool fromPageSwitcher)
{
    TSceneState &st = SceneState();
    const int target = WrapSceneNumber(number);
    TSceneFileResult r = TSceneFileResult::Ok;
    if (target != st.SceneNumber || fromPageSwitcher) {
        const ShortString path = SceneFilePath(st.SceneFolder.view(), st.SceneName.view(), target);
        if (!fromPageSwitcher && !NewScene()) {
            r = TSceneFileResult::Cancelled;
        } else {
            st.SceneNumber = target;
            SetSceneFileName(path.view());
            Window().UpdateCaption();
            Window().SetBusyCursor(true);
            Window().SetStatusText(Concat({GetUiText(309).view(), st.SceneName.view(), "..."}));
            r = ReadSceneFile(path.view(), st.SceneRecord);
            Window().RedrawScene();
            Window().SetStatusText(ShortString());
            Window().SetBusyCursor(false);
            Window().UpdateCaption();
            Window().RefreshSceneButtonCaptions();
        }
    }
    Window().ShowSceneNumber(TwoDigits(st.SceneNumber));
    return r;
}

TSceneFileResult PreviousSceneClick()
{
    if (!AskSaveScene())
        return TSceneFileResult::Cancelled;
    SetSceneModified(false);
    PlaceSceneInProject();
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
    const int number = ParseInteger(text).value_or(SceneState().SceneNumber);
    return SwitchSceneNumber(number, false);
}

bool SceneFileExists(int number)
{
    const TSceneState &st = SceneState();
    ShortString name = st.SceneName;
    if (name.empty())
        name = Window().ProgramName();
    if (name.empty())
        name = ShortString("TAMRIE");
    return QFile::exists(HostPath(SceneFilePath(st.SceneFolder.view(), name.view(), number).view()));
}

void LoadProjectScenes(const ShortString &programFolder, const ShortString &programName)
{
    TSceneState &st = SceneState();
    const ShortString &name = programName.empty() ? st.SceneName : programName;
    if (name.empty())
        return;
    LoadSceneCache(st.SceneCache, Concat({programFolder.view(), name.view()}).view());
}

} // namespace tamrie
