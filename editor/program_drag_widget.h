// Dragging on the Programming page: a cell or the selected block picked up in the program view,
// a command from the palette, the clipboard block of Paste and the prepared insertion follow the
// pointer in the drag window and drop into the view by the rules of DropCommandAt. While whole
// rows are dragged sideways their outline shows where they would go. The follow-ups the
// program editor carries out itself (the closing half of a pair, the in-place text edit, the
// command picker, the help) happen here; the others go to OnFollowUp.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>

#include "editor/icon_drag_form.h"
#include "editor/program_drop.h"

namespace tamrie {

class TProgramViewWidget;

class TProgramDragger final : public QObject {
public:
    // The view and the page panel the drag window moves over; neither is owned.
    TProgramDragger(TProgramViewWidget *view, QWidget *pagePanel);
    ~TProgramDragger() override;

    // Which of the page's buttons lies under a global point (View when none).
    std::function<TDropSpot(QPoint globalPoint)> SpotAt;
    // The follow-ups of a drop that belong to other windows.
    std::function<void(const TDropFollowUp &)> OnFollowUp;
    // A group of the command picker is to open, inserting at index.
    std::function<void(int group, int32_t index)> OnPicker;
    // The item window on a bank (the value-bank marker added): the icon chosen, -1 for none.
    std::function<int32_t(int32_t bank)> ChooseItem;
    // The status line's drag-mode text while a drag runs ("kopiuj" or "przesuń"), empty after.
    std::function<void(const QString &)> ShowDragMode;
    // A tool window over the page that takes icons of its own (the find window's strips, a
    // helper's name): its look (ShowOn names it) when the drag picture lies over it; with drop
    // set the icon goes in.
    std::function<TDragLook(QPoint globalPoint, int32_t tag, bool drop)> OtherWindow;
    // The view's right press ended without a move on cell index (its element menu opens).
    std::function<void(int32_t index, QPoint globalPoint)> OnRightClick;

    // The view's press picked up a cell or the selection (tag SelectedBlockTag).
    TDragResult DragFromView(int32_t tag, int32_t index, bool copy, QPoint globalPoint, bool rightPress);
    // A new icon (BeginCommandDrag): a command of the palette or the prepared insertion. A
    // cell dragged out of a find strip may be a move (copy false): the move cursor and text.
    TDragResult BeginCommandDrag(int32_t tag, QPoint globalPoint, bool rightClickReport, const QString &hint = {},
                                 bool copy = true);
    // Edit > Paste: the clipboard's block follows the pointer until it is dropped.
    TDragResult PasteByDrag(QPoint globalPoint);

    // Ctrl went up: a copy that Ctrl started becomes a move of the picked-up cell. False when
    // no such drag runs.
    bool CtrlReleased();
    // What a drop left to do (a picker, an editor, a dialog); the code whose drag comes next,
    // -1 for none.
    int32_t CarryOutFollowUps(const TDropResult &dropped);
    // A point of the program view's canvas on the screen.
    QPoint ViewToGlobal(QPoint canvasPoint) const;

    // The running drag's target (tests look at its outline).
    bool OutlineShown() const;

private:
    class Target;
    TDragResult run(const TDragStart &start);
    void showDragMode(std::optional<bool> copy);

    TProgramViewWidget *view_;
    QWidget *page_;
    Target *target_;
};

} // namespace tamrie
