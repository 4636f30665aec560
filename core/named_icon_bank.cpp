/*
 * Keeps the bank pictures in step with the icon-name table by putting a bank's sheet in its slot
 * and drawing over it. RedrawNamedIconBank handles one bank and sends it down a constant or a
 * variable path. A whole redraw with item -2 also leaves a record of its inputs and the resulting
 * picture, which RedrawNamedIconBanks compares with the present state to skip unchanged banks.
 * Slots, names and records are shared program state, so a change to a picture must show in its
 * bank's count of writes, or the old drawing is taken as current.
 */
#include "core/named_icon_bank.h"

#include <optional>
#include <string>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/item_drawing.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "platform/raster_draw.h"
#include "platform/raster_ops.h"

namespace tamrie {

namespace {

constexpr int DefaultBankTransparency = 4; // bank 100: the character sheet's own key colour
// This item's cell holds the empty picture that ResetVariableCell copies to items 31 to 119, so no
// name may be drawn on it.
constexpr int BlankVariableItem = 120;

QPoint ItemCell(int item) { return CommandCellOrigin(item); }

ShortString SheetName(int bank, bool full)
{
    std::string name = "BNKEX" + std::to_string(bank - CommandBank) + "BITMAP";
    if (full)
        name += "FULL";
    return ShortString(name);
}

// A slot's picture to draw into, made 585x290 black when it has none.
TRaster &Picture(int bank)
{
    TRaster &picture = CommandSlotPicture(bank);
    if (picture.isNull())
        picture.resize(CommandSheetWidth, CommandSheetHeight, MakePixel(0, 0, 0));
    return picture;
}

// The sheet from the resources into the slot, read when the picture is first wanted; a missing
// resource leaves a black picture.
void LoadSheet(int bank, bool full) { DeferCommandSlotSheet(bank, SheetName(bank, full), std::nullopt); }

// A canvas on the bank's picture, made at the first drawing: a redraw that draws nothing leaves
// a sheet still to be read unread.
class TLazyCanvas {
public:
    TLazyCanvas(int bank, bool standardPalette) : bank_(bank), standardPalette_(standardPalette) {}
    TCanvas &operator*()
    {
        // The canvas is kept after its first use, so the palette is set once and the drawings of
        // one redraw share it.
        if (!canvas_) {
            canvas_.emplace(Picture(bank_));
            if (standardPalette_)
                canvas_->setStandardPalette(true);
        }
        return *canvas_;
    }

private:
    int bank_;
    bool standardPalette_;
    std::optional<TCanvas> canvas_;
};

void CopyCell(TRaster &target, int item, const TRaster &source, QPoint from)
{
    const QPoint to = ItemCell(item);
    BitBlt(target, to.x(), to.y(), CommandCellWidth, CommandCellHeight, source, from.x(), from.y(), SRCCOPY);
}

// The item's own cell of the normal sheet, for a single item put back.
void RestoreCell(int bank, int item)
{
    // The sheet is read again because the cell in the slot may already carry a name. If it cannot
    // be read, the cell stays as it is.
    const TRaster sheet = LoadPaletteBitmap(SheetName(bank, false));
    if (!sheet.isNull())
        CopyCell(Picture(bank), item, sheet, ItemCell(item));
}

// The last user-definable item of a constant bank: the one before its predefined range.
int LastUserConstant(int bank)
{
    int first = 0, last = 0;
    // Without a predefined range the answer is 0, and the loop over user constants does not run.
    return PredefinedRange(bank, first, last) ? first - 1 : 0;
}

void RedrawConstantBank(int bank, int item)
{
    TIconNameTable &names = Document().IconNames;
    TRaster work(CommandCellWidth, CommandCellHeight, MakePixel(0, 0, 0));
    // Both -1 and -2 come here and do the same: the sheet goes back first, then the names over it.
    // Entries without text keep the sheet's picture.
    if (item < 0) {
        LoadCommandBanks(bank);
        TLazyCanvas canvas(bank, false);
        for (int s = 1; s <= LastUserConstant(bank); ++s) {
            const TIconNameEntry &e = names.entry(bank, s);
            if (!e.text.empty())
                DrawNamedIcon(*canvas, &work, 0, 0, IconEntryName(e), bank * 1000 + s, true);
        }
        return;
    }
    if (!IsNamedIcon(bank, item) || !IsUserValueIcon(bank * 1000 + item))
        return;
    const TIconNameEntry &e = names.entry(bank, item);
    if (!e.text.empty()) {
        TCanvas canvas(Picture(bank));
        DrawNamedIcon(canvas, &work, 0, 0, IconEntryName(e), bank * 1000 + item, true);
    } else {
        // The blank constant icons stand in the first cells of the second sheet, three apart.
        const int blank = (bank - FirstValueBank) / 3 * 3;
        CopyCell(Picture(bank), item, SecondCommandSheet(), ItemCell(blank + 1));
    }
}

// A single item of a variable bank back to its empty picture.
void ResetVariableCell(int bank, int item)
{
    TRaster &picture = Picture(bank);
    if (item >= 121 && item <= 135) {
        // For bank 203, items 121 to 129 take cell 17 of the second sheet and items 130 to 135
        // take cell 32.
        const int cell = item <= 129 ? bank - 187 : bank - 172;
        CopyCell(picture, item, SecondCommandSheet(), ItemCell(cell + 1));
    } else if (item >= 31 && item <= BlankVariableItem) {
        // Source and target cells lie in the same picture, so the blit reads from a copy.
        const TRaster blank = picture;
        CopyCell(picture, item, blank, ItemCell(BlankVariableItem));
    } else {
        RestoreCell(bank, item);
    }
}

void DrawName(TCanvas &canvas, int s, const ShortString &name)
{
    const tSmallFont &font = *ProgramWords().NameFont;
    const QPoint cell = ItemCell(s);
    const int maxX = cell.x() + 2 + 37;
    int x = cell.x() + 2;
    int y = cell.y() + 2;
    const int rest = font.DrawTextClipped(canvas, x, name, maxX, y);
    // rest counts from 1: for a ten-character name, 7 sends characters 7 to 10 to a second call
    // from the left edge, while 11 means nothing is left.
    if (rest <= name.length()) {
        ShortString more = name.mid(rest - 1);
        more.append(std::string(20, ' '));
        x = cell.x() + 2;
        font.DrawTextClipped(canvas, x, more, maxX, y);
    }
}

void DrawTag(TCanvas &canvas, int s, int32_t tag)
{
    const tSmallFont &font = TagFont();
    const uint8_t ch = static_cast<uint8_t>(tag);
    const QPoint cell = ItemCell(s);
    // Centres the glyph in steps of two pixels: a width of 12 gives 2 * ((20 - 6) / 2) = 14, so it
    // starts 15 pixels into the cell.
    const int x = cell.x() + 1 + 2 * ((20 - font.Metric(ch).Width / 2) / 2);
    font.DrawText(canvas, x, ShortString(std::string(1, static_cast<char>(ch))), cell.y() + 18);
}

void RedrawVariableBank(int bank, int item)
{
    if (item == -2) {
        // The flag skips only the loading; names and marks are still drawn over the picture at
        // hand.
        if (!NamedIconBanks().KeepStartPictures)
            LoadSheet(bank, true);
    } else if (item == -1) {
        LoadSheet(bank, false);
    } else if (item >= 1 && item <= ItemsPerValueBank) {
        ResetVariableCell(bank, item);
    } else {
        return;
    }
    if (bank < FirstNamedBank)
        return;
    TProgramWordState &words = ProgramWords();
    // DrawName dereferences this font without a check, so it must exist before the loop.
    if (!words.NameFont)
        words.NameFont = std::make_unique<tSmallFont>(1, 7);
    const TIconNameTable &names = Document().IconNames;
    TLazyCanvas canvas(bank, true);
    const int first = item > 0 ? item : 1;
    const int last = item > 0 ? item : ItemsPerValueBank;
    for (int s = first; s <= last; ++s) {
        if (s == BlankVariableItem)
            continue;
        const TIconNameEntry &e = names.entry(bank, s);
        if (e.text.empty())
            continue;
        if (s >= 31 && s <= 135)
            DrawName(*canvas, s, IconEntryName(e));
        // A redraw from the full picture draws no tags; the other redraws put them back after the
        // cell or sheet was restored.
        if (item != -2 && ((s >= 31 && s <= 119) || (s >= 121 && s <= 135 && (item == -1 || item == s))))
            DrawTag(*canvas, s, e.tag);
    }
    // The marks come in a second pass, so they lie on top of names and tags.
    for (int s = first; s <= last; ++s) {
        const ShortString value = IconEntryValue(names.entry(bank, s));
        if (!value.empty()) {
            const QPoint cell = ItemCell(s);
            DrawVariableTypeMarks(*canvas, cell.x(), cell.y(), bank * 1000 + s, FilledFieldMask(value));
        }
    }
}

TNamedBankDrawing &LastWholeRedraw(int bank)
{
    return NamedIconBanks().LastWholeRedraw[static_cast<size_t>(bank - CommandBank)];
}

// The bank's picture as it stands, into the record of a drawing.
void NotePictureDrawn(TNamedBankDrawing &d, int bank)
{
    const TBankSlot &slot = ProgramBanks()[static_cast<size_t>(bank)];
    // Both addresses and the write count together reveal a picture replaced or drawn on since. An
    // empty slot leaves nulls, which SameDrawing rejects.
    d.Picture = slot.Picture.get();
    d.Pixels = slot.Picture ? slot.Picture->pixels().data() : nullptr;
    d.Writes = CommandSlotWrites(bank);
}

// The drawing a whole redraw of the bank would make now.
TNamedBankDrawing WholeRedrawInputs(int bank)
{
    TNamedBankDrawing d;
    d.Valid = true;
    d.KeptStartPicture = NamedIconBanks().KeepStartPictures;
    d.CommandColor = Settings().CommandColor;
    const TIconNameTable &names = Document().IconNames;
    d.Names.reserve(ItemsPerValueBank * 8);
    for (int s = 1; s <= ItemsPerValueBank; ++s) {
        const TIconNameEntry &e = names.entry(bank, s);
        // The length byte marks where a name ends, so the bytes of neighbouring entries cannot be
        // mistaken for one another.
        d.Names.append(reinterpret_cast<const char *>(&e.tag), sizeof e.tag);
        d.Names.push_back(static_cast<char>(e.text.length()));
        d.Names.append(e.text.view());
    }
    NotePictureDrawn(d, bank);
    return d;
}

bool SameDrawing(const TNamedBankDrawing &a, const TNamedBankDrawing &b)
{
    if (!a.Valid || !b.Valid || a.KeptStartPicture != b.KeptStartPicture || a.CommandColor != b.CommandColor ||
        a.Picture != b.Picture || a.Pixels != b.Pixels || a.Writes != b.Writes || !a.Picture)
        return false;
    return a.Names == b.Names;
}

} // namespace

const tSmallFont &TagFont()
{
    TNamedIconBankState &st = NamedIconBanks();
    if (!st.TagFont)
        st.TagFont = std::make_unique<tSmallFont>(4, 7);
    return *st.TagFont;
}

bool IsUserValueIcon(TIconCode code)
{
    if (code < 0)
        return true;
    // Code 202105 splits into bank 202 and item 105, the last one accepted there; 202106 is
    // refused.
    const int bank = static_cast<int>(code / 1000);
    const int item = static_cast<int>(code % 1000);
    if (bank < FirstValueBank || bank > LastValueBank || item < 1)
        return false;
    if (IsConstantBank(bank))
        return item <= (bank == FirstValueBank ? 105 : 120);
    return (item >= 31 && item <= 119) || (item >= 121 && item <= 135);
}

void ResetBankTables()
{
    for (TBankSlot &slot : ProgramBanks())
        slot.reset();
    for (TBankSlot &slot : SceneBanks())
        slot.reset();
    // The fill has to follow the resets, which empty the slots.
    ProgramBanks()[100].Transparency.fill(DefaultBankTransparency);
    SceneBanks()[100].Transparency.fill(DefaultBankTransparency);
    // Emptying a slot is a change to its picture too, so it is counted as a write.
    for (int bank = CommandBank; bank <= LastValueBank; ++bank)
        NoteCommandSlotWritten(bank);
    ForgetNamedIconBankDrawings();
}

void CommandBankPictures()
{
    for (int bank = FirstNamedBank; bank <= LastNamedBank; ++bank) {
        ProgramBanks()[static_cast<size_t>(bank)].reset();
        LoadSheet(bank, bank > FirstNamedBank);
    }
    // LoadCommandBanks(-1) and LoadEditorBankCells, each sheet decoded once.
    LoadCommandSheetsWithCommentCells();
}

void RedrawNamedIconBank(int bank, int item)
{
    if (bank < CommandBank || bank > LastValueBank || bank == KeyConstantBank)
        return;
    // Known before drawing: whether the drawing kept the start picture.
    TNamedBankDrawing drawing;
    if (item == -2)
        drawing = WholeRedrawInputs(bank);
    if (IsConstantBank(bank))
        RedrawConstantBank(bank, item);
    else
        RedrawVariableBank(bank, item);
    // Any other redraw wrote into the picture, which its count of writes says.
    if (item == -2) {
        // The picture fields taken before drawing are replaced with those after it, because the
        // next comparison looks at the picture left here.
        NotePictureDrawn(drawing, bank);
        LastWholeRedraw(bank) = std::move(drawing);
    }
}

void RedrawNamedIconBanks()
{
    for (int bank = FirstNamedBank; bank <= LastNamedBank; ++bank) {
        // A renamed item changes Names and a single-item redraw changes Writes, so either makes
        // the bank draw again.
        if (bank != KeyConstantBank && SameDrawing(LastWholeRedraw(bank), WholeRedrawInputs(bank)))
            continue;
        RedrawNamedIconBank(bank, -2);
    }
}

void ForgetNamedIconBankDrawings()
{
    // A default record has Valid false, which SameDrawing refuses.
    for (TNamedBankDrawing &d : NamedIconBanks().LastWholeRedraw)
        d = TNamedBankDrawing();
}

} // namespace tamrie
