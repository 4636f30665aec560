/*
 * Draws a comment or literal word as a bevelled box, a whole number of cells wide, with its text
 * inside. The word leads to an entry of the current text table; for a literal the first character
 * of that text only picks a colour and is not drawn. Background, frame and text come first, then
 * the error mark, the cross and the chequer pattern are laid over them in that order. The canvas's
 * pen, brush and raster operation are borrowed and put back at the end.
 */
#include "core/text_element.h"

#include "core/command_codes.h"
#include "core/command_banks.h"
#include "core/program_layout.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "platform/raster_ops.h"
#include "platform/raster_text.h"

namespace tamrie {

namespace {
constexpr int ErrorMaskCell = 52;
constexpr int ErrorMarkCell = 51;
constexpr TColorWord FrameGrey = 39146837; // palette-relative 85, 85, 85

// The sheet has 15 cells a row: cell 52 lies in column 7 of row 3, cell 51 just left of it.
QPoint SecondSheetCell(int cell) { return {cell % 15 * CommandCellWidth, cell / 15 * CommandCellHeight}; }

// Leaves the canvas's pen in the given colour; DrawTextElement restores the old pen when it is
// done.
void Line(TCanvas &canvas, QRgb colour, int x0, int y0, int x1, int y1)
{
    canvas.pen().color = colour;
    canvas.moveTo(x0, y0);
    canvas.lineTo(x1, y1);
}

} // namespace

int DrawTextElement(TCanvas &canvas, TIconCode word, int x, int flags, bool chequered, bool crossed, int y)
{
    word &= CodeMask;
    const int cells = IconPixelWidth(word) / CommandCellWidth;
    if (word == EndOfLine)
        return cells;

    ShortString text;
    // find() is used and not entry(), so drawing never adds an entry to the table. A missing entry
    // draws like an empty text.
    if (const TTextEntry *entry = CurrentTextTable().find(TextKeyOf(word)))
        text = entry->text;
    const bool literal = IsLiteralCode(word);
    const TSettings &settings = Settings();
    QRgb kindColour = ColorWordToPixel(settings.CommandColor);
    if (literal) {
        // A lone quote mark counts as empty too, as nothing would be left to show once the first
        // character is dropped.
        if (text.empty() || (text.length() == 1 && text[0] == '"'))
            return DrawProgramIcon(canvas, EmptyLiteralIcon, x, y, flags, chequered, crossed);
        // For a text of "0" followed by 12, the patch behind the text is cyan and only 12 is
        // drawn. Another first character keeps the command colour but is dropped all the same.
        switch (text[0]) {
        case '"': kindColour = MakePixel(255, 255, 0); break;
        case '.': kindColour = MakePixel(0, 255, 0); break;
        case '0': kindColour = MakePixel(0, 255, 255); break;
        default: break;
        }
        text = text.mid(1);
    }

    // The early returns above lie before this point, so they have nothing to restore.
    const TPen savedPen = canvas.pen();
    const TBrush savedBrush = canvas.brush();
    const int savedRop = canvas.rop2();
    canvas.setRop2(R2_COPYPEN);

    const int width = cells * CommandCellWidth;
    const int right = x + width;
    const int bottom = y + CommandCellHeight;
    canvas.setBrush(TBrush::solid(ColorWordToPixel(literal ? settings.CommandColor : settings.CommentBackgroundColor)));
    canvas.fillRect(x, y, right, bottom);

    const QRgb white = MakePixel(255, 255, 255);
    const QRgb grey = ColorWordToPixel(FrameGrey);
    Line(canvas, white, x + 1, y, right, y);
    Line(canvas, grey, x, bottom - 1, right, bottom - 1);
    // A joined side gets no upright edge, only its two corner pixels, so the top and bottom lines
    // run on into the neighbour. With both join flags set, just those two lines are left of the
    // frame.
    if (flags & JoinLeftFlag) {
        canvas.setPixel(x, y, PixelToColorWord(white));
        canvas.setPixel(x, bottom - 1, PixelToColorWord(grey));
    } else {
        Line(canvas, white, x, y, x, bottom - 1);
    }
    if (flags & JoinRightFlag) {
        canvas.setPixel(right - 1, y, PixelToColorWord(white));
        canvas.setPixel(right - 1, bottom - 1, PixelToColorWord(grey));
    } else {
        Line(canvas, grey, right - 1, y + 1, right - 1, bottom);
    }

    const TFontSpec font;
    const QString shown = ToQString(text);
    if (literal) {
        const int textWidth = ProgramTextWidth(text);
        canvas.setBrush(TBrush::solid(kindColour));
        // The patch reaches two pixels past the text on either side: a text 20 wide starts at x +
        // 5 and ends at x + 25, the patch runs from x + 3 to x + 27.
        canvas.fillRect(x + 3, y + 6, x + 7 + textWidth, y + 12 + font.size);
    }
    TTextStyle style;
    style.font = font;
    style.color = literal ? MakePixel(0, 0, 0) : ColorWordToPixel(settings.CommentTextColor);
    style.backMode = TBackMode::Transparent;
    if (!shown.isEmpty())
        TextOut(canvas.target(), x + 5, y + 6, shown, style);

    if (flags & ErrorMarkFlag) {
        const TRaster &sheet = SecondCommandSheet();
        const QPoint mask = SecondSheetCell(ErrorMaskCell);
        const QPoint mark = SecondSheetCell(ErrorMarkCell);
        // The AND with the mask must come first: it clears the pixels that the OR then fills with
        // the mark. Only the first cell of the box is marked, however wide the box is.
        canvas.bitBlt(x, y, CommandCellWidth, CommandCellHeight, sheet, mask.x(), mask.y(), SRCAND);
        canvas.bitBlt(x, y, CommandCellWidth, CommandCellHeight, sheet, mark.x(), mark.y(), SRCPAINT);
    }
    if (crossed) {
        const QRgb crossColour = PalettePixel(8);
        Line(canvas, crossColour, x + 1, y + 1, right - 1, bottom - 1);
        Line(canvas, crossColour, x + 1, bottom - 1, right - 1, y + 1);
    }
    if (chequered) {
        const TRaster &overlay = ChequerOverlay();
        // The overlay is one cell wide, with its AND mask on the left and its OR picture beside
        // it, so it is repeated for each cell; width is a multiple of the cell width and the last
        // copy ends at right.
        for (int cx = x; cx < right; cx += CommandCellWidth) {
            canvas.bitBlt(cx, y, CommandCellWidth, CommandCellHeight, overlay, 0, 0, SRCAND);
            canvas.bitBlt(cx, y, CommandCellWidth, CommandCellHeight, overlay, CommandCellWidth, 0, SRCPAINT);
        }
    }

    canvas.setPen(savedPen);
    canvas.setBrush(savedBrush);
    canvas.setRop2(savedRop);
    return cells;
}

} // namespace tamrie
