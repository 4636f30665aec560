/*
 * Moves the program's options between TSettings and an INI file. ReadSettings fills the struct,
 * taking a fallback for each missing key; WriteSettings puts the values back inside one
 * BeginUpdate/EndUpdate pair. WriteSettingsAtShutdown wraps that in an outer pair together with
 * the caller's own writers and turns an exception into a message. Writing empties RecentFiles, so
 * it belongs at the end of a run.
 */
#include "core/settings.h"

#include <QString>
#include <algorithm>
#include <exception>
#include <string>

#include "core/ui_text.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/state.h"

namespace tamrie {

namespace {

constexpr const char *Fonts = "FONTS";
constexpr const char *Options = "OPTIONS";
constexpr const char *History = "History";
constexpr const char *Tamrie = "TAMRIE";

// Ties an INI key to a TSettings member through a member pointer, so one loop can read them all. A
// new option needs a row here and its own WriteBool line in WriteSettings, since writing does not
// use the table.
struct TBoolOption {
    const char *key;
    bool TSettings::*field;
    bool defaultValue;
};

// The Boolean options that are read, with their defaults (TamrieSounds is never read).
const TBoolOption ReadBoolOptions[] = {
    {"MinimizeAtRun", &TSettings::MinimizeAtRun, false},
    {"ShowTransparent", &TSettings::ShowTransparent, true},
    {"WholeCommands", &TSettings::WholeCommands, true},
    {"ShowErrors", &TSettings::ShowErrors, true},
    {"AutoIndent", &TSettings::AutoIndent, true},
    {"AutoPopup", &TSettings::AutoPopup, false},
    {"SaveProgramAtRun", &TSettings::SaveProgramAtRun, false},
    {"PromptBeforeSaving", &TSettings::PromptBeforeSaving, false},
    {"ShowPosition", &TSettings::ShowPosition, true},
    {"ProgramSounds", &TSettings::ProgramSounds, true},
    {"ExitPrompt", &TSettings::ExitPrompt, false},
    {"AutoOpenLast", &TSettings::AutoOpenLast, false},
    {"AllowMultipleInstances", &TSettings::AllowMultipleInstances, false},
};

std::string Numbered(const char *key, int n) { return key + std::to_string(n); }

QString UpperCase(const ShortString &s) { return ToQString(s).toUpper(); }

} // namespace

TSettings &Settings() { return Current<TSettings>(); }

ShortString DefaultTutorialPath(const ShortString &programFolder)
{
    return programFolder + "TUTOR\\TUTOR.TPR";
}

void ReadSettings(TSettings &settings, const TIniFile &file, const ShortString &programFolder)
{
    for (int n = 1; n <= 20; ++n) {
        ShortString font = file.ReadShortString(Fonts, Numbered("Font", n), ShortString());
        // Only the first three slots have a fallback, UI texts 2650 to 2652; slots 4 to 20 stay
        // empty when their key is missing.
        if (font.empty() && n <= 3)
            font = GetUiText(2649 + n);
        settings.FontList[n - 1] = font;
    }
    TAMRIE_USES_TEXTS(4650, 4652);

    // A missing key resets the option to the table's default, even if an earlier file had set it.
    // The default repeats the initialiser in TSettings, so the two should be changed together.
    for (const TBoolOption &o : ReadBoolOptions)
        settings.*o.field = file.ReadBool(Options, o.key, o.defaultValue);
    settings.SpacesInTab = file.ReadInteger(Options, "SpacesInTab", 1);

    // Colours keep what an earlier file gave them when this file lacks the key.
    settings.CommentBackgroundColor =
        file.ReadInteger(Options, "CommentBackgroundColor", settings.CommentBackgroundColor);
    settings.CommentTextColor =
        file.ReadInteger(Options, "CommentTextColor", settings.CommentTextColor);
    settings.CommandColor = file.ReadInteger(Options, "CommandColor", settings.CommandColor);
    for (int d = 0; d < 3; ++d)
        settings.DebugColor[static_cast<size_t>(d)] = file.ReadInteger(
            Options, Numbered("DebugColor", d), settings.DebugColor[static_cast<size_t>(d)]);

    // Shown starts as false, so a place that was merely read is not written back; Keep has to be
    // called first.
    settings.HelpersPlace = {false, file.ReadInteger(Tamrie, "HelpersLeft", -1),
                             file.ReadInteger(Tamrie, "HelpersTop", -1), file.ReadInteger(Tamrie, "HelpersWidth", -1),
                             file.ReadInteger(Tamrie, "HelpersHeight", -1)};
    settings.FindPlace = {false, file.ReadInteger(Tamrie, "FindLeft", -1), file.ReadInteger(Tamrie, "FindTop", -1),
                          -1, -1};

    const ShortString tutorial = DefaultTutorialPath(programFolder);
    // An existing default tutorial wins over the Tutorial key. The key is consulted only when that
    // file is absent, and the default path still serves if the key is missing too.
    if (FileExistsShort(tutorial))
        settings.TutorialPath = tutorial;
    else
        settings.TutorialPath = file.ReadShortString(Tamrie, "Tutorial", tutorial);
}

void WriteSettings(TIniFile &file, TSettings &settings, const ShortString &programFolder)
{
    if (settings.SkipSettingsOnHide)
        return;
    file.BeginUpdate();
    struct EndUpdate {
        TIniFile &f;
        bool done = false;
        ~EndUpdate()
        {
            // Leaving early: the update is closed so the file object stays usable.
            if (!done) {
                // An exception leaving a destructor would end the program, so a failure of this
                // EndUpdate is dropped and the first exception carries on.
                try {
                    f.EndUpdate();
                } catch (...) {
                }
            }
        }
    } guard{file};

    // Clearing the section first removes the keys of slots emptied since the last write, which the
    // loop skips; otherwise the old names would return at the next read.
    file.EraseSection(Fonts);
    for (int n = 1; n <= 20; ++n)
        if (!settings.FontList[n - 1].empty())
            file.WriteString(Fonts, Numbered("Font", n), settings.FontList[n - 1].view());

    file.WriteBool(Options, "MinimizeAtRun", settings.MinimizeAtRun);
    file.WriteBool(Options, "ShowTransparent", settings.ShowTransparent);
    file.WriteBool(Options, "WholeCommands", settings.WholeCommands);
    file.WriteBool(Options, "ShowErrors", settings.ShowErrors);
    file.WriteBool(Options, "AutoIndent", settings.AutoIndent);
    file.WriteBool(Options, "AutoPopup", settings.AutoPopup);
    file.WriteBool(Options, "TamrieSounds", settings.TamrieSounds);
    file.WriteBool(Options, "SaveProgramAtRun", settings.SaveProgramAtRun);
    file.WriteBool(Options, "PromptBeforeSaving", settings.PromptBeforeSaving);
    file.WriteInteger(Options, "CommentBackgroundColor", settings.CommentBackgroundColor);
    file.WriteInteger(Options, "CommentTextColor", settings.CommentTextColor);
    file.WriteInteger(Options, "CommandColor", settings.CommandColor);
    file.WriteInteger(Options, "SpacesInTab", settings.SpacesInTab);
    file.WriteBool(Options, "ShowPosition", settings.ShowPosition);
    file.WriteBool(Options, "ProgramSounds", settings.ProgramSounds);
    file.WriteBool(Options, "ExitPrompt", settings.ExitPrompt);
    file.WriteBool(Options, "AutoOpenLast", settings.AutoOpenLast);
    file.WriteBool(Options, "AllowMultipleInstances", settings.AllowMultipleInstances);

    file.WriteInteger(History, "Count", settings.HistoryCount);
    // Writes no more than the count allows or the list holds: a count of 5 with 8 names gives
    // File1 to File5, with 2 names File1 and File2.
    const int files = std::min(settings.HistoryCount, static_cast<int>(settings.RecentFiles.size()));
    for (int n = 1; n <= files; ++n)
        file.WriteString(History, Numbered("File", n),
                         settings.RecentFiles[static_cast<size_t>(n - 1)].view());

    for (int d = 0; d < 3; ++d)
        file.WriteInteger(Options, Numbered("DebugColor", d),
                          settings.DebugColor[static_cast<size_t>(d)]);

    settings.RecentFiles.clear();

    if (settings.HelpersPlace.Shown) {
        file.WriteInteger(Tamrie, "HelpersLeft", settings.HelpersPlace.Left);
        file.WriteInteger(Tamrie, "HelpersTop", settings.HelpersPlace.Top);
        file.WriteInteger(Tamrie, "HelpersWidth", settings.HelpersPlace.Width);
        file.WriteInteger(Tamrie, "HelpersHeight", settings.HelpersPlace.Height);
    }
    if (settings.FindPlace.Shown) {
        file.WriteInteger(Tamrie, "FindLeft", settings.FindPlace.Left);
        file.WriteInteger(Tamrie, "FindTop", settings.FindPlace.Top);
    }

    // The default path is not stored; since the comparison ignores case, a path differing from it
    // only in case is not stored either.
    if (UpperCase(settings.TutorialPath) != UpperCase(DefaultTutorialPath(programFolder))) {
        file.DeleteKey(Tamrie, "Tutorial");
        file.WriteString(Tamrie, "Tutorial", settings.TutorialPath.view());
    }

    // Set before the call: if this EndUpdate throws, the guard must not close the update a second
    // time, and the exception reaches the caller.
    guard.done = true;
    file.EndUpdate();
}

bool WriteSettingsAtShutdown(TIniFile &file, TSettings &settings, const ShortString &programFolder,
                             const std::function<void(TIniFile &)> &before,
                             const std::function<void(TIniFile &)> &after)
{
    // Started with "/R": the main window's keys are skipped as well.
    if (settings.SkipSettingsOnHide)
        return true;
    QString reason;
    try {
        // WriteSettings opens and closes its own update within this one, so its keys and those of
        // both callbacks go out together at the outer EndUpdate.
        file.BeginUpdate();
        try {
            if (before)
                before(file);
            WriteSettings(file, settings, programFolder);
            if (after)
                after(file);
        } catch (...) {
            // Closes the outer update before passing the error on; a second failure here is
            // dropped so that the first one is reported.
            try {
                file.EndUpdate();
            } catch (...) {
            }
            throw;
        }
        // Outside the inner try, so a failure here goes straight to the report without another
        // EndUpdate.
        file.EndUpdate();
        return true;
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = file.FileName();
    }
    try {
        TMessageRequest r;
        r.Text = reason;
        r.Caption = file.FileName();
        r.Icon = TMsgIcon::Error;
        CurrentHost().Message(r);
    } catch (...) {
        // The shutdown goes on whatever the report does.
    }
    return false;
}

} // namespace tamrie
