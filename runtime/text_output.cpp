/*
 * Runs the text-output statement: reads a value with its position, font and transparency from the
 * program, then draws it onto the live scene, a border image, a picture or the printer page.
 * ExecuteOutTextCommand picks the raster and its limits and reads the arguments; RenderOutputText
 * turns the value into text or item codes and passes them to DrawTextLine (styled, word-wrapped
 * text) or DrawItemText (one item per character or code). Both move x and y by reference, which is
 * how the output cursor learns where the text ended. Font, transparency, scrolling and text layers
 * live in the shared TextOutputState, so they have to be set before rendering starts.
 */
#include "runtime/text_output.h"

#include <algorithm>
#include <cstdlib>

#include "core/bank_slots.h"
#include "core/interfaces/run_host.h"
#include "core/item_drawing.h"
#include "interpreter/lookups.h"
#include "interpreter/output_argument.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/styled_text.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/locale_settings.h"
#include "platform/raster_draw.h"
#include "platform/raster_ops.h"
#include "runtime/data_files.h"
#include "runtime/drawing_file_text.h"
#include "runtime/drawing_fonts.h"
#include "runtime/picture_files.h"
#include "runtime/picture_options.h"
#include "runtime/text_output_formats.h"

namespace tamrie {

namespace {

// Compares addresses, not contents: a copy of the scene does not count. Scrolling, dirty
// rectangles and the scene record depend on this answer.
bool IsSceneTarget(const TRaster &target) { return &target == &RunSceneState().SceneBackground; }

QString Decode(std::string_view text) { return DecodeCodePage(text); }

bool FontIsUser(const TOutputFont &font) { return font.spec.name.compare(QStringLiteral("User"), Qt::CaseInsensitive) == 0; }

// The text of the value in the output buffers (a whole text, longer than the style's 255).
std::string BufferedText(const TOutputStyle &style)
{
    // OutputTextLength is one more than the number of characters taken: 301 gives 300 of them,
    // capped at OutputCharCells - 1. A length of 0, or another kind, falls back to the style's own
    // short text.
    const TOutputBuffers &out = OutputBuffers();
    if (style.kind == OutputKindText && out.OutputTextLength > 0) {
        const int32_t n = std::min(out.OutputTextLength - 1, OutputCharCells - 1);
        std::string text(static_cast<size_t>(std::max(n, 0)), '\0');
        for (int32_t i = 0; i < n; ++i)
            text[static_cast<size_t>(i)] = static_cast<char>(out.OutputChars[static_cast<size_t>(i)].ch & 0xFF);
        return text;
    }
    return std::string(style.text.view());
}

} // namespace

int32_t TextHeightIn(const TOutputFont &font) { return CurrentTextMeasure().textHeight(font.spec); }

int32_t TextWidthIn(const TOutputFont &font, const QString &text) { return CurrentTextMeasure().textWidth(font.spec, text); }

int32_t LineHeight() { return TextHeightIn(TextOutputState().OutputFont); }

int32_t TextWidthOf(std::string_view text)
{
    // This holds for a text that is just the backspace; one inside a longer text is measured with
    // the rest. DrawTextLine therefore cuts its pieces at backspaces.
    if (text.size() == 1 && text[0] == BackspaceChar)
        return 0;
    return TextWidthIn(TextOutputState().OutputFont, Decode(text));
}

int32_t CharPosOrEnd(std::string_view text, char c)
{
    // In "abc" the character 'b' gives 2 and 'z' gives 4, so the result is never 0.
    const size_t p = text.find(c);
    return p == std::string_view::npos ? static_cast<int32_t>(text.size()) + 1 : static_cast<int32_t>(p) + 1;
}

int32_t ReadPackedInt(std::string_view text, int32_t n)
{
    // Group n needs n * 4 bytes: for n = 2 the text must hold at least 8, and bytes 4 to 7 are
    // read.
    if (n <= 0 || text.size() < static_cast<size_t>(n) * 4)
        return 0;
    const size_t at = static_cast<size_t>(n - 1) * 4;
    uint32_t v = 0;
    // The cast to uint8_t keeps a byte above 127 from spreading its sign into the higher bits. The
    // bytes 0, 0, 3, 233 give 3 * 256 + 233 = 1001.
    for (size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<uint8_t>(text[at + i]);
    return static_cast<int32_t>(v);
}

void AppendPackedInt(std::string &text, int32_t maximumLength, int32_t value)
{
    // A group goes in whole or not at all, so the text stays a multiple of 4. With a maximum of
    // 255 the 63rd group ends at 252 and a 64th is dropped.
    if (text.size() + 4 > static_cast<size_t>(std::max(maximumLength, 0)))
        return;
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        text.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void RestoreTextLayer(int32_t n)
{
    // A layer of -1 means no layer, so out-of-range numbers are ignored quietly.
    if (n < 0 || n >= TextLayerTotal)
        return;
    TTextLayer &layer = TextOutputState().TextLayers[static_cast<size_t>(n)];
    if (layer.initialized) {
        TRaster &scene = RunSceneState().SceneBackground;
        // The pieces go back from newest to oldest, so where they overlap the oldest one, taken
        // before the later texts were drawn, is what remains.
        for (size_t i = layer.bitmaps.size(); i-- > 0;) {
            const TRaster &saved = layer.bitmaps[i];
            // Unpacks what SaveTextLayerBackground packed: left 100 and top 50 are stored as
            // 6553650. This works because the saved pieces lie inside the scene, so neither part
            // is negative.
            const int32_t left = layer.positions[i] / 65536;
            const int32_t top = layer.positions[i] % 65536;
            BitBlt(scene, left, top, saved.width(), saved.height(), saved, 0, 0, SRCCOPY);
            AddDirtyRect(left, top, left + saved.width(), top + saved.height());
        }
    } else {
        // The first restore of an untouched layer just marks it as in use; there is nothing to
        // draw back.
        layer.initialized = 1;
    }
    layer.bitmaps.clear();
    layer.positions.clear();
}

void SaveTextLayerBackground(int32_t n, const QRect &rect)
{
    if (n < 0 || n >= TextLayerTotal || !rect.isValid())
        return;
    TTextLayer &layer = TextOutputState().TextLayers[static_cast<size_t>(n)];
    layer.initialized = 1;
    // The margin leaves room for strokes outside the measured box: a rectangle of 200 by 40 grows
    // by 20 pixels on all four sides before it is cut to the scene.
    const int32_t grow = std::max(rect.width(), rect.height()) / 10;
    // Kept inside the scene: the pieces are drawn back there and nothing beyond it exists.
    const QRect grown = rect.adjusted(-grow, -grow, grow, grow).intersected(QRect(0, 0, SceneWidth, SceneHeight));
    if (!grown.isValid())
        return;
    TRaster piece(grown.width(), grown.height());
    BitBlt(piece, 0, 0, grown.width(), grown.height(), RunSceneState().SceneBackground, grown.left(), grown.top(),
           SRCCOPY);
    if (!layer.bitmaps.empty()) {
        // Where the new piece overlaps the newest one, that one still holds the clean scene.
        const TRaster &last = layer.bitmaps.back();
        const int32_t lastLeft = layer.positions.back() / 65536;
        const int32_t lastTop = layer.positions.back() % 65536;
        // Copies the shared part out of the newest saved piece instead of the scene, where the
        // layer's previous text may already stand. Both offsets are relative to their own piece's
        // corner.
        const QRect overlap = grown.intersected(QRect(lastLeft, lastTop, last.width(), last.height()));
        if (overlap.isValid())
            BitBlt(piece, overlap.left() - grown.left(), overlap.top() - grown.top(), overlap.width(),
                   overlap.height(), last, overlap.left() - lastLeft, overlap.top() - lastTop, SRCCOPY);
    }
    layer.bitmaps.push_back(std::move(piece));
    layer.positions.push_back(grown.left() * 65536 + grown.top());
}

void ScrollSceneForLine(int32_t &y, bool fontGiven)
{
    (void)fontGiven; // OutputFont is the output's own font, or the default when it has none
    TRaster &scene = RunSceneState().SceneBackground;
    const int32_t h = TextHeightIn(TextOutputState().OutputFont);
    // Reaching the bottom edge exactly also scrolls. With a line of 16 and a scene 290 high, y =
    // 273 stays, while y = 274 scrolls and becomes 258. The 64-bit sum cannot overflow for a large
    // y.
    if (h <= 0 || static_cast<int64_t>(y) + h < scene.height())
        return;
    // A font taller than the scene must not make the copied height negative; the whole scene is
    // then blanked.
    const int32_t shift = std::min(h, scene.height());
    BitBlt(scene, 0, 0, scene.width(), scene.height() - shift, scene, 0, shift, SRCCOPY);
    TCanvas canvas(scene);
    canvas.setBrush(TBrush::solid(MakePixel(0, 0, 0)));
    canvas.fillRect(QRect(0, scene.height() - shift, scene.width(), shift));
    AddDirtyRect(0, 0, SceneWidth, SceneHeight);
    y -= h;
}

size_t WrapPosition(std::string_view text, size_t start, int32_t x, int32_t right)
{
    const size_t cr = text.find('\r', start);
    const size_t hardEnd = cr == std::string_view::npos ? text.size() : cr;
    const bool limited = TextOutputState().CursorFollowsOutput || right != NoOutputLimit;
    // A line that starts on a carriage return is empty and ends where it starts; DrawTextLine then
    // steps over the return, so its loop still advances.
    if (!limited || hardEnd <= start)
        return hardEnd;
    size_t end = start;
    size_t lastSpace = std::string_view::npos;
    while (end < hardEnd) {
        // Measures the whole line so far rather than adding up single characters. Example: "ab cd"
        // at 10 pixels a character, x = 0, right = 35: the fourth character would reach 40, the
        // last space is at index 2, so 3 is returned and "cd" starts the next line.
        const int32_t w = TextWidthOf(text.substr(start, end - start + 1));
        if (end > start && static_cast<int64_t>(x) + w > right)
            break;
        if (text[end] == ' ')
            lastSpace = end;
        ++end;
    }
    // The space stays at the end of the broken line, so the next one begins with a word. Without a
    // space the word itself is cut at the limit.
    if (end < hardEnd && lastSpace != std::string_view::npos && lastSpace + 1 > start)
        return lastSpace + 1;
    return end;
}

void DrawTextLine(TRaster &target, std::string_view text, int32_t &x, int32_t &y, int32_t layer,
                  const TOutputStyle &style, int32_t right, int32_t bottom, bool clip, int32_t lineStart,
                  bool restoreLayer, bool grow)
{
    TTextOutputState &st = TextOutputState();
    // Layer 0 is not restored here, though DrawItemText does restore it.
    if (layer > 0 && restoreLayer)
        RestoreTextLayer(layer);
    const bool scene = IsSceneTarget(target);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = WrapPosition(text, pos, x, right);
        const size_t bs = text.find(BackspaceChar, pos);
        // The line is cut in front of a backspace, which is then drawn by a call of its own
        // without starting a new line.
        if (bs != std::string_view::npos && bs < end)
            end = bs;
        // The drawing call works on a copy of y, so all pieces of one line start from the same
        // height; y itself changes at a line break.
        int32_t lineY = y;
        if (end > pos)
            DrawStyledText(target, text.substr(pos, end - pos), x, clip, grow, scene, layer, style, right, bottom, lineY);
        pos = end;
        if (pos < text.size() && text[pos] == BackspaceChar) {
            lineY = y;
            DrawStyledText(target, text.substr(pos, 1), x, clip, grow, scene, layer, style, right, bottom, lineY);
            ++pos;
            continue;
        }
        // Leaves before the line break, so x and y stay behind the last character for the cursor.
        // A text that ends in a carriage return does move to the next line.
        if (pos >= text.size())
            break;
        // A line break (carriage return, with its line feed) is dropped.
        if (text[pos] == '\r') {
            ++pos;
            if (pos < text.size() && text[pos] == '\n')
                ++pos;
        }
        x = lineStart;
        y += LineHeight();
        // Scrolling comes after y has moved down and before the cursor takes it over, because
        // ScrollSceneForLine may lower y again.
        if (st.CursorFollowsOutput) {
            if (st.ScrollOnOutput && scene)
                ScrollSceneForLine(y, style.fontGiven != 0);
            RunState().OutputCursor.Y = y;
        }
        // The remaining text is dropped when the next line would not fit whole. bottom is
        // exclusive: a line ending exactly there is still written.
        if (static_cast<int64_t>(y) + LineHeight() > bottom)
            break;
    }
}

void DrawItemText(TRaster &target, std::string_view text, int32_t &x, bool numberMode, int32_t layer,
                  const TOutputStyle &style, int32_t &y)
{
    TTextOutputState &st = TextOutputState();
    const bool packed = style.packedItems != 0;
    const int32_t count = static_cast<int32_t>(packed ? text.size() / 4 : text.size());
    const int32_t size = style.size;
    // x is the anchor of the text: its middle for alignment 1, its right end for 2. Four items at
    // a step of 39 move x left by 78 or by 156.
    if (style.alignment == 1)
        x -= static_cast<int32_t>(static_cast<int64_t>(size) * count / 2);
    else if (style.alignment == 2)
        x -= size * count;
    // A negative itemFont switches the shared transparency to -1; its absolute value serves as the
    // base number below.
    if (style.itemFont < 0)
        st.OutputTransparency = -1;
    // Items are 39 pixels wide even when the step is smaller. Three items at a step of 20 cover 60
    // + 19 = 79 pixels, and the saved layer piece has to include that overhang.
    const int32_t extra = size < 39 ? 39 - size : 0;
    const QRect covered(QPoint(x, y), QPoint(x + size * count + extra - 1, y + 39 - 1));
    if (layer >= 0) {
        // The restore has to come first: otherwise the piece saved next would contain the layer's
        // old text and bring it back later.
        RestoreTextLayer(layer);
        SaveTextLayerBackground(layer, covered);
    }
    const bool scene = IsSceneTarget(target);
    const TLocaleSettings &locale = LocaleSettings();
    // INT32_MIN has no positive counterpart, so it is taken as 0 before std::abs.
    const int32_t base = std::abs(style.itemFont == INT32_MIN ? 0 : style.itemFont);
    for (int32_t i = 0; i < count; ++i) {
        // A character without an item keeps -1: nothing is drawn, but x still moves on by one
        // step.
        int32_t code = -1;
        if (packed) {
            code = ReadPackedInt(text, i + 1);
        } else {
            const char c = text[static_cast<size_t>(i)];
            // Number fonts hold the digits at offsets 0 to 9, then space, minus and the
            // separators. With base 2001 the digit 7 becomes 2008. The order of the tests decides
            // when characters coincide: a date separator of '-' is taken as the minus.
            if (numberMode) {
                if (c == ' ')
                    code = base + 10;
                else if (c == '-')
                    code = base + 11;
                else if (c >= '0' && c <= '9')
                    code = base + (c - '0');
                else if (c == locale.DecimalSeparator)
                    code = base + 12;
                else if (c == locale.TimeSeparator)
                    code = base + 13;
                else if (c == locale.DateSeparator)
                    code = base + 14;
            } else {
                // The top bit of the character picks one of two table entries and the low seven
                // bits the item within it: 0xC5 uses entry 1 with offset 69.
                const TItemFontEntry &entry = st.ItemFontTable[static_cast<uint8_t>(c) >> 7];
                if (entry.enabled)
                    code = entry.base + (static_cast<uint8_t>(c) & 0x7F);
            }
        }
        // Item numbers count from 1: a code ending in 000 names no item of its bank.
        const int32_t number = code % 1000;
        if (code > 0 && (number < 1 || number > 150))
            code = -1;
        if (code > 0) {
            const int32_t bank = code / 1000;
            // The bank is checked before the position, so a missing bank raises the error even for
            // an item that would lie out of view.
            if (bank >= ProgramBankCount || !EnsureBankLoaded(true, bank))
                throw EItemError(code);
            // These limits mean that at least one pixel of a 39 by 29 item falls inside an area of
            // 585 by 290.
            if (x >= -38 && x <= 584 && y >= -28 && y <= 289) {
                const int32_t transparency = layer >= 0 ? -2 : st.OutputTransparency;
                if (scene) {
                    // The scene record takes an item drawn at full step, under the cell of its top
                    // left corner: x = 80, y = 60 is column 2, row 2. Negative positions are
                    // excluded because the division would round them into cell 0.
                    if (x >= 0 && y >= 0 && size == 39 && x / 39 < SceneColumns && y / 29 < SceneRows)
                        RunSceneRecord().cell(x / 39, y / 29) = code;
                    DrawItemAt(code, x, st.OutputTransparencyPoint[1], st.OutputTransparencyPoint[0],
                               StepLoopState().XorModeValue, transparency, true, y);
                    AddDirtyRect(x, y, x + 39, y + 29);
                } else {
                    DrawBankItem(target, nullptr, x, y, ProgramBanks(), bank, number - 1, transparency,
                                 StepLoopState().XorModeValue,
                                 QPoint(st.OutputTransparencyPoint[0], st.OutputTransparencyPoint[1]));
                }
            }
        }
        x += size;
    }
    // y moves down by one item row after the whole text, while x stays behind the last item.
    y += 29;
    if (Effects()) {
        DelayNextStep();
        FlushScene();
    }
}

// Overwrites OutputFont, so it must not run once ReadFontArguments has read a font for this
// output. Kind, value, width, text and alignment stay as they were read.
void TakeOutputDefaults(TOutputStyle &style)
{
    TTextOutputState &st = TextOutputState();
    const TOutputStyleDefaults &d = st.OutputStyleDefaults;
    style.itemFontOn = d.itemFontOn;
    style.fontGiven = d.fontGiven;
    style.packedItems = d.packedItems;
    style.itemFont = d.itemFont;
    style.size = d.size;
    style.background = d.background;
    AssignFont(st.OutputFont, st.DefaultOutputFont);
}

void RenderOutputText(TRaster &target, TOutputStyle &style, int32_t &x, bool clip, bool draw, int32_t layer,
                      int32_t bottom, int32_t right, int32_t &y, int32_t lineStart, bool grow)
{
    TTextOutputState &st = TextOutputState();
    if (draw && !style.fontGiven)
        TakeOutputDefaults(style);
    // Tested after the defaults are taken, since these can themselves set fontGiven.
    const bool userFont = style.fontGiven ? FontIsUser(st.OutputFont)
                                          : (FontIsUser(st.DefaultOutputFont) && st.ItemFontTable[0].enabled);
    const bool scene = IsSceneTarget(target);
    // Chooses the way of drawing: number items first, then the user font's item table, then styled
    // text. The last one alone scrolls beforehand; the item rows keep the y they are given.
    auto drawText = [&](const std::string &text, bool numberKind) {
        if (numberKind && style.itemFontOn) {
            DrawItemText(target, text, x, true, layer, style, y);
        } else if (userFont) {
            DrawItemText(target, text, x, false, layer, style, y);
        } else {
            if (st.ScrollOnOutput && scene)
                ScrollSceneForLine(y, style.fontGiven != 0);
            DrawTextLine(target, text, x, y, layer, style, right, bottom, clip, lineStart, true, grow);
        }
    };

    switch (style.kind) {
    case 4:
    case 6:
    case 7:
        if (st.ShowFileText && draw) {
            const int32_t n = DataFileState().LastFileRead;
            CheckFileNumber(n);
            // Must precede DrawFileText, which receives the style with the changed kind.
            if (FileFormatOfNumber(n).length() > 1)
                style.kind = OutputKindOldNumber;
            DrawFileText(target, n, x, y, right, bottom, clip, style, layer, y);
            x = lineStart;
        } else if (draw)
            drawText(BufferedText(style), true);
        break;
    case 5: {
        style.itemFontOn = 1;
        style.packedItems = 1;
        std::string codes;
        const TOutputBuffers &out = OutputBuffers();
        // width is the index of the last item here, not a count: 3 sends four codes. DrawItemText
        // unpacks them again because packedItems is set.
        const int32_t last = std::min(style.width, MaxOutputItems);
        for (int32_t i = 0; i <= last; ++i)
            AppendPackedInt(codes, 255, out.OutputItems[static_cast<size_t>(i)]);
        if (draw)
            DrawItemText(target, codes, x, true, layer, style, y);
        break;
    }
    default: {
        // Formatting may change style.kind: a negative time or date becomes OutputKindBlank. The
        // kind is therefore tested after this call when choosing number items.
        const std::string text = FormatOldKindText(style);
        if (draw)
            drawText(text, style.kind <= 2);
        else
            style.text = ShortString(text);
        break;
    }
    }

    if (draw && st.CursorFollowsOutput) {
        TOutputCursor &cursor = RunState().OutputCursor;
        // The cursor column wraps around the scene while its row stays: x = -3 becomes SceneWidth
        // and x = SceneWidth becomes 0.
        if (x < 0)
            cursor.X = SceneWidth;
        else if (x > SceneWidth - 1)
            cursor.X = 0;
        else
            cursor.X = x;
        cursor.Y = y;
    }
}

void ReadOutputTransparency(int32_t &layer, int32_t &transparency)
{
    // Layer and point are reset before the icon is looked for, so nothing carries over from an
    // earlier output. transparency keeps the caller's value when the icon is absent.
    layer = -1;
    TextOutputState().OutputTransparencyPoint = {0, 28};
    if (!AcceptToken(CmdTransparent))
        return;
    int32_t n = 0;
    // A plain number decides by itself: 0 is opaque (-1), 1 transparent (-2), and from 2 it also
    // names the layer, so 150 ends up as layer 100.
    if (ReadIntArgument(0, n)) {
        if (n >= 2) {
            layer = std::min(n, 100);
            transparency = -2;
        } else {
            transparency = n == 0 ? -1 : -2;
        }
        return;
    }
    QPoint point(0, 28);
    ReadTransparencyArgument(transparency, point);
    // The pixel of an item whose colour is transparent (mode -3).
    TTextOutputState &st = TextOutputState();
    st.OutputTransparencyPoint[0] = point.x();
    st.OutputTransparencyPoint[1] = point.y();
}

void ExecuteOutTextCommand() { ExecuteOutTextCommand(nullptr, false); }

void ExecuteOutTextCommand(const TPictureSpec *target, bool noAsk)
{
    // With effects off nothing is read or drawn.
    if (!Effects())
        return;
    TTextOutputState &st = TextOutputState();
    TOutputStyle style;
    style.packedItems = 0;
    // These are reset before the arguments are read because the readers set them again;
    // ReadValueKindArgs, for one, turns ShowFileText on.
    st.OutputTransparency = st.DefaultTransparency;
    st.ShowFileText = 0;

    const TSideKind kind = target ? SideKindOf(*target) : TSideKind::LiveScene;
    // A scene file holds cells, not pixels: a text cannot go there.
    if (kind == TSideKind::SceneFile || kind == TSideKind::NoName)
        RaiseCodedError(18);
    const bool toPicture = kind != TSideKind::LiveScene && kind != TSideKind::Border;
    int32_t pageWidth = SceneWidth;
    int32_t pageHeight = SceneHeight;
    TRaster *border = nullptr;
    // Without a window there is no frame: the text is still read, and written nowhere.
    TRaster noFrame;
    if (kind == TSideKind::Border) {
        border = RunHost().BorderImage(target->Number - BorderTopSide);
        if (!border) {
            noFrame.resize(SceneWidth, SceneHeight, PalettePixel(0));
            border = &noFrame;
        }
        pageWidth = border->width();
        pageHeight = border->height();
    } else if (toPicture) {
        pageWidth = PicturePageWidth;
        pageHeight = PicturePageHeight;
    }

    TOutputCursor &cursor = RunState().OutputCursor;
    const bool area = target && target->AreaCount > 0;
    int32_t x = cursor.X;
    int32_t y = cursor.Y;
    int32_t right = pageWidth;
    int32_t bottom = pageHeight;
    // The far edges of an area are inclusive while right and bottom are exclusive: a last column
    // of 199 gives right = 200. An output into an area leaves the program's cursor position alone.
    if (area) {
        x = target->Area[0];
        y = target->Area[1];
        right = target->RightGiven ? target->Area[2] + 1 : pageWidth;
        bottom = target->BottomGiven ? target->Area[3] + 1 : pageHeight;
        st.CursorFollowsOutput = 0;
    } else {
        st.CursorFollowsOutput = 1;
    }
    st.ScrollOnOutput = 1;

    TOutputBuffers &out = OutputBuffers();
    // Set to 1 beforehand so that a 0 after ReadOutputArgument shows that the value brought its
    // own position.
    out.OutputAtCursor = 1;
    cursor.Shown = 0;
    ReadOutputArgument(style, x, y);
    const bool positionGiven = out.OutputAtCursor == 0;
    // Cleared after the arguments are read, so an area never scrolls, whatever the reading left in
    // the flag.
    if (area)
        st.ScrollOnOutput = 0;

    if (AcceptToken(OTFont)) {
        style.fontGiven = 1;
        ReadFontArguments(style);
    }
    int32_t layer = -1;
    ReadOutputTransparency(layer, st.OutputTransparency);
    // Read for all targets to consume the icon, though it matters only when a file is saved.
    const bool freeze = AcceptToken(Freeze);

    // A position in cells names the left edge of a cell; centred and right-aligned text is
    // anchored one cell width further right.
    if (positionGiven && !out.OutputInPixels && (style.alignment == 1 || style.alignment == 2))
        x += SceneCellWidth;

    // Clipping needs more than the two numbers of a starting corner.
    const bool clip = target && target->AreaCount > 2;
    const int32_t lineStart = area ? target->Area[0] : 0;
    if (!toPicture) {
        TRaster &bitmap = border ? *border : RunSceneState().SceneBackground;
        // Text layers keep pieces of the scene: on a border image there is none to keep.
        RenderOutputText(bitmap, style, x, clip, true, border ? -1 : layer, bottom, right, y, lineStart);
        if (border && border != &noFrame)
            RunHost().BorderImageChanged(target->Number - BorderTopSide);
        return;
    }

    // A picture of its own: blank (growing to hold the text) for a new picture or the printer,
    // else the file's picture at its own size.
    TRaster picture;
    const bool blank = target->New || kind == TSideKind::Printer || !FileExistsShort(target->Name);
    if (!blank) {
        // The probe supplies just the size; a bank file gets the size of the scene instead.
        // DrawPictureFile then puts the old content under the new text.
        TLoadedPicture probe;
        if (kind == TSideKind::BankFile)
            picture.resize(SceneWidth, SceneHeight, PalettePixel(0));
        else if (LoadPictureFile(target->Name, probe) == TPictureLoadResult::Ok)
            picture.resize(probe.Picture.width(), probe.Picture.height(), PalettePixel(0));
        DrawPictureFile(picture, target->Name, TPictureDraw{});
    }
    // No layer is passed, since layers hold pieces of the scene, and the picture may grow only
    // when it started blank.
    RenderOutputText(picture, style, x, clip, true, -1, bottom, right, y, lineStart, blank);
    if (kind == TSideKind::Printer)
        PrintPicture(picture, true);
    else
        SaveSceneAreaToFile(picture, QPoint(0, 0), QSize(picture.width(), picture.height()), noAsk || freeze,
                            target->Name);
}

namespace {

TOutputFormats &Formats()
{
    // One static object, so the installed pointer stays valid and the end position kept between
    // its two reading calls is not lost.
    static TOutputFormats formats;
    return formats;
}

} // namespace

void InstallOutputFormats() { OutputFormatsSlot::install(&Formats()); }

} // namespace tamrie
