/*
 * Carries out the statements that wait for input or time, leave loops and procedures, turn the
 * character, show typed characters and set the mouse pointer, together with skippers that pass
 * over the arguments of some of them. Each reads its arguments from the current word on; with
 * EffectsEnabled off most of them read and change nothing on the scene. A wait does not block
 * here: it arms AwaitedEvents, AwaitedKeys and a program timer and returns, and CancelInputWait
 * disarms them. Break and exit keep their remaining count in WaitState and undo one level per
 * call, so they must be called again while pending.
 */
#include "interpreter/waits.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "interpreter/blocks.h"
#include "interpreter/conditions.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/output_argument.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/program_walk.h"
#include "interpreter/statement_skip.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/switch_statement.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/key_and_operand_codes.h"
#include "runtime/event_queue.h"
#include "runtime/drawing_fonts.h"
#include "runtime/program_timers.h"
#include "runtime/text_output.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

// Stands for infinity in break and exit counts, which are not counted down from this value.
constexpr int32_t MaxCount = std::numeric_limits<int32_t>::max();
// The texts that name event kinds: D pressed, U released, C character, T named timer.
constexpr char EventLetters[] = "DUCT";

void MoveTo(int32_t pos, int32_t itemsLeft)
{
    // Position and items left belong together, and the word is fetched again so that TokenState
    // matches the new place.
    RunPos() = pos;
    RunItemsLeft() = itemsLeft;
    FetchToken();
}

tMessageQueue *Queue() { return EventQueueState().EventQueue.get(); }

bool IsKeyIcon(TIconCode code)
{
    return code / 1000 == KeyConstantBank || (code >= MouseLeftButton && code <= MouseRightButton);
}

// A count after break or exit: infinity for all, a number, else 1.
int32_t ReadLevelCount()
{
    FetchToken();
    if (TokenState().TokenCode == CmdInfinity) {
        NextToken();
        return MaxCount;
    }
    // Zero and negative counts are let through; ExecuteBreak and ExecuteExit take them as nothing
    // to leave.
    int32_t n = 1;
    ReadOptionalIntArg(0, n, 1);
    return n;
}

void SkipPositionArgument()
{
    MeasurePositionExpression();
}

void LoopSkipLineEnds() { SkipLineEnds(); }

void LoopSkipStatements() { SkipStatements(); }

} // namespace

void CancelInputWait()
{
    TEventQueueState &s = EventQueueState();
    s.AwaitedEvents = 0;
    s.AwaitedKeys.clear();
    RemoveProgramTimer(-1);
}

void RaiseNeedsPerson()
{
    // The wait is disarmed before the throw, so the run's error end does not leave awaited events,
    // keys or the timer behind.
    CancelInputWait();
    throw ERuntimeError(TUiText{2290});
}

