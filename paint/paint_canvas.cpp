#include "paint/paint_canvas.h"

#include "core/ui_text.h"
#include "paint/paint_messages.h"
#include "paint/paint_tools.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace tamrie {

// The canvas's hints: the base the editor gives it plus the tools' hint numbers, and the
// argument they may carry.
TAMRIE_USES_TEXTS(1219, 1219)
TAMRIE_USES_TEXTS(1220, 1258)

namespace {

std::string TextOrEmpty(int id)
{
    try {
        return GetStringById(id);
    } catch (const EMissingText &) {
        return {};
    }
}

void FillRect(TRaster &r, const QRect &rect, QRgb colour)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QRect box = rect.intersected(r.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        std::fill(r.scanLine(y) + box.left(), r.scanLine(y) + box.left() + box.width(), colour);
}

} // namespace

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

TPaintCanvas::TPaintCanvas(TPaintCanvasPort *port) : port_(port ? port : &nullPort_) {}

TPaintCanvas::~TPaintCanvas()
{
    TPaintContext &ctx = Ctx();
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

QPoint TPaintCanvas::PaperPoint(int x, int y) const { return {x / zoom_ + scrollX_, y / zoom_ + scrollY_}; }

QRect TPaintCanvas::PictureRect() const
{
    if (!paper_)
        return {};
    return QRect(0, 0, (PaperWidth() - scrollX_) * zoom_, (PaperHeight() - scrollY_) * zoom_);
}

bool TPaintCanvas::HitsPicture(int x, int y) const { return PictureRect().contains(x, y); }

void TPaintCanvas::SetUpContext(bool withMouse, int x, int y)
{
    TPaintContext &ctx = Ctx();
    ctx.Paper = paper_;
    ctx.CanvasWindow = this;
    ctx.Zoom = zoom_;
    ctx.ScrollX = scrollX_ * zoom_;
    ctx.ScrollY = scrollY_ * zoom_;
    ctx.MouseX = ctx.ScrollX + (withMouse ? x : 0);
    ctx.MouseY = ctx.ScrollY + (withMouse ? y : 0);
}

void TPaintCanvas::FinishStep()
{
    TPaintContext &ctx = Ctx();
    Modified = Modified || ctx.Modified;
    ClipDirtyRects(ctx);
    RepaintDirty(true);
    BroadcastPaperChanged(ctx, 0);
    if (ctx.ScreenCursor != shownScreenCursor_) {
        shownScreenCursor_ = ctx.ScreenCursor;
        port_->CursorChanged();
    }
}

TRasterDC TPaintCanvas::ClientDC(const QRect &clip)
{
    TRasterDC dc(&screen_);
    dc.Clip = clip;
    dc.OnChanged = [this](const QRect &r) { ScreenChanged(r); };
    return dc;
}

void TPaintCanvas::ScreenChanged(const QRect &client) { port_->ScreenChanged(client.intersected(screen_.rect())); }

// ---- Zoom cache and painting ----

void TPaintCanvas::RebuildZoomCache()
{
    cache_ = TRaster();
    if (!paper_ || zoom_ <= 1)
        return;
    cache_.resize(std::min(ClientWidth(), PaperWidth() * zoom_), std::min(ClientHeight(), PaperHeight() * zoom_),
                  kWorkspaceColor);
    RefreshCache();
}

void TPaintCanvas::RefreshCache()
{
    if (!paper_ || zoom_ <= 1 || cache_.isNull())
        return;
    // The paper pixels the cache shows, the last one cut short; scrolled to the end with a
    // part pixel left over, that part shows the workspace instead.
    int pw = std::min(PaperWidth(), (cache_.width() + zoom_ - 1) / zoom_);
    int ph = std::min(PaperHeight(), (cache_.height() + zoom_ - 1) / zoom_);
    bool shrunk = false;
    if (scrollX_ + pw > PaperWidth()) {
        --pw;
        shrunk = true;
    }
    if (scrollY_ + ph > PaperHeight()) {
        --ph;
        shrunk = true;
    }
    if (shrunk)
        cache_.fill(kWorkspaceColor);
    StretchIntoCache(QRect(scrollX_, scrollY_, pw, ph));
}

void TPaintCanvas::StretchIntoCache(const QRect &paperPart)
{
    if (!paper_ || zoom_ <= 1 || cache_.isNull())
        return;
    const int z = zoom_;
    const QRect visible(scrollX_, scrollY_, (cache_.width() + z - 1) / z, (cache_.height() + z - 1) / z);
    const QRect part = paperPart.intersected(visible).intersected(paper_->Picture.rect());
    if (part.isEmpty())
        return;
    const int cx0 = (part.left() - scrollX_) * z;
    const int cx1 = std::min(cache_.width(), (part.left() + part.width() - scrollX_) * z);
    for (int py = part.top(); py <= part.bottom(); ++py) {
        const int cy0 = (py - scrollY_) * z;
        const int cy1 = std::min(cache_.height(), cy0 + z);
        if (cy0 >= cy1)
            continue;
        const QRgb *src = paper_->Picture.scanLine(py);
        QRgb *first = cache_.scanLine(cy0);
        // One zoomed row, then copies of it.
        for (int px = part.left(), cx = cx0; px <= part.right() && cx < cx1; ++px) {
            const QRgb c = src[px];
            const int end = std::min(cx1, cx + z);
            std::fill(first + cx, first + end, c);
            cx = end;
        }
        for (int cy = cy0 + 1; cy < cy1; ++cy)
            std::copy(first + cx0, first + cx1, cache_.scanLine(cy) + cx0);
    }
    DrawPixelGrid(QRect(QPoint(cx0, (part.top() - scrollY_) * z),
                        QPoint(cx1 - 1, std::min(cache_.height(), (part.bottom() + 1 - scrollY_) * z) - 1)));
}

void TPaintCanvas::DrawPixelGrid(const QRect &cachePart)
{
    if (!pixelGrid_ || zoom_ <= 3 || cache_.isNull())
        return;
    const int z = zoom_;
    const QRect part = cachePart.intersected(cache_.rect());
    // A line on the last screen column of every paper column and the last screen row of
    // every paper row, in a two-grey checker so it shows on every colour.
    auto grid = [](int x, int y) { return ((x + y) & 1) ? kPixelGridDark : kPixelGridLight; };
    for (int y = part.top(); y <= part.bottom(); ++y) {
        QRgb *row = cache_.scanLine(y);
        if (y % z == z - 1) {
            for (int x = part.left(); x <= part.right(); ++x)
                row[x] = grid(x, y);
        } else {
            int x = part.left() + ((z - 1 - part.left() % z) + z) % z;
            for (; x <= part.right(); x += z)
                row[x] = grid(x, y);
        }
    }
}

void TPaintCanvas::Invalidate(const QRect &client)
{
    const QRect r = client.intersected(screen_.rect());
    if (r.isEmpty())
        return;
    if (!paper_) {
        FillRect(screen_, r, kWorkspaceColor);
        port_->ScreenChanged(r);
        return;
    }
    const QRect pic = PictureRect().intersected(screen_.rect());
    // Right of and below the picture: the workspace.
    const int picRight = pic.isEmpty() ? 0 : pic.left() + pic.width();
    const int picBottom = pic.isEmpty() ? 0 : pic.top() + pic.height();
    FillRect(screen_, QRect(QPoint(std::max(r.left(), picRight), r.top()), r.bottomRight()), kWorkspaceColor);
    FillRect(screen_, QRect(QPoint(r.left(), std::max(r.top(), picBottom)), r.bottomRight()), kWorkspaceColor);
    const QRect inner = r.intersected(pic);
    if (!inner.isEmpty()) {
        if (zoom_ == 1) {
            for (int y = inner.top(); y <= inner.bottom(); ++y) {
                const QRgb *src = paper_->Picture.scanLine(y + scrollY_) + scrollX_;
                std::copy(src + inner.left(), src + inner.left() + inner.width(), screen_.scanLine(y) + inner.left());
            }
        } else if (!cache_.isNull()) {
            const QRect c = inner.intersected(cache_.rect());
            for (int y = c.top(); y <= c.bottom(); ++y)
                std::copy(cache_.scanLine(y) + c.left(), cache_.scanLine(y) + c.left() + c.width(),
                          screen_.scanLine(y) + c.left());
        } else {
            for (int y = inner.top(); y <= inner.bottom(); ++y)
                for (int x = inner.left(); x <= inner.right(); ++x)
                    screen_.setPixel(x, y, paper_->Picture.pixel(x / zoom_ + scrollX_, y / zoom_ + scrollY_));
        }
        TRasterDC dc(&screen_);
        dc.Clip = inner;
        TPaintContext &ctx = Ctx();
        if (TPaintTool *tool = Tool()) {
            tool->DrawOverlay(dc, scrollX_, scrollY_, ctx, zoom_);
            if (!buttonDown_)
                tool->TrackCursor(&dc, ctx, zoom_, hoverPoint_.x(), hoverPoint_.y(), -1, -1);
        }
        DrawHotCell(&dc, hotCell_);
    }
    port_->ScreenChanged(r);
}

void TPaintCanvas::RepaintDirty(bool withSweep)
{
    TPaintContext &ctx = Ctx();
    auto toClient = [this](const QRect &r) {
        if (r.isEmpty())
            return QRect();
        return QRect((r.left() - scrollX_) * zoom_, (r.top() - scrollY_) * zoom_, r.width() * zoom_, r.height() * zoom_);
    };
    QRect paperUnion;
    for (int i = 0; i < ctx.DirtyCount; ++i)
        paperUnion = UniteRects(paperUnion, ctx.DirtyRects[static_cast<size_t>(i)]);
    QRect client = toClient(paperUnion);
    if (withSweep)
        client = UniteRects(client, toClient(ctx.SweepRect));
    if (!paperUnion.isEmpty())
        StretchIntoCache(paperUnion);
    if (ctx.Modified && ctx.DirtyCount > 0)
        Modified = true;
    if (!client.isEmpty())
        Invalidate(client);
}

void TPaintCanvas::SetPixelGrid(bool on)
{
    if (pixelGrid_ == on)
        return;
    pixelGrid_ = on;
    RefreshCache();
    InvalidateAll();
}

// ---- Size, zoom, scrolling ----

void TPaintCanvas::Resize(int width, int height)
{
    screen_.resize(std::max(0, width), std::max(0, height), kWorkspaceColor);
    UpdateScrollBars();
    RebuildZoomCache();
    InvalidateAll();
}

void TPaintCanvas::UpdateScrollBars()
{
    const int pageX = ClientWidth() / zoom_, pageY = ClientHeight() / zoom_;
    if (paper_ && pageX < PaperWidth()) {
        hbar_.Visible = true;
        hbar_.Max = PaperWidth() - pageX;
        scrollX_ = std::clamp(scrollX_, 0, hbar_.Max);
    } else {
        hbar_.Visible = false;
        hbar_.Max = 0;
        scrollX_ = 0;
    }
    if (paper_ && pageY < PaperHeight()) {
        vbar_.Visible = true;
        vbar_.Max = PaperHeight() - pageY;
        scrollY_ = std::clamp(scrollY_, 0, vbar_.Max);
    } else {
        vbar_.Visible = false;
        vbar_.Max = 0;
        scrollY_ = 0;
    }
    hbar_.Position = scrollX_;
    hbar_.Page = pageX;
    vbar_.Position = scrollY_;
    vbar_.Page = pageY;
    port_->ScrollBarsChanged();
}

bool TPaintCanvas::ScrollStep(int &position, int extent, int code, int page, int thumb, bool smooth, int zoom)
{
    int64_t p = position;
    // A page leaves 32 screen pixels of the old view in sight; a view narrower than that still
    // moves forward, by one pixel.
    const int pageStep = std::max(1, page - 32 / std::max(1, zoom));
    switch (code) {
    case SB_LINEUP: p -= 1; break;
    case SB_LINEDOWN: p += 1; break;
    case SB_PAGEUP: p -= pageStep; break;
    case SB_PAGEDOWN: p += pageStep; break;
    case SB_THUMBPOSITION: p = thumb; break;
    case SB_THUMBTRACK:
        if (smooth)
            p = thumb;
        break;
    case SB_TOP: p = 0; break;
    case SB_BOTTOM: p = INT_MAX; break;
    default: break;
    }
    p = std::min<int64_t>(p, int64_t{extent} - page);
    p = std::max<int64_t>(p, 0);
    const bool changed = p != position;
    position = static_cast<int>(p);
    return changed;
}

void TPaintCanvas::Scroll(bool vertical, int code, int thumbPosition)
{
    int &pos = vertical ? scrollY_ : scrollX_;
    const int extent = vertical ? PaperHeight() : PaperWidth();
    const int page = (vertical ? ClientHeight() : ClientWidth()) / zoom_;
    if (!ScrollStep(pos, extent, code, page, thumbPosition, SmoothScroll, zoom_))
        return;
    hbar_.Position = scrollX_;
    vbar_.Position = scrollY_;
    port_->ScrollBarsChanged();
    RefreshCache();
    InvalidateAll();
}

void TPaintCanvas::SetZoom(int zoom)
{
    if (zoom < 1 || zoom > 16 || zoom == zoom_)
        return;
    zoom_ = zoom;
    UpdateScrollBars();
    RebuildZoomCache();
    InvalidateAll();
}

void TPaintCanvas::SetScrollPos(QPoint pos)
{
    bool changed = false;
    if (pos.x() != scrollX_)
        changed = ScrollStep(scrollX_, PaperWidth(), SB_THUMBPOSITION, ClientWidth() / zoom_, pos.x(), SmoothScroll, zoom_) || changed;
    if (pos.y() != scrollY_)
        changed = ScrollStep(scrollY_, PaperHeight(), SB_THUMBPOSITION, ClientHeight() / zoom_, pos.y(), SmoothScroll, zoom_) || changed;
    hbar_.Position = scrollX_;
    vbar_.Position = scrollY_;
    port_->ScrollBarsChanged();
    if (changed) {
        RefreshCache();
        InvalidateAll();
    }
}

void TPaintCanvas::SetPaper(TPaper *paper)
{
    if (paper != paper_) {
        TPaintContext &ctx = Ctx();
        // The tools take floating content along while the context still shows the old paper
        // (a tool suspended by the zoom tool keeps its frame too).
        ctx.Paper = paper_;
        for (TPaintTool *tool : {Tool(), ctx.PreviousTool})
            if (tool)
                tool->PaperChanging(ctx, paper);
        ctx.Paper = paper;
        paper_ = paper;
        Modified = false;
        if (ActualSizeWindow)
            ActualSizeWindow->InvalidateWindow();
    }
    // The scroll position is held to the new paper before the cache is made from it.
    UpdateScrollBars();
    RebuildZoomCache();
    InvalidateAll();
}

void TPaintCanvas::SetItemCell(QPoint size)
{
    if (size == itemCell_)
        return;
    DrawHotCell(nullptr, {-1, -1});
    itemCell_ = size;
}

bool TPaintCanvas::CopyPaperTo(TPaper &target)
{
    TPaintTool *tool = Tool();
    if (!tool || !paper_)
        return false;
    TPaintContext &ctx = Ctx();
    ctx.Paper = paper_;
    TPaintTool *suspended = ctx.PreviousTool;
    tool->PaperChanging(ctx, nullptr);
    if (suspended)
        suspended->PaperChanging(ctx, nullptr);
    target.Width = paper_->Width;
    target.Height = paper_->Height;
    target.Picture = paper_->Picture;
    target.TransColorTable = paper_->TransColorTable;
    if (suspended)
        suspended->PaperChanging(ctx, paper_);
    tool->PaperChanging(ctx, paper_);
    return true;
}

// ---- Hover outline and hot cell ----

void TPaintCanvas::TrackCursorAt(int x, int y)
{
    TPaintTool *tool = Tool();
    if (buttonDown_ || !tool)
        return;
    QPoint p(-1, -1);
    if (HitsPicture(x, y))
        p = QPoint(x / zoom_, y / zoom_);
    else
        port_->SetHoverTimer(false);
    TRasterDC dc = ClientDC(PictureRect().intersected(screen_.rect()));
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
    if (itemCell_.x() <= 0 || itemCell_.y() <= 0 || !paper_ || !paper_->Picture.rect().contains(p))
        return {-1, -1};
    return {p.x() / itemCell_.x(), p.y() / itemCell_.y()};
}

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
    Ctx().PaperDC.Clip = QRect(hotCell_.x() * itemCell_.x(), hotCell_.y() * itemCell_.y(), itemCell_.x(), itemCell_.y());
}

