/*
 * Decides the conditions of a running program: whether an if or while holds, and whether a for
 * loop goes on. ReadCondition takes the value of an expression and handles its errors, while
 * EvaluateConditionAtom answers for one icon, such as a key, a mouse button, an area or an item,
 * and hands the larger cases to the atom functions. All of them share the reader's position, words
 * left and current token, and an atom that succeeds ends on its own last word, which is why so
 * many finish with StepBack. RunKeptWhileHead is a shortcut that decides a while loop from a
 * remembered form and leaves the ordinary reading to its caller when it returns false.
 */
#include "interpreter/conditions.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/icon_codes.h"
#include "core/key_constants.h"
#include "interpreter/animated_items.h"
#include "interpreter/character.h"
#include "interpreter/file_commands.h"
#include "interpreter/item_overlap.h"
#include "interpreter/operands.h"
#include "interpreter/key_state.h"
#include "interpreter/kept_forms.h"
#include "interpreter/kept_condition.h"
#include "interpreter/lookups.h"
#include "interpreter/run_scene.h"
#include "interpreter/media_channels.h"
#include "interpreter/numbers.h"
#include "interpreter/operator_routine.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/error_trapping.h"
#include "interpreter/program_walk.h"
#include "interpreter/statement_skip.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "language/key_and_operand_codes.h"
#include "language/num_exp_tree.h"
#include "platform/clock.h"
#include "runtime/event_queue.h"
#include "interpreter/blocks.h"
#include "interpreter/switch_statement.h"
#include "runtime/argument_readers.h"
#include "runtime/assignment.h"
#include "runtime/program_timers.h"
#include "runtime/variables.h"
#include "runtime/text_values.h"
#include "runtime/watch_panel.h"

