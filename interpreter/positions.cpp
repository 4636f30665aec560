/*
 * Turns position words into scene coordinates in pixels. A term reader resolves one position, such
 * as a mouse word, an area, a variable or a pair of coordinate words, and the expression reader
 * joins terms component by component, products before sums. Both work in doubles; the Int forms
 * drop the fraction and the cell form divides down to columns and rows. Each term resets the
 * shared PositionInPixels flag, which decides whether its point is snapped to a cell corner.
 * Rectangle, scene item and animation readers build on the same words and the same reader
 * position.
 */
#include "interpreter/positions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/shared_helpers.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/number_text.h"
#include "interpreter/animated_items.h"
#include "runtime/argument_readers.h"
#include "runtime/coordinates.h"
#include "runtime/variable_files.h"
#include "runtime/variables.h"
#include "runtime/stack_statement.h"

namespace tamrie {

namespace {

// An area coordinate with this value leaves the caller's x or y as it was.
constexpr int32_t NotGiven = 2147483647;


// Pixel to cell, toward minus infinity (for every int32, the lowest included).
int32_t FloorCell(int32_t pixel, int32_t size) { return FloorDiv(pixel, size); }

// Moves a point to the top-left pixel of its cell. The fraction is dropped before the division
// rounds down, so -1 goes to -SceneCellWidth while -0.5 becomes 0 and stays in cell 0.
void Snap(double &x, double &y)
{
    x = SceneCellWidth * static_cast<double>(FloorCell(TruncSafe(x), SceneCellWidth));
    y = SceneCellHeight * static_cast<double>(FloorCell(TruncSafe(y), SceneCellHeight));
}

// A word's code is bank * 1000 + slot: 203145 is slot 145 of bank 203.
bool IsPointSlot(int slot) { return slot >= 144 && slot <= 150; }

// The value of a point constant (slots 144..150 of banks 202 and 205): the text "x,y" of its
// icon-name entry; slot 144 counts in cells.
void ConstantPoint(TIconCode code, double &x, double &y)
{
    const int bank = code / 1000;
    const int slot = code % 1000;
    // A constant without an entry leaves x and y as the caller passed them.
    if (!IsNamedIcon(bank, slot))
        return;
    const ShortString value = IconEntryValue(Document().IconNames.entry(bank, slot));
    double px = 0.0, py = 0.0;
    ParseNumberText(px, GetCommaField(value, 0), false, 0.0);
    ParseNumberText(py, GetCommaField(value, 1), false, 0.0);
    // The text "3,2" becomes 3 * SceneCellWidth and 2 * SceneCellHeight. Clearing the flag here
    // overrides what the caller set before the call, so the caller snaps the point afterwards.
    if (slot == 144) {
        px *= SceneCellWidth;
        py *= SceneCellHeight;
        PositionState().PositionInPixels = 0;
    }
    x = px;
    y = py;
}

// The point of a variable word (slots 144..150) of a block; RunPos ends on the variable's last
// word (its index, for the point and area lists). False when a local variable has no helper:
// the caller's term ends there.
bool VariablePoint(TVariableBlock *globals, TVariableBlock *locals, double &x, double &y)
{
    const TIconCode code = CurrentTokenCode();
    const int bank = code / 1000;
    const int slot = code % 1000;
    // Banks 203 and 206 read the global block; the others read the local one, which can be null.
    TVariableBlock *block = (bank == 203 || bank == 206) ? globals : locals;
    if (!block) {
        if (Effects())
            RaiseCodedError(2);
        return false;
    }
    // The components of a single point are plain numeric variables in lower slots of the same
    // bank: for 203145, x comes from 203138 and y from 203139.
    auto component = [&](int n) { return ReadNumericVariable(*block, bank * 1000 + n, 0); };
    switch (slot) {
    case 144:
        PositionState().PositionInPixels = 0;
        x = component(136) * SceneCellWidth;
        y = component(137) * SceneCellHeight;
        break;
    case 145:
        x = component(138);
        y = component(139);
        break;
    case 146:
    case 149:
        x = component(140);
        y = component(141);
        break;
    case 147:
        x = component(142);
        y = component(143);
        break;
    case 148:
    case 150: {
        // The index stands behind the list word and is 0 when missing. The step back ends on the
        // last word of the variable, as for the slots without an index.
        NextToken();
        int32_t index = 0;
        ReadOptionalIntArg(0, index, 0);
        StepBack();
        const uint8_t type = ValueTypeOfBank(bank);
        const TIndexedElement e = FindIndexedElement(*block, type, slot, index);
        // An element that is not found leaves x and y unchanged.
        if (e.components[0] && e.components[1]) {
            // The casts are unchecked, so the type derived from the bank has to match the cell
            // type the block stores.
            if (type == RealType) {
                x = static_cast<TRealCell *>(e.components[0])->value;
                y = static_cast<TRealCell *>(e.components[1])->value;
            } else {
                x = static_cast<TIntCell *>(e.components[0])->value;
                y = static_cast<TIntCell *>(e.components[1])->value;
            }
        }
        break;
    }
    default:
        break;
    }
    return true;
}

bool LiveVariablePoint(double &x, double &y) { return VariablePoint(GlobalVariables(), CurrentLocals(), x, y); }

void CharacterCell(double &x, double &y)
{
    int32_t cx = 0, cy = 0;
    GetCharacterCellPosition(cx, cy);
    x = cx;
    y = cy;
}

void CellAheadPoint(double &x, double &y)
{
    int32_t cx = 0, cy = 0;
    GetCellAheadPosition(cx, cy);
    x = cx;
    y = cy;
}

// The position of the scene object named at RunPos, in pixels; RunPos behind its phrase.
void ObjectPoint(double &x, double &y) { ReadPositionArg(x, y); }

// A point variable of stack n (a variable file): the file is read into two blocks of their own
// for the one term. In scan mode no file is read; the variable's words are only passed over.
bool StackedVariablePoint(int32_t n, double &x, double &y)
{
    TStackBlocks blocks;
    if (Effects()) {
        blocks = LoadStackBlocks(n);
    } else {
        // Empty blocks let VariablePoint pass over the same words, a list index included, as it
        // does in a run.
        blocks.globals = NewVariableBlock();
        blocks.locals = NewVariableBlock();
    }
    const bool read = VariablePoint(blocks.globals.get(), blocks.locals.get(), x, y);
    // x and y are plain numbers by now and do not refer to the blocks.
    FreeVariableBlock(blocks.globals);
    FreeVariableBlock(blocks.locals);
    return read;
}

// The record of a mouse word: left, middle and right button, any button, the pointer.
const TMouseRecord &MouseRecordOf(TIconCode word)
{
    // Indexed by the distance from MouseLeftButton, so the entries must follow the order of the
    // icon codes, and a caller has to check that the word lies in MouseLeftButton..TheMouse first.
    static constexpr int records[] = {MouseLeftRecord, MouseMiddleRecord, MouseRightRecord, MouseAnyRecord,
                                      MousePointerRecord, MousePointerRecord};
    return RunState().MousePositions[static_cast<size_t>(records[word - MouseLeftButton])];
}

void MousePoint(TIconCode word, bool release, double &x, double &y)
{
    const TMouseRecord &r = MouseRecordOf(word);
    x = release ? r.UpX : r.DownX;
    y = release ? r.UpY : r.DownY;
}

// The coordinate words: at most two passes, X or x for the x component, Y or y for the y
// component (in mode 0 each once).
int CoordinateLoop(uint8_t mode, double &x, double &y, double defaultX, double defaultY, bool &snap)
{
    // A Y word overwrites y inside the loop, but mode 1 needs the entry value when only one pass
    // was made.
    const double rememberedY = y;
    double passes[2] = {x, y};
    int passCount = 0;
    // Starts at 2 and loses one when the loop stops early, so a single coordinate word returns 1
    // and a pair returns 2.
    int count = 2;
    bool tookX = false, tookY = false;
    while (passCount < 2) {
        const TIconCode w = CurrentTokenCode();
        bool isX;
        // resultScale also tells the two sorts of word apart further down: 1 means a pixel word.
        int32_t resultScale, cellScale;
        // Outside mode 1 a repeated component ends the loop: in "X 3 X 5" only the first is taken,
        // and the second X is left for the caller.
        if ((w == CellX || w == PixelX) && (mode == 1 || !tookX)) {
            isX = true;
            tookX = true;
            resultScale = w == CellX ? SceneCellWidth : 1;
            cellScale = w == CellX ? 1 : SceneCellWidth;
        } else if ((w == CellY || w == PixelY) && (mode == 1 || !tookY)) {
            isX = false;
            tookY = true;
            resultScale = w == CellY ? SceneCellHeight : 1;
            cellScale = w == CellY ? 1 : SceneCellHeight;
        } else {
            --count;
            break;
        }
        // One pixel word marks the whole pair as pixels, so a cell word beside it does not get the
        // point snapped.
        if (w == PixelX || w == PixelY)
            PositionState().PositionInPixels = 1;
        // A word with no number behind it gives the default of its component, not the x or y
        // passed in.
        double component = isX ? defaultX : defaultY;
        NextToken();
        if (CurrentTokenCode() == Screen) {
            // The output cursor: its pixel for the pixel words, the top-left pixel of its cell for
            // the cell words.
            const TOutputCursor &cursor = RunState().OutputCursor;
            const int32_t pixel = isX ? cursor.X : cursor.Y;
            const int32_t size = isX ? SceneCellWidth : SceneCellHeight;
            // With the cursor at 2 * SceneCellWidth + 5, a pixel word gives that pixel and a cell
            // word gives 2 * SceneCellWidth.
            component = resultScale == 1 ? pixel : FloorCell(pixel, size) * size;
            NextToken();
        } else {
            double value = 0.0;
            if (ReadScaledNumber(value, resultScale, cellScale))
                component = value;
        }
        (isX ? x : y) = component;
        passes[passCount++] = component;
        FetchToken();
    }
    if (mode == 1) {
        // Mode 1 returns the numbers in the order written, whatever their letters: pixel words "x
        // 5 x 9" give (5, 9), and a lone "y 7" gives x = 7 with y as it was on entry.
        x = passes[0];
        y = passCount > 1 ? passes[1] : rememberedY;
        snap = false;
    }
    return count;
}

// Term A: a position after the pixel or cell prefix.
int PrefixedTerm(double &x, double &y)
{
    // The prefix sets the unit, but a slot 144 value read later still clears the flag, so such a
    // point is snapped even after the pixel prefix.
    PositionState().PositionInPixels = CurrentTokenCode() == PixelsPrefix ? 1 : 0;
    NextToken();
    const TIconCode object = CurrentTokenCode();
    bool release = false;
    if (object >= MouseLeftButton && object <= TheMouse) {
        NextToken();
        // Read ahead of the switch because the option decides whether MousePoint takes the press
        // or the release coordinates.
        release = ReadReleaseOption();
        StepBack();
        TokenState().TokenCode = object;
    }
    const int bank = object / 1000;
    switch (object) {
    case ObjectPosition:
    case ObjectCell:
    case CmdTamrie:
    case CmdPicture:
    case Joystick:
    case OutText:
    case MousePointer:
    case AniIDDef:
        ObjectPoint(x, y);
        StepBack();
        break;
    case Screen:
        x = RunState().OutputCursor.X;
        y = RunState().OutputCursor.Y;
        break;
    case Area: {
        NextToken();
        int32_t n = 1;
        ReadIntArgument(0, n);
        if (n < 1 || n > AreaCount) {
            if (Effects())
                throw EAreaError(n);
            StepBack();
            return 2;
        }
        const TAreaRecord &area = Document().Areas[static_cast<size_t>(n - 1)];
        // The two coordinates are tested apart: an area with only x1 given replaces x and keeps
        // the caller's y.
        if (area.x1 != NotGiven)
            x = area.x1;
        if (area.y1 != NotGiven)
            y = area.y1;
        StepBack();
        break;
    }
    case TamriesDirection:
        CellAheadPoint(x, y);
        break;
    default:
        if (object >= MouseLeftButton && object <= TheMouse) {
            MousePoint(object, release, x, y);
            break;
        }
        if (IsConstantBank(bank) && CurrentTokenClass() == TokenPosition) {
            ConstantPoint(object, x, y);
        } else if (bank >= 202 && bank <= 210 && CurrentTokenClass() == TokenPosition) {
            if (!LiveVariablePoint(x, y)) {
                NextToken();
                return 2;
            }
        } else if (IsValueStart(false) || object == CommaSeparator) {
            // A leading comma skips x: after the pixel prefix, ", 40" keeps x and sets y to 40.
            ReadPixelPair(PositionState().PositionInPixels != 0, x, y);
            StepBack();
        } else {
            CharacterCell(x, y);
            // The word read is no part of the position. Stepping back onto the prefix makes the
            // NextToken below stop on that word again, so the next reader gets it.
            StepBack();
        }
        break;
    }
    // The branches that reach this point leave the reader on their last word, so one step passes
    // the whole phrase. A branch whose helper already went past its phrase steps back first; a new
    // branch must do the same.
    NextToken();
    if (PositionState().PositionInPixels == 0)
        Snap(x, y);
    return 2;
}

} // namespace

// The record counts columns and rows from 1, so a character in column 1, row 1 is at pixel (0, 0).
void GetCharacterCellPosition(int32_t &x, int32_t &y)
{
    const TSceneRecord &r = RunSceneRecord();
    x = SceneCellWidth * (r.column - 1);
    y = SceneCellHeight * (r.row - 1);
}

// Nothing is clamped at the scene's edge: facing west in column 1 gives x = -SceneCellWidth. A
// caller that looks up a cell or pixel with the result has to test the range itself.
void GetCellAheadPosition(int32_t &x, int32_t &y)
{
    const TSceneRecord &r = RunSceneRecord();
    const int32_t c = r.column;
    const int32_t row = r.row;
    switch (r.direction) {
    case SceneEast:
        x = SceneCellWidth * c;
        y = SceneCellHeight * (row - 1);
        break;
    case SceneSouth:
        x = SceneCellWidth * (c - 1);
        y = SceneCellHeight * row;
        break;
    case SceneWest:
        x = SceneCellWidth * (c - 2);
        y = SceneCellHeight * (row - 1);
        break;
    // Any direction but the three above takes the cell over the character.
    default:
        x = SceneCellWidth * (c - 1);
        y = SceneCellHeight * (row - 2);
        break;
    }
}

// Reads one term and returns how many components it gave: 2 for a whole point, 1 for a lone
// coordinate word, 0 when no position stands here. With 0, no word is consumed and x and y stay as
// they were. The incoming x and y are also what remains where a term supplies no value, as with an
// undefined constant.
int EvaluatePointTerm(uint8_t mode, double &x, double &y, double defaultX, double defaultY)
{
    TPositionState &ps = PositionState();
    ps.PositionInPixels = 0;
    int count = 2;
    bool snap = true;
    FetchToken();
    const TIconCode code = CurrentTokenCode();
    if (code == PixelsPrefix || code == CellsPrefix)
        return PrefixedTerm(x, y);

    const int bank = code / 1000;
    const int slot = code % 1000;
    if (code == ObjectPosition || code == ObjectCell || code == CmdTamrie || code == Joystick ||
        code == OutText || code == MousePointer) {
        ps.PositionInPixels = code == CmdTamrie ? 0 : 1;
        ObjectPoint(x, y);
    } else if (code >= MouseLeftButton && code <= TheMouse) {
        ps.PositionInPixels = 1;
        NextToken();
        const bool release = ReadReleaseOption();
        MousePoint(code, release, x, y);
    } else if (code == Heap) {
        ps.PositionInPixels = 1;
        NextToken();
        int32_t n = -1;
        // Without a stack number n is -1, which selects the running program's own variables; any
        // other number has the variable read from that stack's file.
        ReadOptionalIntArg(0, n, -1);
        if (!(n == -1 ? LiveVariablePoint(x, y) : StackedVariablePoint(n, x, y))) {
            NextToken();
            return 2;
        }
        // VariablePoint ends on the variable's last word, while a term has to end behind it.
        NextToken();
    } else if (IsConstantBank(bank) && CurrentTokenClass() == TokenPosition) {
        ps.PositionInPixels = 1;
        ConstantPoint(code, x, y);
        NextToken();
    } else if (bank >= 203 && bank <= 207 && IsPointSlot(slot) && CurrentTokenClass() == TokenPosition) {
        ps.PositionInPixels = 1;
        if (!LiveVariablePoint(x, y)) {
            NextToken();
            return 2;
        }
        NextToken();
    } else if (code == CellX || code == CellY || code == PixelX || code == PixelY) {
        count = CoordinateLoop(mode, x, y, defaultX, defaultY, snap);
    } else {
        return 0;
    }
    // A point given in cells is put on its cell's corner. Coordinate words in mode 1 switch this
    // off, because their two numbers need not be an x and a y.
    if (ps.PositionInPixels == 0 && count > 0 && snap)
        Snap(x, y);
    return count;
}

int EvaluatePointTermInt(uint8_t mode, int32_t &x, int32_t &y, int32_t defaultX, int32_t defaultY)
{
    double dx = x, dy = y;
    const int count = EvaluatePointTerm(mode, dx, dy, defaultX, defaultY);
    x = TruncSafe(dx);
    y = TruncSafe(dy);
    return count;
}

namespace {

struct TPoint {
    double x, y;
};

// The remainder of the whole parts (the divisor's is not 0). By -1 it is 0, as in the numeric
// expressions, which also keeps the lowest int32 from overflowing the division.
int32_t WholeRemainder(double a, double b)
{
    // Both fractions are dropped first, so 7.9 modulo 3.2 is 7 % 3 = 1. The result takes the sign
    // of the left side: -7 modulo 3 is -1.
    const int32_t divisor = TruncSafe(b);
    return divisor == -1 ? 0 : TruncSafe(a) % divisor;
}

// P := P op T for the products; false when the step was refused (P unchanged).
void MultiplyPointTerms(TPoint &p, TIconCode op, const TPoint &t)
{
    if (op == TimesOp) {
        p.x *= t.x;
        p.y *= t.y;
    } else {
        // A term with a zero component divides by zero; so does a modulo by a component
        // whose whole part is 0.
        bool zero = t.x == 0.0 || t.y == 0.0;
        if (op == ModuloOp && !zero)
            zero = TruncSafe(t.x) == 0 || TruncSafe(t.y) == 0;
        if (zero) {
            if (Effects()) {
                // The reader already stands behind the refused term; moving it back reports the
                // error at the term's last word. The remaining count changes the opposite way to
                // match.
                RunPos() -= 1;
                RunItemsLeft() += 1;
                EvaluationErrors().ProgramErrorCode = 1;
                RaiseOrRecordRuntimeError(-2);
            }
            return;
        }
        TPoint r;
        if (op == DivideOp) {
            r.x = p.x / t.x;
            r.y = p.y / t.y;
        } else {
            r.x = WholeRemainder(p.x, t.x);
            r.y = WholeRemainder(p.y, t.y);
        }
        p = r;
    }
    // Large products can reach infinity, and infinity times 0 is not a number. In scan mode this
    // passes without an error.
    if (std::isnan(p.x) || std::isnan(p.y)) {
        if (Effects())
            RaiseCodedError(6);
    }
}

void AddPointTerms(TPoint &s, TIconCode op, const TPoint &p)
{
    if (op == MinusOp) {
        s.x -= p.x;
        s.y -= p.y;
    } else {
        s.x += p.x;
        s.y += p.y;
    }
}

} // namespace

// s holds the finished sum, p the running product and t the latest term; each operator waits until
// the term behind it has been read. For (10, 20) + (3, 4) * (2, 2), the plus moves the first point
// into s, the times makes p (3, 4), and the closing steps make p (6, 8) and s (16, 28).
int EvaluatePointExpression(uint8_t mode, double &x, double &y, double defaultX, double defaultY)
{
    FetchToken();
    // A word of another class goes to the term reader alone, so an operator behind it is not taken
    // as part of a point expression.
    if (CurrentTokenClass() != TokenPosition)
        return EvaluatePointTerm(mode, x, y, defaultX, defaultY);
    // The first term starts from the caller's x and y, so a partial term keeps the other
    // component; later terms start from (0, 0). Starting p at (1, 1) with a pending times makes
    // the first product equal its first term.
    TPoint s{0, 0}, p{1, 1}, t{x, y};
    TIconCode sumOp = PlusOp, productOp = TimesOp;
    int count = 0;
    for (;;) {
        // The result is the largest count among the terms: a lone coordinate plus a whole point
        // returns 2.
        count = std::max(count, EvaluatePointTerm(mode, t.x, t.y, defaultX, defaultY));
        FetchToken();
        const TIconCode op = CurrentTokenCode();
        if (op == PlusOp || op == MinusOp) {
            MultiplyPointTerms(p, productOp, t);
            AddPointTerms(s, sumOp, p);
            t = {0, 0};
            p = {1, 1};
            sumOp = op;
            productOp = TimesOp;
        } else if (op == TimesOp || op == DivideOp || op == ModuloOp) {
            MultiplyPointTerms(p, productOp, t);
            t = {0, 0};
            productOp = op;
        } else {
            break;
        }
        NextToken();
        if (CurrentTokenClass() != TokenPosition)
            break;
    }
    // The last term is still pending when the loop ends. After a trailing plus or minus t is (0,
    // 0), so nothing is added to s.
    MultiplyPointTerms(p, productOp, t);
    AddPointTerms(s, sumOp, p);
    x = s.x;
    y = s.y;
    return count;
}

int EvaluatePointExpressionInt(uint8_t mode, int32_t &x, int32_t &y, int32_t defaultX, int32_t defaultY)
{
    double dx = x, dy = y;
    const int count = EvaluatePointExpression(mode, dx, dy, defaultX, defaultY);
    x = TruncSafe(dx);
    y = TruncSafe(dy);
    return count;
}

// Columns and rows counted from 0 go in and come out, with pixels in between: column 3 enters as 3
// * SceneCellWidth and returns as 3 if no position follows. A pixel inside a cell gives that cell,
// and a negative pixel gives a negative one.
int EvaluateCellPointExpression(uint8_t mode, int32_t &column, int32_t &row, int32_t defaultColumn,
                                int32_t defaultRow)
{
    int32_t x = column * SceneCellWidth;
    int32_t y = row * SceneCellHeight;
    const int count = EvaluatePointExpressionInt(mode, x, y, defaultColumn * SceneCellWidth, defaultRow * SceneCellHeight);
    column = FloorCell(x, SceneCellWidth);
    row = FloorCell(y, SceneCellHeight);
    return count;
}

// Passes over a position expression and returns the largest component count among its terms, 0
// when no position stands here. The values are thrown away; what matters is where the reader ends.
int MeasurePositionExpression()
{
    int count = 0;
    FetchToken();
    // The caller's mode comes back afterwards: a statement being skipped stays in scan mode for
    // the words after the position (forcing effects on there would let a skipped statement ask
    // the user, raise errors or change the run).
    while (CurrentTokenClass() == TokenPosition) {
        int32_t x = 0, y = 0;
        int c = 0;
        {
            TEffectsOff scan;
            c = EvaluatePointTermInt(0, x, y, 0, 0);
        }
        count = std::max(count, c);
        FetchToken();
        const TIconCode op = CurrentTokenCode();
        if (op != PlusOp && op != MinusOp && op != TimesOp && op != DivideOp && op != ModuloOp)
            break;
        NextToken();
        if (CurrentTokenClass() != TokenPosition) {
            // The operator joins the point to something that is no position. It is left unread,
            // and PointStartsValue recognises a value by finding it there.
            StepBack();
            break;
        }
    }
    return count;
}

// Reads "x, y" behind a prefix. A missing number must leave its component alone: the incoming
// value is already in pixels, and scaling it again would multiply it by the cell size. In cells,
// "3, 2" gives 3 * SceneCellWidth and 2 * SceneCellHeight.
void ReadPixelPair(bool inPixels, double &x, double &y)
{
    FetchToken();
    double v = x;
    if (ReadNumberArgument(0, false, v) != 0)
        x = inPixels ? v : v * SceneCellWidth;
    AcceptSeparator();
    v = y;
    if (ReadNumberArgument(0, false, v) != 0)
        y = inPixels ? v : v * SceneCellHeight;
}

// Looks ahead and tells whether an operator remains behind the position expression, which makes
// the point the start of a larger value. Position and count are put back together, and the last
// FetchToken reloads the token, so the caller finds the reader where it was.
bool PointStartsValue()
{
    const int32_t pos = RunPos();
    const int32_t left = RunItemsLeft();
    FetchToken();
    bool result = false;
    if (CurrentTokenClass() == TokenPosition) {
        MeasurePositionExpression();
        FetchToken();
        result = CurrentTokenClass() == TokenOperator;
    }
    RunPos() = pos;
    RunItemsLeft() = left;
    FetchToken();
    return result;
}

void ReadItemAtPosition(int32_t &item, bool singleTerm)
{
    FetchToken();
    int32_t x = 0, y = 0, dx = 0, dy = 0;
    // Two different fallbacks: a component that is not mentioned keeps the cell in front of the
    // character, while a coordinate word without a number takes the character's own cell.
    GetCellAheadPosition(x, y);
    GetCharacterCellPosition(dx, dy);
    if (singleTerm)
        EvaluatePointTermInt(0, x, y, dx, dy);
    else
        EvaluatePointExpressionInt(0, x, y, dx, dy);
    const int32_t col = FloorCell(x, SceneCellWidth);
    const int32_t row = FloorCell(y, SceneCellHeight);
    // Columns and rows count from 0 here. A point outside the scene gives 151 without an error,
    // and an empty cell gives 0.
    if (col < 0 || col >= SceneColumns || row < 0 || row >= SceneRows) {
        item = 151;
        return;
    }
    const TIconCode cell = RunSceneRecord().cell(col, row);
    item = cell == EmptySceneCell ? 0 : cell;
}

namespace {

// Orders the corners so that left <= right and top <= bottom: (50, 10) to (20, 40) becomes (20,
// 10) to (50, 40).
void Normalise(int32_t &left, int32_t &top, int32_t &right, int32_t &bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

bool IsAnimationValueWord(TIconCode code)
{
    // The range takes in whatever codes lie between its two ends; AnimationSetting answers 0 for
    // one it has no case for.
    return (code >= CmdAniNumber && code <= CmdAniTrail) || code == CmdAniStyle || code == CmdAniPhase ||
           code == CmdAniHidePlay || code == CmdAniStart;
}

// The value of an animation setting of an item; prefixed: the setting itself, plain: where the
// running animation stands.
int32_t AnimationSetting(const TRunAnimatedItem &a, TIconCode word, bool prefixed)
{
    const TSequenceStepper &phases = a.phaseStepper;
    switch (word) {
    case CmdAniNumber:
        if (prefixed)
            return phases.repetitions;
        // Whole rounds completed: position 7 with 3 phases a round gives 2. The test keeps an item
        // without phases from dividing by zero.
        return phases.count > 0 ? phases.positions.value / phases.count : 0;
    case CmdAniTime:
        return a.ticks;
    case CmdAniVisibility:
        return a.visibility;
    case CmdAniEnd:
        return phases.last;
    case CmdAniTrail:
        return a.trace;
    case CmdAniStyle:
        if (prefixed)
            return phases.pingPong ? 1 : 0;
        // The subtraction is done in 64 bits because two distant int32 values could overflow it.
        // With first 1 and last 4 the distance is 3, so phases up to 3 give 1 and phase 4 gives
        // -1.
        return std::llabs(static_cast<int64_t>(phases.first) - phases.last) < a.phase ? -1 : 1;
    case CmdAniPhase:
        return prefixed ? phases.positions.end : a.phase;
    case CmdAniStart:
        return phases.first;
    default:
        return 0;
    }
}

} // namespace

// Reads a rectangle from an area variable, an animated item or a numbered area, and returns the
// item's index from 0 for an animated item, otherwise -1. Since -1 also comes back when a number
// is refused in scan mode, it does not tell success from failure. given is 1 only when a number
// was written out.
int32_t ReadRectangleArgument(int32_t &left, int32_t &top, int32_t &right, int32_t &bottom, uint8_t &given)
{
    FetchToken();
    given = 0;
    int32_t result = -1;
    const TIconCode code = CurrentTokenCode();
    if (IsAreaVariableCode(code)) {
        ReadAreaArgsInt(0, left, top, right, bottom, 0, 0, 0, 0);
    } else if (code == AniIDDef) {
        NextToken();
        int32_t n = 1;
        given = ReadIntArgument(0, n) ? 1 : 0;
        if (!given)
            n = 1;
        if (n < 1 || n > AnimatedItemCount) {
            if (Effects())
                RaiseCodedError(7);
            return -1;
        }
        const TRunAnimatedItem &a = AnimatedItemState().AnimatedItems[static_cast<size_t>(n - 1)];
        left = a.x;
        top = a.y;
        // An animated item counts as exactly one cell in size, whatever picture it shows.
        right = a.x + SceneCellWidth;
        bottom = a.y + SceneCellHeight;
        result = n - 1;
    } else {
        NextToken();
        int32_t n = 1;
        given = ReadIntArgument(0, n) ? 1 : 0;
        if (!given)
            n = 1;
        if (n < 1 || n > AreaCount) {
            if (Effects())
                throw EAreaError(n);
            return -1;
        }
        const TAreaRecord &area = Document().Areas[static_cast<size_t>(n - 1)];
        left = area.x1;
        top = area.y1;
        right = area.x2;
        bottom = area.y2;
        if (!area.defined) {
            if (Effects())
                throw EAreaError(n);
            return -1;
        }
    }
    Normalise(left, top, right, bottom);
    return result;
}

void ReadAnimationValue(int32_t &value)
{
    FetchToken();
    bool prefixed = false;
    if (CurrentTokenCode() == AniIDDef) {
        NextToken();
        prefixed = true;
    }
    const TIconCode word = CurrentTokenCode();
    if (!IsAnimationValueWord(word)) {
        // No setting after the item word: the item in front of the character. The operand
        // ends on the item word.
        int32_t x = 0, y = 0;
        GetCellAheadPosition(x, y);
        const int32_t col = FloorCell(x, SceneCellWidth);
        const int32_t row = FloorCell(y, SceneCellHeight);
        if (col < 0 || col >= SceneColumns || row < 0 || row >= SceneRows) {
            value = 151;
        } else {
            const TIconCode cell = RunSceneRecord().cell(col, row);
            value = cell == EmptySceneCell ? 0 : cell;
        }
        if (prefixed)
            StepBack();
        return;
    }
    NextToken();
    int32_t n = 0;
    // Without a number the current item is meant. CurrentAnimItem counts from 0, and the clamp
    // turns an index of -1 into item 1.
    if (!ReadIntArgument(0, n))
        n = std::clamp(AnimatedItemState().CurrentAnimItem + 1, 1, AnimatedItemCount);
    if (n < 1 || n > AnimatedItemCount) {
        if (Effects())
            RaiseCodedError(7);
        // Where no error ends the run, the refused number itself becomes the value and the reader
        // still ends on the last word read.
        value = n;
        StepBack();
        return;
    }
    value = AnimationSetting(AnimatedItemState().AnimatedItems[static_cast<size_t>(n - 1)], word, prefixed);
    StepBack();
}

void ReleaseInputState()
{
    // The mouse capture is the window's: the error handler has it let go with the buttons
    // (TRunHost::ReleaseMouseButtons), which also posts their releases.
    TRunState &s = RunState();
    // Counts and tables describe the same keys and buttons and are cleared together; otherwise a
    // table could still show a key as down that the count no longer includes.
    s.HeldKeyCount = 0;
    s.HeldButtonCount = 0;
    s.KeyDownTable.fill(0);
    s.ScanCodeDownTable.fill(0);
}

} // namespace tamrie
