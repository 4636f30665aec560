// The window of the paint canvas: shows the canvas's screen raster, keeps the scroll bars in
// step with it, runs its two timers and passes mouse input on. Everything it shows is drawn by
// the canvas (TPaintCanvas); paintEvent only copies the raster.
#pragma once

#include "paint/paint_canvas.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QTimer>

class QMenu;

namespace tamrie {

// The cursor of a number: the editor's own (100..119), or a standard shape for the negative
// numbers of the standard cursors; 0 is the arrow.
QCursor PaintCursor(int16_t number);

class TPaintCanvasWidget : public QAbstractScrollArea, public TPaintCanvasPort {
public:
    explicit TPaintCanvasWidget(QWidget *parent = nullptr);
    ~TPaintCanvasWidget() override;

    TPaintCanvas &Canvas() { return canvas_; }

    QMenu *SelectionPopup = nullptr;
    QMenu *TextPopup = nullptr;
    QMenu *ItemPopup = nullptr;

    // The port.
    void ScreenChanged(const QRect &rect) override;
    void ScrollBarsChanged() override;
    void SetRepeatTimer(int intervalMs) override;
    void SetHoverTimer(bool running) override;
    // Qt's own mouse grab holds the mouse for the widget while a button is down.
    void SetMouseCapture(bool on) override { (void)on; }
    QPoint CursorPos() const override;
    TShiftState KeyState() const override;
    bool MouseOverCanvas() const override;
    void CursorChanged() override;
    void OpenPopup(int which, int32_t tag) override;

    bool RepeatTimerActive() const { return repeat_.isActive(); }
    int RepeatTimerInterval() const { return repeat_.interval(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ScrollAction(bool vertical, int action);
    void UpdateCursor(QPoint client);

    TPaintCanvas canvas_;
    QTimer repeat_;
    QTimer hover_;
    bool syncing_ = false;
    const TPaintTool *shownTool_ = nullptr;
};

} // namespace tamrie