// Collects the key and character codes a wait names, singly or as intervals, until a word that is
// neither. Naming one replaces WaitNextKey in waitSet by the bit for keys or characters; with none
// named, waitSet stays as it came. Codes may occur twice in the list.
void BuildAwaitedKeyList(std::vector<int32_t> &list, uint16_t &waitSet)
{
    list.clear();
    auto addKey = [&](int32_t code) {
        list.push_back(code);
        waitSet = static_cast<uint16_t>((waitSet & ~WaitNextKey) | WaitKeyPressed);
    };
    auto addChar = [&](int32_t code) {
        list.push_back(code);
        waitSet = static_cast<uint16_t>((waitSet & ~WaitNextKey) | WaitCharacter);
    };
    for (;;) {
        const int32_t startPos = RunPos(), startLeft = RunItemsLeft();
        AcceptSeparator();
        FetchToken();
        bool isKey = false;
        int32_t low = 0;
        if (IsKeyIcon(TokenState().TokenCode)) {
            isKey = true;
            low = MouseButtonToKeyCode(TokenState().TokenCode);
            addKey(low);
            NextToken();
        } else if (TokenState().TokenClass == TokenText) {
            TStringValue text;
            ReadTextExpression(text);
            if (text.length() == 0)
                continue;
            for (unsigned char c : text.chars)
                addChar(c);
            // An interval after a longer text starts at its last character: "ab" up to "d" lists a
            // and b, then b to d.
            low = static_cast<unsigned char>(text.chars.back());
        } else {
            // A separator may already have been passed; going back leaves it for whoever reads the
            // next part of the statement.
            MoveTo(startPos, startLeft);
            return;
        }
        FetchToken();
        if (TokenState().TokenCode != CmdInterval)
            continue;
        NextToken();
        bool upperIsKey = isKey;
        // An interval without an upper end, or with an empty text there, covers the 255 codes
        // after low.
        int32_t high = low + 255;
        if (IsKeyIcon(TokenState().TokenCode)) {
            upperIsKey = true;
            high = MouseButtonToKeyCode(TokenState().TokenCode);
            NextToken();
        } else if (TokenState().TokenClass == TokenText) {
            TStringValue text;
            ReadTextExpression(text);
            if (text.length() > 0) {
                upperIsKey = false;
                high = static_cast<unsigned char>(text.chars.front());
                // Only the first character of the upper text bounds the interval; the others are
                // awaited on their own. "a" up to "dxy" gives x and y besides a to d.
                for (std::size_t i = 1; i < text.chars.size(); ++i)
                    list.push_back(static_cast<unsigned char>(text.chars[i]));
            }
        }
        // Key and character codes cannot share one interval, so with mixed ends it starts afresh
        // in the upper end's range: a key up to "c" adds 0 to 99. The lower end itself is already
        // in the list.
        if (upperIsKey != isKey)
            low = upperIsKey ? 201001 : 0;
        // Ends given in reverse order are accepted: "d" up to "a" is the same as "a" up to "d".
        if (low > high)
            std::swap(low, high);
        for (int32_t code = low; code <= high; ++code)
            list.push_back(code);
        waitSet = static_cast<uint16_t>(waitSet | (upperIsKey ? WaitKeyPressed : WaitCharacter));
    }
}

// Reads the event kinds, then with withTime an optional time, then the keys, and first tries to
// take a matching event already queued. If one is found, or withTime is false, the wait is
// cancelled at once; otherwise it stays armed when the method returns.
void ExecuteWaitForInput(bool withTime)
{
    TEventQueueState &s = EventQueueState();
    uint16_t set = 0;
    FetchToken();
    if (TokenState().TokenCode == KbdChar) {
        set |= WaitCharacter;
        NextToken();
    } else if (TokenState().TokenCode == CmdKey) {
        set |= WaitKeyPressed;
        NextToken();
    } else if (TokenState().TokenClass == TokenText) {
        TStringValue text;
        ReadTextExpression(text);
        for (unsigned char c : text.chars) {
            const char *letter = std::strchr(EventLetters, std::toupper(c));
            // The letter's place in EventLetters picks the bit: c is at index 2 and sets bit 3,
            // value 8. Code 0 is ruled out because strchr would find the terminating zero.
            if (c != 0 && letter)
                set |= static_cast<uint16_t>(1u << (1 + (letter - EventLetters)));
        }
    } else {
        set |= WaitNextKey;
    }
    if (withTime) {
        int32_t ms = 0;
        AcceptSeparator();
        if (ReadIntArgument(0, ms)) {
            set |= WaitTimer;
            // The timer is made before the queue is looked at; when an event is waiting,
            // CancelInputWait below clears it again. Times below 1 are raised to 1 ms.
            if (EvaluationErrors().EffectsEnabled)
                CreateProgramTimer("", std::max<int32_t>(ms, 1));
        }
    }
    BuildAwaitedKeyList(s.AwaitedKeys, set);
    if (!EvaluationErrors().EffectsEnabled)
        return;
    s.AwaitedEvents = set;
    // Nothing is awaited when the text held none of the event letters and no time or key followed.
    if (set == 0)
        return;
    tMessageQueue *q = Queue();
    TInputEvent taken;
    if (q)
        taken = set == WaitNextKey ? q->TakeKeyEvent() : q->TakeEvent(set);
    if (taken.type != EventNone || !withTime) {
        CancelInputWait();
        return;
    }
    // With nobody at the keyboard, only a timer can end the wait; any other set would hold the run
    // for good.
    if (RunFlags().UnattendedMode && !(set & (WaitTimer | WaitNamedTimer)))
        RaiseNeedsPerson();
}

