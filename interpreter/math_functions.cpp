/*
 * Turns the words behind a function word into a number in two layers: token readers that move
 * RunPos, and calculations on plain doubles. EvalMathFunction passes its argument to
 * ComputeMathFunction or hands over to PowerOrRoot, which uses ComputePower. The calculations
 * report failure through KindBad, and the readers then record it in the shared EvaluationErrors
 * and NumberState. That must happen before the closing StepBack, because the error position is
 * taken from RunPos. FindNumberAtPosition reads a count and a probe, then searches the document's
 * areas through NthAreaHit or the running animated items.
 */
#include "interpreter/math_functions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/lookups.h"
#include "interpreter/animated_items.h"
#include "interpreter/item_overlap.h"
#include "interpreter/positions.h"
#include "interpreter/numbers.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/event_queue.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

constexpr double Pi = 3.14159265358979323846;

// The processor's cosine cannot reduce an argument this large and gives 0 for it.
constexpr double LargestReducible = 9223372036854775808.0; // 2^63

// Last gate for real results: an overflow such as exp(1000) is infinite and becomes KindBad with
// value 0, so callers do not receive an infinity or NaN as a valid number.
TValueKind Finite(double r, double &value)
{
    if (!std::isfinite(r)) {
        value = 0;
        return KindBad;
    }
    value = r;
    return KindReal;
}

// A fault of a function or of power and root: the trapped number, "impossible operation" and
// the word before as the error position.
TValueKind ArithmeticFault(int32_t trapped, double &value)
{
    TEvaluationErrors &errors = EvaluationErrors();
    errors.TrappedErrorNumber = trapped;
    errors.ProgramErrorCode = 6;
    // RunPos has already passed the argument, so one less is the argument's last word. Called
    // after StepBack, this would point one word too early.
    NumberState().NumberStartPos = RunPos() - 1;
    value = 0;
    return KindBad;
}

// The error position is RunPos itself, where the number was expected. The caller's value is not
// touched, so callers must go by the kind.
TValueKind MissingParameter()
{
    EvaluationErrors().ProgramErrorCode = 5;
    NumberState().NumberStartPos = RunPos();
    return KindBad;
}

} // namespace

TValueKind ComputeMathFunction(TIconCode code, bool inverse, double v, double &value)
{
    value = 0;
    // NaN has to be refused here, because it would pass the range tests below: both v < -1 and v >
    // 1 are false for it.
    if (!std::isfinite(v))
        return KindBad;
    if (inverse) {
        switch (code) {
        case FceSin:
            if (v < -1 || v > 1)
                return KindBad;
            return Finite(std::asin(v), value);
        case FceCos:
            if (v < -1 || v > 1)
                return KindBad;
            if (v == -1)
                return Finite(Pi, value);
            return Finite(std::acos(v), value);
        case FceLn:
            return Finite(std::exp(v), value);
        case FceTan:
            return Finite(std::atan(v), value);
        default:
            return KindBad;
        }
    }
    switch (code) {
    case FceSin:
        return Finite(std::sin(v), value);
    case FceCos:
        if (std::fabs(v) >= LargestReducible)
            return Finite(0, value);
        return Finite(std::cos(v), value);
    case FceAbsValue:
        return Finite(std::fabs(v), value);
    case FceInt:
        // Cuts towards zero, so -2.7 gives -2 where floor would give -3. The result stays a double
        // and is not limited to the int32 range.
        value = std::trunc(v);
        return KindInteger;
    case FceLn:
        if (v <= 0)
            return KindBad;
        return Finite(std::log(v), value);
    case FceReal:
        return Finite(v, value);
    case FceTan: {
        const double c = std::cos(v);
        if (c == 0)
            return KindBad;
        return Finite(std::sin(v) / c, value);
    }
    default:
        return KindBad;
    }
}

TValueKind ComputePower(double a, double b, bool isRoot, double &value)
{
    value = 0;
    if (!std::isfinite(a) || !std::isfinite(b))
        return KindBad;
    if (isRoot && b == 0)
        return KindBad;
    const double exponent = isRoot ? 1 / b : b;
    // std::pow gives NaN for a negative base with a broken exponent. For a root the test sees 1 /
    // b, so the third root of -8 (exponent 0.333...) is refused, while -2 to the power 3 gives -8.
    if (a < 0 && exponent != std::trunc(exponent))
        return KindBad;
    // This would be a division by zero. 0 to the power 0 passes and gives 1, as std::pow defines
    // it.
    if (a == 0 && exponent < 0)
        return KindBad;
    double r = std::pow(a, exponent);
    if (isRoot && b == std::trunc(b)) {
        // An exact root comes out exact, as it does in extended precision.
        const double n = std::nearbyint(r);
        // The third root of 64 may come out as 3.9999999999999996; n is then 4, and since 4 to the
        // power 3 is exactly 64, r becomes 4. The check by power keeps a root that is merely close
        // to a whole number from being rounded.
        if (std::fabs(r - n) < 1e-9 * std::fmax(1.0, std::fabs(n)) && std::pow(n, b) == a)
            r = n;
    }
    return Finite(r, value);
}

