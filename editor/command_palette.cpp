/*
 * Holds the code tables behind the palette and the picker and does the arithmetic between cell
 * indices and pixels in both directions. The changing data is the table and level in
 * CommandPalette(): selecting an icon set rewrites the table's first 32 entries, and drawing and
 * the picker hints read whatever the table then holds. Picker groups are slices of one flat array,
 * and size, hit test and hints fetch their slice through CommandPickerGroup, so they agree on how
 * many members a group has.
 */
#include "editor/command_palette.h"

#include <algorithm>
#include <cstdlib>

#include "core/command_codes.h"
#include "core/program_words.h"
#include "core/ui_text.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

// The position in this list is the cell: index / 16 is the row and index % 16 the column, so
// ForCycle at index 80 opens row 5. A list that is too short would still compile, with zeros in
// the last cells.
constexpr std::array<TIconCode, PaletteCellCount> FixedTable = {
    CmdStep, CmdLeft, CmdRight, CmdHide, CmdUnhide, CmdWaitKeyTime, CmdSpeed, CmdMrak, CmdNeMrak, CmdBeep,
    CmdTurnEast, CmdTurnSouth, CmdTurnWest, CmdTurnNorth, CmdTamrie, EmptyField,
    DecimalPointIcon, DigitZero, DigitOne, DigitTwo, DigitThree, DigitFour, DigitFive, DigitSix, DigitSeven,
    DigitEight, DigitNine, CmdInfinity, BlockPair, ParenPair, IndexPair, EndOfLine,
    ExponentIcon, RandomNumber, Properties, CmdInterval, Heap, AssignOp, IncreaseOp, DecreaseOp, PlusOp, MinusOp,
    TimesOp, DivideOp, ModuloOp, LiteralIcon, SignIcon, CommaSeparator,
    CellsPrefix, CellX, CellY, PixelsPrefix, PixelX, PixelY, TamriesDirection, CmdDelta, ObjectCellX, ObjectCellY,
    ObjectPixelX, ObjectPixelY, OutText, Num2Str, StrLen, StrPos,
    AniIDDef, CmdAniStart, CmdAniEnd, CmdAniStyle, CmdAniNumber, CmdAniTime, CmdAniVisibility, CmdAniTrail,
    CmdAniPhase, CmdAniPlay, CmdAniHidePlay, CDSong, Screen, CmdTransparent, CmdXor, Freeze,
    ForCycle, WhileGroup, CmdBreak, CmdIf, CmdElse, CmdAnd, CmdOr, CmdNot, CmdExclusiveOr, CmdLess, CmdEqual,
    CmdGreater, BitOperations, CmdPressed, AnyObject, NumberOfObject,
    Mouse, CmdKbdInput, KbdReadChar, KbdInputChar, KbdEmptyQueue, Events, CmdKey, KbdChar, KbdScanCode, KbdEsc,
    KbdNoKey, DateTime, Stopwatch, Num2DateTime, KbdCode2Char, KbdAscii,
    ShapeEllipse, ShapeRectangle, ShapeLine, ShapePoint, ShapeFill, ShapeSpray, TextPaletteColour, OTFont, Format,
    StrToUpper, StrToLower, SystemError, CommentIcon, LineCommentIcon, BlockCommentPair, LineSplit,
    Folders, Files, FileLength, FileCount, FFAtributes, MathFunctions, FceAbsValue, FceLn, FcePower, FceSin,
    FceCos, FceTan, FceInt, FceReal, FceFunctionSet, CmdExit,
};

// The order matters as much as the choice: CmdSpeed sits at index 16 here but at 6 in the advanced
// set. Screen stands here and also in row 4 of the fixed table, so at this level the table holds
// it twice.
constexpr std::array<TIconCode, 32> BeginnerSet = {
    CmdStep, CmdLeft, CmdRight, CmdHide, CmdUnhide, CmdWaitKeyTime, CmdMrak, CmdNeMrak, Screen, CmdTransparent,
    CmdBeep, CmdTurnEast, CmdTurnSouth, CmdTurnWest, CmdTurnNorth, EmptyField, CmdSpeed, DigitZero, DigitOne,
    DigitTwo, DigitThree, DigitFour, DigitFive, DigitSix, DigitSeven, DigitEight, DigitNine, CmdInfinity, BlockPair,
    LineCommentIcon, CommentIcon, EndOfLine,
};

// Repeats the first two rows of FixedTable code for code, so choosing this set gives the table
// back its fixed content. A change to those rows belongs in both places.
constexpr std::array<TIconCode, 32> AdvancedSet = {
    CmdStep, CmdLeft, CmdRight, CmdHide, CmdUnhide, CmdWaitKeyTime, CmdSpeed, CmdMrak, CmdNeMrak, CmdBeep,
    CmdTurnEast, CmdTurnSouth, CmdTurnWest, CmdTurnNorth, CmdTamrie, EmptyField, DecimalPointIcon, DigitZero,
    DigitOne, DigitTwo, DigitThree, DigitFour, DigitFive, DigitSix, DigitSeven, DigitEight, DigitNine, CmdInfinity,
    BlockPair, ParenPair, IndexPair, EndOfLine,
};

