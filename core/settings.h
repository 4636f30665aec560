// The program's options, user fonts, recent files and some window places, kept in TAMRIE.INI in
// the data folder. ReadSettings fills the settings struct from a file; WriteSettings writes the
// sections FONTS, OPTIONS, History and this part's keys of TAMRIE. The main window reads and
// writes its own keys of the same file (TAMRIE Page, Width, ..., Paint ...) through the same
// TIniFile.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/ini_file.h"
#include "platform/short_string.h"

namespace tamrie {

// Font1 .. Font20: the user's font names (index 0 is Font1).
struct TFontList {
    std::array<ShortString, 20> Fonts;
    ShortString &operator[](int i) { return Fonts[static_cast<size_t>(i)]; }
    const ShortString &operator[](int i) const { return Fonts[static_cast<size_t>(i)]; }
};

struct TWindowPlace {
    bool Shown = false; // shown since start-up: only then is the place written
    // -1 when the settings file has no such key (the window keeps its design place).
    int Left = -1, Top = -1, Width = -1, Height = -1;
    // Every show and hide of the window keeps its place; the settings writer stores the last.
    void Keep(int left, int top, int width, int height) { *this = {true, left, top, width, height}; }
};

// Colour defaults (platform colour values, 0x02bbggrr is palette-relative).
inline constexpr int DefaultCommentBackgroundColor = 12632256;
inline constexpr int DefaultCommentTextColor = 0;
inline constexpr int DefaultCommandColor = 33598207;
inline constexpr int DefaultDebugColors[3] = {16776960, 65280, 65535};
inline constexpr int DefaultHistoryCount = 5;

// The option globals, one per key of OPTIONS, and what WriteSettings needs besides.
struct TSettings {
    TFontList FontList;

    bool MinimizeAtRun = false;
    bool ShowTransparent = true;
    bool WholeCommands = true;
    bool ShowErrors = true;
    bool AutoIndent = true;
    bool AutoPopup = false;
    bool TamrieSounds = false; // written only; the main window keeps it in step with its switch
    bool SaveProgramAtRun = false;
    bool PromptBeforeSaving = false;
    int CommentBackgroundColor = DefaultCommentBackgroundColor;
    int CommentTextColor = DefaultCommentTextColor;
    int CommandColor = DefaultCommandColor;
    int SpacesInTab = 1;
    bool ShowPosition = true;
    bool ProgramSounds = true;
    bool ExitPrompt = false;
    bool AutoOpenLast = false;
    bool AllowMultipleInstances = false;
    std::array<int, 3> DebugColor = {DefaultDebugColors[0], DefaultDebugColors[1],
                                     DefaultDebugColors[2]};

    // The tutorial project; ReadSettings sets it.
    ShortString TutorialPath;

    // The number of recent files to keep ([History] Count) and the list, newest first. The main
    // window fills both; WriteSettings writes them.
    int HistoryCount = DefaultHistoryCount;
    std::vector<ShortString> RecentFiles;

    // Places of the helpers window and the find window (TAMRIE HelpersLeft ..., FindLeft ...).
    TWindowPlace HelpersPlace;
    TWindowPlace FindPlace;

    // Set while the program was started with "/R" as its second command-line item: nothing is
    // written to the settings file.
    bool SkipSettingsOnHide = false;
};

TSettings &Settings(); // Current<TSettings>()

// The default tutorial path: program folder (with its trailing separator) + "TUTOR\TUTOR.TPR".
ShortString DefaultTutorialPath(const ShortString &programFolder);

// Reads FONTS and OPTIONS into the font list and the options and sets the tutorial path.
void ReadSettings(TSettings &settings, const TIniFile &file, const ShortString &programFolder);
// Writes FONTS, OPTIONS, History and the TAMRIE keys; nothing when SkipSettingsOnHide is set.
// Empties RecentFiles afterwards (its last use). Raises EIniFileError when the file cannot be
// written.
void WriteSettings(TIniFile &file, TSettings &settings, const ShortString &programFolder);
// The shutdown form: a failure to write is reported through the host and the shutdown goes on.
// False when the settings could not be written.
// before and after write the main window's own keys (TAMRIE Page ... before, the Paint keys
// after); everything reaches the disk in one write, and any failure among them is caught alike.
bool WriteSettingsAtShutdown(TIniFile &file, TSettings &settings,
                             const ShortString &programFolder,
                             const std::function<void(TIniFile &)> &before = {},
                             const std::function<void(TIniFile &)> &after = {});

} // namespace tamrie
