// The text tool: a short text floating in a frame through which the picture shows. The text is
// drawn in the foreground colour, word-wrapped into the frame; the frame is measured with the
// program's text measure, so layouts do not depend on the machine's fonts.
#include "paint/frame_tools.h"

#include "paint/paint_canvas.h"
#include "paint/paint_messages.h"
#include "paint/picture_clipboard.h"
#include "platform/codepage.h"
#include "platform/key_codes.h"
#include "platform/message_bus.h"
#include "platform/raster_text.h"

#include <algorithm>

namespace tamrie {

namespace {

// The frame a text may need at most.
constexpr int MaxTextFrameWidth = 1170;
constexpr int MaxTextFrameHeight = 580;
// The frame the dialog starts from for a new text.
constexpr QSize NewTextSize(195, 97);

QSize MeasureLimit() { return {TextMeasureLimitWidth, TextMeasureLimitHeight}; }

} // namespace

// Breaks the text at its line feeds, then fills each line with words as long as they fit. Carriage
// returns are removed first, so a CR LF pair counts as one break.
std::vector<QString> WrapText(const QString &text, const TFontSpec &font, int width)
{
    const ITextMeasure &measure = CurrentTextMeasure();
    std::vector<QString> lines;
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    for (const QString &paragraph : plain.split(QLatin1Char('\n'))) {
        QString line;
        bool started = false;
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            // A flag is used because an empty line is not proof that no word was taken: a leading
            // space splits into an empty first word, which must be kept for the space to survive.
            if (!started) {
                line = word;
                started = true;
                continue;
            }
            const QString longer = line + QLatin1Char(' ') + word;
            if (measure.textWidth(font, longer) <= width) {
                line = longer;
            } else {
                // The space at the break is dropped. A single word wider than the frame is not
                // split but stands on a line of its own.
                lines.push_back(line);
                line = word;
            }
        }
        // Runs for an empty paragraph too, so a blank line in the text keeps its height.
        lines.push_back(line);
    }
    return lines;
}

QSize MeasureText(const ShortString &text, const TFontSpec &font, QSize limit)
{
    // Wrapping an empty text would still give one empty line and so a height; no text must give no
    // size.
    if (text.size() == 0)
        return {0, 0};
    const ITextMeasure &measure = CurrentTextMeasure();
    const std::vector<QString> lines = WrapText(ToQString(text), font, limit.width());
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, measure.textWidth(font, line));
    const int height = static_cast<int>(lines.size()) * measure.textHeight(font);
    // At a line height of 16, 3 lines need 48 pixels, while 40 lines would need 640 and are held
    // to 580.
    return {std::min(width, MaxTextFrameWidth), std::min(height, MaxTextFrameHeight)};
}

// Handles the click completely and answers false on every path. With a frame present the click
// only lets go of it; otherwise the dialog asks for a text, which becomes the new frame.
bool TTextTool::BeginNewFrame(TPaintContext &ctx, QPoint point)
{
    if (!ctx.Paper)
        return false;
    if (HasFrame(ctx)) {
        // A click beside the text leaves it in the picture and starts nothing else.
        DropFrame(ctx);
        Cancel(ctx);
        return false;
    }
    ctx.FrameText = ShortString();
    ShortString text;
    TFontSpec font = ctx.Font;
    // The dialog works on local copies, so the context's font and text change only when it is
    // confirmed.
    if (TextToolDialogSlot::get().Execute(text, ShortString::MaxLength, NewTextSize, font)) {
        ctx.Font = font;
        ctx.FrameText = text;
        const QSize size = MeasureText(text, font, MeasureLimit());
        ShowToolHint(ctx, 33);
        if (TakeFrame(ctx, point, false, size)) {
            DrawFrame(ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx);
            FrameDirty(ctx, true);
        }
    } else {
        ctx.ShapeWidth = 0;
        ctx.ShapeHeight = 0;
    }
    ctx.FixedSize = HasFrame(ctx);
    // Should the button still be down, the new text follows the mouse by its corner.
    GrabX = 0;
    GrabY = 0;
    EdgeFlags = 0;
    return false;
}

void TTextTool::ShowFramePopup(TPaintContext &ctx, QPoint point)
{
    if (ctx.CanvasWindow)
        PostBusMessage(ctx.CanvasWindow, PM_CANVASPOPUP, 1, PackPaperPoint(point.x(), point.y()));
}

// The text tool lifts nothing from the paper, so a grabbed frame starts without text and this
// cannot fail.
bool TTextTool::GrabFrame(TPaintContext &ctx)
{
    ctx.FrameText = ShortString();
    return true;
}

void TTextTool::FreeFrame(TPaintContext &) {}

// There is no bitmap to stretch: DrawFrame wraps the text afresh to the frame's present width.
bool TTextTool::ResizeFrame(TPaintContext &, int, int) { return true; }