// The palette's own pictures of some commands: cells of the second command sheet that no
// program word uses.
constexpr TIconCode PaletteGlyph(int cellOfSecondSheet) { return CommandCodeBase + 151 + cellOfSecondSheet; }

struct TGlyph {
    TIconCode Code;
    TIconCode Glyph;
};
// Used for drawing alone. The table keeps the real command code, so clicks, hints and drags never
// see a glyph code.
constexpr TGlyph Glyphs[] = {
    {TextPaletteColour, PaletteGlyph(123)}, {Format, PaletteGlyph(125)},       {OTFont, PaletteGlyph(124)},
    {ObjectCellX, PaletteGlyph(126)},       {ObjectCellY, PaletteGlyph(127)},  {ObjectPixelX, PaletteGlyph(128)},
    {ObjectPixelY, PaletteGlyph(129)},      {MathFunctions, PaletteGlyph(130)},
};

// The sizes must add up to the length of PickerCodes and follow its order, since a group's start
// is the sum of the sizes before it: group 3 starts at 11 + 7 + 5 = 23.
constexpr int GroupSizes[PickerGroupCount] = {11, 7, 5, 6, 2};
constexpr TIconCode PickerCodes[] = {
    CmdTamrie,  TamriesDirection, OutText,      AniIDDef,  MouseLeftButton, MouseMiddleButton, MouseRightButton,
    MouseAnyButton, MouseNoButton, Area,         MousePointer,
    BitAnd,     BitOr,            BitXor,       BitNot,    ShiftLeft,       ShiftRight,        ShiftRightLogical,
    FceLn,      FcePower,         FceSin,       FceCos,    FceTan,
    MouseLeftButton, MouseMiddleButton, MouseRightButton, MouseAnyButton, MouseNoButton, MousePointer,
    WhileCycle, WhileAfterBlock,
};

} // namespace

// The beginner set goes over the fixed rows because Level starts at 0; table and level must agree
// from the start.
TCommandPaletteState::TCommandPaletteState() : Table(FixedTable) { std::copy(BeginnerSet.begin(), BeginnerSet.end(), Table.begin()); }

std::span<const TIconCode, PaletteCellCount> FixedPaletteTable() { return FixedTable; }

std::span<const TIconCode, 32> PaletteIconSet(int level) { return level >= 1 ? AdvancedSet : BeginnerSet; }

// Any level from 1 up is stored as 1, anything lower as 0. This changes the table only: a picture
// already drawn from it stays as it was until its Redraw is called.
void SelectPaletteIconSet(int level)
{
    TCommandPaletteState &palette = CommandPalette();
    palette.Level = level >= 1 ? 1 : 0;
    const std::span<const TIconCode, 32> set = PaletteIconSet(palette.Level);
    std::copy(set.begin(), set.end(), palette.Table.begin());
}

TIconCode PaletteGlyphCode(TIconCode code)
{
    for (const TGlyph &g : Glyphs)
        if (g.Code == code)
            return g.Glyph;
    return code;
}

// Draws all nine rows whatever the level may show. Cell 37, for example, is column 5 of row 2 and
// lands at (195, 58).
void DrawCommandPalette(TRaster &target)
{
    target.resize(PaletteWidth, PaletteHeight, 0);
    TCanvas canvas(target);
    const TCommandPaletteState &palette = CommandPalette();
    for (int i = 0; i < PaletteCellCount; ++i)
        DrawProgramIcon(canvas, PaletteGlyphCode(palette.Table[static_cast<size_t>(i)]),
                        (i % PaletteColumns) * PaletteCellWidth, (i / PaletteColumns) * PaletteCellHeight, 0, false,
                        false);
}

int PaletteMaxRows(int level) { return level >= 1 ? 9 : 2; }

// Zero rows is a legal result, so the palette can be closed completely.
int LimitPaletteRows(int rows, int level) { return std::clamp(rows, 0, PaletteMaxRows(level)); }

// Works on the distance and puts the sign back afterwards, so both directions behave alike: 14
// gives 0, 15 to 43 pixels start with one row (29), and from 43 on it is two rows (58).
int PaletteResizeStep(int dy)
{
    const int a = std::abs(dy);
    if (a < 15)
        return 0;
    return (dy < 0 ? -1 : 1) * ((a - 14) / PaletteCellHeight + 1) * PaletteCellHeight;
}

