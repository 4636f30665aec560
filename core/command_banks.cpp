#include "core/command_banks.h"

#include <string>

#include "core/bank_slots.h"
#include "core/icon_codes.h"
#include "core/item_drawing.h"
#include "core/settings.h"
#include "platform/palette.h"
#include "platform/raster_ops.h"

namespace tamrie {

namespace {

QRgb DefaultCommandPixel() { return ColorWordToPixel(DefaultCommandColor); }

// The cell of command `code` (item part 1 or more) filled with the comment background, and the
// 39x29 picture at `from` of source copied over it, its default command colour becoming that
// background.
void DrawCellOver(TRaster &target, int code, const TRaster &source, QPoint from)
{
    NoteCommandSlotWritten(target);
    const QPoint at = CommandCellOrigin(code % 1000);
    const QRect cell(at.x(), at.y(), CommandCellWidth, CommandCellHeight);
    const QRgb background = ColorWordToPixel(Settings().CommentBackgroundColor);
    PatBlt(target, cell.x(), cell.y(), cell.width(), cell.height(), PATCOPY,
           TBlitOptions{TBrush::solid(background)});
    BrushCopy(target, cell, source, QRect(from.x(), from.y(), CommandCellWidth, CommandCellHeight), DefaultCommandPixel(),
              TBrush::solid(background));
}

void EnsureSheet(TRaster &sheet)
{
    if (sheet.isNull())
        sheet.resize(CommandSheetWidth, CommandSheetHeight, MakePixel(0, 0, 0));
}

TRaster &SlotPicture(int bank)
{
    TRaster &picture = CommandSlotPicture(bank);
    EnsureSheet(picture);
    return picture;
}

void Recolour(TRaster &target, const TRaster &source, int32_t color)
{
    if (color == DefaultCommandColor) {
        target = source;
        return;
    }
    target.resize(CommandSheetWidth, CommandSheetHeight, ColorWordToPixel(color));
    BrushCopy(target, source.rect(), source, source.rect(), DefaultCommandPixel(), TBrush::solid(ColorWordToPixel(color)));
}

// The sheet into target recoloured to color; false when it is missing, the target left as it was.
bool ReadSheet(TRaster &target, TRaster &scratch, const ShortString &resourceName, int32_t color)
{
    // With the default colour the picture is the resource itself, read straight into the
    // target (which keeps its memory).
    if (color == DefaultCommandColor)
        return LoadPaletteBitmapInto(target, resourceName);
    scratch = LoadPaletteBitmap(resourceName);
    if (scratch.isNull())
        return false;
    Recolour(target, scratch, color);
    return true;
}

void LoadInto(TRaster &target, TRaster &scratch, const ShortString &resourceName)
{
    const int32_t color = Settings().CommandColor;
    if (ReadSheet(target, scratch, resourceName, color) && color != DefaultCommandColor)
        NoteCommandSlotWritten(target);
}

bool IsDeferringSlot(int bank) { return bank > CommandBank && bank <= LastValueBank; }

TBankSlot &Slot(int bank) { return ProgramBanks()[static_cast<size_t>(bank)]; }

// Whether the slot still shows exactly the sheet it was given: untouched since it was asked for
// (its picture not read yet) or since it was read.
bool ShowsItsSheet(const TBankSlot &slot, int bank)
{
    const TSlotSheet &sheet = slot.Sheet;
    if (sheet.Name.empty() || sheet.Writes != CommandSlotWrites(bank) || slot.Picture.get() != sheet.Picture)
        return false;
    return !sheet.Read || (slot.Picture && slot.Picture->pixels().data() == sheet.Pixels);
}

// A sheet that is missing leaves the picture as it was, made 585x290 black when it had none;
// so the black picture is made only when it stays.
void LoadSheetInto(TRaster &target, TRaster &scratch, const ShortString &resourceName)
{
    LoadInto(target, scratch, resourceName);
    EnsureSheet(target);
}

constexpr TIconCode FirstSheetCommentCells[] = {LineCommentIcon, BlockCommentBegin, BlockCommentEnd, CommentIcon,
                                                LineSplit};
constexpr TIconCode SecondSheetCommentCells[] = {BlockCommentPair, ContinuationIcon};

// The sheet recoloured into target and its comment-like cells over the comment background,
// the resource decoded once for both.
template <size_t N>
void LoadSheetWithCommentCells(TRaster &target, const ShortString &resourceName, const TIconCode (&codes)[N])
{
    if (Settings().CommandColor != DefaultCommandColor) {
        const TRaster source = LoadPaletteBitmap(resourceName);
        if (!source.isNull()) {
            ApplyCommandColor(target, source);
            for (TIconCode code : codes)
                DrawBankCellFrom(target, source, code);
        }
        EnsureSheet(target);
        return;
    }
    // The sheet is the resource itself: read into the target, the cells to redraw kept aside
    // before they are drawn over.
    if (LoadPaletteBitmapInto(target, resourceName)) {
        std::array<TRaster, N> cells;
        for (size_t i = 0; i < N; ++i)
            if (codes[i] % 1000 >= 1) {
                const QPoint at = CommandCellOrigin(codes[i] % 1000);
                cells[i] = TRaster(CommandCellWidth, CommandCellHeight);
                BitBlt(cells[i], 0, 0, CommandCellWidth, CommandCellHeight, target, at.x(), at.y(), SRCCOPY);
            }
        for (size_t i = 0; i < N; ++i)
            if (codes[i] % 1000 >= 1)
                DrawCellOver(target, codes[i], cells[i], QPoint(0, 0));
    }
    EnsureSheet(target);
}

} // namespace

void NoteCommandSlotWritten(int bank)
{
    if (bank >= CommandBank && bank <= LastValueBank)
        ++CommandSheets().SlotWrites[static_cast<size_t>(bank - CommandBank)];
}

void NoteCommandSlotWritten(const TRaster &picture)
{
    for (int bank = CommandBank; bank <= LastValueBank; ++bank)
        if (ProgramBanks()[static_cast<size_t>(bank)].Picture.get() == &picture)
            NoteCommandSlotWritten(bank);
}

TRaster &CommandSlotPicture(int bank)
{
    ReadDeferredCommandSheet(bank);
    NoteCommandSlotWritten(bank);
    TBankSlot &slot = ProgramBanks()[static_cast<size_t>(bank)];
    if (!slot.Picture)
        slot.Picture = std::make_unique<TRaster>();
    return *slot.Picture;
}

uint64_t CommandSlotWrites(int bank)
{
    return bank >= CommandBank && bank <= LastValueBank ? CommandSheets().SlotWrites[static_cast<size_t>(bank - CommandBank)]
                                                        : 0;
}

QPoint CommandCellOrigin(int n)
{
    const int cell = (n - 1) % 150;
    return {cell % 15 * CommandCellWidth, cell / 15 * CommandCellHeight};
}

void ApplyCommandColor(TRaster &target, const TRaster &source)
{
    NoteCommandSlotWritten(target);
    Recolour(target, source, Settings().CommandColor);
}

void DeferCommandSlotSheet(int bank, const ShortString &resourceName, std::optional<int32_t> color)
{
    if (!IsDeferringSlot(bank))
        return;
    TBankSlot &slot = Slot(bank);
    if (ShowsItsSheet(slot, bank) && slot.Sheet.Name == resourceName.view() && slot.Sheet.Color == color)
        return;
    NoteCommandSlotWritten(bank);
    // The picture object stays: whoever holds it sees the sheet once it is read.
    if (slot.Picture)
        *slot.Picture = TRaster();
    slot.Sheet = TSlotSheet{std::string(resourceName.view()), color, false, CommandSlotWrites(bank), slot.Picture.get(),
                            nullptr};
}

bool ReadDeferredCommandSheet(int bank)
{
    if (!IsDeferringSlot(bank))
        return false;
    TBankSlot &slot = Slot(bank);
    TSlotSheet &sheet = slot.Sheet;
    // A picture put in the slot since replaces the sheet.
    if (sheet.Name.empty() || sheet.Read || slot.Picture.get() != sheet.Picture)
        return false;
    if (!slot.Picture)
        slot.Picture = std::make_unique<TRaster>();
    TRaster &picture = *slot.Picture;
    const ShortString name(sheet.Name);
    if (sheet.Color) {
        TRaster scratch;
        ReadSheet(picture, scratch, name, *sheet.Color);
        EnsureSheet(picture);
    } else if (!LoadPaletteBitmapInto(picture, name)) {
        picture.resize(CommandSheetWidth, CommandSheetHeight, MakePixel(0, 0, 0));
    }
    sheet.Read = true;
    sheet.Picture = slot.Picture.get();
    sheet.Pixels = picture.pixels().data();
    ++CommandSheets().DeferredReads;
    return true;
}

uint64_t DeferredCommandSheetReads() { return CommandSheets().DeferredReads; }

void LoadCommandBankBitmap(TRaster &target, TRaster &scratch, const ShortString &resourceName)
{
    NoteCommandSlotWritten(target);
    LoadInto(target, scratch, resourceName);
}

void LoadCommandBanks(int index)
{
    TRaster scratch;
    if (index == -1) {
        LoadSheetInto(CommandSlotPicture(200), scratch, ShortString("BNKEX0BITMAP"));
        LoadSheetInto(SecondCommandSheet(), scratch, ShortString("ARRAYBITMAP"));
    } else if (index >= 200 && index <= 210) {
        const ShortString name("BNKEX" + std::to_string(index - 200) + "BITMAP");
        // A sheet that is there is read when the slot is first drawn; a missing one leaves the
        // picture as it is now.
        if (IsDeferringSlot(index) && BuiltInPictureExists(name))
            DeferCommandSlotSheet(index, name, Settings().CommandColor);
        else
            LoadSheetInto(CommandSlotPicture(index), scratch, name);
    }
}

void DrawBankCellFrom(TRaster &target, const TRaster &source, int code)
{
    // A code whose item part is 0 names no cell.
    if (code % 1000 < 1)
        return;
    DrawCellOver(target, code, source, CommandCellOrigin(code % 1000));
}

void LoadEditorBankCells()
{
    TRaster scratch = LoadPaletteBitmap(ShortString("BNKEX0BITMAP"));
    TRaster &first = SlotPicture(200);
    if (!scratch.isNull())
        for (TIconCode code : FirstSheetCommentCells)
            DrawBankCellFrom(first, scratch, code);
    scratch = LoadPaletteBitmap(ShortString("ARRAYBITMAP"));
    EnsureSheet(SecondCommandSheet());
    if (!scratch.isNull())
        for (TIconCode code : SecondSheetCommentCells)
            DrawBankCellFrom(SecondCommandSheet(), scratch, code);
}

void LoadCommandSheetsWithCommentCells()
{
    LoadSheetWithCommentCells(CommandSlotPicture(200), ShortString("BNKEX0BITMAP"), FirstSheetCommentCells);
    LoadSheetWithCommentCells(SecondCommandSheet(), ShortString("ARRAYBITMAP"), SecondSheetCommentCells);
}

} // namespace tamrie
