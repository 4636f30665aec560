// The program view of the Programming page: the program as rows of 39x29 icons with their
// marks, two scroll bars with four rows of slack below the program, the status hint of the
// cell under the pointer, selecting by Shift or Alt and the mouse, double clicks that select
// a block by its indentation, the page's navigation and edit keys, and the faulty icon's
// blink after a run error. The rules live in the widget-free model (program_view_model.h,
// program_view_paint.h, edit_commands.h); the widget owns the view raster, paints only what
// changed and forwards input. What other windows do on a press (the insert menu, the command
// palette's drop-down, dragging a cell or block) is asked for through signals.
#pragma once

#include <QWidget>
#include <cstdint>

#include "editor/edit_commands.h"
#include "platform/raster.h"

class QScrollBar;

namespace tamrie {

class TProgramViewCanvas;

class TProgramViewWidget : public QWidget {
    Q_OBJECT
public:
    explicit TProgramViewWidget(QWidget *parent = nullptr);
    ~TProgramViewWidget() override;

    // The Edit commands (EditCommandTable lists them with their captions and shortcuts).
    bool RunCommand(TEditCommand command);
    bool CommandEnabled(TEditCommand command) const { return EditCommandEnabled(command); }

    // What the editor services forward.
    void RepaintProgramView();
    // Repaints the cells in [first1, last1] and [first2, last2].
    void PaintProgramView(int32_t first1, int32_t last1, int32_t first2, int32_t last2);
    // Repaints as if the selection were [from, to) without changing the stored one.
    void PreviewSelection(int32_t from, int32_t to, bool normalise);
    void UpdateProgramScrollBars();
    // The view follows the model's scroll state, redrawing only the rows or columns that came
    // into view.
    void FollowScroll();
    void InvertProgramViewCell(int32_t column, int32_t row);
    // Draws (a second call erases) a rectangle's outline in XOR over the view (view pixels).
    void XorOutline(const QRect &rect);
    void PreviewLiteralWidth(int32_t cells);

    // The double click: the block around the cell under the point becomes the selection.
    void SelectBlockAtMouse(QPoint point);

    const TRaster &ViewRaster() const { return raster_; }
    // The status part of the hint of the cell under the pointer.
    QString StatusHint() const { return statusHint_; }
    QScrollBar *VerticalBar() const { return vbar_; }
    QScrollBar *HorizontalBar() const { return hbar_; }
    // The view area that takes the mouse.
    QWidget *Canvas() const;

    // Input of the view area (view pixels), from the canvas or a test.
    void HandleMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point);
    void HandleMouseMove(QPoint point, Qt::MouseButtons buttons);
    void HandleMouseUp(QPoint point, Qt::MouseButtons buttons);
    void CanvasResized(QSize size);

signals:
    void hintChanged(const QString &status);
    // The selection, the modified mark or what Undo can do changed: the Edit menu follows.
    void editStateChanged();
    // A right press below or beside the cells with nothing selected, at a global point.
    void insertMenuRequested(QPoint globalPoint);
    // A right press beside the cells or on a cell outside the selection, in the Advanced level
    // with a selection: the selection's menu when the press was inside it, else the block-here
    // menu (the insert position is set).
    void blockMenuRequested(QPoint globalPoint, bool insideSelection);
    // A left press beside the cells with nothing selected in the Advanced level.
    void paletteDropDownRequested();
    // A press that picks up a cell or the selection: tag is SelectedBlockTag or the cell's
    // code; copy for a right press or Ctrl; the press's global point, and whether it was the
    // right button (whose click without a move is reported back).
    void dragRequested(int32_t tag, int32_t index, bool copy, QPoint globalPoint, bool rightPress);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class TProgramViewCanvas;
    void paintArea(const QRect &clip, int32_t selectionFrom, int32_t selectionTo);
    void updateCursor(bool offCells);
    void showHint(QPoint point, bool inside);
    void scrollByKey(int key, Qt::KeyboardModifiers modifiers);

    TProgramViewCanvas *canvas_ = nullptr;
    QScrollBar *vbar_ = nullptr;
    QScrollBar *hbar_ = nullptr;
    TRaster raster_;
    int32_t paintedTopLine_ = 0;
    int32_t paintedTopCell_ = 0;
    int32_t paintedLeftColumn_ = 0;
    bool syncingBars_ = false;
    QString statusHint_;
};

} // namespace tamrie
