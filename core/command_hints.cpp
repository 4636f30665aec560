/*
 * Turns a command code into its one-line hint. The position of a code in a fixed table gives the
 * number of its interface text, so the table order and the text numbering must change together.
 * The palette lookup first turns a cell index into a code, then goes through the same search. Both
 * functions clear the output first, so a failed lookup leaves the empty text and not an older
 * hint.
 */
#include "core/command_hints.h"

#include "core/ui_text.h"

namespace tamrie {

namespace {

// Entry n (from 0) has text 380 + n; a few commands share their entry with a second code.
struct THintEntry {
    TIconCode code;
    // Zero means there is no second code. For example, ObjectCellX and CellX share entry 49 and so
    // both give text 429.
    TIconCode alsoCode;
};

// Order matters here: inserting or removing an entry in the middle shifts the text of every later
// one. The 145 entries run from text 380 to text 524.
constexpr THintEntry HintEntries[] = {
    {CmdStep, 0}, {CmdLeft, 0}, {CmdRight, 0}, {CmdHide, 0}, {CmdUnhide, 0}, {CmdWaitTime, 0},
    {KbdInputChar, 0}, {CmdNeMrak, 0}, {CmdMrak, 0}, {Screen, 0}, {CmdBeep, 0}, {CmdTurnEast, 0},
    {CmdTurnSouth, 0}, {CmdTurnWest, 0}, {CmdTurnNorth, 0}, {EmptyField, 0}, {CmdSpeed, 0}, {DigitZero, 0},
    {DigitOne, 0}, {DigitTwo, 0}, {DigitThree, 0}, {DigitFour, 0}, {DigitFive, 0}, {DigitSix, 0},
    {DigitSeven, 0}, {DigitEight, 0}, {DigitNine, 0}, {CmdInfinity, 0}, {BlockPair, 0}, {ParenPair, 0},
    {CmdTransparent, 0}, {EndOfLine, 0}, {DecimalPointIcon, 0}, {ExponentIcon, 0}, {Properties, 0},
    {CmdInterval, 0}, {Heap, 0}, {AssignOp, 0}, {IncreaseOp, 0}, {DecreaseOp, 0}, {PlusOp, 0}, {MinusOp, 0},
    {TimesOp, 0}, {DivideOp, 0}, {ModuloOp, 0}, {LiteralIcon, 0}, {SignIcon, 0}, {CommaSeparator, 0},
    {CellsPrefix, 0}, {ObjectCellX, CellX}, {ObjectCellY, CellY}, {PixelsPrefix, 0}, {ObjectPixelX, PixelX},
    {ObjectPixelY, PixelY}, {TamriesDirection, 0}, {CmdDelta, 0}, {CmdWaitKeyTime, 0}, {KbdAscii, 0},
    {KbdCode2Char, 0}, {KbdNoKey, 0}, {Num2DateTime, 0}, {CmdTamrie, 0}, {OutText, 0}, {MousePointer, 0},
    {AniIDDef, 0}, {CmdAniStart, 0}, {CmdAniEnd, 0}, {CmdAniStyle, 0}, {CmdAniNumber, 0}, {CmdAniTime, 0},
    {CmdAniVisibility, 0}, {CmdAniTrail, 0}, {CmdAniPhase, 0}, {CmdAniPlay, 0}, {CmdAniHidePlay, 0},
    {CDSong, 0}, {LineCommentIcon, 0}, {BlockCommentPair, 0}, {CommentIcon, 0}, {LineSplit, 0}, {ForCycle, 0},
    {WhileAfterBlock, 0}, {CmdBreak, 0}, {CmdIf, 0}, {CmdElse, 0}, {CmdAnd, 0}, {CmdOr, 0}, {CmdNot, 0},
    {CmdLess, 0}, {CmdEqual, 0}, {CmdGreater, 0}, {KbdCharCode, 0}, {Mouse, 0}, {BitOperations, 0},
    {IndexPair, 0}, {SystemError, 0}, {KbdReadChar, 0}, {CmdKbdInput, 0}, {CmdKey, 0}, {KbdEmptyQueue, 0},
    {CmdPressed, 0}, {DateTime, 0}, {StrToUpper, 0}, {StrToLower, 0}, {Date, 0}, {Time, 0}, {Stopwatch, 0},
    {StrLen, 0}, {StrPos, 0}, {AnyObject, 0}, {NumberOfObject, 0}, {Num2Str, 0}, {ShapeEllipse, 0},
    {ShapeRectangle, 0}, {ShapeLine, 0}, {ShapePoint, 0}, {ShapeFill, 0}, {ShapeSpray, 0},
    {TextPaletteColour, 0}, {CmdXor, 0}, {Format, 0}, {OTFont, 0}, {KbdEsc, 0}, {Events, 0}, {KbdScanCode, 0},
    {RandomNumber, 0}, {KbdChar, 0}, {Freeze, 0}, {Folders, 0}, {Files, 0}, {FileLength, 0}, {FileCount, 0},
    {FFAtributes, 0}, {MathFunctions, 0}, {FceAbsValue, 0}, {FceLn, 0}, {FcePower, 0}, {FceSin, 0},
    {FceCos, 0}, {FceTan, 0}, {FceInt, 0}, {FceReal, 0}, {FceFunctionSet, 0}, {CmdExit, 0},
    {CmdExclusiveOr, 0},
};

constexpr int FirstHintText = 380;

} // namespace

// The span matches the table, with both ends 2000 above the numbers used here: 380 + 2000 up to
// 524 + 2000. It has to grow along with the table.
TAMRIE_USES_TEXTS(2380, 2524)

void CommandHintText(TIconCode code, ShortString &text)
{
    text = ShortString();
    // Zero is the filler in alsoCode, so it must not reach the search as a real code.
    if (code <= 0)
        return;
    int n = 0;
    // A linear search in which the first match wins; n counts the entries passed and becomes the
    // offset from the first text.
    for (const THintEntry &entry : HintEntries) {
        if (entry.code == code || (entry.alsoCode != 0 && entry.alsoCode == code)) {
            text = GetUiText(FirstHintText + n);
            return;
        }
        ++n;
    }
}

void PaletteCellHint(std::span<const TIconCode> paletteTable, int index, ShortString &text)
{
    text = ShortString();
    // The negative test comes before the cast, which would turn -1 into a huge size. A table
    // shorter than 144 cells is caught by the last test.
    if (index < 0 || index >= PaletteCellCount || static_cast<size_t>(index) >= paletteTable.size())
        return;
    CommandHintText(paletteTable[static_cast<size_t>(index)], text);
}

} // namespace tamrie
