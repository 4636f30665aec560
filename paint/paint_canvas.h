// The paint canvas: shows a paper at a zoom factor of 1 to 16 with scrolling, an optional pixel
// grid and an optional item grid, and feeds mouse, key and timer input to the current paint
// tool. After every tool step it repaints what the tool reported dirty, keeps its own modified
// flag and tells the other views of the paper (PM_PAPERCHANGED).
//
// This is the canvas without its window: it owns the screen raster that the window only copies
// (rubber bands and outlines are drawn into it XOR), the zoom cache, the scroll positions and
// the mouse protocol. The window (TPaintCanvasWidget) forwards its input here and does what the
// port asks: repaint a part of the screen, show the scroll bars, run the timers, open a popup.
#pragma once

#include "paint/paint_context.h"
#include "paint/paint_tool.h"
#include "platform/message_bus.h"
#include "platform/raster.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <string>

namespace tamrie {

// The window side of the canvas.
class TPaintCanvasPort {
public:
    virtual ~TPaintCanvasPort() = default;
    // The screen raster changed in this client rectangle.
    virtual void ScreenChanged(const QRect &rect) = 0;
    // The scroll bars' ranges, positions or visibility changed.
    virtual void ScrollBarsChanged() = 0;
    // Repeats moves every intervalMs while the button is held; a negative interval stops.
    virtual void SetRepeatTimer(int intervalMs) = 0;
    virtual void SetHoverTimer(bool running) = 0;
    virtual void SetMouseCapture(bool on) = 0;
    // The mouse position in client pixels.
    virtual QPoint CursorPos() const = 0;
    virtual TShiftState KeyState() const = 0;
    // The mouse is over the canvas and no other control holds the mouse.
    virtual bool MouseOverCanvas() const = 0;
    // The cursor is to be asked for again.
    virtual void CursorChanged() = 0;
    // Opens popup 0 (selection), 1 (text) or 2 (items) at the mouse; the tag carries the paper
    // point (Y high word, X low word).
    virtual void OpenPopup(int which, int32_t tag) = 0;
};

// A canvas without a window (the tools' own tests and benches): nothing to show, no timer,
// no mouse.
class TNoCanvasWindow : public TPaintCanvasPort {
public:
    void ScreenChanged(const QRect &rect) override { (void)rect; }
    void ScrollBarsChanged() override {}
    void SetRepeatTimer(int intervalMs) override { (void)intervalMs; }
    void SetHoverTimer(bool running) override { (void)running; }
    void SetMouseCapture(bool on) override { (void)on; }
    QPoint CursorPos() const override { return {-1, -1}; }
    TShiftState KeyState() const override { return 0; }
    bool MouseOverCanvas() const override { return false; }
    void CursorChanged() override {}
    void OpenPopup(int which, int32_t tag) override
    {
        (void)which;
        (void)tag;
    }
};

// Scroll requests, as the scroll bars send them.
enum TScrollCode : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
};

struct TScrollBarState {
    bool Visible = false;
    int Max = 0; // range 0 .. Max, in paper pixels
    int Position = 0;
    int Page = 0;
};

// The colour of the canvas around the picture.
inline constexpr QRgb kWorkspaceColor = MakePixel(171, 171, 171);
// The two colours of the pixel grid.
inline constexpr QRgb kPixelGridLight = MakePixel(170, 170, 170);
inline constexpr QRgb kPixelGridDark = MakePixel(119, 119, 119);
// The hint texts' base that the editor gives the canvas.
inline constexpr int32_t CanvasHintBase = 1220;
// The hints' argument: what the right button does.
inline constexpr int CanvasHintArgumentText = 1219;

// A hint text with its argument put in for "%s" (or "%0:s"); "%%" is a percent sign.
std::string FormatCanvasHint(const std::string &text, const std::string &argument);

class TPaintCanvas : public TBusWindow {
public:
    explicit TPaintCanvas(TPaintCanvasPort *port = nullptr);
    ~TPaintCanvas() override;

    void SetPort(TPaintCanvasPort *port);

    TBusWindow *ActualSizeWindow = nullptr;
    bool SmoothScroll = false;
    int32_t Tag = 0;
    // The hint of the current step, code page 1250: "short|status".
    std::string Hint;
    std::function<void(TPaintCanvas &, bool noValue, int x, int y)> OnPaperPoint;
    std::function<void(TPaintCanvas &, bool noValue, int x, int y)> OnShapeSize;
    std::function<void(TPaintCanvas &, bool noValue, int value)> OnItemNumber;
    std::function<void(TPaintCanvas &, TPaintTool *tool)> OnToolChange;
    std::function<void(TPaintCanvas &)> OnHint;

    bool PixelGrid() const { return pixelGrid_; }
    void SetPixelGrid(bool on);

