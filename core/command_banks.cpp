#include "core/command_banks.h"

#include <string>

#include "core/bank_slots.h"
#include "core/item_drawing.h"
#include "core/settings.h"
#include "platform/palette.h"
#include "platform/raster_ops.h"

namespace tamrie {

namespace {

QRgb DefaultCommandPixel() { return ColorWordToPixel(DefaultCommandColor); }

void EnsureSheet(TRaster &sheet)
{
    if (sheet.isNull())
        sheet.resize(CommandSheetWidth, CommandSheetHeight, MakePixel(0, 0, 0));
}

TRaster &SlotPicture(int bank)
{
    TBankSlot &slot = ProgramBanks()[static_cast<size_t>(bank)];
    if (!slot.Picture)
        slot.Picture = std::make_unique<TRaster>();
    EnsureSheet(*slot.Picture);
    return *slot.Picture;
}

void LoadInto(TRaster &target, TRaster &scratch, const ShortString &resourceName)
{
    scratch = LoadPaletteBitmap(resourceName);
    if (scratch.isNull())
        return;
    ApplyCommandColor(target, scratch);
}

} // namespace

QPoint CommandCellOrigin(int n)
{
    const int cell = (n - 1) % 150;
    return {cell % 15 * CommandCellWidth, cell / 15 * CommandCellHeight};
}

void ApplyCommandColor(TRaster &target, const TRaster &source)
{
    const int color = Settings().CommandColor;
    if (color == DefaultCommandColor) {
        target = source;
        return;
    }
    target.resize(CommandSheetWidth, CommandSheetHeight, ColorWordToPixel(color));
    BrushCopy(target, source.rect(), source, source.rect(), DefaultCommandPixel(),
              TBrush::solid(ColorWordToPixel(color)));
}

void LoadCommandBankBitmap(TRaster &target, TRaster &scratch, const ShortString &resourceName)
{
    LoadInto(target, scratch, resourceName);
}

void LoadCommandBanks(int index)
{
    TRaster scratch;
    if (index == -1) {
        LoadCommandBankBitmap(SlotPicture(200), scratch, ShortString("BNKEX0BITMAP"));
        EnsureSheet(SecondCommandSheet());
        LoadCommandBankBitmap(SecondCommandSheet(), scratch, ShortString("ARRAYBITMAP"));
    } else if (index >= 200 && index <= 210) {
        const std::string name = "BNKEX" + std::to_string(index - 200) + "BITMAP";
        LoadCommandBankBitmap(SlotPicture(index), scratch, ShortString(name));
    }
}

void DrawBankCellFrom(TRaster &target, const TRaster &source, int code)
{
    const int n = code % 1000;
    // A code whose item part is 0 names no cell.
    if (n < 1)
        return;
    const QPoint at = CommandCellOrigin(n);
    const QRect cell(at.x(), at.y(), CommandCellWidth, CommandCellHeight);
    const QRgb background = ColorWordToPixel(Settings().CommentBackgroundColor);
    PatBlt(target, cell.x(), cell.y(), cell.width(), cell.height(), PATCOPY,
           TBlitOptions{TBrush::solid(background)});
    BrushCopy(target, cell, source, cell, DefaultCommandPixel(), TBrush::solid(background));
}

void LoadEditorBankCells()
{
    TRaster scratch = LoadPaletteBitmap(ShortString("BNKEX0BITMAP"));
    TRaster &first = SlotPicture(200);
    if (!scratch.isNull())
        for (TIconCode code : {LineCommentIcon, BlockCommentBegin, BlockCommentEnd, CommentIcon, LineSplit})
            DrawBankCellFrom(first, scratch, code);
    scratch = LoadPaletteBitmap(ShortString("ARRAYBITMAP"));
    EnsureSheet(SecondCommandSheet());
    if (!scratch.isNull())
        for (TIconCode code : {BlockCommentPair, ContinuationIcon})
            DrawBankCellFrom(SecondCommandSheet(), scratch, code);
}

} // namespace tamrie
