// The small window that shows the picture at 100 % around the mouse while the canvas is
// zoomed. It follows the canvas's pointer (PM_TRACKPOINT) and the painting steps
// (PM_PAPERCHANGED), keeps still while a box of the editor is open (PM_MODALBOX), and can be
// dragged by any point of it.
#pragma once

#include "paint/paint_controls.h"
#include "platform/message_bus.h"

#include <QWidget>

namespace tamrie {

class TPaintCanvas;

class TActualSizeForm : public QWidget, public TBusWindow {
public:
    explicit TActualSizeForm(QWidget *owner = nullptr);
    ~TActualSizeForm() override;

    // The canvas whose paper is shown (null = none).
    void SetCanvas(TPaintCanvas *canvas);
    TPaintCanvas *Canvas() const { return canvas_; }
    QPoint Centre() const { return centre_; }
    // The paper point at the top-left of the view.
    QPoint Origin() const;

    TMsgParam HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam) override;
    void InvalidateWindow() override { update(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void UpdateLimits();
    // The edges of the frame at a client point (none inside the picture).
    Qt::Edges EdgesAt(QPoint p) const;

    TPaintCanvas *canvas_ = nullptr;
    QPoint centre_{0, 0};
    TModalCounter modal_;
    QPoint dragFrom_{-1, -1};
    Qt::Edges dragEdges_;
    QPoint dragStart_;
    QRect dragGeometry_;
};

// Makes the window for the editor, linked to the canvas, at the bounds, and shows it.
TActualSizeForm *ShowActualSizeWindow(QWidget *editor, TPaintCanvas *canvas, const QRect &bounds);

} // namespace tamrie
