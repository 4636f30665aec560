// The rules of the picture editor's window that need no window: which key does what, which
// panels and commands each tool shows, the Edit menu's states, and where the canvas scrolls to
// show one item.
#pragma once

#include <QPoint>

namespace tamrie {

enum class TEditorKeyAction {
    ToCanvas,     // not consumed; the canvas's SendKey gets it
    Ignore,       // consumed, nothing happens
    FocusBankBox, // Enter
    Delete,
    Copy,
    Paste,
    Cut,
    Undo,
};

// A key pressed while the editor window has the keyboard (Qt key codes). Nothing happens while
// the bank number box has the focus: the box gets the key.
TEditorKeyAction EditorKeyAction(int qtKey, bool ctrl, bool bankBoxFocused);

// What a tool shows around the canvas.
struct TToolPanels {
    bool LineWidth = false;         // the line-width slider
    bool Density = false;           // the spray-density slider
    bool StampMode = false;         // the stamp-mode pair and the selection commands
    bool ForegroundCrossed = false; // the foreground well's transparent marker
    bool ManagerOff = false;        // the items fly-out's "manager off" command
};
TToolPanels ToolPanelsOf(int tool);

struct TEditMenuState {
    bool Cut = false, Copy = false, Paste = false, Delete = false;
};
// The item tool keeps its clipboard items to its own popup.
TEditMenuState EditMenuStateOf(int tool, bool canCopy, bool canPaste);

// The scroll position that centres the 39 x 29 cell whose top-left is the point.
QPoint CellCentredScroll(QPoint cellTopLeft, int clientWidth, int clientHeight, int zoom);
// The top-left of item n (0..149).
QPoint ItemTopLeft(int item);
// The zoom a PM_SHOWAREA asks for: 1, 2, 4 and 6 as they are, anything else 8.
int ShowAreaZoom(int requested);

// Tags of the tool buttons: the low byte is the tool, the second byte the zoom tool's factor.
inline constexpr int ToolOfTag(int tag) { return tag & 0xFF; }
inline constexpr int ZoomOfTag(int tag) { return (tag >> 8) & 0xFF; }
inline constexpr int ZoomToolTag(int factor) { return (factor << 8) | 15; }
// The 100 % button's tag: it is a command, not a tool.
inline constexpr int Zoom100Tag = 1;

} // namespace tamrie