// The level's limit is applied first, then rows are taken off while the growth is larger than
// room. From 58 with dy 60 at level 1 the height becomes 116; with room 40 it drops to 87.
// Shrinking ignores room, and even a negative room cannot push the height below startHeight.
int ResizedPaletteHeight(int startHeight, int dy, int level, int room)
{
    int height = std::clamp(startHeight + PaletteResizeStep(dy), 0, PaletteMaxRows(level) * PaletteCellHeight);
    // The program panel keeps room for its scroll bar below the palette.
    while (height > startHeight && height - startHeight > room)
        height -= PaletteCellHeight;
    return height;
}

int PaletteCellAt(QPoint point)
{
    // This has to come before the division: integer division rounds towards zero, so y = -5 would
    // otherwise count as row 0.
    if (point.x() < 0 || point.x() >= PaletteWidth || point.y() < 0 || point.y() >= PaletteHeight)
        return -1;
    return (point.y() / PaletteCellHeight) * PaletteColumns + point.x() / PaletteCellWidth;
}

// The span points into the static array, so it stays valid for good. An unknown group gives an
// empty span, which the functions below take as no members.
std::span<const TIconCode> CommandPickerGroup(int group)
{
    if (group < 0 || group >= PickerGroupCount)
        return {};
    int offset = 0;
    for (int g = 0; g < group; ++g)
        offset += GroupSizes[g];
    return std::span<const TIconCode>(PickerCodes + offset, static_cast<size_t>(GroupSizes[group]));
}

int PickerGroupOfCode(TIconCode code)
{
    switch (code) {
    case ObjectCellX:
    case ObjectCellY:
    case ObjectPixelX:
    case ObjectPixelY: return 0;
    case BitOperations: return 1;
    case MathFunctions: return 2;
    case Mouse: return 3;
    case WhileGroup: return 4;
    default: return -1;
    }
}

QSize PickerClientSize(int group)
{
    // Eleven members need (11 - 1) / 4 + 1 = 3 columns, which gives 121 x 120. The added 4 is a
    // border of 2 pixels on each side. An empty group is handled separately, since the formula
    // would still give it a column.
    const int n = static_cast<int>(CommandPickerGroup(group).size());
    if (n == 0)
        return QSize(4, 4);
    return QSize(((n - 1) / 4 + 1) * PaletteCellWidth + 4, std::min(n, 4) * PaletteCellHeight + 4);
}

QPoint PickerPlacement(QPoint point, int parentTop, int parentHeight, int pickerHeight)
{
    // With a parent 400 high at top 0 and a picker of 120, a point at y = 300 is held to 240 and
    // ends at 226, while one at y = 100 gives 84.
    const int top = std::max(0, std::min(point.y() - 2, parentHeight + parentTop - pickerHeight - 40) - 14);
    return QPoint(point.x() - 2, top);
}

int PickerMemberAt(int group, QPoint point)
{
    const QSize size = PickerClientSize(group);
    if (!(point.x() > 1 && point.x() < size.width() - 2 && point.y() > 1 && point.y() < size.height() - 2))
        return -1;
    // Members run down the columns, unlike the palette's rows: point (45, 35) is row 1 of column
    // 1, so member 5. The last column may be partly empty; in group 0 its fourth place would be
    // member 11 of 11 and gives -1.
    const int member = (point.y() - 2) / PaletteCellHeight + ((point.x() - 2) / PaletteCellWidth) * 4;
    return member < static_cast<int>(CommandPickerGroup(group).size()) ? member : -1;
}

TAMRIE_USES_TEXTS(6400, 6406)

void PickerHintText(int group, int member, ShortString &text)
{
    text = ShortString();
    const std::span<const TIconCode> codes = CommandPickerGroup(group);
    if (member < 0 || member >= static_cast<int>(codes.size()))
        return;
    const TIconCode code = codes[static_cast<size_t>(member)];
    // These texts are found by position, not by code, so reordering the group's codes would mix up
    // their hints.
    if (group == 1) {
        text = GetUiText(4400 + member);
        return;
    }
    if (code == MousePointer) {
        text = GetUiText(443);
    } else if (code >= MouseLeftButton && code <= MouseNoButton) {
        // Relies on the button codes being consecutive. Going by code rather than by member lets
        // groups 0 and 3 share these texts although the buttons stand at different places in them.
        text = GetUiText(924 + (code - MouseLeftButton));
    } else if (code == Area) {
        text = GetUiText(912);
    } else {
        // Searches the table as the current level left it and uses the first cell with the code. A
        // code that is not in the table leaves the text empty.
        const std::span<const TIconCode> table(CommandPalette().Table);
        const auto it = std::find(table.begin(), table.end(), code);
        if (it != table.end())
            PaletteCellHint(table, static_cast<int>(it - table.begin()), text);
    }
}

} // namespace tamrie