namespace tamrie {

namespace {

constexpr int CellW = 39;
constexpr int CellH = 29;

// ---- Readers of the other parts of the interpreter that conditions use ----

// The point expression at RunPos in pixels (defaults dx, dy) and whether it was given in exact
// pixels; false when none stands there.
bool ConditionPoint(int32_t &x, int32_t &y, int32_t dx, int32_t dy, bool &pixels)
{
    const int components = EvaluatePointExpressionInt(0, x, y, dx, dy);
    pixels = PositionState().PositionInPixels != 0;
    return components > 0;
}

// The cell of the point expression at RunPos (defaults dcol, drow).
bool ConditionCellPoint(int32_t &col, int32_t &row, int32_t dcol, int32_t drow)
{
    return EvaluateCellPointExpression(0, col, row, dcol, drow) > 0;
}

// The rectangle (area, area variable or animated item) at RunPos; animation is the animated
// item's index 0..99 or -1.
bool ConditionRectangle(int32_t &l, int32_t &t, int32_t &r, int32_t &b, uint8_t &given, int32_t &animation)
{
    animation = ReadRectangleArgument(l, t, r, b, given);
    return true;
}

// The optional release text after a mouse icon.
bool ConditionReleaseOption()
{
    return ReadReleaseOption();
}

// a - b kept within int32, for rectangles far off the scene.
int32_t Offset(int32_t a, int32_t b)
{
    // In int32 the subtraction could overflow, which is undefined behaviour. 2000000000 minus
    // -2000000000 is 4000000000 here and is clamped to 2147483647.
    const int64_t d = static_cast<int64_t>(a) - b;
    return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

// Animated item `item` (0..99) has a solid pixel in the rectangle (scene pixels, bounds
// included) or, with other >= 0, overlaps animated item `other` at their current phases.
bool AnimatedItemHits(int32_t item, int32_t other, int32_t l, int32_t t, int32_t r, int32_t b, bool &hit)
{
    const auto &items = AnimatedItemState().AnimatedItems;
    // The result tells whether the test could be made at all; the answer goes into hit. An other
    // of -1 passes, since it means that the rectangle is to be tested.
    if (item < 0 || item >= AnimatedItemCount || other >= AnimatedItemCount)
        return false;
    const TRunAnimatedItem &a = items[static_cast<size_t>(item)];
    const int32_t picture = a.PictureAt(a.phase);
    if (other >= 0) {
        const TRunAnimatedItem &o = items[static_cast<size_t>(other)];
        hit = ItemsOverlap(picture, o.PictureAt(o.phase), Offset(o.x, a.x), Offset(o.y, a.y));
    } else {
        // The overlap tests count from the item's own corner, so its position is taken off every
        // coordinate.
        hit = ItemTouchesRect(picture, Offset(l, a.x), Offset(t, a.y), Offset(r, a.x), Offset(b, a.y));
    }
    return true;
}

void MoveTo(int32_t pos)
{
    // Position and words left always add up to the same sum. Going from position 20 with 5 words
    // left back to 15 gives 10 words left, and the token is fetched again to match.
    RunItemsLeft() += RunPos() - pos;
    RunPos() = pos;
    FetchToken();
}

uint16_t LastKey()
{
    tMessageQueue *q = EventQueueState().EventQueue.get();
    return q ? q->KeyCode() : 0;
}

bool IsKeyConstantCode(TIconCode code) { return code / 1000 == KeyConstantBank; }

// The virtual key of key constant n (1..80), -1 for any other n.
int KeyOfConstant(int32_t n) { return n >= 1 && n <= 80 ? KeyConstantTable[static_cast<size_t>(n - 1)] : -1; }

bool AreaFollows()
{
    FetchToken();
    return TokenState().TokenCode == Area || IsAreaVariableCode(TokenState().TokenCode);
}

// AreaFollows has to be called first, because it fetches the token that the second test looks at.
bool AreaOrAnimationFollows() { return AreaFollows() || TokenState().TokenCode == AniIDDef; }

int FloorDivide(int32_t a, int32_t b)
{
    // C++ division rounds towards zero, which would put pixel -1 into column 0. Here -1 / 39 gives
    // -1, so positions left of or above the scene stay outside the grid.
    int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void Order(int32_t &a, int32_t &b)
{
    if (a > b)
        std::swap(a, b);
}

// The 39x29 cell whose top-left pixel is (x, y) overlaps or touches the rectangle.
bool CellTouches(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b)
{
    // The corners may come in either order. Both edges count: a cell at x = 39 covers pixels 39 to
    // 77, so a rectangle ending at 38 misses it and one ending at 39 touches it.
    Order(l, r);
    Order(t, b);
    return x <= r && x + CellW - 1 >= l && y <= b && y + CellH - 1 >= t;
}

bool PointIn(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b)
{
    Order(l, r);
    Order(t, b);
    return x >= l && x <= r && y >= t && y <= b;
}

void CharacterCellPixels(int32_t &x, int32_t &y)
{
    x = (RunSceneRecord().column - 1) * CellW;
    y = (RunSceneRecord().row - 1) * CellH;
}

void CellAheadPixels(int32_t &x, int32_t &y)
{
    // The cell ahead may lie outside the scene, so the pixels can be negative: -39 for a character
    // facing west in column 1.
    int32_t col = 0, row = 0;
    CellAhead(col, row);
    x = col * CellW;
    y = row * CellH;
}

// The key of a key constant or of a toggle key as the condition reads it: the toggle keys by
// their lock state, the others against the last event.
bool KeyConstantCondition(int32_t n)
{
    const int key = KeyOfConstant(n);
    if (key < 0)
        return false;
    if (IsToggleKey(key))
        return IsKeyPressed(key);
    return LastKey() == key;
}

// The rectangle after a condition with the animated item it names (-1 none); false when it
// cannot be read.
struct TRect {
    int32_t l = 0, t = 0, r = 0, b = 0;
    int32_t animation = -1;
};
bool ReadRect(TRect &rect)
{
    uint8_t given = 0;
    return ConditionRectangle(rect.l, rect.t, rect.r, rect.b, given, rect.animation);
}

TValueKind HeldAtom(uint8_t &truth)
{
    NextToken();
    TIconCode code = TokenState().TokenCode;
    if (code == Stopwatch) {
        truth = ProgramTimerState().ProgramStopwatch.running ? 1 : 0;
        return KindInteger;
    }
    // The mouse icons are mapped to the key constants from 201076 on, so the left button is read
    // as constant 76, entry 75 of the key table. After that, 201079 stands for any button held and
    // 201080 for none.
    if (code >= MouseLeftButton && code <= TheMouse)
        code = 201076 + (code - MouseLeftButton);
    if (!IsKeyConstantCode(code) && code != CmdKey) {
        NextToken();
        int32_t n = 0;
        if (!ReadIntArgument(0, n)) {
            NumberState().NumberStartPos = RunPos();
            return KindBad;
        }
        truth = 0;
    } else if (code == CmdKey) {
        // A number after the key icon names one key constant, and one outside 1..80 is never held.
        // Without a number any held key will do.
        NextToken();
        int32_t n = 0;
        if (ReadIntArgument(0, n)) {
            const int key = KeyOfConstant(n);
            truth = key >= 0 && KeyHeld(key);
        } else {
            truth = AnyKeyHeld();
        }
    } else {
        NextToken();
        if (code == 201079)
            truth = AnyMouseButtonHeld();
        else if (code == 201080)
            truth = !AnyMouseButtonHeld();
        else {
            const int key = KeyOfConstant(code - 201000);
            truth = key >= 0 && KeyHeld(key);
        }
    }
    if (AreaFollows()) {
        TRect rect;
        if (!ReadRect(rect))
            return KindBad;
        int32_t x = 0, y = 0;
        // An area narrows the answer: the button or key must be held and the pointer must be
        // inside. Record 3 is the one MouseAtom uses for the pointer.
        MousePosition(3, false, x, y);
        truth = truth && PointIn(x, y, rect.l, rect.t, rect.r, rect.b);
    }
    StepBack();
    return KindInteger;
}

TValueKind AnyItemAtom(uint8_t &truth)
{
    NextToken();
    int32_t n = 0;
    if (!ReadIntArgument(0, n)) {
        StepBack();
        // ItemAtCondition moves past one word before it looks for an area or a cell, so the reader
        // must stand on the icon again when it is called. The look ahead is therefore undone by
        // MoveTo.
        FetchToken();
        // The any-item icon itself is now current; what follows it decides.
        const int32_t at = RunPos();
        NextToken();
        const bool area = AreaOrAnimationFollows();
        MoveTo(at);
        if (area)
            truth = ItemAtCondition(0);
        else
            truth = !ItemAtCondition(-1);
        return KindInteger;
    }
    StepBack();
    // A number in the key constant range asks about a key; any other number is an item code looked
    // for in a cell or area.
    if (n < 201001 || n > 201070) {
        truth = ItemAtCondition(n);
        return KindInteger;
    }
    truth = KeyConstantCondition(n - 201000);
    return KindInteger;
}

TValueKind AnimationAtom(uint8_t &truth)
{
    NextToken();
    int32_t n = 1;
    ReadOptionalIntArg(0, n, 1);
    if (n < 1 || n > 100) {
        EvaluationErrors().ProgramErrorCode = 7;
        // On the number's last word like every other atom: with error trapping the run goes
        // on behind the condition, and a reader left one word further would swallow the first
        // word of the statement the condition governs.
        StepBack();
        return KindBad;
    }
    if (!AreaOrAnimationFollows())
        return KindBad;
    TRect rect;
    if (!ReadRect(rect))
        return KindBad;
    bool hit = false;
    // Programs count animated items from 1 to 100 and the table from 0, hence n - 1. If the
    // rectangle came from another animated item, the two are tested against each other instead.
    if (!AnimatedItemHits(n - 1, rect.animation, rect.l, rect.t, rect.r, rect.b, hit))
        return KindBad;
    truth = hit;
    StepBack();
    return KindInteger;
}

TValueKind PositionAtom(uint8_t &truth)
{
    int32_t cx = 0, cy = 0;
    CharacterCellPixels(cx, cy);
    // Parts left out of the first point come from the character's own cell, those of a second
    // point from the cell ahead.
    int32_t x = cx, y = cy;
    bool pixels = false;
    if (!ConditionPoint(x, y, cx, cy, pixels))
        return KindBad;
    if (AreaOrAnimationFollows()) {
        TRect rect;
        if (!ReadRect(rect))
            return KindBad;
        if (rect.animation >= 0) {
            bool hit = false;
            // A point given in cells stands for the whole cell of 39 by 29 pixels, one given in
            // pixels for a single pixel.
            const int32_t w = pixels ? 0 : CellW - 1, h = pixels ? 0 : CellH - 1;
            if (!AnimatedItemHits(rect.animation, -1, x, y, x + w, y + h, hit))
                return KindBad;
            truth = hit;
        } else {
            truth = pixels ? PointIn(x, y, rect.l, rect.t, rect.r, rect.b)
                           : CellTouches(x, y, rect.l, rect.t, rect.r, rect.b);
        }
    } else {
        FetchToken();
        bool notEqual = false;
        bool compare = false;
        if (TokenState().TokenCode == CmdEqual) {
            NextToken();
            compare = true;
        } else if (AcceptNotEqualPair()) {
            notEqual = true;
            compare = true;
        } else if (TokenState().TokenClass == TokenPosition) {
            // Two positions side by side, with no sign between them, are compared as if an equals
            // sign stood there.
            compare = true;
        }
        if (compare) {
            int32_t ax = 0, ay = 0;
            CellAheadPixels(ax, ay);
            int32_t x2 = ax, y2 = ay;
            bool pixels2 = false;
            if (!ConditionPoint(x2, y2, ax, ay, pixels2))
                return KindBad;
            // Unless both points are in pixels, each is moved to the corner of its cell before
            // they are compared. An x of 50 becomes 39, so it agrees with column 1.
            if (!(pixels && pixels2)) {
                x = FloorDivide(x, CellW) * CellW;
                y = FloorDivide(y, CellH) * CellH;
                x2 = FloorDivide(x2, CellW) * CellW;
                y2 = FloorDivide(y2, CellH) * CellH;
            }
            truth = ((x == x2 && y == y2) != notEqual) ? 1 : 0;
        } else {
            // With nothing to compare, the question is whether the point lies in the character's
            // cell.
            truth = PointIn(x, y, cx, cy, cx + CellW - 1, cy + CellH - 1);
        }
    }
    StepBack();
    return KindInteger;
}

// The mouse icons and the pointer: the earlier truth and, when an area or animated item
// follows, the remembered position inside it.
TValueKind MouseAtom(TIconCode code, uint8_t &truth)
{
    // Records 0 to 2 belong to the three buttons, 4 to any button and 3 to the remaining icons.
    // The caller has already set truth from the last event, and an area can only turn it to false.
    int record = 3;
    if (code >= MouseLeftButton && code <= MouseRightButton)
        record = static_cast<int>(code - MouseLeftButton);
    else if (code == MouseAnyButton)
        record = 4;
    NextToken();
    const bool release = ConditionReleaseOption();
    int32_t x = 0, y = 0;
    MousePosition(record, release, x, y);
    if (AreaOrAnimationFollows()) {
        TRect rect;
        if (!ReadRect(rect))
            return KindBad;
        if (rect.animation >= 0) {
            bool hit = false;
            if (!AnimatedItemHits(rect.animation, -1, x, y, x, y, hit))
                return KindBad;
            truth = truth && hit;
        } else {
            truth = truth && PointIn(x, y, rect.l, rect.t, rect.r, rect.b);
        }
    }
    StepBack();
    return KindInteger;
}

bool TimeAgrees(TValueKind kind, double ms, bool &ok)
{
    // The bound also keeps the conversion to int64 defined, which it would not be for an infinite
    // or huge value.
    ok = std::isfinite(ms) && std::fabs(ms) < 1e15;
    if (!ok)
        return false;
    // Whole days are dropped and negative times counted back from midnight: -1000 becomes
    // 86399000, which is 23:59:59.
    int64_t t = static_cast<int64_t>(std::trunc(ms)) % 86400000;
    if (t < 0)
        t += 86400000;
    const int64_t parts[4] = {t / 3600000, t / 60000 % 60, t / 1000 % 60, t % 1000};
    const QTime now = LocalNow().time();
    const int64_t nowParts[4] = {now.hour(), now.minute(), now.second(), now.msec()};
    // The kind sets how many parts are compared, from the hour down. Kind 5 compares two parts, so
    // 3723004 ms, which is 1:02:03.004, agrees during the whole minute 1:02.
    const int n = kind - 3;
    for (int i = 0; i < n; ++i)
        if (parts[i] != nowParts[i])
            return false;
    return true;
}

bool DateAgrees(TValueKind kind, double days, bool &ok)
{
    ok = std::isfinite(days) && std::fabs(days) < 3e6;
    if (!ok)
        return false;
    // Day 0 is 30 December 1899, so a value of 2 is 1 January 1900. The fraction of a day is
    // dropped.
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<int64_t>(std::trunc(days)));
    const QDate today = LocalNow().date();
    ok = date.isValid();
    if (!ok)
        return false;
    const int parts[3] = {date.year(), date.month(), date.day()};
    const int todayParts[3] = {today.year(), today.month(), today.day()};
    const int n = kind - 8;
    for (int i = 0; i < n; ++i)
        if (parts[i] != todayParts[i])
            return false;
    return true;
}

} // namespace

namespace {

// The truth of a composed time or date: it agrees with the clock in its parts.
[[gnu::noinline]] TValueKind ComposedTruth(TValueKind kind, double value, uint8_t &truth)
{
    bool ok = true;
    if (kind >= KindHours && kind <= KindMilliseconds)
        truth = TimeAgrees(kind, value, ok);
    else
        truth = DateAgrees(kind, value, ok);
    if (!ok) {
        // A time or date out of range is an error of the running program and is thrown only when
        // effects are on; while scanning it just makes the value bad.
        EvaluationErrors().ProgramErrorCode = 6;
        if (Effects())
            throw ESyntaxError(TUiText{CodedErrorText});
        return KindBad;
    }
    return kind;
}

// EvaluateConditionExpression, inline where the condition is read.
inline TValueKind ConditionValue(uint8_t &truth)
{
    truth = 0;
    double value = 0;
    const TValueKind kind = EvaluateNumberQuick(0, value, false, Effects());
    // An integer is truncated first, while for other numbers any value but 0 counts as true, so a
    // real 0.5 holds. A composed time or date holds when it agrees with the clock.
    if (kind == KindInteger)
        truth = std::trunc(value) != 0;
    else if ((kind >= KindHours && kind <= KindMilliseconds) || (kind >= KindYear && kind <= KindYearMonthDay))
        return ComposedTruth(kind, value, truth);
    else if (kind != KindBad)
        truth = value != 0;
    return kind;
}

} // namespace

TValueKind EvaluateConditionExpression(uint8_t &truth) { return ConditionValue(truth); }

TValueKind ReadCondition(uint8_t &truth)
{
    NumberState().NumberStartPos = RunPos();
    const TValueKind kind = ConditionValue(truth);
    if (kind != KindBad)
        return kind;
    truth = 0;
    // The position behind the condition is kept, because the reader now returns to where the
    // failing number began and the error refers to that place. If errors are trapped, it goes
    // forward again and the run continues with the condition false.
    const int32_t remembered = RunPos();
    MoveTo(NumberState().NumberStartPos);
    if (!Effects())
        return KindBad;
    if (StopsOnError())
        throw ESyntaxError(TUiText{CodedErrorText});
    RaiseOrRecordRuntimeError(EvaluationErrors().TrappedErrorNumber);
    MoveTo(remembered);
    return kind;
}

bool ConditionHolds()
{
    uint8_t truth = 0;
    ReadCondition(truth);
    return truth != 0;
}

TValueKind EvaluateConditionAtom(uint8_t &truth)
{
    truth = 0;
    // The code is set in advance, so a reading that fails without naming its own error is reported
    // as 8. AnimationAtom replaces it with 7 for an item number out of range.
    EvaluationErrors().ProgramErrorCode = 8;
    FetchToken();
    const TIconCode code = TokenState().TokenCode;
    const TTokenClass cls = TokenState().TokenClass;

    if (code == Files) {
        if (IsFileReadAhead(true)) {
            double value = 0;
            const TValueKind kind = FileOperandValue(value);
            truth = value != 0;
            return kind;
        }
        truth = FileSlotExists();
        return KindInteger;
    }
    // Infinity is readable but never true, since truth keeps the 0 set above.
    if (code == CmdInfinity)
        return KindInteger;
    if (code == KbdChar || code == KbdCode2Char)
        return TypedCharCondition(truth);
    if (code == CmdKey) {
        NextToken();
        int32_t n = 0;
        if (TokenState().TokenClass == TokenOpenParen && ReadIntArgument(0, n)) {
            // The remainder lets the constant be given by its short number or its full code: 5 and
            // 201005 name the same key.
            const int key = KeyOfConstant(n % 1000);
            truth = key >= 0 && LastKey() == key;
        } else {
            truth = LastKey() != 0;
        }
        StepBack();
        return KindInteger;
    }
    if (code >= CmdTurnEast && code <= CmdTurnNorth) {
        truth = RunSceneRecord().direction == code - CmdTurnEast + 1;
        return KindInteger;
    }
    if (code == CmdHide || code == CmdUnhide) {
        truth = (CharacterState().CharacterShown != 0) == (code == CmdUnhide);
        return KindInteger;
    }
    if (code == CmdNeMrak || code == CmdMrak) {
        truth = (CharacterState().CloudEnabled != 0) == (code == CmdMrak);
        return KindInteger;
    }
    if (code == CmdSpeed) {
        NextToken();
        int32_t n = 1;
        ReadOptionalIntArg(0, n, 1);
        // Without a number the speed is compared with 1.
        truth = StepLoopState().EffectiveSpeed == n;
        StepBack();
        return KindInteger;
    }
    if (code >= MediaWave && code <= CDSong) {
        truth = IsMediaChannelOpen(static_cast<int32_t>(code - MediaWave));
        return KindInteger;
    }
    if (code == CmdPressed)
        return HeldAtom(truth);
    if (code == AnyObject)
        return AnyItemAtom(truth);
    if (code == Area || IsAreaVariableCode(code)) {
        TRect rect;
        if (!ReadRect(rect))
            return KindBad;
        int32_t x = 0, y = 0;
        CharacterCellPixels(x, y);
        // The whole cell of the character counts, so a single shared pixel with the area is
        // enough.
        truth = CellTouches(x, y, rect.l, rect.t, rect.r, rect.b);
        StepBack();
        return KindInteger;
    }
    if (code == AniIDDef)
        return AnimationAtom(truth);
    if (cls == TokenText) {
        truth = TextCondition(nullptr);
        return KindInteger;
    }
    // The mouse words are positions too, but as conditions they ask about the button first
    // (their own rows below); read as a position they would only ask whether the press lay in
    // the character's cell. The prefixed forms (xy, XY and a mouse word) stay positions.
    const bool mouseWord = (code >= MouseLeftButton && code <= MouseNoButton) || code == MousePointer;
    if (cls == TokenPosition && !mouseWord)
        return PositionAtom(truth);
    const bool keyConstant = code >= 201001 && code <= 201070;
    const bool mouseIcon = code >= MouseLeftButton && code <= MouseNoButton;
    // Whatever is left and is neither a key constant nor a mouse word is taken as an item and
    // looked for in a cell or area. The tests above must therefore come first.
    if (!keyConstant && !mouseIcon && code != MousePointer) {
        const int32_t item = ReadKeyOrItemArgument();
        StepBack();
        truth = ItemAtCondition(item);
        return KindInteger;
    }
    if (code == MouseAnyButton || code == MouseNoButton) {
        const uint16_t key = LastKey();
        // Entries 75 to 77 of the key table are the three buttons. With no event key is 0, so the
        // no-button icon holds then, as it does after an ordinary key.
        const bool button = key != 0 && (key == KeyConstantTable[75] || key == KeyConstantTable[76] ||
                                          key == KeyConstantTable[77]);
        truth = (code == MouseAnyButton) == button;
        return MouseAtom(code, truth);
    }
    if (code == MousePointer) {
        // The pointer alone always holds; only an area or animated item after it can make the
        // condition false.
        truth = 1;
        return MouseAtom(code, truth);
    }
    if (code >= MouseLeftButton && code <= MouseRightButton) {
        truth = LastKey() == KeyConstantTable[static_cast<size_t>(75 + (code - MouseLeftButton))];
        return MouseAtom(code, truth);
    }
    // A key constant.
    const int key = KeyOfConstant(code - 201000);
    if (key >= 0 && IsToggleKey(key)) {
        NextToken();
        truth = IsKeyPressed(key);
        StepBack();
        return KindInteger;
    }
    truth = key >= 0 && LastKey() == key;
    return KindInteger;
}

bool ItemAtCondition(int32_t value)
{
    // The reader must stand on the item's word when this is called. Value 0 asks two different
    // things: in an area whether some cell is above 0, at a single cell whether the cell is 0 or
    // less.
    NextToken();
    bool truth = false;
    if (AreaOrAnimationFollows()) {
        TRect rect;
        if (!ReadRect(rect))
            return false;
        Order(rect.l, rect.r);
        Order(rect.t, rect.b);
        // The rectangle is turned into cells and cut to the grid of 15 by 10. From x = -10 to 50
        // the columns are -1 and 1, which leaves 0 and 1 to search.
        const int c1 = std::max(0, FloorDivide(rect.l, CellW)), c2 = std::min(14, FloorDivide(rect.r, CellW));
        const int r1 = std::max(0, FloorDivide(rect.t, CellH)), r2 = std::min(9, FloorDivide(rect.b, CellH));
        for (int c = c1; c <= c2 && !truth; ++c)
            for (int r = r1; r <= r2 && !truth; ++r) {
                const TIconCode cell = RunSceneRecord().cell(c, r);
                truth = value == 0 ? cell > 0 : cell == value;
            }
    } else {
        int32_t col = 0, row = 0;
        // The cell ahead serves as the default, and a cell point after the item replaces it wholly
        // or in part.
        CellAhead(col, row);
        ConditionCellPoint(col, row, col, row);
        if (col >= 0 && col < 15 && row >= 0 && row < 10) {
            const TIconCode cell = RunSceneRecord().cell(col, row);
            truth = value == 0 ? cell <= 0 : cell == value;
        } else {
            // Outside the grid every cell counts as holding item 151, so only a question about
            // that item is true there.
            truth = value == 151;
        }
    }
    StepBack();
    return truth;
}

bool TextCondition(const TStringValue *given)
{
    TStringValue left;
    if (given)
        StringValueAssign(left, *given);
    else
        ReadTextExpression(left);
    FetchToken();
    bool truth = false;
    if (TokenState().TokenClass == TokenComparison) {
        bool eq = false, less = false, greater = false;
        // Up to two signs are joined, in either order: less and equal accept c <= 0, and less and
        // greater together mean not equal.
        for (int i = 0; i < 2 && TokenState().TokenClass == TokenComparison; ++i) {
            eq = eq || TokenState().TokenCode == CmdEqual;
            less = less || TokenState().TokenCode == CmdLess;
            greater = greater || TokenState().TokenCode == CmdGreater;
            NextToken();
        }
        TStringValue right;
        ReadTextExpression(right);
        const int c = StringValueCompare(left, right);
        truth = (c == 0 && eq) || (c < 0 && less) || (c > 0 && greater);
    } else {
        // Without a comparison a text holds when it is not empty.
        truth = left.length() > 0;
    }
    StepBack();
    return truth;
}

namespace {

// Keeps the while head at head from the readings of its first round, or marks it as one that is
// read each round. A condition not read yet (the loop's first entry) leaves it for the next one.
bool KeepWhileHead(int32_t head, TLoopHeadForm &form)
{
    if (!CachedReadingAt(head + 1))
        return false;
    TLoopHeadForm kept;
    kept.pos = head;
    // The form gets its position even when nothing can be kept. That position is the mark by which
    // WhileHeadFormMadeAt tells a head to be read every round from one not read yet.
    if (!KeptExpressionAt(head + 1, kept.parts[0])) {
        form = kept;
        return false;
    }
    kept.expressions = 1;
    kept.argumentsEnd = kept.parts[0].pos + kept.parts[0].words - 1;
    if (!PlainLoopBody(kept.argumentsEnd, kept.bodyPos, kept.count)) {
        form = TLoopHeadForm();
        form.pos = head;
        return false;
    }
    KeptChainOf(kept.parts[0], kept.chain);
    // The body's first word as the reader classifies it inline, so that entering the body reads no
    // word; the program's words stay as they are while the run lasts.
    const TProgramBuffer &program = ProgramBuffer();
    kept.bodyCode = program[kept.bodyPos];
    kept.bodyClass = InlineTokenClass(kept.bodyCode);
    kept.headCode = program[head];
    kept.headClass = InlineTokenClass(kept.headCode);
    form = kept;
    return true;
}

// The while head's form at head, made or looked up anew where the table does not hold it for the
// program as it stands (once per head, or every round of one read each time).
[[gnu::noinline]] const TLoopHeadForm *WhileHeadFormMadeAt(TKeptForms &forms, int32_t head)
{
    return KeptFormAt(forms, forms.heads, head, TKeptKind::WhileHead, [&](TLoopHeadForm &made) {
        // 1 stands for a usable form, -1 for a head that is read each round and 0 for one that may
        // be tried again later.
        return KeepWhileHead(head, made) ? 1 : made.pos == head ? -1 : 0;
    });
}

} // namespace

void PassKeptWhileLoop(const TKeptStepStates &states, const TLoopHeadForm &form, int32_t items)
{
    TTokenReaderState &r = states.reader;
    CountKeptRound(states.forms, TKeptKind::WhileHead);
    states.numbers.NumberStartPos = form.parts[0].lastOperand;
    // The reader behind the condition, as its reading leaves it; the loop is passed over.
    r.RunItemsLeft = items - (form.argumentsEnd - (form.pos + 1));
    r.RunPos = form.argumentsEnd;
    FetchToken(r, states.document.Program, states.token);
    SkipLineEnds();
    SkipStatements();
}

bool RunKeptWhileHead(const TKeptStepStates &states, TBlockState &b)
{
    TTokenReaderState &r = states.reader;
    TNumberState &numbers = states.numbers;
    // The reader already stands behind the while word, so the head is one position back. The
    // reader is not moved before the truth is known, so after a return of false the caller can
    // read the condition in the ordinary way.
    const int32_t head = r.RunPos - 1;
    TKeptForms &forms = states.forms;
    const TLoopHeadForm *kept =
        KeptFormHeldAt(forms, forms.heads, head, TKeptKind::WhileHead, states.document.ProgramRevision);
    if (!kept && !(kept = WhileHeadFormMadeAt(forms, head)))
        return false;
    const TLoopHeadForm &form = *kept;
    const int32_t items = r.RunItemsLeft;
    // At least one word of the body must remain. With the head at 10, the body at 14 and 3 words
    // left from 11, the sum is 0 and the shortcut is not taken. A full repeat stack is left to the
    // ordinary way too.
    if (items - (form.bodyPos - (head + 1)) < 1 || b.RepeatDepth >= MaxRepeatDepth)
        return false;
    // The truth taken where the chain's last link gives it, as the if's condition takes it.
    bool truth = false;
    if (!KeptReadingsComputable(numbers, states.errors, states.budget) ||
        !KeptConditionTruth(form.parts[0], form.chain, states.errors, states.variables, truth))
        return false;
    if (!truth) {
        PassKeptWhileLoop(states, form, items);
        return true;
    }
    CountKeptRound(forms, TKeptKind::WhileHead);
    numbers.NumberStartPos = form.parts[0].lastOperand;
    const TProgramBuffer &program = states.document.Program;
    const int32_t count = form.count, body = form.bodyPos;
    // The entry holds the position of the head and one word more than are left now, since the
    // count at the head includes the head itself.
    PushRepeatEntry(b, count, head, items + 1, RepeatSingleOrLoop, form.headClass, form.headCode);
    r.RunItemsLeft = items - (body - (head + 1));
    r.RunPos = body;
    // The remembered token spares a fetch, but it is not used when the form has none or a run of
    // the selection only is going on, as the fetch may then give something else.
    if (form.bodyClass != TLoopHeadForm::NoKeptToken && r.RunSelectionOnly == 0) {
        states.token.TokenCode = form.bodyCode;
        states.token.TokenClass = form.bodyClass;
    } else {
        FetchToken(r, program, states.token);
    }
    return true;
}

bool RunKeptWhileHead()
{
    // The states are looked up only for a head that may have a form.
    return KeptFormMayBeAt(KeptForms(), RunPos() - 1, TKeptKind::WhileHead) &&
           RunKeptWhileHead(LookUpKeptStepStates(), BlockState());
}

bool ForLoopTest()
{
    bool enter = false;
    if (PlainForLoopTest(enter))
        return enter;
    const bool bracket = AcceptToken(ParenOpen);
    FetchToken();
    const TIconCode code = TokenState().TokenCode;
    const int32_t bank = code / 1000, slot = code % 1000;
    // Only slots 1 to 143 of banks 203, 204, 206 and 207 can count a loop. Banks 204 and 207 are
    // local and need a call frame with its own variables.
    const bool numericVariable = bank >= 203 && bank <= 207 && bank != 205 && slot >= 1 && slot < 144;
    if (!numericVariable)
        throw ESyntaxError(TUiText{2120});
    const bool local = bank == 204 || bank == 207;
    const TCallFrame *frame = TopCallFrame();
    if (local && (!frame || !frame->Locals)) {
        EvaluationErrors().ProgramErrorCode = 2;
        throw ESyntaxError(TUiText{CodedErrorText});
    }
    TVariableBlock *block = local ? frame->Locals : GlobalVariables();
    if (!block)
        throw ESyntaxError(TUiText{2120});
    TVariableNode node;
    int32_t index = 0;
    int count = 1;
    ReadAssignmentTarget(*block, node, index, count);
    if (!AcceptSeparator())
        AcceptToken(AssignOp);

    // Start, end and step are read at each test, because the reader has to pass their words every
    // round. Which of them is used is decided below.
    TValueComponents start;
    TVariableNode slice;
    int components = 1;
    EvalValueComponents(start, slice, components);
    AcceptSeparator();
    double end = 0;
    ReadComparisonOperand(end);
    TValueComponents step;
    step.cells[0].value = 1;
    if (AcceptSeparator()) {
        components = 1;
        EvalValueComponents(step, slice, components);
        if (components < 1)
            step.cells[0].value = 1;
    }
    if (bracket && !AcceptToken(ParenClose)) {
        EvaluationErrors().ProgramErrorCode = 4;
        throw ESyntaxError(TUiText{CodedErrorText});
    }
    // In scan mode the words have been passed and the variable must stay untouched, so the loop is
    // not entered.
    if (!Effects())
        return false;

    TForLoopState &loop = ForLoopState();
    // With the flag set the loop is beginning and the variable takes the start value. Otherwise a
    // round has ended, the step is added, and the flag is set again for the next loop that begins.
    if (loop.ForStartPending) {
        StoreVariableValue(node, start, OpAssign, nullptr, false);
    } else {
        StoreVariableValue(node, step, OpAdd, nullptr, false);
        loop.ForStartPending = 1;
    }
    double value = 0;
    if (node.flags & NodeReal)
        value = static_cast<const TRealCell *>(node.components[0])->value;
    else
        value = static_cast<const TIntCell *>(node.components[0])->value;
    const double by = step.cells[0].value;
    RefreshWatchPanelNow();
    // Multiplying both sides by the step turns the comparison round when it is negative. With end
    // 1 and step -1, value 3 gives -1 >= -3 and goes on, while value 0 gives -1 >= 0 and stops.
    // The end value itself is included.
    return end * by >= value * by;
}

} // namespace tamrie
