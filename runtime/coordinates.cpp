/*
 * Reads positions and areas from the program text and carries out the commands that place the
 * character, animated items, the output cursor and the mouse pointer. Positions are in pixels, and
 * a cell is 39 by 29 of them; cell forms are derived by dividing or snapping. GetObjectPosition
 * finds where a named object is, and ReadPositionArg and EvalObjectCoordinate build on it.
 * ReadAreaArgs tries the area forms in turn and falls back to two points. The coordinate and
 * position states record whether the last phrase was in pixels or cells, so they hold only until
 * the next one is read.
 */
#include "runtime/coordinates.h"

#include <array>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/interfaces/run_host.h"
#include "core/scene.h"
#include "core/shared_helpers.h"
#include "interpreter/animated_items.h"
#include "interpreter/blocks.h"
#include "interpreter/character.h"
#include "interpreter/joystick.h"
#include "interpreter/lookups.h"
#include "interpreter/picture_size.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/input_caret.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "language/number_text.h"
#include "runtime/argument_readers.h"
#include "runtime/drawing_fonts.h"
#include "runtime/event_queue.h"
#include "runtime/variable_files.h"
#include "runtime/variables.h"
#include "runtime/stack_statement.h"

namespace tamrie {

namespace {

constexpr int32_t MaxInt32 = 2147483647;
constexpr int32_t CellPixelsX = 39;
constexpr int32_t CellPixelsY = 29;

// Moves a coordinate to the left edge of its cell: 80 becomes 78, and -1 becomes -39 because the
// division rounds down.
int32_t SnapX(int32_t x) { return FloorDiv(x, CellPixelsX) * CellPixelsX; }
int32_t SnapY(int32_t y) { return FloorDiv(y, CellPixelsY) * CellPixelsY; }

// Areas that are stored, in variables or as constants, are held in pixels, so no flag of an
// earlier cell phrase may remain.
void SetAreaFlagsForStoredArea()
{
    PositionState().PositionInPixels = 1;
    CoordinateState().AreaInPixels = 1;
    CoordinateState().AreaInCells = 0;
}

// The four coordinates of an area variable (slot 149: the variables of slots 140..143 of its
// bank; slot 150: an element of its indexed list) of block. The variable's word is at RunPos.
void ReadAreaVariable(TVariableBlock *block, TIconCode code, std::array<double, 4> &corners)
{
    const int bank = code / 1000;
    const int slot = code % 1000;
    NextToken();
    // The four corners are separate variables here: for bank 203 they are 203140 to 203143.
    if (slot == 149) {
        if (block)
            for (int i = 0; i < 4; ++i)
                corners[static_cast<size_t>(i)] = ReadNumericVariable(*block, bank * 1000 + 140 + i, 0);
        return;
    }
    int32_t index = 0;
    // The index is read before block is tested, so a scan without a block still passes over all
    // words of the reference.
    ReadOptionalIntArg(0, index, 0);
    if (!block)
        return;
    // Banks 203 and 204 hold integer cells and the others real cells; the element must be looked
    // up and cast as the same kind.
    const bool integers = bank == 203 || bank == 204;
    const TIndexedElement element = FindIndexedElement(*block, integers ? 0 : RealType, 150, index);
    for (size_t i = 0; i < 4; ++i) {
        // A component that is missing or was never set leaves the caller's corner as it was.
        if (!element.components[i])
            continue;
        if (integers) {
            const auto *cell = static_cast<const TIntCell *>(element.components[i]);
            if (cell->defined)
                corners[i] = cell->value;
        } else {
            const auto *cell = static_cast<const TRealCell *>(element.components[i]);
            if (cell->defined)
                corners[i] = cell->value;
        }
    }
}

// Constant banks are left out because their areas come from the icon name table, not from a
// variable block.
bool IsVariableAreaCode(TIconCode code)
{
    const int bank = code / 1000;
    return IsAreaVariableCode(code) && !IsConstantBank(bank);
}

} // namespace

// For a positive b this rounds down, also below zero, where plain division would round toward
// zero: -1 by 39 becomes -39 / 39 = -1. The 64-bit sum keeps the shift from overflowing near the
// smallest a. Division by 0 gives 0.
int32_t FloorDiv(int32_t a, int32_t b)
{
    if (b == 0)
        return 0;
    const int64_t absB = b < 0 ? -static_cast<int64_t>(b) : b;
    const int64_t n = a < 0 ? static_cast<int64_t>(a) - (absB - 1) : a;
    return static_cast<int32_t>(n / b);
}

void CharacterPixelPosition(int32_t &x, int32_t &y)
{
    const TSceneRecord &scene = RunSceneRecord();
    // The scene counts columns and rows from 1: column 3 starts at pixel 78, and column 0, just
    // outside the scene, at -39.
    x = (scene.column - 1) * CellPixelsX;
    y = (scene.row - 1) * CellPixelsY;
}

// Walks from the character in its direction to the first cell with a positive code. Returns that
// code, or with countOnly the number of cells passed; when the edge comes first the code form
// answers 151. With the character in column 3 facing east and an item in column 6, two cells are
// passed.
int32_t FirstItemAhead(bool countOnly)
{
    const TSceneRecord &scene = RunSceneRecord();
    int32_t column = scene.column - 1;
    int32_t row = scene.row - 1;
    int32_t dx = 0, dy = 0;
    switch (scene.direction) {
    case SceneEast: dx = 1; break;
    case SceneSouth: dy = 1; break;
    case SceneWest: dx = -1; break;
    case SceneNorth: dy = -1; break;
    // Without a direction both steps are 0 and the walk below would never leave its cell.
    default: return countOnly ? 0 : 151;
    }
    int32_t passed = 0;
    for (;;) {
        // The step comes before the look, so the character's own cell is not examined, and the
        // edge test comes before the cell is read.
        column += dx;
        row += dy;
        if (column < 0 || column >= SceneColumns || row < 0 || row >= SceneRows)
            return countOnly ? passed : 151;
        const TIconCode code = scene.cell(column, row);
        if (code > 0)
            return countOnly ? passed : code;
        ++passed;
    }
}

void ReadPointDefaulted(int32_t &x, int32_t &y)
{
    // The values passed in become the defaults, so callers set x and y to the current position
    // before the call.
    const int32_t defaultX = x;
    const int32_t defaultY = y;
    EvaluatePointExpressionInt(0, x, y, defaultX, defaultY);
}

void GetObjectPosition(int32_t &x, int32_t &y)
{
    FetchToken();
    TIconCode code = TokenState().TokenCode;
    const bool namesObject = code == CmdTamrie || code == TamriesDirection || code == AniIDDef || code == CmdPicture ||
                             code == Area || (code >= MouseLeftButton && code <= MouseNoButton) || code == OutText ||
                             code == MousePointer || code == Joystick;
    // With no object named, the character is meant. The step back makes up for the NextToken that
    // ReadPositionArg does after this call, so the word found here is not lost.
    if (!namesObject) {
        code = CmdTamrie;
        StepBack();
    }
    switch (code) {
    case CmdTamrie:
        CharacterPixelPosition(x, y);
        return;
    case TamriesDirection:
        GetCellAheadPosition(x, y);
        return;
    case Area: {
        NextToken();
        int32_t n = 1;
        ReadOptionalIntArg(0, n, 1);
        // The argument reader has gone one word past the phrase. Stepping back leaves the reader
        // on the phrase's last word, as for the objects without an argument.
        StepBack();
        // A number out of range picks the nearest area instead of failing, and an area that is not
        // defined gives 0, 0.
        n = ClampInt(n, 1, AreaCount);
        const TAreaRecord &area = Document().Areas[static_cast<size_t>(n - 1)];
        if (area.defined) {
            x = area.x1;
            y = area.y1;
        } else {
            x = 0;
            y = 0;
        }
        return;
    }
    case AniIDDef: {
        NextToken();
        int32_t n = 1;
        // The current item is counted from 0 and the program's numbers from 1, hence the + 1 here
        // and the n - 1 below.
        ReadOptionalIntArg(0, n, AnimatedItemState().CurrentAnimItem + 1);
        StepBack();
        const TRunAnimatedItem &item =
            AnimatedItemState().AnimatedItems[static_cast<size_t>(ClampInt(n - 1, 0, AnimatedItemCount - 1))];
        x = item.x;
        y = item.y;
        return;
    }
    case MouseLeftButton:
    case MouseMiddleButton:
    case MouseRightButton:
    case MouseAnyButton:
    case MouseNoButton:
    case MousePointer: {
        NextToken();
        const bool release = ReadReleaseOption();
        StepBack();
        // Stays the pointer's own record for MousePointer, which the switch below does not list.
        int record = MousePointerRecord;
        switch (code) {
        case MouseLeftButton: record = MouseLeftRecord; break;
        case MouseMiddleButton: record = MouseMiddleRecord; break;
        case MouseRightButton: record = MouseRightRecord; break;
        case MouseAnyButton: record = MouseAnyRecord; break;
        default: break;
        }
        const TMouseRecord &m = RunState().MousePositions[static_cast<size_t>(record)];
        // Each record keeps two places, and the release option chooses the second.
        x = release ? m.UpX : m.DownX;
        y = release ? m.UpY : m.DownY;
        return;
    }
    case OutText:
        x = RunState().OutputCursor.X;
        y = RunState().OutputCursor.Y;
        return;
    case Joystick: {
        // The joystick's number stands after its icon, as the numbers of the other objects do.
        NextToken();
        const TJoystickDevice *device = ReadJoystickArgument(nullptr);
        StepBack();
        ReadJoystickPosition(device, x, y);
        return;
    }
    case CmdPicture:
        // A picture names no place: its position is its size.
        ReadPictureSizeArgument(x, y);
        return;
    default:
        x = 0;
        y = 0;
        return;
    }
}

void ReadPositionArg(double &x, double &y)
{
    FetchToken();
    // Remembered before the icon is accepted, because the cell form needs snapping at the end.
    const TIconCode entry = TokenState().TokenCode;
    // Either coordinates icon may lead the phrase, as the program text shows it; left in place,
    // the cell form would name no object and stay to be read again after the phrase.
    if (!AcceptToken(ObjectPosition))
        AcceptToken(ObjectCell);
    int32_t px = 0, py = 0;
    GetObjectPosition(px, py);
    NextToken();
    // The result stays in pixels: for the cell form x = 50 and y = 50 become 39 and 29, the corner
    // of the cell.
    if (entry == ObjectCell) {
        px = SnapX(px);
        py = SnapY(py);
    }
    x = px;
    y = py;
}

// Gives one coordinate of an object, returning 0, or 2 with value untouched when the word is none
// of the four coordinate icons. Unlike ReadPositionArg the cell forms give a cell number counted
// from 0, so x = 78 gives 2.
uint8_t EvalObjectCoordinate(bool &inCells, double &value)
{
    FetchToken();
    const TIconCode command = TokenState().TokenCode;
    NextToken();
    int32_t x = 0, y = 0;
    GetObjectPosition(x, y);
    inCells = command == ObjectCellX || command == ObjectCellY;
    switch (command) {
    case ObjectCellX: value = FloorDiv(x, CellPixelsX); return 0;
    case ObjectCellY: value = FloorDiv(y, CellPixelsY); return 0;
    case ObjectPixelX: value = x; return 0;
    case ObjectPixelY: value = y; return 0;
    default: return 2;
    }
}

void ExecuteSetPositionCommand(TIconCode code)
{
    // The cases compare the last three digits of the code with each command's offset from
    // CommandCodeBase.
    switch (code % 1000) {
    case CmdTamrie - CommandCodeBase: {
        int32_t x = 0, y = 0;
        CharacterPixelPosition(x, y);
        ReadPointDefaulted(x, y);
        // The arguments are read before this test, so that a scan also ends behind them.
        if (!Effects())
            return;
        TSceneRecord &scene = RunSceneRecord();
        // The cell is marked for redrawing both before and after the move; without the first call
        // the character's old picture could stay on the screen.
        InvalidateCell(scene.column - 1, scene.row - 1);
        // Truncating division: 0 places the character just outside the left or top edge.
        scene.column = static_cast<int16_t>(ClampInt(x / CellPixelsX + 1, 0, SceneColumns));
        // Pixel 60 gives 60 / 29 + 1 = row 3. The clamp keeps a far position at most on the last
        // row or at 0.
        scene.row = static_cast<int16_t>(ClampInt(y / CellPixelsY + 1, 0, SceneRows));
        InvalidateCell(scene.column - 1, scene.row - 1);
        return;
    }
    case AniIDDef - CommandCodeBase: {
        int32_t n = 1;
        ReadOptionalIntArg(0, n, AnimatedItemState().CurrentAnimItem + 1);
        // An item is about to be changed, so a wrong number is an error here, while
        // GetObjectPosition only clamps it.
        if (n < 1 || n > AnimatedItemCount) {
            if (!Effects())
                return;
            EvaluationErrors().ProgramErrorCode = 7;
            throw ESyntaxError(TUiText{CodedErrorText});
        }
        TRunAnimatedItem &item = AnimatedItemState().AnimatedItems[static_cast<size_t>(n - 1)];
        int32_t x = item.x, y = item.y;
        ReadPointDefaulted(x, y);
        if (!Effects())
            return;
        // One redraw for both coordinates.
        item.BeginUpdate();
        item.SetX(x);
        item.SetY(y);
        item.EndUpdate();
        return;
    }
    case OutText - CommandCodeBase: {
        TOutputCursor &cursor = RunState().OutputCursor;
        // Caret, position and font are each optional but are looked for in this order. The
        // infinity sign passes the largest 32-bit number as the caret place.
        if (AcceptToken(CmdInfinity)) {
            if (Effects())
                SetInputCaret(MaxInt32);
        } else if (IsValueStart(false)) {
            int32_t n = 0;
            ReadIntArgument(0, n);
            if (Effects())
                SetInputCaret(n);
        }
        FetchToken();
        // Tested first because a cursor command may set only the caret or the font; the cursor
        // then keeps its place.
        if (TokenState().TokenClass == TokenPosition) {
            int32_t x = cursor.X, y = cursor.Y;
            ReadPointDefaulted(x, y);
            if (Effects()) {
                cursor.X = x;
                cursor.Y = y;
            }
        }
        FetchToken();
        // A font after the cursor becomes the font of later outputs, as the font statement sets it.
        if (AcceptToken(OTFont))
            ExecuteFontCommand();
        return;
    }
    case MousePointer - CommandCodeBase: {
        TMouseRecord &pointer = RunState().MousePositions[MousePointerRecord];
        int32_t x = pointer.DownX, y = pointer.DownY;
        ReadPointDefaulted(x, y);
        if (!Effects())
            return;
        RunHost().MovePointerTo(x, y);
        // The pointer's pair follows at once, as the window's move handler would make it.
        pointer.DownX = pointer.UpX = x;
        pointer.DownY = pointer.UpY = y;
        return;
    }
    default:
        return;
    }
}

void ExecuteCharacterCommand()
{
    TSceneRecord &scene = RunSceneRecord();
    TCharacterState &character = CharacterState();
    // Marks the cell the character is leaving; the new one is marked at the end, after the
    // changes.
    InvalidateCell(scene.column - 1, scene.row - 1);
    if (IsValueStart(false)) {
        int32_t n = 0;
        ReadIntArgument(0, n);
        // The number packs the whole state: bit 0 shown, bit 1 cloud, bits 3 and 4 direction, bits
        // 5 to 8 column, bits 9 to 12 row. 585 is 512 + 64 + 8 + 1, which means shown, no cloud,
        // direction 2, column 3 and row 2.
        character.CharacterShown = n & 1;
        character.CloudEnabled = (n >> 1) & 1;
        scene.direction = static_cast<int16_t>(((n >> 3) & 3) + 1);
        const int32_t column = (n >> 5) & 15;
        // Four bits can hold more than the scene has, so a column outside it leaves the old one in
        // place, and the row is treated alike.
        if (column < SceneColumns)
            scene.column = static_cast<int16_t>(column + 1);
        const int32_t row = (n >> 9) & 15;
        if (row < SceneRows)
            scene.row = static_cast<int16_t>(row + 1);
    } else {
        for (;;) {
            // The words may come in any order and number, with or without separators. A round that
            // moves nothing ends the loop, so each branch has to consume what it recognises.
            const int32_t start = RunPos();
            FetchToken();
            const TIconCode code = TokenState().TokenCode;
            if (code == CmdMrak) {
                NextToken();
                character.CloudEnabled = 1;
                // An item directly after the cloud word is the cloud's picture; elsewhere in the
                // list an item is the character's.
                if (TokenState().TokenClass == TokenItem)
                    character.CloudGlyphBase = ReadKeyOrItemArgument();
            } else if (code == CmdNeMrak) {
                NextToken();
                character.CloudEnabled = 0;
            } else if (code == CmdHide || code == CmdUnhide) {
                NextToken();
                character.CharacterShown = code == CmdUnhide ? 1 : 0;
            } else if (code >= CmdTurnEast && code <= CmdTurnNorth) {
                NextToken();
                // Relies on the four turn codes being consecutive and in the order of the scene's
                // directions, which start at 1.
                scene.direction = static_cast<int16_t>(code - CmdTurnEast + 1);
            } else if (TokenState().TokenClass == TokenItem) {
                character.CharacterGlyphBase = ReadKeyOrItemArgument();
            } else if (TokenState().TokenClass == TokenPosition) {
                int32_t column = scene.column - 1;
                int32_t row = scene.row - 1;
                EvaluateCellPointExpression(0, column, row, column, row);
                // A position outside the scene is dropped as a whole; column and row are not
                // clamped or taken singly.
                if (column >= 0 && column < SceneColumns && row >= 0 && row < SceneRows) {
                    scene.column = static_cast<int16_t>(column + 1);
                    scene.row = static_cast<int16_t>(row + 1);
                }
            }
            AcceptSeparator();
            if (RunPos() == start)
                break;
        }
    }
    ResetStepTime();
    FlushScene();
    InvalidateCell(scene.column - 1, scene.row - 1);
}

// Passes over what ExecuteCharacterCommand would read, without changing the character. A word
// added to one has to be added to the other, or a skipped command would end at a different place.
void SkipCharacterCommand()
{
    for (;;) {
        const int32_t start = RunPos();
        for (TIconCode code :
             {CmdMrak, CmdNeMrak, CmdHide, CmdUnhide, CmdTurnEast, CmdTurnSouth, CmdTurnWest, CmdTurnNorth})
            AcceptToken(code);
        FetchToken();
        if (TokenState().TokenClass == TokenItem)
            SkipItemArgument();
        // The order within a round does not matter, since rounds repeat until one moves nothing.
        MeasurePositionExpression();
        AcceptSeparator();
        // A number argument, passed over.
        {
            TEffectsOff scan;
            double ignored = 0;
            ReadNumberArgument(0, false, ignored);
        }
        if (RunPos() == start)
            break;
    }
}

// Returns how many coordinates were given, 4 for a whole area read from one word or object, and
// leaves the others to the defaults. The single-source forms are tried first; count stays -1 until
// one fits, and only then are two points read.
int ReadAreaArgs(uint8_t mode, double &x1, double &y1, double &x2, double &y2, double defaultX1,
                 double defaultY1, double defaultX2, double defaultY2)
{
    TCoordinateState &state = CoordinateState();
    FetchToken();
    state.AreaInPixels = 1;
    bool snap = false;
    TIconCode code = TokenState().TokenCode;
    int count = -1;
    std::array<double, 4> corners{x1, y1, x2, y2};
    // The blocks of a stack file live until its area variable has been read.
    TStackBlocks stacked;
    bool fromStack = false;

    if (code == PixelsPrefix || code == CellsPrefix) {
        NextToken();
        // A prefix belongs to the area only when an area variable follows. Otherwise it is given
        // back, to be read as part of the first point.
        if (IsAreaVariableCode(TokenState().TokenCode)) {
            snap = code == CellsPrefix;
            code = TokenState().TokenCode;
        } else {
            StepBack();
        }
    }

    if (code == Area) {
        // ReadAreaArgument works on integers, so the corners pass through a rounded-off copy.
        std::array<int32_t, 4> stored{TruncSafe(corners[0]), TruncSafe(corners[1]), TruncSafe(corners[2]),
                                      TruncSafe(corners[3])};
        ReadAreaArgument(stored[0], stored[1], stored[2], stored[3]);
        for (size_t i = 0; i < 4; ++i)
            corners[i] = stored[i];
        SetAreaFlagsForStoredArea();
        count = 4;
    } else if (code == Heap) {
        // A stack value: an optional stack number, then the area variable; with a number the
        // variable is read from that stack's file.
        const int32_t heapPos = RunPos();
        const int32_t heapLeft = RunItemsLeft();
        NextToken();
        int32_t stack = -1;
        {
            TEffectsOff scan;
            ReadOptionalIntArg(0, stack, -1);
        }
        if (IsVariableAreaCode(TokenState().TokenCode)) {
            // Without a number the variable is taken from the running program's own blocks below.
            fromStack = stack != -1;
            // In scan mode no file is read: the variable's words are only passed over.
            if (fromStack && Effects())
                stacked = LoadStackBlocks(stack);
            code = TokenState().TokenCode;
        } else {
            // No area variable followed, so the stack word is given back to the point expressions,
            // with position and remaining count restored together.
            RunPos() = heapPos;
            RunItemsLeft() = heapLeft;
            FetchToken();
        }
    }

    // The second test makes sure that code is still the current word and was not left over from a
    // branch that moved the reader.
    if (count < 0 && IsVariableAreaCode(code) && TokenState().TokenCode == code) {
        const int bank = code / 1000;
        const bool global = bank == 203 || bank == 206 || bank == 209;
        TVariableBlock *block = global ? GlobalVariables() : CurrentLocals();
        // A stack file brings its own locals, so only the live ones need a call frame; without one
        // a local area is error 2.
        if (fromStack)
            block = global ? stacked.globals.get() : stacked.locals.get();
        else if (!global && !TopCallFrame() && Effects()) {
            EvaluationErrors().ProgramErrorCode = 2;
            throw ESyntaxError(TUiText{CodedErrorText});
        }
        // A null block makes ReadAreaVariable pass over the words and leave the corners alone,
        // which is what a scan needs.
        ReadAreaVariable(Effects() ? block : nullptr, code, corners);
        SetAreaFlagsForStoredArea();
        count = 4;
    } else if (count < 0 && IsAreaVariableCode(code) && IsConstantBank(code / 1000) &&
               TokenState().TokenCode == code) {
        const int item = code % 1000;
        const ShortString value = IconEntryValue(Document().IconNames.entry(code / 1000, item));
        // The constant's text holds the corners as comma-separated fields: "10,20,30,40" gives x1
        // = 10 up to y2 = 40. Each corner passed in is handed to the parser as the fallback for
        // its field.
        for (int i = 0; i < 4; ++i) {
            double number = corners[static_cast<size_t>(i)];
            ParseNumberText(number, GetCommaField(value, i), false, number);
            corners[static_cast<size_t>(i)] = number;
        }
        NextToken();
        SetAreaFlagsForStoredArea();
        count = 4;
    }

    if (count >= 0) {
        x1 = corners[0];
        y1 = corners[1];
        x2 = corners[2];
        y2 = corners[3];
    } else {
        FetchToken();
        const bool notPos1 = TokenState().TokenClass != TokenPosition;
        int c1 = EvaluatePointExpression(mode, x1, y1, defaultX1, defaultY1);
        // Saved at once, because evaluating the second point overwrites the same flag.
        const bool p1 = PositionState().PositionInPixels != 0;
        FetchToken();
        const bool notPos2 = TokenState().TokenClass != TokenPosition;
        double a = x2;
        double b = y2;
        const int c2 = EvaluatePointExpression(mode, a, b, defaultX2, defaultY2);
        const bool p2 = PositionState().PositionInPixels != 0;
        // When a second point follows, a first point with one coordinate still takes up two
        // places, so the second point cannot slip into y1.
        if (c1 == 1 && c2 > 0)
            c1 = 2;
        count = c1 + c2;
        if (mode != 0) {
            // With a nonzero mode the second point goes right behind what the first one filled: c1
            // = 2 and c2 = 2 set x2 and y2 and return 4, while c1 = 0 and c2 = 2 set x1 and y1.
            std::array<double *, 4> places{&x1, &y1, &x2, &y2};
            if (c2 >= 1 && c1 < 4)
                *places[static_cast<size_t>(c1)] = a;
            if (c2 >= 2 && c1 + 1 < 4)
                *places[static_cast<size_t>(c1 + 1)] = b;
        } else {
            x2 = a;
            y2 = b;
        }
        // Plain numbers count as pixels. If one point is in pixels and the other in cells, neither
        // area flag is set, so callers cannot treat the two flags as opposites.
        state.AreaInPixels = notPos1 || (p1 && (p2 || notPos2));
        state.AreaInCells = !notPos1 && !p1 && (!p2 || notPos2);
        PositionState().PositionInPixels = p1 || p2 || notPos1;
    }

    // Each corner moves to the left and top edge of its own cell: 100, 100, 200, 200 becomes 78,
    // 87, 195, 174.
    if (snap) {
        x1 = SnapX(TruncSafe(x1));
        y1 = SnapY(TruncSafe(y1));
        x2 = SnapX(TruncSafe(x2));
        y2 = SnapY(TruncSafe(y2));
    }
    return count;
}

int ReadAreaArgsInt(uint8_t mode, int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2, int32_t defaultX1,
                    int32_t defaultY1, int32_t defaultX2, int32_t defaultY2)
{
    // A double holds every 32-bit integer exactly, so coordinates the program leaves out come back
    // unchanged.
    double a = x1, b = y1, c = x2, d = y2;
    const int count = ReadAreaArgs(mode, a, b, c, d, defaultX1, defaultY1, defaultX2, defaultY2);
    x1 = TruncSafe(a);
    y1 = TruncSafe(b);
    x2 = TruncSafe(c);
    y2 = TruncSafe(d);
    return count;
}

} // namespace tamrie
