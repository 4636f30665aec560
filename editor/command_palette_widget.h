// The command palette of the Programming page and what goes with it: the palette picture
// (as many of its 9 rows as the page gives it), the bar under it that resizes it in the
// Advanced level, and the drop-down that opens over it with all 9 rows. Hovering a command
// shows its hint; pressing it starts dragging the command into the program (TProgramDragger).
// In pick mode the palette frames the command under the pointer and a click puts it at the
// place the element menu was opened at. A right click on a command in the Advanced level opens
// the command's menu (help). The rules live in command_palette.h.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/raster.h"

class QMenu;

namespace tamrie {

class TProgramDragger;

// The palette picture with the pick-mode frame; shared by the palette and the drop-down.
class TPaletteImage {
public:
    // The table is to be drawn again (after a level change) and the frame is dropped. The
    // drawing waits until the picture is first wanted: the window asks for it several times
    // while it starts, and the drop-down's picture may never be shown.
    void Redraw();
    // Frames the cell at (x, y) of the picture (restoring the one framed before); -1 removes it.
    // Returns the rectangle whose pixels changed.
    QRect Frame(QPoint cell);
    const TRaster &Raster() const;
    TRaster &Raster();
    QPoint Framed() const { return framed_; }

private:
    mutable TRaster raster_;
    mutable bool stale_ = false;
    TRaster saved_;
    QPoint framed_{-1, -1};
};

class TCommandPaletteWidget final : public QWidget {
    Q_OBJECT
public:
    TCommandPaletteWidget(TProgramDragger *dragger, QWidget *parent = nullptr);

    // After a level change.
    void Redraw();
    TPaletteImage &Image() { return image_; }
    // The command's menu, opened by a right click in the Advanced level.
    QMenu *CommandMenu() const { return menu_; }
    // Who shows help for a code (the Help item of the command's menu).
    std::function<void(int32_t code)> OnHelp;
    // The hidden "&Makro" item of the command's menu.
    std::function<void(int32_t code)> OnMacro;
    // The command's menu for a code at a global point (a right click on the palette, or on a
    // button of another window that puts that command in).
    void PopupCommandMenu(int32_t code, QPoint globalPoint);

    // Input in the palette's own pixels, from events or a test.
    void HandleMouseMove(QPoint point);
    void HandleMouseDown(Qt::MouseButton button, QPoint point);

signals:
    void hintChanged(const QString &status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TProgramDragger *dragger_;
    TPaletteImage image_;
    QMenu *menu_ = nullptr;
    int32_t menuCode_ = -1;
};

// The bar under the palette: in the Advanced level a press and a vertical drag change the
// palette's rows.
class TPaletteHandleWidget final : public QWidget {
    Q_OBJECT
public:
    explicit TPaletteHandleWidget(QWidget *parent = nullptr);

    // SetProgramPanelCursor: the bar resizes (with its split cursor) only when allowed.
    void SetResizable(bool resizable);
    bool Resizable() const { return resizable_; }
    // The palette's height when the drag started, and the pixels the program panel can give.
    std::function<int()> PaletteHeight;
    std::function<int()> Room;

    void HandleMouseDown(QPoint globalPoint);
    void HandleMouseMove(QPoint globalPoint);
    void HandleMouseUp();

signals:
    void rowsChanged(int rows);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool resizable_ = false;
    bool resizing_ = false;
    QPoint start_;
    int startHeight_ = 0;
    int rows_ = -1;
};

// A tool window that the drop-down hides while it is open, so nothing lies over it, and shows
// again when it closes.
struct TCoveredWindow {
    QWidget *Window = nullptr;
    // The window's flag that its hiding ends a pending edit: cleared before the drop-down hides
    // it, since that hiding is no ending of the child's edit.
    bool *CancelOnHide = nullptr;
};

// The drop-down: all 9 rows over the palette, holding the mouse until a click.
class TCommandPaletteDropDown final : public QWidget {
    Q_OBJECT
public:
    TCommandPaletteDropDown(TProgramDragger *dragger, QWidget *parent);

    // ShowCommandPalette: over the palette (its picture's top-left on the palette's), hiding
    // the covered windows that are shown, above everything else of the window and grabbing the
    // mouse. HideCommandPalette hides it, lets the mouse go and shows those windows again.
    void ShowOver(QWidget *palette, std::span<const TCoveredWindow> covered = {});
    void HideDropDown();
    // The Commands button: hovering it takes the frame off and leaves the hint.
    void SetCommandsButton(QWidget *button) { commandsButton_ = button; }
    void Redraw();
    TPaletteImage &Image() { return image_; }
    std::function<void(int32_t code)> OnHelp;
    // The hidden "&Makro" item of the command's menu.
    std::function<void(int32_t code)> OnMacro;
    // Called when it hides (the Commands button is released).
    std::function<void()> OnHidden;

    // Input in the drop-down's own pixels (the picture lies at (2, 2)).
    void HandleMouseMove(QPoint point);
    void HandleMouseDown(Qt::MouseButton button, QPoint point);

signals:
    void hintChanged(const QString &status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TProgramDragger *dragger_;
    TPaletteImage image_;
    QMenu *menu_ = nullptr;
    int32_t menuCode_ = -1;
    QPointer<QWidget> commandsButton_;
    // The windows this opening hid.
    std::vector<QPointer<QWidget>> hidden_;
};

} // namespace tamrie
