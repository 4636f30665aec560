// What the paint canvas shows: the paper stretched into the zoom cache with the pixel grid, the
// screen repainted from it where the tools reported it dirty, and the canvas's size, zoom,
// scroll positions and paper.
#include "paint/paint_canvas.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace tamrie {

namespace {

void FillRect(TRaster &r, const QRect &rect, QRgb colour)
{
    // Callers build rectangles from two corners that may lie the wrong way round, meaning nothing
    // to fill. This test has to precede the intersection, which can turn such a rectangle round
    // and make it fillable.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QRect box = rect.intersected(r.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        std::fill(r.scanLine(y) + box.left(), r.scanLine(y) + box.left() + box.width(), colour);
}

} // namespace

// ---- Zoom cache and painting ----

void TPaintCanvas::RebuildZoomCache()
{
    cache_ = TRaster();
    if (!paper_ || zoom_ <= 1)
        return;
    // The cache is the smaller of the window and the zoomed picture: 100 paper pixels at zoom 4 in
    // a 300 pixel window give 300, in a 500 pixel window 400.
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
    // Example: a cache 300 wide at zoom 16 shows (300 + 15) / 16 = 19 columns, the last one cut. A
    // paper 100 wide scrolls to at most 100 - 18 = 82, and 82 + 19 passes the edge, so 18 columns
    // are drawn and the last 12 cache pixels stay workspace.
    if (scrollX_ + pw > PaperWidth()) {
        --pw;
        shrunk = true;
    }
    if (scrollY_ + ph > PaperHeight()) {
        --ph;
        shrunk = true;
    }
    // The stretch writes paper pixels only, so the left-over strip would keep its old content
    // without this fill.
    if (shrunk)
        cache_.fill(kWorkspaceColor);
    StretchIntoCache(QRect(scrollX_, scrollY_, pw, ph));
}

// Any paper rectangle may be passed: it is cut to the visible part and to the picture, and one
// wholly out of view changes nothing. The cut also keeps the cache coordinates below from going
// negative.
void TPaintCanvas::StretchIntoCache(const QRect &paperPart)
{
    if (!paper_ || zoom_ <= 1 || cache_.isNull())
        return;
    const int z = zoom_;
    const QRect visible(scrollX_, scrollY_, (cache_.width() + z - 1) / z, (cache_.height() + z - 1) / z);
    const QRect part = paperPart.intersected(visible).intersected(paper_->Picture.rect());
    if (part.isEmpty())
        return;
    // Example: scrolled to 10 at zoom 4, paper columns 12 to 14 fill cache columns 8 up to, but
    // not including, 20.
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
    // The stretch has painted over the grid lines here, so they are drawn again for the same part.
    // The corners are inclusive, hence the - 1.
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
        // The cache starts on a whole paper pixel because scrolling counts in paper pixels, so the
        // remainder alone finds the lines: at zoom 4 they are rows 3, 7, 11 and so on.
        if (y % z == z - 1) {
            for (int x = part.left(); x <= part.right(); ++x)
                row[x] = grid(x, y);
        } else {
            // The first grid column at or right of the part's left edge: at zoom 4 a left edge of
            // 5 gives 5 + (3 - 1 + 4) % 4 = 7, and 7 stays 7.
            int x = part.left() + ((z - 1 - part.left() % z) + z) % z;
            for (; x <= part.right(); x += z)
                row[x] = grid(x, y);
        }
    }
}

// Rebuilds the rectangle in layers: workspace, picture, then the tool's overlay and the hot cell,
// and at last tells the port. The picture has to be copied before the overlays, since XOR drawing
// needs pixels that do not carry the old marks. The cache is taken as it is, so a caller that
// changed the paper must stretch the change into it first.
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
    // The first fill takes all to the right of the picture, the second all below it; they may
    // overlap in the corner. For a rectangle inside the picture both come out empty or inverted
    // and FillRect skips them.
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
            // Without a cache each screen pixel is looked up in the paper: at zoom 4, scrolled to
            // 10, column 9 shows paper column 9 / 4 + 10 = 12.
            for (int y = inner.top(); y <= inner.bottom(); ++y)
                for (int x = inner.left(); x <= inner.right(); ++x)
                    screen_.setPixel(x, y, paper_->Picture.pixel(x / zoom_ + scrollX_, y / zoom_ + scrollY_));
        }
        TRasterDC dc(&screen_);
        // Overlays must stay within the part just copied: XOR marks outside it are still on the
        // screen, and drawing them a second time would erase them.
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