void TPaintCanvas::RemoveClipping() { Ctx().PaperDC.Clip.reset(); }

void TPaintCanvas::HoverCheck()
{
    const QPoint c = port_->CursorPos();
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
        ResetDirty(ctx);
        tool->Cancel(ctx);
        FinishStep();
        return;
    }
    if (!HitsPicture(x, y))
        return;
    EraseHover();
    const QPoint p = PaperPoint(x, y);
    // The drag keeps to the item it starts in, also when no move came before the press.
    DrawHotCell(nullptr, CellOf(p));
    ctx.Tracking = true;
    buttonDown_ = true;
    startButton_ = button;
    port_->SetMouseCapture(true);
    ClipToHotCell();
    SetUpContext(true, x, y);
    ctx.Button = static_cast<uint8_t>(button);
    ctx.Cancelled = false;
    ResetDirty(ctx);
    ToolMouseDown(tool, ctx, button, p.x(), p.y(), shift);
    FinishStep();
    if (buttonDown_ && Tool())
        port_->SetRepeatTimer(Tool()->RepeatInterval(ctx));
    ReportShapeSize();
}

void TPaintCanvas::MouseMove(int x, int y, TShiftState shift)
{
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
    if (!buttonDown_)
        return;
    TPaintContext &ctx = Ctx();
    const QPoint p = PaperPoint(x, y);
    if (button == startButton_) {
        ctx.ScreenCursor = 0;
        port_->SetMouseCapture(false);
        port_->SetRepeatTimer(-1);
        SetUpContext(true, x, y);
        ResetDirty(ctx);
        ToolMouseUp(Tool(), ctx, button, p.x(), p.y(), shift);
        FinishStep();
        RemoveClipping();
        ctx.Tracking = false;
        buttonDown_ = false;
        TrackCursorAt(x, y);
        HoverCheck();
    } else {
        SetUpContext(true, x, y);
        ResetDirty(ctx);
        const TShiftState released = startButton_ != TMouseButton::mbLeft ? ssLeft : ssRight;
        ToolMouseMove(Tool(), ctx, static_cast<TShiftState>(shift | released), p.x(), p.y());
        FinishStep();
        RemoveClipping();
    }
    ReportShapeSize();
}

