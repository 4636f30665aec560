/*
 * Picks the picture for one program word, copies it to a canvas and lays marks over it.
 * DrawProgramWord is the main path: it turns the code into a cell of the second command sheet or
 * of a loaded bank, copies that cell, then adds bracket tint, joins, error mark, transparency
 * marker, chequer and cross in that order. Text words leave this path early for DrawTextElement.
 * DrawVariableTypeMarks and DrawNamedIcon stand apart from it and handle value icons. The overlay
 * and the two small fonts live in the shared ProgramWords() state and are made on first use.
 */
#include "core/program_words.h"

#include "core/bank_slots.h"
#include "core/color_literal.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/item_drawing.h"
#include "core/interfaces/editor_state.h"
#include "core/settings.h"
#include "core/shared_helpers.h"
#include "core/text_element.h"
#include "platform/palette.h"
#include "platform/raster_ops.h"

#include <string>

namespace tamrie {

namespace {

constexpr TIconCode PlainIconWord = 0x01000000;
constexpr int PlainIconCell = 47;
constexpr int ErrorMaskCell = 52;
constexpr int ErrorMarkCell = 51;

// Sheets hold 15 icons to a row, counted from 0: cell 47 is column 2 (47 % 15) of row 3 (47 / 15).
QPoint CellOrigin(int cell) { return {cell % 15 * CommandCellWidth, cell / 15 * CommandCellHeight}; }

// Stands in for a code without a picture. The callers still return 1, so the word keeps its one
// cell in the line.
void FillBlack(TCanvas &canvas, int left, int top)
{
    PatBlt(canvas.target(), left, top, CommandCellWidth, CommandCellHeight, BLACKNESS);
}


// Looks at the low 24 bits only, so a flag in the top byte of a colour word does not make black
// count as another colour.
bool IsBlack(TColorWord w) { return (w & 0xFFFFFF) == 0; }

// Repaints the edge column in the colour found one pixel inside the icon, so that the border
// vanishes and neighbouring icons look joined. The line starts at top + 1, which leaves the corner
// pixel at top untouched for the black test that follows.
void DrawJoin(TCanvas &canvas, int edgeX, int sampleX, int top, bool markCorners)
{
    canvas.setPenColor(canvas.getPixel(sampleX, top + 1));
    canvas.moveTo(edgeX, top + 1);
    canvas.lineTo(edgeX, top + 28);
    if (markCorners && !IsBlack(canvas.getPixel(edgeX, top))) {
        canvas.setPixel(edgeX, top, RgbWord(255, 255, 255));
        canvas.setPixel(edgeX, top + 28, PixelToColorWord(NearestPalettePixel(MakePixel(85, 85, 85))));
    }
}

} // namespace

const TRaster &ChequerOverlay()
{
    TRaster &overlay = ProgramWords().ChequerOverlay;
    // A load that gives a null raster is not remembered as done: the next call tries again.
    if (overlay.isNull())
        overlay = LoadPaletteBitmap(ShortString("CHESSBITMAP"));
    return overlay;
}

int DrawProgramIcon(TCanvas &canvas, TIconCode code, int left, int top, int flags, bool chequered, bool crossed)
{
    return DrawProgramWord(canvas, code, left, top, flags, chequered, crossed, ProgramTable);
}

int DrawProgramWord(TCanvas &canvas, TIconCode code, int left, int top, int flags, bool chequered,
                    bool crossed, bool useProgramBanks)
{
    // TRestore puts the brush and the raster operation back on every return below, the early ones
    // included. The pen is not part of it, so code that replaces the pen has to save it itself.
    const TBrush savedBrush = canvas.brush();
    const int savedRop = canvas.rop2();
    canvas.setBrushColor(RgbWord(0, 0, 0));
    struct TRestore {
        TCanvas &canvas;
        TBrush brush;
        int rop;
        ~TRestore()
        {
            canvas.setBrush(brush);
            canvas.setRop2(rop);
        }
    } restore{canvas, savedBrush, savedRop};

    // Tested before IsTextCode because the two kinds part here: a colour literal draws its own
    // one-cell picture and goes on to the marks, while a text word returns at once with its own
    // width in cells.
    const bool colourLiteral = IsColourLiteral(code);
    if (colourLiteral)
        DrawColorLiteralIcon(canvas.target(), code, left, top);
    else if (IsTextCode(code)) {
        // The text drawing must start from the caller's brush, not from the black one set above.
        canvas.setBrush(savedBrush);
        return DrawTextElement(canvas, code, left, flags, chequered, crossed, top);
    }

    // A colour literal counts as a second-sheet icon, which skips the bank lookup. Its bank stays
    // CommandBank, so it can still get joins.
    bool secondSheet = colourLiteral;
    int cell = -1;
    int bank = CommandBank;
    if (code == PlainIconWord) {
        secondSheet = true;
        cell = PlainIconCell;
    } else if (!colourLiteral) {
        // The tags are swapped for the icon they show before the range tests, so the new code is
        // looked up like any other.
        if (code == HelperCallTag)
            code = HelperCallIcon;
        else if (code == PreparedDragTag)
            code = DragRecord().ImageWord;
        // Codes are numbered from 1 within a bank, so 201000 is still bank 200 ((201000 - 1) /
        // 1000) and 201001 opens bank 201.
        if (code >= SecondSheetFirstCode && code < 201001) {
            // Only 150 icons fit a sheet: a bank-200 code past them has no picture.
            if (code > SecondSheetLastCode) {
                FillBlack(canvas, left, top);
                return 1;
            }
            secondSheet = true;
            cell = static_cast<int>(code - SecondSheetFirstCode);
        }
    }

    TBankTable table = useProgramBanks ? ProgramBanks() : SceneBanks();
    if (!secondSheet) {
        if (code <= 0) {
            FillBlack(canvas, left, top);
            return 1;
        }
        // Code 1 is cell 0 of bank 0, code 1000 is cell 999 of bank 0 and code 1001 is cell 0 of
        // bank 1.
        bank = static_cast<int>((code - 1) / 1000);
        cell = static_cast<int>((code - 1) % 1000);
        // The range test must come before EnsureBankLoaded, and both before the picture of the
        // bank is dereferenced below.
        if (bank < 0 || bank > 210 || !EnsureBankLoaded(useProgramBanks, bank)) {
            FillBlack(canvas, left, top);
            return 1;
        }
    }

    if (!colourLiteral) {
        const TRaster &source = secondSheet ? SecondCommandSheet() : *table[static_cast<size_t>(bank)].Picture;
        const QPoint from = CellOrigin(cell);
        canvas.bitBlt(left, top, CommandCellWidth, CommandCellHeight, source, from.x(), from.y(), SRCCOPY);
    }

    // Joins and bracket colours are for command and value words; item icons come from lower banks
    // and skip them. Second-sheet icons pass because their bank was left at CommandBank.
    if (bank >= CommandBank) {
        if (code == BlockOpen || code == BlockClose)
            DrawTintedIcon(canvas, QRect(left, top, CommandCellWidth, CommandCellHeight),
                           code == BlockOpen ? BlockOpenTint : BlockCloseTint,
                           PaletteIndexWord(BlockDepthColors[static_cast<size_t>((flags >> 8) & 15)]));
        // The join lines must replace what is under them, whatever raster operation the caller had
        // set.
        canvas.setRop2(R2_COPYPEN);
        if (flags & JoinLeftFlag)
            DrawJoin(canvas, left, left + 1, top, true);
        if (flags & JoinRightFlag)
            DrawJoin(canvas, left + 38, left + 37, top, code != EndOfLine);
    }

    // The AND pass clears the pixels where the mask is black, then the OR pass puts the mark into
    // the cleared place. In the other order the mask would wipe out the mark.
    if (flags & ErrorMarkFlag) {
        const TRaster &sheet = SecondCommandSheet();
        const QPoint mask = CellOrigin(ErrorMaskCell);
        const QPoint mark = CellOrigin(ErrorMarkCell);
        canvas.bitBlt(left, top, CommandCellWidth, CommandCellHeight, sheet, mask.x(), mask.y(), SRCAND);
        canvas.bitBlt(left, top, CommandCellWidth, CommandCellHeight, sheet, mark.x(), mark.y(), SRCPAINT);
    }

    if (!secondSheet && bank < CommandBank && cell < 150) {
        // The transparency byte is read as signed, so 255 becomes -1, which DrawColorMarker takes
        // as no marker. The test for cell < 150 keeps the index within one sheet of icons.
        const uint8_t t = table[static_cast<size_t>(bank)].Transparency[static_cast<size_t>(cell)];
        DrawColorMarker(canvas, left, top, static_cast<int8_t>(t));
    }

    // Comes after the other marks, so these are dimmed together with the icon; the cross is drawn
    // later and stays at full strength.
    if (chequered) {
        const TRaster &overlay = ChequerOverlay();
        canvas.bitBlt(left, top, CommandCellWidth, CommandCellHeight, overlay, 0, 0, SRCAND);
        canvas.bitBlt(left, top, CommandCellWidth, CommandCellHeight, overlay, CommandCellWidth, 0, SRCPAINT);
    }

    if (crossed) {
        const TPen savedPen = canvas.pen();
        canvas.setRop2(R2_COPYPEN);
        canvas.setPen(TPen{PalettePixel(8), 1, TPenStyle::Solid});
        canvas.moveTo(left + 1, top + 1);
        canvas.lineTo(left + 38, top + 28);
        canvas.moveTo(left + 1, top + 28);
        canvas.lineTo(left + 38, top + 1);
        canvas.setPen(savedPen);
    }
    return 1;
}

void DrawTintedIcon(TCanvas &canvas, QRect rect, TIconCode code, int32_t colour)
{
    // The work picture starts as a plain area of the colour. ANDing the sheet cell keeps the
    // colour where the cell is white and gives 0 where it is black, and ORing 0 onto the canvas
    // leaves the canvas as it was. The code must belong to the second sheet, since the cell is its
    // distance from SecondSheetFirstCode.
    TRaster work(CommandCellWidth, CommandCellHeight, NearestPalettePixel(ColorWordToPixel(colour)));
    const QPoint from = CellOrigin(static_cast<int>(code - SecondSheetFirstCode));
    BitBlt(work, 0, 0, CommandCellWidth, CommandCellHeight, SecondCommandSheet(), from.x(), from.y(), SRCAND);
    StretchBlt(canvas.target(), rect.x(), rect.y(), rect.width(), rect.height(), work, 0, 0, CommandCellWidth,
               CommandCellHeight, SRCPAINT);
}

void DrawColorMarker(TCanvas &canvas, int left, int top, int colourIndex)
{
    if (colourIndex == -1 || !Settings().ShowTransparent)
        return;
    const QRgb savedPen = canvas.pen().color;
    const TBrush savedBrush = canvas.brush();
    // Palette colours 0 to 7 get a white outline and diagonals, those from 8 up black ones.
    canvas.pen().color = colourIndex < 8 ? MakePixel(255, 255, 255) : MakePixel(0, 0, 0);
    canvas.setBrush(TBrush::solid(PalettePixel(colourIndex)));
    canvas.rectangle(left, top, left + 7, top + 7);
    canvas.moveTo(left, top);
    canvas.lineTo(left + 7, top + 7);
    canvas.moveTo(left, top + 6);
    canvas.lineTo(left + 7, top - 1);
    canvas.pen().color = savedPen;
    // The brush keeps its solid style, only its colour comes back.
    canvas.setBrush(TBrush::solid(savedBrush.color));
}

// With fields 0 and 2 filled and 1 and 3 empty, the mask is 1 + 4 = 5.
unsigned FilledFieldMask(const ShortString &text)
{
    unsigned mask = 0;
    for (int i = 0; i < 4; ++i)
        if (!GetCommaField(text, i).empty())
            mask |= 1u << i;
    return mask;
}

void DrawVariableTypeMarks(TCanvas &canvas, int x, int y, TIconCode code, unsigned flags)
{
    // Here the slot is the plain remainder and so counts from 1, unlike the cell in
    // DrawProgramWord, which counts from 0.
    const int bank = static_cast<int>(code / 1000);
    if (bank < FirstValueBank || bank > LastValueBank || IsConstantBank(bank))
        return;
    const TBrush savedBrush = canvas.brush();
    canvas.setBrush(TBrush::solid(MakePixel(128, 128, 128)));
    auto mark = [&](int mx, int my) { canvas.fillRect(QRect(mx, my, 4, 4)); };
    const int slot = static_cast<int>(code % 1000);
    // Slots below 136 get one mark at a fixed place, whatever the flags say.
    if (slot < 136) {
        mark(x + 6, y + 17);
    } else {
        // The slot decides where the first mark goes: a moves it 15 pixels right, b 6 pixels right
        // and c 10 pixels down. Slot 139 has b and c set, so its mark is at x + 10, y + 18; slot
        // 143 has a and c set and gives x + 19, y + 18.
        const int a = (slot == 142 || slot == 143 || slot == 147) ? 1 : 0;
        const int b = ((slot >= 136 && slot <= 139) || slot == 144 || slot == 145) ? 1 : 0;
        const int c = (slot == 137 || slot == 139 || slot == 141 || slot == 143) ? 1 : 0;
        const int column = x + 4 + 15 * a + 6 * b;
        const bool area = IsAreaVariableCode(code);
        if (flags & 1)
            mark(column, y + 8 + 10 * c);
        if ((flags & 2) && slot >= 144)
            mark(column, y + 18);
        if ((flags & 4) && area)
            mark(x + 19, y + 8);
        if ((flags & 8) && area)
            mark(x + 19, y + 18);
    }
    canvas.setBrush(savedBrush);
}

void DrawNamedIcon(TCanvas &canvas, TRaster *work, int x, int y, const ShortString &name, TIconCode code,
                   bool atItemCell)
{
    TProgramWordState &st = ProgramWords();
    if (!st.DigitFont)
        st.DigitFont = std::make_unique<tSmallFont>(3, 7);
    if (!st.NameFont)
        st.NameFont = std::make_unique<tSmallFont>(1, 7);

    // Declared outside the block below, because work may point to it until the final copy.
    TRaster own;
    if (!work) {
        own.resize(CommandCellWidth, CommandCellHeight, MakePixel(0, 0, 0));
        work = &own;
    }
    const int bank = static_cast<int>(code / 1000);
    const int item = static_cast<int>(code % 1000);
    // The code must be of a value bank: the background is chosen by the distance of its bank from
    // FirstValueBank, with no check here.
    const QPoint background = CellOrigin(bank - FirstValueBank);
    BitBlt(*work, 0, 0, CommandCellWidth, CommandCellHeight, SecondCommandSheet(), background.x(), background.y(),
           SRCCOPY);

    TCanvas paper(*work);
    paper.setStandardPalette(true);
    if (IsNamedIcon(bank, item)) {
        const ShortString number(std::to_string(Current<TDocument>().IconNames.entry(bank, item).tag));
        // Centres the number in the cell, always at an odd x: for a width of 11, w / 2 is 5, (20 -
        // 5) / 2 is 7, and the text starts at 15.
        const int w = st.DigitFont->TextWidth(number);
        st.DigitFont->DrawText(paper, 2 * ((20 - w / 2) / 2) + 1, number, 15);
    }

    int tx = 2;
    int ty = 2;
    const int rest = st.NameFont->DrawTextClipped(paper, tx, name, CommandCellWidth, ty);
    // rest is used as the position, counted from 1, of the first character that did not fit. For a
    // name of 9 characters, 6 sends the sixth and later ones to a second row 7 pixels lower, and
    // 10 means that nothing is left.
    if (rest <= name.length()) {
        ShortString more = name.mid(rest - 1);
        more.append(std::string(20, ' '));
        tx = 2;
        ty = 2 + 7;
        st.NameFont->DrawTextClipped(paper, tx, more, CommandCellWidth, ty);
    }

    QPoint to(x, y);
    // Items count from 1 and cells from 0: item 17 lands in column 1 of row 1. Item 0 has no cell
    // of its own and stays at (x, y).
    if (atItemCell && item >= 1)
        to = QPoint((item - 1) % 15 * CommandCellWidth, (item - 1) / 15 * CommandCellHeight);
    canvas.bitBlt(to.x(), to.y(), CommandCellWidth, CommandCellHeight, *work, 0, 0, SRCCOPY);
}

} // namespace tamrie