// Unites the dirty rectangles into one, brings the cache up to date for it and then repaints the
// screen from there. The sweep rectangle widens the repainted screen area but is not stretched
// into the cache.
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
    // The flag is only raised here, and just for a step that also reported a dirty rectangle;
    // SetPaper lowers it.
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
    // Switching the grid off needs the paper's own pixels back under the lines, so the cache is
    // stretched afresh in both directions.
    RefreshCache();
    InvalidateAll();
}

// ---- Size, zoom, scrolling ----

void TPaintCanvas::Resize(int width, int height)
{
    // The new size must be in place first, since the scroll bars and the cache are measured from
    // the screen raster. The bars come before the cache because they may move the scroll position
    // it is made from.
    screen_.resize(std::max(0, width), std::max(0, height), kWorkspaceColor);
    UpdateScrollBars();
    RebuildZoomCache();
    InvalidateAll();
}

void TPaintCanvas::UpdateScrollBars()
{
    // A page counts whole paper pixels: 300 screen pixels at zoom 16 give 18, so a paper 100 wide
    // gets a range of 0 to 82. A paper that fits goes back to position 0.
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

// Works on the caller's position in place. Page steps at zoom 4: a page of 75 moves by 75 - 8 =
// 67, a page of 5 by 1. The sum is kept in 64 bits so that a step cannot overflow before it is
// limited.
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
    // Deliberately too far; the limit below brings it back to the last position.
    case SB_BOTTOM: p = INT_MAX; break;
    default: break;
    }
    // The upper limit goes first: with an extent of 50 and a page of 75 it yields -25, which the
    // lower limit then lifts to 0.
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
    // The bar states are set before the port is told, because the window reads them from inside
    // that call.
    hbar_.Position = scrollX_;
    vbar_.Position = scrollY_;
    port_->ScrollBarsChanged();
    // Scrolling leaves the cache's size alone, so refilling it is enough.
    RefreshCache();
    InvalidateAll();
}

void TPaintCanvas::SetZoom(int zoom)
{
    if (zoom < 1 || zoom > 16 || zoom == zoom_)
        return;
    zoom_ = zoom;
    // The bars hold the scroll position to the new page size before the cache is built from it.
    UpdateScrollBars();
    RebuildZoomCache();
    InvalidateAll();
}

void TPaintCanvas::SetScrollPos(QPoint pos)
{
    bool changed = false;
    if (pos.x() != scrollX_)
        changed = ScrollStep(scrollX_, PaperWidth(), SB_THUMBPOSITION, ClientWidth() / zoom_, pos.x(), SmoothScroll, zoom_) || changed;
    // The call stands left of the || so that a horizontal change cannot skip the vertical step.
    if (pos.y() != scrollY_)
        changed = ScrollStep(scrollY_, PaperHeight(), SB_THUMBPOSITION, ClientHeight() / zoom_, pos.y(), SmoothScroll, zoom_) || changed;
    hbar_.Position = scrollX_;
    vbar_.Position = scrollY_;
    // Told even when nothing moved, so that the window's bars are set back if the wanted position
    // was out of range.
    port_->ScrollBarsChanged();
    if (changed) {
        RefreshCache();
        InvalidateAll();
    }
}

void TPaintCanvas::SetPaper(TPaper *paper)
{
    // Setting the same paper again skips the handover and keeps Modified, but still renews the
    // bars, cache and screen.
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
    // Floating content is lifted out by telling the tools that the paper goes away, and put back
    // by announcing the same paper again. Between the two the picture is bare and can be copied.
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
    // Put back in the reverse order of lifting: the suspended tool first, the current one last.
    if (suspended)
        suspended->PaperChanging(ctx, paper_);
    tool->PaperChanging(ctx, paper_);
    return true;
}

} // namespace tamrie