void ExecuteWaitKeyTime()
{
    TEventQueueState &s = EventQueueState();
    FetchToken();
    if (TokenState().TokenCode == CmdInfinity) {
        NextToken();
        if (RunFlags().UnattendedMode)
            RaiseNeedsPerson();
        SetRunPaused(true);
        return;
    }
    int32_t n = 0;
    if (!ReadIntArgument(0, n)) {
        if (RunFlags().UnattendedMode)
            RaiseNeedsPerson();
        s.AwaitedEvents = WaitKeyCutsShort;
        return;
    }
    // The sign tells whether a key may end the wait: 500 waits 500 ms or until a key, -500 waits
    // the full 500 ms.
    s.AwaitedEvents = n >= 0 ? (WaitKeyCutsShort | WaitTimer) : WaitTimer;
    // The lowest int32 has no positive counterpart, so it becomes MaxCount instead of overflowing
    // on negation.
    int32_t ms = n >= 0 ? n : (n == std::numeric_limits<int32_t>::min() ? MaxCount : -n);
    TStopwatch &sw = ProgramTimerState().WaitStopwatch;
    // Time the stopwatch has already measured comes off the wait; if nothing is left, the lower
    // limit of 1 ms still gives the timer a valid length.
    StopwatchDeductElapsed(ms, sw);
    sw.resume = false;
    CreateProgramTimer("", std::max<int32_t>(ms, 1));
}

void ExecuteBreak()
{
    TWaitState &w = WaitState();
    // The count is read on the first call only. For break 2 the first call leaves the inner loop,
    // the second the outer one, and the third finds 0 and clears BreakPending.
    if (!w.BreakPending) {
        w.BreakCount = ReadLevelCount();
        w.BreakPending = 1;
    }
    if (w.BreakCount <= 0) {
        w.BreakPending = 0;
        return;
    }
    TBlockState &b = BlockState();
    int32_t entry = b.RepeatDepth - 1;
    // Entries of other kinds on the repeat stack do not count as a level; they are dropped along
    // with the loop found below them.
    while (entry >= 0) {
        const uint8_t kind = b.RepeatKind[static_cast<size_t>(entry)];
        if (kind == RepeatCountedBlock || kind == RepeatSingleOrLoop || kind == RepeatForLoop)
            break;
        --entry;
    }
    // Outside any loop the break ends here, whatever count is left; this is also how break with
    // infinity comes to its end.
    if (entry < 0) {
        w.BreakPending = 0;
        w.BreakCount = 0;
        return;
    }
    const auto e = static_cast<size_t>(entry);
    // Leaving a loop means going back to its saved place, passing over its header and then
    // skipping its body, so that the run goes on behind it.
    MoveTo(b.RepeatSavedPos[e], b.RepeatSavedItemsLeft[e]);
    if (b.RepeatKind[e] == RepeatCountedBlock) {
        StepBack();
    } else {
        // The header is only read past: with effects off, its condition is not evaluated as part
        // of the run.
        TEffectsOff scan;
        if (TokenState().TokenCode == WhileCycle) {
            NextToken();
            uint8_t ignored = 0;
            ReadCondition(ignored);
            LoopSkipLineEnds();
        } else if (TokenState().TokenCode == CmdInfinity) {
            NextToken();
        } else if (TokenState().TokenCode == DigitZero) {
            // Only a pair of zeros belongs to the header; after a single one, StepBack returns to
            // it so that it is skipped with the body.
            NextToken();
            if (TokenState().TokenCode == DigitZero)
                NextToken();
            else
                StepBack();
        }
    }
    // Drops the loop itself and every entry opened inside it.
    b.RepeatDepth = entry;
    {
        TEffectsOff scan;
        LoopSkipStatements();
    }
    if (w.BreakCount != MaxCount)
        --w.BreakCount;
}

void ExecuteExit()
{
    TWaitState &w = WaitState();
    TBlockState &b = BlockState();
    if (!w.ExitPending) {
        w.ExitCount = ReadLevelCount();
        w.ExitPending = 1;
        // Kept for an exit outside any call, where no frame tells the depth to return to.
        w.ExitBaseDepth = b.RepeatDepth;
    }
    if (w.ExitCount <= 0) {
        w.ExitPending = 0;
        return;
    }
    const TCallFrame *frame = TopCallFrame();
    // Loops opened since the call are forgotten, and with no items left the current statement list
    // ends. As with break, the pending flag is cleared by the call that finds the count used up.
    b.RepeatDepth = frame ? frame->RepeatDepth : w.ExitBaseDepth;
    RunItemsLeft() = 0;
    if (w.ExitCount != MaxCount)
        --w.ExitCount;
}