void TPaintCanvas::CancelMode()
{
    Ctx().Cancelled = true;
    MouseUp(startButton_, -1, -1, port_->KeyState());
}

void TPaintCanvas::RepeatTimerTick()
{
    if (!buttonDown_) {
        port_->SetRepeatTimer(-1);
        return;
    }
    const QPoint c = port_->CursorPos();
    MouseMove(c.x(), c.y(), port_->KeyState());
}

void TPaintCanvas::HoverTimerTick() { HoverCheck(); }

int16_t TPaintCanvas::CursorAt(int x, int y) const
{
    const TPaintContext &ctx = Ctx();
    if (ctx.ScreenCursor != 0)
        return ctx.ScreenCursor;
    if (TPaintTool *tool = Tool(); tool && HitsPicture(x, y))
        return tool->GetCursor(x + scrollX_ * zoom_, y + scrollY_ * zoom_, Ctx(), zoom_);
    return 0;
}

// ---- Commands ----

namespace {

template <class T>
T *CurrentToolAs(int index)
{
    TPaintTool *tool = PaintContext().Tool;
    if (!tool || tool != PaintTools().Tool(index))
        return nullptr;
    return dynamic_cast<T *>(tool);
}

} // namespace

#define TAMRIE_CANVAS_STEP(body)                                                                                       \
    do {                                                                                                               \
        TPaintContext &ctx = Ctx();                                                                                    \
        SetUpContext(false);                                                                                           \
        ResetDirty(ctx);                                                                                               \
        body;                                                                                                          \
        FinishStep();                                                                                                  \
    } while (0)