TValueKind EvalMathFunction(double &value)
{
    // Cleared first, so that a number left by an earlier fault is not taken for one of this
    // function.
    EvaluationErrors().TrappedErrorNumber = 0;
    const bool inverse = AcceptToken(MathFunctions);
    const TIconCode code = TokenState().TokenCode;
    if (inverse && code / 1000 != CommandBank) {
        StepBack();
        return KindBad;
    }
    if (code == FcePower)
        return PowerOrRoot(value, inverse);
    NextToken();
    double v = 0;
    if (ReadNumberArgument(0, false, v) == 0) {
        const TValueKind kind = MissingParameter();
        StepBack();
        return kind;
    }
    TValueKind kind = ComputeMathFunction(code, inverse, v, value);
    // A code that ComputeMathFunction does not know also ends here and is reported like an
    // impossible operation.
    if (kind == KindBad)
        kind = ArithmeticFault(-3, value);
    StepBack();
    return kind;
}

TValueKind PowerOrRoot(double &value, bool isRoot)
{
    NextToken();
    const bool bracket = AcceptToken(ParenOpen);
    double a = 0;
    double b = 2;
    const uint8_t first = bracket ? ReadNumber(0, a) : ReadNumberArgument(0, false, a);
    if (first == 0) {
        const TValueKind kind = MissingParameter();
        StepBack();
        return kind;
    }
    if (bracket && !AcceptToken(ParenClose)) {
        AcceptSeparator();
        ReadNumber(0, b);
        if (!AcceptToken(ParenClose)) {
            EvaluationErrors().ProgramErrorCode = 4;
            NumberState().NumberStartPos = RunPos();
            StepBack();
            return KindBad;
        }
    } else {
        // Also reached when "(a)" was closed at once, so "(3) 4" gives 81 just as "3 4" does. With
        // no second number b stays 2, which means a square or a square root.
        AcceptSeparator();
        ReadNumberArgument(0, false, b);
    }
    TValueKind kind = ComputePower(a, b, isRoot, value);
    if (kind == KindBad)
        kind = ArithmeticFault(-4, value);
    StepBack();
    return kind;
}

TValueKind EvalCharCode(double &value)
{
    NextToken();
    const bool bracket = AcceptToken(ParenOpen);
    TValueKind kind = KindInteger;
    if (bracket || TokenState().TokenClass == TokenText) {
        TStringValue text;
        EvalStringExpression(text, bracket, false, false);
        // While effects are off the text is still read, so that RunPos moves past it, but the
        // value is 0.
        value = EvaluationErrors().EffectsEnabled ? StringValueCharAt(text, 0) : 0;
    } else {
        const tMessageQueue *queue = EventQueueState().EventQueue.get();
        value = queue ? queue->CharCode() : 0;
    }
    if (bracket && !AcceptToken(ParenClose))
        kind = KindBad;
    StepBack();
    return kind;
}

// Counts down left_to_find at each hit in list order. If areas 1, 4 and 7 meet the rectangle, n =
// 2 gives 4, n = 5 gives 0 and MaxInt gives 7. An n of 0 or below skips the loop and gives 0.
int32_t NthAreaHit(const TAreaList &areas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t n)
{
    const int32_t left = std::min(x1, x2);
    const int32_t right = std::max(x1, x2);
    const int32_t top = std::min(y1, y2);
    const int32_t bottom = std::max(y1, y2);
    int32_t number = 0;
    int32_t left_to_find = n;
    for (size_t i = 0; i < areas.size() && left_to_find > 0; ++i) {
        const TAreaRecord &a = areas[i];
        if (!a.defined)
            continue;
        const int32_t al = std::min(a.x1, a.x2);
        const int32_t ar = std::max(a.x1, a.x2);
        const int32_t at = std::min(a.y1, a.y2);
        const int32_t ab = std::max(a.y1, a.y2);
        // Strict comparisons make touching edges a hit: an area ending at x = 100 meets a
        // rectangle starting there.
        if (al > right || ar < left || at > bottom || ab < top)
            continue;
        number = static_cast<int32_t>(i) + 1;
        // MaxInt is not counted down, so the loop runs through the whole list and number ends as
        // the last hit.
        if (left_to_find != std::numeric_limits<int32_t>::max())
            --left_to_find;
    }
    if (n != std::numeric_limits<int32_t>::max() && left_to_find > 0)
        return 0;
    return number;
}