void TTextTool::DrawFrame(TRaster &target, int x, int y, TPaintContext &ctx)
{
    if (ctx.FrameText.size() == 0)
        return;
    TTextStyle style;
    style.font = ctx.Font;
    style.color = NearestPalettePixel(ColorWordToPixel(ctx.ForeColor));
    style.backMode = TBackMode::Transparent;
    const QRect frame(x, y, ctx.ShapeWidth, ctx.ShapeHeight);
    const int lineHeight = CurrentTextMeasure().textHeight(ctx.Font);
    int top = y;
    for (const QString &line : WrapText(ToQString(ctx.FrameText), ctx.Font, ctx.ShapeWidth)) {
        // Stops at the first line that would begin below the frame. With a height of 40 and lines
        // of 16, those at 0, 16 and 32 are drawn and the one at 48 is not.
        if (top >= frame.top() + frame.height())
            break;
        TextRect(target, frame, x, top, line, style);
        top += lineHeight;
    }
}

// Lets the user edit the text and font of the present frame, then measures and places the frame
// again at the same corner. Leaving the dialog without confirming changes nothing, and a running
// drag goes on.
void TTextTool::Properties(TPaintContext &ctx)
{
    if (!HasFrame(ctx) || ctx.Cancelled || !ctx.Paper)
        return;
    ShortString text = ctx.FrameText;
    TFontSpec font = ctx.Font;
    if (!TextToolDialogSlot::get().Execute(text, ShortString::MaxLength, {ctx.ShapeWidth, ctx.ShapeHeight}, font))
        return;
    if (ctx.Tracking)
        Cancel(ctx);
    ctx.Font = font;
    ctx.FrameText = text;
    const QSize size = MeasureText(text, font, MeasureLimit());
    // The old text is taken off and its area marked while the shape fields still hold the old
    // size; TakeFrame is then given the new one.
    RestoreUnder(ctx);
    FrameDirty(ctx, true);
    if (!TakeFrame(ctx, {ctx.ShapeLeft, ctx.ShapeTop}, false, size)) {
        DropFrame(ctx);
        return;
    }
    DrawFrame(ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx);
    FrameDirty(ctx, true);
}

// Escape lets go of the text without restoring what lay under it, so the text stays in the
// picture. The selection tool's Escape does restore it.
void TTextTool::KeyDown(TPaintContext &ctx, uint16_t &key, TShiftState)
{
    if (key != VK_ESCAPE || !HasFrame(ctx))
        return;
    DropFrame(ctx);
    if (ctx.Tracking)
        Cancel(ctx);
    else
        ShowIdleHint(ctx);
    if (ctx.OnCursorRefresh)
        ctx.OnCursorRefresh();
}

void TTextTool::Delete(TPaintContext &ctx) { DeleteFrame(ctx); }

void TTextTool::Copy(TPaintContext &ctx, TBusWindow *)
{
    if (CanCopy(ctx))
        PutTextOnClipboard(ctx.FrameText);
}

void TTextTool::Paste(TPaintContext &ctx, TBusWindow *)
{
    if (!ctx.Paper)
        return;
    const std::optional<ShortString> text = TextFromClipboard();
    if (!text)
        return;
    // The frame may reach past the item the paper was last clipped to.
    ctx.PaperDC.Clip.reset();
    // The text there before stays in the picture.
    if (HasFrame(ctx))
        DropFrame(ctx);
    FrameDirty(ctx, true);
    // Set only after the earlier frame is dropped, so that the old frame is let go with its own
    // text.
    ctx.FrameText = *text;
    const QPoint topLeft(ctx.ScrollX / ctx.Zoom, ctx.ScrollY / ctx.Zoom);
    // The text is measured in the current font, since the clipboard delivers the text alone.
    if (!TakeFrame(ctx, topLeft, false, MeasureText(ctx.FrameText, ctx.Font, MeasureLimit()))) {
        DropFrame(ctx);
        return;
    }
    DrawFrame(ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx);
    FrameDirty(ctx, true);
}

bool TTextTool::CanCopy(TPaintContext &ctx) { return HasFrame(ctx) && ctx.FrameText.size() > 0; }

bool TTextTool::CanPaste(TPaintContext &) { return ClipboardHasText(); }

// Draws the text again with the present font and colour. The letters are drawn without a
// background, so the old ones must be removed first or they would show through. The frame keeps
// its size; only Properties measures it again.
void TTextTool::RedrawFrame(TPaintContext &ctx)
{
    if (!HasFrame(ctx) || !ctx.Paper)
        return;
    RestoreUnder(ctx);
    DrawFrame(ctx.Paper->Picture, ctx.ShapeLeft, ctx.ShapeTop, ctx);
    FrameDirty(ctx, true);
}

} // namespace tamrie