int32_t WrapDirection(int64_t n)
{
    // Maps any number to 1 to 4: 5 gives 1, 0 gives 4 and -1 gives 3. C++ remainders keep the
    // sign, hence the correction, and 64 bits keep n - 1 from overflowing.
    int64_t r = (n - 1) % 4;
    if (r < 0)
        r += 4;
    return static_cast<int32_t>(r + 1);
}

// Setting command to NoCommand tells the caller that the statement is finished. It is left
// unchanged when a TamriesX or TamriesY word or no number follows.
void SetCharacterDirection(TIconCode &command)
{
    FetchToken();
    if (TokenState().TokenCode == TamriesX || TokenState().TokenCode == TamriesY)
        return;
    int32_t n = 0;
    if (!ReadIntArgument(0, n))
        return;
    if (!EvaluationErrors().EffectsEnabled) {
        command = NoCommand;
        return;
    }
    ResetStepTime();
    TSceneRecord &scene = RunSceneRecord();
    // The character's cell is marked for redrawing because its look may change with the direction,
    // though it does not move.
    InvalidateCell(scene.column - 1, scene.row - 1);
    scene.direction = static_cast<int16_t>(WrapDirection(n));
    ScheduleNextStep();
    command = NoCommand;
}

void SetCharItemMapping(int32_t half, int32_t base, bool enabled)
{
    // The text output's item-font table: a text written in the "User" font shows the same items.
    std::array<TItemFontEntry, 2> &map = TextOutputState().ItemFontTable;
    const uint8_t on = enabled ? 1 : 0;
    switch (half % 3) {
    case 0:
        map[0] = {base, on};
        // Half 0 maps both halves, the upper one 1000 items further on: with base 5000, character
        // 65 shows item 5065 and character 200 shows 6000 + 72 = 6072. The clamp stops a large
        // base from overflowing.
        map[1] = {static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(base) + 1000, INT32_MIN, INT32_MAX)), on};
        break;
    case 1:
        map[0] = {base, on};
        break;
    default:
        map[1] = {base, on};
        break;
    }
}

namespace {

// "=" after the typed-character icon: the half and the base item.
void SetCharItemMappingStatement()
{
    int32_t half = 0;
    if (!ReadIntArgument(0, half) || half < 0 || half > 2)
        throw ESyntaxError(TUiText{2120});
    int32_t base = 0;
    bool enabled = true;
    FetchToken();
    if (TokenState().TokenCode == AnyObject) {
        NextToken();
        if (!ReadIntArgument(0, base))
            ReadItemAtPosition(base, false);
    } else if (TokenState().TokenClass == TokenItem) {
        base = TokenState().TokenCode;
        NextToken();
    } else {
        // With no base given at all, the mapping of the chosen half is switched off.
        enabled = ReadIntArgument(0, base);
    }
    if (EvaluationErrors().EffectsEnabled)
        SetCharItemMapping(half, base, enabled);
}

// The character as an item of the mapping at (x, y); false when its half is not mapped.
bool ShowCharacterAsItem(int32_t code, int32_t x, int32_t y)
{
    // code must be 0 to 255, so that code / 128 picks one of the two entries.
    const TItemFontEntry &entry = TextOutputState().ItemFontTable[static_cast<size_t>(code / 128)];
    if (!entry.enabled)
        return false;
    int32_t item = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(entry.base) + code % 128, INT32_MIN, INT32_MAX));
    // Items of banks below CommandBank need their bank in memory before they can be drawn; a bank
    // that cannot be loaded ends in an item error.
    if (item > 0 && item / 1000 < CommandBank && !EnsureBankLoaded(true, item / 1000))
        throw EItemError(item);
    if (item <= 0)
        item = -1;
    // A cell partly off the scene is still drawn: with 39-pixel cells, x = -38 leaves one column
    // in view.
    if (x >= -38 && x <= 584 && y >= -28 && y <= 289) {
        // Division rounds towards zero, so x = -5 would land in column 0; a cell that begins off
        // the scene is therefore drawn but not recorded.
        if (x >= 0 && y >= 0)
            RunSceneRecord().cell(x / SceneCellWidth, y / SceneCellHeight) = item;
        DrawItemAt(item, x, 28, 0, StepLoopState().XorModeValue, RunState().CurrentTransparency, true, y);
        AddDirtyRect(x, y, x + SceneCellWidth, y + SceneCellHeight);
    }
    // True even when the place is off the scene: the character is mapped, so it must not be shown
    // as text instead.
    return true;
}