void TPaintCanvas::SendKey(uint16_t &key, TShiftState shift)
{
    TPaintTool *tool = Tool();
    if (!tool)
        return;
    TAMRIE_CANVAS_STEP(tool->KeyDown(ctx, key, shift));
    RemoveClipping();
}

void TPaintCanvas::FlipSelection(bool horizontal, bool vertical)
{
    if (auto *s = CurrentToolAs<TSelectionCommands>(SelectionTool))
        TAMRIE_CANVAS_STEP(s->FlipSelection(ctx, horizontal, vertical));
}

void TPaintCanvas::RotateSelection(bool clockwise)
{
    if (auto *s = CurrentToolAs<TSelectionCommands>(SelectionTool))
        TAMRIE_CANVAS_STEP(s->RotateSelection(ctx, clockwise));
}

void TPaintCanvas::CutToClipboard()
{
    if (TPaintTool *tool = Tool())
        TAMRIE_CANVAS_STEP(tool->Copy(ctx, this); tool->Delete(ctx));
}

void TPaintCanvas::CopyToClipboard()
{
    if (TPaintTool *tool = Tool())
        TAMRIE_CANVAS_STEP(tool->Copy(ctx, this));
}

void TPaintCanvas::DeleteSelection()
{
    if (TPaintTool *tool = Tool())
        TAMRIE_CANVAS_STEP(tool->Delete(ctx));
}