    TPaper *Paper() const { return paper_; }
    int Zoom() const { return zoom_; }
    int ScrollX() const { return scrollX_; }
    int ScrollY() const { return scrollY_; }
    QPoint ItemCell() const { return itemCell_; }
    QPoint HoverPoint() const { return hoverPoint_; }
    QPoint HotCell() const { return hotCell_; }
    bool Modified = false;
    bool ButtonDown() const { return buttonDown_; }

    // The picture the window shows, client-sized.
    const TRaster &Screen() const { return screen_; }
    TRaster &Screen() { return screen_; }
    // The zoomed picture of the visible part (only above zoom 1).
    const TRaster &ZoomCache() const { return cache_; }
    bool HasZoomCache() const { return !cache_.isNull(); }
    int ClientWidth() const { return screen_.width(); }
    int ClientHeight() const { return screen_.height(); }
    TScrollBarState HorzBar() const { return hbar_; }
    TScrollBarState VertBar() const { return vbar_; }

    // The window's client area got a new size.
    void Resize(int width, int height);

    // Commands for the editor window; each does nothing without a current tool.
    void SendKey(uint16_t &key, TShiftState shift);
    void FlipSelection(bool horizontal, bool vertical);
    void RotateSelection(bool clockwise);
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void DeleteSelection();
    bool CanCopy();
    bool CanPasteAny();
    void SelectRect(const QRect &rect);
    void EditProperties();
    // After a colour change: the text tool draws its text again when the foreground changed
    // (text set); the selection draws its picture again with its transparency.
    void RedrawFrame(bool text);
    void SetFrameTransparent(bool transparent);

    // The whole picture and its transparency bytes into another paper, without the floating
    // content of a frame (the editor's undo copy).
    bool CopyPaperTo(TPaper &target);
    void SetPaper(TPaper *paper);
    // Refused unless 1..16.
    void SetZoom(int zoom);
    void SetScrollPos(QPoint pos);
    // (39, 29) shows the item grid, (-1, -1) hides it.
    void SetItemCell(QPoint size);

    // Input from the window, in client pixels.
    void MouseDown(TMouseButton button, int x, int y, TShiftState shift);
    void MouseMove(int x, int y, TShiftState shift);
    void MouseUp(TMouseButton button, int x, int y, TShiftState shift);
    // The mouse was taken away (a box opened, the window went): the operation ends as if the
    // starting button were released at (-1, -1).
    void CancelMode();
    void RepeatTimerTick();
    void HoverTimerTick();
    void Scroll(bool vertical, int code, int thumbPosition = 0);
    // Only the picture takes mouse input: points beyond it belong to the border.
    bool HitsPicture(int x, int y) const;
    // The cursor for a client point; 0 = the window's own.
    int16_t CursorAt(int x, int y) const;

    // Changes the position by a scroll request; true when it changed.
    static bool ScrollStep(int &position, int extent, int code, int page, int thumb, bool smooth, int zoom);

    // Draws the client rectangle again from the paper (or the cache) with the overlays.
    void Invalidate(const QRect &client);
    void InvalidateAll() { Invalidate(screen_.rect()); }
    void RepaintDirty(bool withSweep);
    // A drawing context changed the screen here.
    void ScreenChanged(const QRect &client);

    TMsgParam HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam) override;
    void InvalidateWindow() override { InvalidateAll(); }

private:
    TPaintContext &Ctx() const;
    TPaintTool *Tool() const;
    int PaperWidth() const;
    int PaperHeight() const;
    QPoint PaperPoint(int x, int y) const;
    // The zoomed picture in client pixels.
    QRect PictureRect() const;
    void SetUpContext(bool withMouse, int x = 0, int y = 0);
    void FinishStep();
    void UpdateScrollBars();
    void RebuildZoomCache();
    void RefreshCache();
    // Stretches a part of the paper (paper pixels) into the cache.
    void StretchIntoCache(const QRect &paperPart);
    void DrawPixelGrid(const QRect &cachePart);
    void TrackCursorAt(int x, int y);
    void DrawHotCell(TRasterDC *dc, QPoint cell);
    QPoint CellOf(QPoint paperPoint) const;
    void EraseHover();
    void HoverCheck();
    void ClipToHotCell();
    void RemoveClipping();
    void ReportShapeSize();
    TRasterDC ClientDC(const QRect &clip);
    void ShowHint(int32_t number);

    TPaintCanvasPort *port_;
    TNoCanvasWindow nullPort_;
    TPaper *paper_ = nullptr;
    int zoom_ = 1;
    int scrollX_ = 0;
    int scrollY_ = 0;
    QPoint itemCell_{-1, -1};
    QPoint hoverPoint_{-1, -1};
    QPoint hotCell_{-1, -1};
    bool pixelGrid_ = false;
    bool buttonDown_ = false;
    TMouseButton startButton_ = TMouseButton::mbLeft;
    int16_t shownScreenCursor_ = 0;
    TRaster screen_;
    TRaster cache_;
    TScrollBarState hbar_;
    TScrollBarState vbar_;
};

} // namespace tamrie
