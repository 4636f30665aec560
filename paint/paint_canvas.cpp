/*
 * Turns mouse, timer and bus events into steps of the current tool and paints the outcome through
 * a port. A step fills the shared paint context, clears the dirty rectangles, calls the tool and
 * ends in FinishStep, which repaints and tells the other windows. A press starts a drag that holds
 * until the start button's release or CancelMode. The hover outline and the hot cell's frame are
 * drawn straight on the screen in an inverting mode, so hoverPoint_ and hotCell_ must match what
 * is visible for them to be erased.
 */
#include "paint/paint_canvas.h"

#include "core/ui_text.h"
#include "paint/paint_messages.h"

namespace tamrie {

// The canvas's hints: the base the editor gives it plus the tools' hint numbers, and the
// argument they may carry.
TAMRIE_USES_TEXTS(1219, 1219)
TAMRIE_USES_TEXTS(1220, 1258)

namespace {

// A hint number without a text gives an empty hint instead of an exception in the middle of a
// message.
std::string TextOrEmpty(int id)
{
    try {
        return GetStringById(id);
    } catch (const EMissingText &) {
        return {};
    }
}

} // namespace

// Works in one pass, so a percent sign inside the argument is not expanded again: "50%% of %s"
// with "red" gives "50% of red". A percent sign that starts none of the three forms is copied as
// it is.
std::string FormatCanvasHint(const std::string &text, const std::string &argument)
{
    std::string out;
    out.reserve(text.size() + argument.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (text.compare(i, 2, "%s") == 0) {
                out += argument;
                ++i;
                continue;
            }
            if (text.compare(i, 4, "%0:s") == 0) {
                out += argument;
                // One less than the form's length, as the loop adds the last step.
                i += 3;
                continue;
            }
            if (text.compare(i, 2, "%%") == 0) {
                out += '%';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A null port is replaced by nullPort_, here and in SetPort, so port_ can be called without a
// test.
TPaintCanvas::TPaintCanvas(TPaintCanvasPort *port) : port_(port ? port : &nullPort_) {}

TPaintCanvas::~TPaintCanvas()
{
    TPaintContext &ctx = Ctx();
    // The context outlives the canvas and may belong to another one by now; only pointers to this
    // canvas or its screen are cleared.
    if (ctx.CanvasDC && ctx.CanvasDC->Target() == &screen_)
        ctx.CanvasDC = nullptr;
    if (ctx.CanvasWindow == this)
        ctx.CanvasWindow = nullptr;
}

void TPaintCanvas::SetPort(TPaintCanvasPort *port) { port_ = port ? port : &nullPort_; }

TPaintContext &TPaintCanvas::Ctx() const { return PaintContext(); }

TPaintTool *TPaintCanvas::Tool() const { return Ctx().Tool; }

int TPaintCanvas::PaperWidth() const { return paper_ ? paper_->Picture.width() : 0; }

int TPaintCanvas::PaperHeight() const { return paper_ ? paper_->Picture.height() : 0; }

// Client to paper pixels: at zoom 4 with scrollX_ 10, x = 23 gives 23 / 4 + 10 = 15.
QPoint TPaintCanvas::PaperPoint(int x, int y) const { return {x / zoom_ + scrollX_, y / zoom_ + scrollY_}; }

QRect TPaintCanvas::PictureRect() const
{
    if (!paper_)
        return {};
    // What lies right of and below the scroll position, in client pixels. It may reach past the
    // view, so drawing code intersects it with the screen.
    return QRect(0, 0, (PaperWidth() - scrollX_) * zoom_, (PaperHeight() - scrollY_) * zoom_);
}

bool TPaintCanvas::HitsPicture(int x, int y) const { return PictureRect().contains(x, y); }

void TPaintCanvas::SetUpContext(bool withMouse, int x, int y)
{
    TPaintContext &ctx = Ctx();
    ctx.Paper = paper_;
    ctx.CanvasWindow = this;
    ctx.Zoom = zoom_;
    // The context's scroll and mouse are in zoomed pixels: at zoom 4 with scrollX_ 10, x = 23
    // gives ScrollX 40 and MouseX 63, and 63 / 4 is again paper column 15.
    ctx.ScrollX = scrollX_ * zoom_;
    ctx.ScrollY = scrollY_ * zoom_;
    ctx.MouseX = ctx.ScrollX + (withMouse ? x : 0);
    ctx.MouseY = ctx.ScrollY + (withMouse ? y : 0);
}

void TPaintCanvas::FinishStep()
{
    TPaintContext &ctx = Ctx();
    // Sticky: a later step that changes nothing does not clear it.
    Modified = Modified || ctx.Modified;
    ClipDirtyRects(ctx);
    RepaintDirty(true);
    BroadcastPaperChanged(ctx, 0);
    // The port hears of the cursor only when it differs from the last one reported.
    if (ctx.ScreenCursor != shownScreenCursor_) {
        shownScreenCursor_ = ctx.ScreenCursor;
        port_->CursorChanged();
    }
}

TRasterDC TPaintCanvas::ClientDC(const QRect &clip)
{
    TRasterDC dc(&screen_);
    dc.Clip = clip;
    // Captures this, so the dc must not outlive the canvas. Whatever is drawn through it is passed
    // on to the port.
    dc.OnChanged = [this](const QRect &r) { ScreenChanged(r); };
    return dc;
}

void TPaintCanvas::ScreenChanged(const QRect &client) { port_->ScreenChanged(client.intersected(screen_.rect())); }

// ---- Hover outline and hot cell ----

void TPaintCanvas::TrackCursorAt(int x, int y)
{
    TPaintTool *tool = Tool();
    // No hover outline during a drag; MouseUp therefore clears buttonDown_ before it calls this.
    if (buttonDown_ || !tool)
        return;
    // Outside the picture (-1, -1) is passed on, which makes the tool erase its old outline
    // without drawing a new one.
    QPoint p(-1, -1);
    if (HitsPicture(x, y))
        p = QPoint(x / zoom_, y / zoom_);
    else
        port_->SetHoverTimer(false);
    TRasterDC dc = ClientDC(PictureRect().intersected(screen_.rect()));
    // These points count paper-sized steps from the view's corner, without the scroll, unlike
    // PaperPoint.
    hoverPoint_ = tool->TrackCursor(&dc, Ctx(), zoom_, p.x(), p.y(), hoverPoint_.x(), hoverPoint_.y());
}

void TPaintCanvas::EraseHover()
{
    TPaintTool *tool = Tool();
    if (!tool)
        return;
    TRasterDC dc = ClientDC(PictureRect().intersected(screen_.rect()));
    hoverPoint_ = tool->TrackCursor(&dc, Ctx(), zoom_, -1, -1, hoverPoint_.x(), hoverPoint_.y());
}

QPoint TPaintCanvas::CellOf(QPoint p) const
{
    // Also guards the division below: a cell size of 0 means there are no item cells.
    if (itemCell_.x() <= 0 || itemCell_.y() <= 0 || !paper_ || !paper_->Picture.rect().contains(p))
        return {-1, -1};
    return {p.x() / itemCell_.x(), p.y() / itemCell_.y()};
}

// Works in two ways. Without a dc it erases the frame at hotCell_, draws one at cell and remembers
// it. With a dc it draws just the remembered frame there, ignores cell and leaves hotCell_ alone.
void TPaintCanvas::DrawHotCell(TRasterDC *dc, QPoint cell)
{
    TPaintTool *tool = Tool();
    if (itemCell_.x() <= 0 || itemCell_.y() <= 0 || !tool || !tool->ClipsToItem())
        return;
    if (!dc && cell == hotCell_)
        return;
    TRasterDC own;
    if (!dc) {
        own = ClientDC(PictureRect().intersected(screen_.rect()));
        dc = &own;
    }
    dc->Pen = TPen{MakePixel(0, 0, 0), 3, TPenStyle::Solid};
    dc->Rop2 = R2_NOTXORPEN;
    dc->Brush = TBrush::null();
    auto frame = [&](QPoint c) {
        if (c.x() < 0 || c.y() < 0)
            return;
        const int l = (c.x() * itemCell_.x() - scrollX_) * zoom_, t = (c.y() * itemCell_.y() - scrollY_) * zoom_;
        // The frame lies 2 client pixels outside the cell: cell (2, 1) of 39 x 29 at zoom 2,
        // unscrolled, is framed from (154, 56) to (236, 118).
        dc->Rectangle(l - 2, t - 2, l + itemCell_.x() * zoom_ + 2, t + itemCell_.y() * zoom_ + 2);
    };
    frame(hotCell_);
    if (dc == &own) {
        frame(cell);
        hotCell_ = cell;
    }
}

void TPaintCanvas::ClipToHotCell()
{
    TPaintTool *tool = Tool();
    if (itemCell_.x() <= 0 || itemCell_.y() <= 0 || !tool || !tool->ClipsToItem())
        return;
    // In paper pixels, without zoom or scroll. hotCell_ must already be the pressed cell, so
    // MouseDown moves the frame before it calls this.
    Ctx().PaperDC.Clip = QRect(hotCell_.x() * itemCell_.x(), hotCell_.y() * itemCell_.y(), itemCell_.x(), itemCell_.y());
}

void TPaintCanvas::RemoveClipping() { Ctx().PaperDC.Clip.reset(); }

void TPaintCanvas::HoverCheck()
{
    const QPoint c = port_->CursorPos();
    // While the mouse is still over the picture the timer goes on; otherwise this removes the
    // outline and frame and tells the listeners that there is no position.
    if (port_->MouseOverCanvas() && HitsPicture(c.x(), c.y()))
        return;
    port_->SetHoverTimer(false);
    EraseHover();
    DrawHotCell(nullptr, {-1, -1});
    if (OnPaperPoint)
        OnPaperPoint(*this, true, 0, 0);
    if (OnItemNumber)
        OnItemNumber(*this, true, 0);
}

void TPaintCanvas::ReportShapeSize()
{
    if (!OnShapeSize)
        return;
    int32_t w = 0, h = 0;
    // Having no tool is reported the same way as a tool without a size.
    const bool none = Tool() ? Tool()->GetSize(Ctx(), w, h) : true;
    OnShapeSize(*this, none, w, h);
}

// ---- Mouse, timers ----

void TPaintCanvas::MouseDown(TMouseButton button, int x, int y, TShiftState shift)
{
    TPaintTool *tool = Tool();
    if (!tool)
        return;
    TPaintContext &ctx = Ctx();
    if (buttonDown_) {
        // A second button cancels the operation under way.
        SetUpContext(true, x, y);
        // Cancel may call back into CancelMode, which runs a whole release step of its own. The
        // FinishStep below then shows what the tool put back afterwards.
        ResetDirty(ctx);
        tool->Cancel(ctx);
        FinishStep();
        return;
    }
    if (!HitsPicture(x, y))
        return;
    // Must come before the tool paints: inverting over changed pixels would leave traces of the
    // outline.
    EraseHover();
    const QPoint p = PaperPoint(x, y);
    // The drag keeps to the item it starts in, also when no move came before the press.
    DrawHotCell(nullptr, CellOf(p));
    ctx.Tracking = true;
    buttonDown_ = true;
    startButton_ = button;
    // With the mouse captured, moves and the release arrive even when the mouse has left the
    // window.
    port_->SetMouseCapture(true);
    ClipToHotCell();
    SetUpContext(true, x, y);
    ctx.Button = static_cast<uint8_t>(button);
    ctx.Cancelled = false;
    ResetDirty(ctx);
    ToolMouseDown(tool, ctx, button, p.x(), p.y(), shift);
    FinishStep();
    // The tool may have ended the drag within its own press, so both are tested again before the
    // timer starts.
    if (buttonDown_ && Tool())
        port_->SetRepeatTimer(Tool()->RepeatInterval(ctx));
    ReportShapeSize();
}

void TPaintCanvas::MouseMove(int x, int y, TShiftState shift)
{
    // A drag goes on outside the picture, so tools must expect points off the page.
    if (!buttonDown_ && !HitsPicture(x, y))
        return;
    TPaintContext &ctx = Ctx();
    const QPoint p = PaperPoint(x, y);
    if (ActualSizeWindow)
        SendBusMessage(ActualSizeWindow, PM_TRACKPOINT, 0, PackPaperPoint(p.x(), p.y()));
    if (buttonDown_) {
        SetUpContext(true, x, y);
        ResetDirty(ctx);
        ToolMouseMove(Tool(), ctx, shift, p.x(), p.y());
        FinishStep();
    } else {
        TrackCursorAt(x, y);
        DrawHotCell(nullptr, CellOf(p));
        port_->SetHoverTimer(true);
    }
    if (OnItemNumber) {
        // Tested before dividing, as in ItemCellAt, whose numbering this follows.
        const bool outside = p.x() < 0 || p.y() < 0 || p.x() >= BankWidth || p.y() >= BankHeight;
        OnItemNumber(*this, outside, outside ? 0 : (p.y() / BankItemHeight) * BankColumns + p.x() / BankItemWidth);
    }
    if (OnPaperPoint) {
        const QPoint shown = Tool() ? Tool()->MapPoint(p.x(), p.y()) : p;
        OnPaperPoint(*this, false, shown.x(), shown.y());
    }
    ReportShapeSize();
}

void TPaintCanvas::MouseUp(TMouseButton button, int x, int y, TShiftState shift)
{
    // Drops the real release that arrives after a cancel has already ended the drag.
    if (!buttonDown_)
        return;
    TPaintContext &ctx = Ctx();
    const QPoint p = PaperPoint(x, y);
    if (button == startButton_) {
        // Cleared before the step, so that FinishStep reports the return to the normal cursor.
        ctx.ScreenCursor = 0;
        port_->SetMouseCapture(false);
        port_->SetRepeatTimer(-1);
        SetUpContext(true, x, y);
        ResetDirty(ctx);
        ToolMouseUp(Tool(), ctx, button, p.x(), p.y(), shift);
        FinishStep();
        // The clip has to last until the tool's final drawing is done.
        RemoveClipping();
        ctx.Tracking = false;
        buttonDown_ = false;
        // Only now, with buttonDown_ false, can the hover outline come back.
        TrackCursorAt(x, y);
        HoverCheck();
    } else {
        SetUpContext(true, x, y);
        ResetDirty(ctx);
        // The other button went up during the drag: the tool gets a move that still carries that
        // button's flag, and the drag goes on.
        const TShiftState released = startButton_ != TMouseButton::mbLeft ? ssLeft : ssRight;
        ToolMouseMove(Tool(), ctx, static_cast<TShiftState>(shift | released), p.x(), p.y());
        FinishStep();
        RemoveClipping();
    }
    ReportShapeSize();
}

void TPaintCanvas::CancelMode()
{
    // A tool cancels in the middle of its step, often after dropping a frame or putting cells
    // back: what it reported so far reaches the screen before the release starts a new step.
    FinishStep();
    // Set before the release, so that handlers such as TItemTool::LeftUp return without committing
    // anything.
    Ctx().Cancelled = true;
    // The start button takes the branch that ends the drag, and (-1, -1) lies outside the picture,
    // so no new outline is drawn.
    MouseUp(startButton_, -1, -1, port_->KeyState());
}

void TPaintCanvas::RepeatTimerTick()
{
    if (!buttonDown_) {
        port_->SetRepeatTimer(-1);
        return;
    }
    const QPoint c = port_->CursorPos();
    // Repeats the move at the current position, so a tool keeps working while the mouse rests. A
    // tick after the drag's end just stops the timer.
    MouseMove(c.x(), c.y(), port_->KeyState());
}

void TPaintCanvas::HoverTimerTick() { HoverCheck(); }

int16_t TPaintCanvas::CursorAt(int x, int y) const
{
    const TPaintContext &ctx = Ctx();
    // The drag's cursor wins even outside the picture; 0 means neither it nor the tool has a say.
    if (ctx.ScreenCursor != 0)
        return ctx.ScreenCursor;
    if (TPaintTool *tool = Tool(); tool && HitsPicture(x, y))
        return tool->GetCursor(x + scrollX_ * zoom_, y + scrollY_ * zoom_, Ctx(), zoom_);
    return 0;
}

// ---- Messages ----

void TPaintCanvas::ShowHint(int32_t number)
{
    // Tag is the base that the tools' hint numbers are added to.
    Hint = FormatCanvasHint(TextOrEmpty(Tag + number), TextOrEmpty(CanvasHintArgumentText));
    if (OnHint)
        OnHint(*this);
}

TMsgParam TPaintCanvas::HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam)
{
    switch (msg) {
    case PM_PAPERCHANGED: {
        // Meant for other canvases on the same paper: a message about another paper or another
        // context is ignored.
        const TPaintContext *ctx = ParamPointer<TPaintContext>(lParam);
        // Steps of this canvas were repainted already, unless a cancelled frame asks again.
        if (ctx && paper_ && ctx->Paper == paper_ && ctx == &Ctx() && (ctx->CanvasWindow != this || wParam != 0))
            RepaintDirty(false);
        return 0;
    }
    case PM_FLYOUTCLICK:
        // The click that closes a fly-out is not passed on to the picture.
        return 1;
    case PM_TOOLHINT:
        ShowHint(static_cast<int32_t>(wParam));
        return 0;
    // wParam selects the popup; TItemTool::RightUp posts 2. The port also gets the paper point
    // under the mouse at the time the message is handled.
    case PM_CANVASPOPUP: {
        const QPoint c = port_->CursorPos();
        const QPoint p = PaperPoint(c.x(), c.y());
        port_->OpenPopup(static_cast<int>(wParam), static_cast<int32_t>(PackPaperPoint(p.x(), p.y())));
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace tamrie