bool TPaintCanvas::CanCopy()
{
    TPaintTool *tool = Tool();
    return tool && tool->CanCopy(Ctx());
}

bool TPaintCanvas::CanPasteAny()
{
    for (int i = 0; i < PaintToolCount; ++i)
        if (TPaintTool *t = PaintTools().Tool(i); t && t->CanPaste(Ctx()))
            return true;
    return false;
}

void TPaintCanvas::PasteFromClipboard()
{
    if (!Tool())
        return;
    if (!Tool()->CanPaste(Ctx())) {
        if (!OnToolChange)
            return;
        TPaintTool *able = nullptr;
        for (int i = 0; i < PaintToolCount && !able; ++i)
            if (TPaintTool *t = PaintTools().Tool(i); t && t->CanPaste(Ctx()))
                able = t;
        if (!able)
            return;
        OnToolChange(*this, able);
    }
    TPaintTool *tool = Tool();
    if (!tool || !tool->CanPaste(Ctx()))
        return;
    ClipToHotCell();
    TAMRIE_CANVAS_STEP(tool->Paste(ctx, this));
    RemoveClipping();
}

void TPaintCanvas::SelectRect(const QRect &rect)
{
    if (auto *s = CurrentToolAs<TSelectionCommands>(SelectionTool)) {
        ClipToHotCell();
        TAMRIE_CANVAS_STEP(s->SelectRect(ctx, rect));
        RemoveClipping();
    }
}