TValueKind FindNumberAtPosition(double &number)
{
    number = 0;
    FetchToken();
    const bool seekAreas = TokenState().TokenCode == Area;
    NextToken();
    int32_t n = 1;
    if (TokenState().TokenCode == CmdInfinity) {
        n = std::numeric_limits<int32_t>::max();
        NextToken();
    } else {
        ReadOptionalIntArg(0, n, 1);
    }
    FetchToken();
    const TTokenState &t = TokenState();
    if (t.TokenClass == TokenPosition && seekAreas) {
        int32_t x = 0;
        int32_t y = 0;
        EvaluatePointExpressionInt(0, x, y, 0, 0);
        const bool inPixels = PositionState().PositionInPixels != 0;
        // A position given in cells probes the whole cell, 39 by 29 pixels with both bounds
        // included: x = 78 covers 78 to 116. A position in pixels probes a single point.
        number = NthAreaHit(Document().Areas, x, y, inPixels ? x : x + 38, inPixels ? y : y + 28, n);
        StepBack();
        return KindInteger;
    }
    if (seekAreas) {
        StepBack();
        return KindBad;
    }

    // Animated items: a probe rectangle, or the picture of another item.
    const auto &items = AnimatedItemState().AnimatedItems;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    const TRunAnimatedItem *probe = nullptr;
    if (t.TokenClass == TokenPosition) {
        int32_t x = 0;
        int32_t y = 0;
        EvaluatePointExpressionInt(0, x, y, 0, 0);
        const bool inPixels = PositionState().PositionInPixels != 0;
        left = x;
        top = y;
        right = inPixels ? x : x + 38;
        bottom = inPixels ? y : y + 28;
    } else if (t.TokenCode == AniIDDef || t.TokenCode == Area) {
        // Noted before NextToken moves on, since t is bound to the token state by reference.
        const bool area = t.TokenCode == Area;
        NextToken();
        int32_t m = 1;
        ReadOptionalIntArg(0, m, 1);
        if (m < 1 || m > (area ? AreaCount : AnimatedItemCount)) {
            StepBack();
            return KindBad;
        }
        if (area) {
            const TAreaRecord &a = Document().Areas[static_cast<size_t>(m - 1)];
            // An area that is not defined is a valid probe that meets nothing: the result is 0,
            // not KindBad.
            if (!a.defined) {
                StepBack();
                return KindInteger;
            }
            left = std::min(a.x1, a.x2);
            right = std::max(a.x1, a.x2);
            top = std::min(a.y1, a.y2);
            bottom = std::max(a.y1, a.y2);
        } else {
            probe = &items[static_cast<size_t>(m - 1)];
        }
    } else {
        StepBack();
        return KindBad;
    }
    // Placed after the probe has been read, so RunPos ends on the same word whether or not effects
    // are on; the search itself is skipped and number stays 0.
    if (!EvaluationErrors().EffectsEnabled) {
        StepBack();
        return KindInteger;
    }
    int32_t leftToFind = n;
    for (int i = 0; i < AnimatedItemCount && leftToFind > 0; ++i) {
        const TRunAnimatedItem &item = items[static_cast<size_t>(i)];
        const int32_t code = item.PictureAt(item.phase);
        // Both tests work relative to a picture's own corner, hence the differences: with left =
        // 100 and item.x = 90 the rectangle starts at 10 inside the item.
        const bool hit = probe ? ItemsOverlap(probe->PictureAt(probe->phase), code, item.x - probe->x, item.y - probe->y)
                               : ItemTouchesRect(code, left - item.x, top - item.y, right - item.x, bottom - item.y);
        if (!hit)
            continue;
        number = i + 1;
        if (leftToFind != std::numeric_limits<int32_t>::max())
            --leftToFind;
    }
    // The loop leaves the last hit in number, so with n = 3 and two hits it must be set back to 0.
    if (n != std::numeric_limits<int32_t>::max() && leftToFind > 0)
        number = 0;
    StepBack();
    return KindInteger;
}

// For "2 + 3" the plain form reads 2 and leaves the rest, while the other form gives 5.
uint8_t ReadNumberOrArgument(double &value, bool plain)
{
    return plain ? ReadNumberArgument(0, false, value) : ReadNumber(0, value);
}

} // namespace tamrie
