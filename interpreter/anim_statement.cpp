// The animated-item statement: the item's number, then its settings (pictures, places,
// visibility, trail, phase, repetitions, duration, style, transparency) and the play commands,
// on one line or in a block of their own.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include <QPoint>

#include "core/icon_codes.h"
#include "core/shared_helpers.h"
#include "core/ui_text.h"
#include "interpreter/animated_items.h"
#include "runtime/picture_options.h"
#include "interpreter/lookups.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "runtime/event_queue.h"

namespace tamrie {

TAMRIE_USES_TEXTS(4271, 4271)
TAMRIE_USES_TEXTS(4276, 4276)

namespace {

// Which values a setting addresses.
enum TSelector : int { CurrentValue = 0, StartValue = 1, EndValue = 2, StartAndEnd = 3 };

bool NoItemsLeft() { return RunItemsLeft() <= 0 || CurrentTokenClass() == TokenEnd; }

void MoveTo(int32_t pos)
{
    RunItemsLeft() += RunPos() - pos;
    RunPos() = pos;
    FetchToken();
}

int32_t Clamp(int64_t v, int32_t low, int32_t high)
{
    return static_cast<int32_t>(v < low ? low : (v > high ? high : v));
}

// The optional integer argument of a setting within low..high, fallback without one.
int32_t SettingArgument(int32_t low, int32_t high, int32_t fallback)
{
    int32_t n = 0;
    if (!ReadIntArgument(0, n))
        return fallback;
    return Clamp(n, low, high);
}

bool StartsItem(TIconCode c) { return c == AnyObject || c == Objects || (c >= 1 && c < CommandCodeBase); }

int32_t ReadItemCode()
{
    const int32_t code = ReadKeyOrItemArgument();
    return code == INT_MIN ? INT_MAX : std::abs(code);
}

// The phases run over the whole item range: once there and back in the back-and-forth style,
// once through every picture otherwise.
void WholePhaseRange(TRunAnimatedItem &a)
{
    if (a.phaseStepper.pingPong) {
        if (a.phaseStepper.repetitions == 0)
            a.SetRepetitions(1);
        a.SetStartPhase(0);
        a.SetEndPhase(0);
    } else {
        const int64_t phases = std::llabs(static_cast<int64_t>(a.phaseStepper.last) - a.phaseStepper.first) + 1;
        a.SetStartPhase(0);
        a.SetEndPhase(static_cast<int>(phases - 1));
    }
}

// The count and direction of a play command, RunPos behind the command's word. Backwards when
// exactly one of a minus icon and a negative count was given; without a count the play runs
// for ever (as far as the 16-bit tick count reaches).
void ReadPlayCount(int32_t &count, bool &backwards)
{
    const bool minus = AcceptToken(MinusOp);
    int32_t n = INT_MAX;
    if (!ReadIntArgument(0, n))
        n = INT_MAX;
    const bool negative = n < 0;
    backwards = minus != negative;
    count = negative ? (n == INT_MIN ? INT_MAX : -n) : n;
}

// A place for the item; RunPos on the position's first word.
void ReadPlace(TRunAnimatedItem &a, int selector)
{
    if (selector == StartAndEnd) {
        // A coordinate the expression does not give stays below every real place (snapping
        // moves it further down, never up), and the item keeps that coordinate.
        constexpr double Unset = static_cast<double>(INT_MIN);
        double x = Unset, y = Unset;
        EvaluatePointExpression(0, x, y, a.x, a.y);
        if (x > Unset) {
            const int32_t v = TruncSafe(x);
            a.SetStartX(v);
            a.SetEndX(v);
        }
        if (y > Unset) {
            const int32_t v = TruncSafe(y);
            a.SetStartY(v);
            a.SetEndY(v);
        }
        return;
    }
    int32_t x = a.x, y = a.y;
    EvaluatePointExpressionInt(0, x, y, a.x, a.y);
    switch (selector) {
    case StartValue:
        a.SetStartX(x);
        a.SetStartY(y);
        break;
    case EndValue:
        a.SetEndX(x);
        a.SetEndY(y);
        break;
    default:
        a.SetX(x);
        a.SetY(y);
        // Shown at its new place at once.
        a.EndUpdate();
        a.BeginUpdate();
        break;
    }
}

void SetLevel(TRunAnimatedItem &a, int selector, bool trail, int32_t v)
{
    switch (selector) {
    case StartValue:
        trail ? a.SetStartTrace(v) : a.SetStartVisibility(v);
        break;
    case EndValue:
        trail ? a.SetEndTrace(v) : a.SetEndVisibility(v);
        break;
    case StartAndEnd:
        trail ? a.SetStartTrace(v) : a.SetStartVisibility(v);
        trail ? a.SetEndTrace(v) : a.SetEndVisibility(v);
        break;
    default:
        trail ? a.SetTrace(v) : a.SetVisibility(v);
        break;
    }
}

void SetPhaseBySelector(TRunAnimatedItem &a, int selector, int32_t v)
{
    switch (selector) {
    case StartValue:
        a.SetStartPhase(v);
        break;
    case EndValue:
        a.SetEndPhase(v);
        break;
    case StartAndEnd:
        a.SetStartPhase(v);
        a.SetEndPhase(v);
        break;
    default:
        a.SetPhase(v);
        break;
    }
}

// The transparency that follows the transparency icon, when it stands at RunPos, into the item.
void ReadItemTransparency(TRunAnimatedItem &a)
{
    int32_t mode = a.Transparency;
    QPoint point(a.SamplePoint[0], a.SamplePoint[1]);
    if (AcceptToken(CmdTransparent))
        ReadTransparencyArgument(mode, point);
    a.Transparency = mode;
    a.SamplePoint[0] = point.x();
    a.SamplePoint[1] = point.y();
}

// The settings of item a up to the statement's end. The item stays the current one after a
// play that ends the statement, and is no longer current at every other end.
void ReadSettings(TAnimatedItemState &st, TRunAnimatedItem &a)
{
    bool playSeen = false;
    int selector = CurrentValue;
    const bool block = st.InAnimBlock != 0;
    for (;;) {
        FetchToken();
        if (NoItemsLeft()) {
            st.CurrentAnimItem = -1;
            if (block)
                throw ESyntaxError(TUiText{2271});
            return;
        }
        const TIconCode c = CurrentTokenCode();
        if (c == AnyObject || c == Objects || (!playSeen && StartsItem(c))) {
            const int32_t first = ReadItemCode();
            a.SetFirstItem(first);
            a.SetLastItem(first);
            FetchToken();
            if (!NoItemsLeft() && StartsItem(CurrentTokenCode()))
                a.SetLastItem(ReadItemCode());
            WholePhaseRange(a);
        } else if (c == CmdAniStart || c == CmdAniEnd) {
            selector = c == CmdAniStart ? StartValue : EndValue;
            NextToken();
            if ((c == CmdAniStart && CurrentTokenCode() == CmdAniEnd) || (c == CmdAniEnd && CurrentTokenCode() == CmdAniStart)) {
                selector = StartAndEnd;
                NextToken();
            }
        } else if (CurrentTokenClass() == TokenPosition) {
            ReadPlace(a, selector);
        } else if (c == CmdAniPlay || c == CmdAniHidePlay) {
            playSeen = true;
            if (c == CmdAniPlay)
                ResetStepTime();
            NextToken();
            int32_t count = 0;
            bool backwards = false;
            ReadPlayCount(count, backwards);
            if (c == CmdAniPlay) {
                ReadItemTransparency(a);
                st.RunningAnimTransparency = a.Transparency;
            }
            FetchToken();
            a.EndUpdate();
            a.BeginUpdate();
            // The track counts its ticks in 16 bits: a longer play plays as many as it can (cut
            // to 16 bits, 65536 ticks would play none at all).
            a.Advance(backwards, static_cast<uint16_t>(std::min<int32_t>(count, 65535)), c == CmdAniHidePlay);
            selector = CurrentValue;
            st.RunningAnimItem = st.CurrentAnimItem;
            if (c == CmdAniHidePlay || backwards)
                return;
        } else if (c == CmdAniNumber) {
            NextToken();
            a.SetRepetitions(SettingArgument(1, INT_MAX, 1));
            selector = CurrentValue;
        } else if (c == CmdAniTime) {
            NextToken();
            a.SetDuration(SettingArgument(0, INT_MAX, 0));
            selector = CurrentValue;
        } else if (c == CmdAniStyle) {
            NextToken();
            int32_t n = 1;
            a.SetPingPong(!ReadIntArgument(0, n) || n != 0);
            WholePhaseRange(a);
            selector = CurrentValue;
        } else if (c == CmdAniVisibility || c == CmdAniTrail) {
            NextToken();
            SetLevel(a, selector, c == CmdAniTrail, SettingArgument(0, 9, 9));
        } else if (c == CmdAniPhase) {
            NextToken();
            int32_t n = 0;
            const int32_t phase = ReadIntArgument(0, n) ? Clamp(static_cast<int64_t>(n) - 1, INT_MIN, INT_MAX) : 0;
            SetPhaseBySelector(a, selector, phase);
        } else if (c == CmdTransparent) {
            ReadItemTransparency(a);
            a.Redraw();
        } else if (block && c == EmptyField) {
            NextToken();
        } else if (IsLineBreakCode(c)) {
            NextToken();
            if (!block) {
                st.CurrentAnimItem = -1;
                return;
            }
        } else if (c == BlockClose || (c == AniIDDef && !block)) {
            if (block)
                NextToken();
            st.CurrentAnimItem = -1;
            return;
        } else {
            if (block)
                throw ESyntaxError(TUiText{2276});
            st.CurrentAnimItem = -1;
            return;
        }
    }
}

// Ends the item's update when an error leaves the statement, so that it is drawn again later.
struct TUpdateGuard {
    TRunAnimatedItem &item;
    bool done = false;
    ~TUpdateGuard()
    {
        if (!done && item.updateDepth > 0) {
            item.EndUpdate();
            AnimatedItemState().CurrentAnimItem = -1;
        }
    }
};

} // namespace

void ExecuteAnimatedItemCommand()
{
    TAnimatedItemState &st = AnimatedItemState();
    TStepLoopState &loop = StepLoopState();
    st.InAnimBlock = 0;
    const int32_t start = RunPos();
    FetchToken();
    const bool minus = AcceptToken(MinusOp);
    int32_t read = 0;
    const bool given = ReadIntArgument(0, read);
    if (minus && !given) {
        ResetAnimatedItems(-1);
        loop.CurrentCommand = NoCommand;
        return;
    }
    int64_t n = given ? read : 1;
    if (minus)
        n = -n;
    if (n >= -99 && n <= -1) {
        const int32_t index = static_cast<int32_t>(-n - 1);
        const TRunAnimatedItem &a = st.AnimatedItems[static_cast<size_t>(index)];
        InvalidateRectAt(a.x, a.y);
        ResetAnimatedItems(index);
        loop.CurrentCommand = NoCommand;
        return;
    }
    if (n < 1 || n > AnimatedItemCount) {
        MoveTo(start);
        RaiseCodedError(7);
    }
    st.CurrentAnimItem = static_cast<int32_t>(n - 1);
    TRunAnimatedItem &a = st.AnimatedItems[static_cast<size_t>(n - 1)];
    TUpdateGuard guard{a};
    a.BeginUpdate();
    if (a.Fresh) {
        int32_t x = 0, y = 0;
        GetCellAheadPosition(x, y);
        a.SetX(x);
        a.SetY(y);
        a.SetStartX(x);
        a.SetStartY(y);
        a.SetEndX(x);
        a.SetEndY(y);
        a.SetVisibility(9);
        a.SetDuration(1000);
        a.Fresh = false;
    }
    if (AcceptToken(BlockOpen))
        st.InAnimBlock = 1;
    ReadSettings(st, a);
    guard.done = true;
    a.EndUpdate();
    if (a.Shown)
        FlushScene();
    loop.CurrentCommand = NoCommand;
}

} // namespace tamrie