void TPaintCanvas::EditProperties()
{
    if (TPaintTool *tool = Tool()) {
        ClipToHotCell();
        TAMRIE_CANVAS_STEP(tool->Properties(ctx));
        RemoveClipping();
    }
}

void TPaintCanvas::RedrawFrame(bool text)
{
    if (auto *t = CurrentToolAs<TTextFrameCommands>(TextTool)) {
        if (text)
            TAMRIE_CANVAS_STEP(t->RedrawFrame(ctx));
    } else if (auto *s = CurrentToolAs<TSelectionCommands>(SelectionTool))
        TAMRIE_CANVAS_STEP(s->SetFrameTransparent(ctx, s->FrameTransparent()));
}

void TPaintCanvas::SetFrameTransparent(bool transparent)
{
    if (auto *s = CurrentToolAs<TSelectionCommands>(SelectionTool))
        TAMRIE_CANVAS_STEP(s->SetFrameTransparent(ctx, transparent));
}

#undef TAMRIE_CANVAS_STEP

// ---- Messages ----

void TPaintCanvas::ShowHint(int32_t number)
{
    Hint = FormatCanvasHint(TextOrEmpty(Tag + number), TextOrEmpty(CanvasHintArgumentText));
    if (OnHint)
        OnHint(*this);
}

TMsgParam TPaintCanvas::HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam)
{
    switch (msg) {
    case PM_PAPERCHANGED: {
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
