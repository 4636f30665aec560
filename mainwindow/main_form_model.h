// The main window's rules without the window: the caption, the page switch and its vetoes, the
// centring of the page panels and the key table. The window gathers the state they need, asks
// them and carries out what they answer.
#pragma once

#include <Qt>

#include "platform/short_string.h"

namespace tamrie {

// Pages of the main window.
inline constexpr int BuildingPage = 0;
inline constexpr int ConjuringPage = 1;
inline constexpr int ProgrammingPage = 2;

struct TCaptionNames {
    ShortString ProgramFolder, ProgramName;
    ShortString SceneFolder, SceneName;
};

// The window caption of a page: the program's name on the Programming page, the scene's on the
// others, marked when the program and the scene do not belong to one project.
ShortString MainCaption(int page, const TCaptionNames &names);

// What a page change does before it happens.
struct TPageSwitchSteps {
    bool Allowed = true;
    bool AskSaveScene = false;   // going to programming with a modified scene: asked once
    bool ReloadScene = false;    // leaving programming: the scene as stored in its file
    bool BuildingButtons = false; // the Building page's Use and Cancel buttons follow its mode
};
TPageSwitchSteps PageSwitchSteps(int fromPage, int toPage, bool findWindowVisible, bool sceneModified);

// Where the toolbar and the panel under it go on a page of the given size.
struct TPagePlacement {
    int Left = 0;
    int ToolbarTop = 0;
    int PanelTop = 0;
};
// Building and Conjuring: toolbar and scene panel centred together.
TPagePlacement CentreScenePage(int pageWidth, int pageHeight, int panelWidth, int panelHeight, int toolbarHeight);
// Programming: the toolbar and the palette image centred across the page.
int CentredLeft(int pageWidth, int width);

enum class TKeyCommand {
    None,
    ChooseAndConjure,
    DragToCopy,
    CancelDrag,
    HideCommandPalette,
    StopMedia,
    ItemCommand,
    Scroll,
    TurnLeft,
    TurnRight,
    Go,
    Conjure,
    DeleteBlock,
    UndoEdit,
    JumpToMark,
    IndentLines,
};

struct TKeyContext {
    int Page = BuildingPage;
    bool NumberEditFocused = false;
    bool Dragging = false;
    bool PaletteDropDownVisible = false;
    bool DeleteEnabled = false;
    bool UndoPending = false;
    bool WholeRowsSelected = false;
    // The program view: first visible row and column, visible rows and columns, the last line
    // and the widest line of the layout.
    int TopLine = 0, LeftColumn = 0, VisibleRows = 2, VisibleColumns = 2;
    int LastLine = 0, WidestLine = 2;
};

struct TKeyResult {
    bool Consumed = false;
    TKeyCommand Command = TKeyCommand::None;
    // With Scroll: the first row and column to show, when they move.
    bool MovesRow = false;
    bool MovesColumn = false;
    int Row = 0;
    int Column = 0;
    // The hint and cursor of the view follow when its first cell changed.
    bool Refresh = false;
    // The position panel shows the new first row.
    bool ShowFirstRow = false;
    // With IndentLines: +1 or -1.
    int Indent = 0;
};

// The window's key preview: what a key pressed on the main window does.
TKeyResult MainKeyAction(int key, Qt::KeyboardModifiers modifiers, const TKeyContext &context);

} // namespace tamrie