// The character as a one-character text in the output font and the settings of the last font
// statement.
void ShowCharacterAsText(int32_t code, int32_t x, int32_t y)
{
    TOutputStyle style;
    TakeOutputDefaults(style);
    const char c = static_cast<char>(static_cast<uint8_t>(code));
    DrawTextLine(RunSceneState().SceneBackground, std::string_view(&c, 1), x, y, -1, style, NoOutputLimit,
                 NoOutputLimit, false, 0);
}

} // namespace

void ShowTypedCharacter()
{
    if (AcceptToken(AssignOp)) {
        SetCharItemMappingStatement();
        return;
    }
    int32_t n = 0;
    int32_t code = 0;
    if (ReadIntArgument(0, n)) {
        // The remainder is taken before the sign is dropped, so even the lowest int32 cannot
        // overflow: 300 and -300 both give 44.
        code = n % 256;
        code = code < 0 ? -code : code;
    } else if (tMessageQueue *q = Queue()) {
        code = q->CharCode();
    }
    int32_t x = 0, y = 0;
    // The cell ahead is the default place, and also the base for a position that gives only part
    // of its coordinates.
    GetCellAheadPosition(x, y);
    FetchToken();
    if (TokenState().TokenClass == TokenPosition)
        EvaluatePointExpressionInt(0, x, y, x, y);
    if (!EvaluationErrors().EffectsEnabled)
        return;
    if (!ShowCharacterAsItem(code, x, y))
        ShowCharacterAsText(code, x, y);
    FlushScene();
}

// Followed by a comparison, the given or last typed character is compared as a one-character text.
// Otherwise a given number is tested against the typed code, and without a number the result tells
// whether there is a typed character.
TValueKind TypedCharCondition(uint8_t &result)
{
    result = 0;
    NextToken();
    int32_t n = 0;
    const bool given = ReadIntArgument(0, n);
    tMessageQueue *q = Queue();
    const uint8_t typed = q ? q->CharCode() : 0;
    FetchToken();
    if (TokenState().TokenClass == TokenComparison) {
        TStringValue left;
        const char c = static_cast<char>(given ? n : typed);
        StringValueFromView(left, std::string_view(&c, 1));
        result = TextCondition(&left) ? 1 : 0;
        return KindInteger;
    }
    // The number is not wrapped here, so one outside 0 to 255 matches no typed character.
    result = given ? typed == n : typed != 0;
    StepBack();
    return KindInteger;
}

bool SetMousePointer()
{
    FetchToken();
    if (TokenState().TokenClass == TokenPosition || TokenState().TokenCode == Area || IsAreaVariableCode(TokenState().TokenCode)) {
        // The pointer goes to a scene point; where it stands now is the default.
        TMouseRecord &pointer = RunState().MousePositions[MousePointerRecord];
        int32_t x = pointer.DownX, y = pointer.DownY;
        EvaluatePointExpressionInt(0, x, y, x, y);
        if (!EvaluationErrors().EffectsEnabled)
            return true;
        RunHost().MovePointerTo(x, y);
        // The pointer's pair follows at once, as the window's move handler would make it.
        pointer.DownX = pointer.UpX = x;
        pointer.DownY = pointer.UpY = y;
        return true;
    }
    int32_t n = 1;
    ReadOptionalIntArg(0, n, 1);
    if (EvaluationErrors().EffectsEnabled) {
        // A missing number counts as 1, the same as any other value but 0.
        RunState().SceneCursor = static_cast<int16_t>(n != 0 ? 0 : 30512);
        RunHost().SetSceneCursor(RunState().SceneCursor);
    }
    return true;
}

// Sides the area leaves open keep the caller's values, so all four must be set before the call.
// With effects off the number is read but not checked, and nothing is changed.
void ReadAreaArgument(int32_t &x1, int32_t &y1, int32_t &x2, int32_t &y2)
{
    NextToken();
    int32_t n = 1;
    ReadOptionalIntArg(0, n, 1);
    if (!EvaluationErrors().EffectsEnabled)
        return;
    if (n < 1 || n > 200 || !Document().Areas[static_cast<size_t>(n - 1)].defined)
        throw EAreaError(n);
    const TAreaRecord &a = Document().Areas[static_cast<size_t>(n - 1)];
    if (a.x1 != AreaNotGiven)
        x1 = a.x1;
    if (a.y1 != AreaNotGiven)
        y1 = a.y1;
    if (a.x2 != AreaNotGiven)
        x2 = a.x2;
    if (a.y2 != AreaNotGiven)
        y2 = a.y2;
}

// Must pass over the same words that SetCharacterDirection reads, or the walk would go on in the
// middle of the statement.
void SkipCharacterDirection()
{
    TEffectsOff scan;
    FetchToken();
    if (TokenState().TokenCode == TamriesX || TokenState().TokenCode == TamriesY)
        return;
    SkipIntegerExpression(0);
}

// Follows the two forms of ShowTypedCharacter word by word: the mapping after "=", or a character
// with an optional position. A new argument there needs its counterpart here.
void SkipTypedCharStatement()
{
    TEffectsOff scan;
    if (AcceptToken(AssignOp)) {
        SkipIntegerExpression(0);
        FetchToken();
        if (TokenState().TokenCode == AnyObject) {
            NextToken();
            int32_t n = 0;
            // AnyObject takes a number or, failing that, a position, as in
            // SetCharItemMappingStatement.
            if (!ReadIntArgument(0, n))
                SkipPositionArgument();
        } else if (TokenState().TokenClass == TokenItem) {
            NextToken();
        } else {
            SkipIntegerExpression(0);
        }
        return;
    }
    SkipIntegerExpression(0);
    FetchToken();
    if (TokenState().TokenClass == TokenPosition)
        SkipPositionArgument();
}

void SkipLocalAssignments()
{
    TEffectsOff scan;
    if (!AcceptToken(ParenOpen))
        return;
    for (;;) {
        FetchToken();
        const TIconCode code = TokenState().TokenCode;
        const int32_t bank = code / 1000;
        if (bank != 204 && bank != 207 && bank != 210)
            break;
        NextToken();
        AcceptToken(AssignOp);
        // Variables of bank 210 are given texts, those of the other two banks numbers, so the
        // value must be skipped by the matching reader.
        if (bank == 210) {
            TStringValue skipped;
            ReadTextExpression(skipped);
        } else {
            SkipIntegerExpression(0);
        }
        AcceptSeparator();
    }
    // The list ends at the first word that is no variable of these banks.
    AcceptToken(ParenClose);
}

void SkipItemNumberArgument()
{
    TEffectsOff scan;
    FetchToken();
    // One leading sign is passed first, as the test for AnyObject or a command looks at just one
    // word.
    if (TokenState().TokenCode == MinusOp || TokenState().TokenCode == UnaryMinus || TokenState().TokenCode == PlusOp ||
        TokenState().TokenCode == UnaryPlus)
        NextToken();
    if (TokenState().TokenCode == AnyObject) {
        NextToken();
        int32_t n = 0;
        if (!ReadIntArgument(0, n))
            SkipPositionArgument();
    } else if (TokenState().TokenCode / 1000 == CommandBank && TokenState().TokenClass == TokenCommand) {
        NextToken();
    }
    // Passes over whatever can continue a numeric expression without checking its grammar, and
    // stops at the first word that cannot.
    for (;;) {
        FetchToken();
        const TTokenClass cls = TokenState().TokenClass;
        const TIconCode code = TokenState().TokenCode;
        if (cls == TokenNumberPart || cls == TokenOpenParen || cls == TokenCloseParen || cls == TokenNumeric ||
            cls == TokenOperator || code == CmdAnd || code == AnyObject || code == KbdChar)
            NextToken();
        else
            break;
    }
}

} // namespace tamrie
