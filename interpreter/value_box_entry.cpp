/*
 * Reads the input icon's arguments, opens the value box through ValueEntrySlot and turns the
 * answer into a number; it also works out the colour that shows a literal's kind in the editor.
 * ReadInputValue runs a whole entry: it fills a TValueEntryRequest, waits in Execute and hands the
 * answer to TakeValueEntryResult, which also keeps the typed text and the closing key for later
 * use. Both tests for a number go through ParseNumberText. The last two functions pass the run
 * window's presses and moves on to the box.
 */
#include "interpreter/value_box_entry.h"

#include "core/icon_codes.h"
#include "core/ui_text.h"
#include "core/run_flags.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/lookups.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/number_text.h"
#include "core/token_state.h"
#include "runtime/event_queue.h"
#include "runtime/text_values.h"

namespace tamrie {

TAMRIE_USES_TEXTS(4311, 4311)

namespace {

constexpr int32_t PaletteColour15 = 16777216 + 15;
// The text of the run's end when nobody can answer the box.
constexpr int NobodyToAnswerText = 2311;

} // namespace

int32_t NextKindColour(int32_t colour, bool down)
{
    static constexpr int32_t Cycle[3] = {IntegerKindColour, RealKindColour, TextKindColour};
    // 4 leaves remainder 1, the index of real, so an unknown colour needs no branch of its own.
    // Adding 2 modulo 3 is one step back: from integer, (0 + 2) % 3 = 2 gives text.
    int i = 4;
    for (int k = 0; k < 3; ++k)
        if (Cycle[k] == colour)
            i = k;
    return Cycle[(i + (down ? 1 : 2)) % 3];
}

int32_t KindColourOfText(const ShortString &text, int32_t kindColour, int32_t &chosen)
{
    // Telling the kind of a text being edited is no evaluation of the run: its error state stays.
    const TEvaluationErrors saved = EvaluationErrors();
    double value = 0;
    const uint8_t kind = ParseNumberText(value, text, true, 0);
    EvaluationErrors() = saved;
    // A choice of text sticks: while chosen is text, even 12 is coloured as text. With integer
    // asked for and chosen, 12 gives integer and 2.5 gives real.
    if (kind != KindBad && kind != KindNone && kindColour != TextKindColour && chosen != TextKindColour) {
        if (kind == KindReal || kind == KindDateTime || kindColour == RealKindColour || chosen == RealKindColour) {
            if (kindColour == RealKindColour)
                chosen = RealKindColour;
            return RealKindColour;
        }
        return IntegerKindColour;
    }
    // Text that is no number leaves chosen alone unless text was asked for, so a passing 12x does
    // not bind a later 12 to text.
    if (kindColour == TextKindColour)
        chosen = TextKindColour;
    return TextKindColour;
}

TValueKind TakeValueEntryResult(const TValueEntryResult &result, double &value)
{
    // Up to 4096 characters are kept as the text value, but the number is parsed from at most the
    // first 255, which is what a ShortString holds.
    std::string typed = result.Text.substr(0, MaxTypedText);
    double parsed = 0;
    const uint8_t kind = ParseNumberText(parsed, ShortString(std::string_view(typed).substr(0, 255)), false, 0);
    value = parsed;
    TValueKind out = KindInteger;
    if (kind == KindReal || kind == KindDateTime)
        out = KindReal;
    else if (kind == KindBad)
        out = KindBad;
    if (RunFlags().RunActive)
        ValueEntryState().TypedText = typed;
    if (tMessageQueue *q = EventQueueState().EventQueue.get())
        q->SetLastEvent(TInputEvent{EventPressed, result.ClosingKey});
    return out;
}

TValueKind ReadInputValue(double &value)
{
    value = 0;
    NextToken();
    TRunState &rs = RunState();
    TValueEntryRequest request;
    request.X = rs.OutputCursor.X;
    request.Y = rs.OutputCursor.Y;
    request.TextColour = 0;
    request.BackColour = 0xC0C0C0;
    // The mode at entry decides below whether a box opens, and both normal ways out put it back.
    const uint8_t savedEffects = EvaluationErrors().EffectsEnabled;
    if (TokenState().TokenCode == ParenOpen) {
        NextToken();
        bool textGiven = false, positionGiven = false, colourGiven = false, numberOmitted = false;
        int numbers = 0;
        bool sawNumberAny = false;
        for (;;) {
            FetchToken();
            const TIconCode code = TokenState().TokenCode;
            if (code == ParenClose)
                break;
            if (code == CommaSeparator) {
                // A comma before the first number means the width was left out: (,5) sets the
                // caret to 5, while (10,5) sets width 10 and caret 5.
                if (!sawNumberAny && numbers == 0)
                    numberOmitted = true;
                NextToken();
                continue;
            }
            if (!textGiven && TokenState().TokenClass == TokenText) {
                TStringValue text;
                EvalStringExpression(text, false, false, false);
                request.InitialText = ShortString(text.view().substr(0, 255));
                // The initial text sets the width only while no number has been read, so an
                // explicit width before it is kept.
                if (numbers == 0)
                    request.Width = request.InitialText.length();
                textGiven = true;
                continue;
            }
            if (!positionGiven && (TokenState().TokenClass == TokenPosition || code == Area)) {
                EvaluatePointExpressionInt(0, request.X, request.Y, rs.OutputCursor.X, rs.OutputCursor.Y);
                request.PositionGiven = true;
                positionGiven = true;
                continue;
            }
            if (IsBackColourCode(code) || IsTextColourCode(code)) {
                int32_t colour = 0;
                const bool back = IsBackColourCode(code);
                ReadColourArgument(colour, PaletteColour15, 0);
                (back ? request.BackColour : request.TextColour) = colour;
                colourGiven = true;
                continue;
            }
            int32_t n = 0;
            if (numbers < 2 && ReadIntArgument(0, n)) {
                sawNumberAny = true;
                if (numbers == 0 && !numberOmitted) {
                    request.LimitLength = true;
                    request.Width = n;
                } else {
                    request.CaretGiven = true;
                    request.CaretPos = n;
                    // The caret is the last number allowed: this makes the count 2 even when the
                    // width was omitted, and a further number ends the list as an error.
                    numbers = 1;
                }
                ++numbers;
                continue;
            }
            // Anything else ends the list; it must be closed.
            EvaluationErrors().EffectsEnabled = savedEffects;
            return KindBad;
        }
        (void)colourGiven;
        NextToken();
    }
    // The caller reads on from the last word of the value.
    StepBack();
    request.X += 20;
    request.Y += 20;
    EvaluationErrors().EffectsEnabled = savedEffects;
    if (savedEffects == 0)
        return KindInteger;
    if (RunFlags().UnattendedMode)
        throw ERuntimeError(TUiText{NobodyToAnswerText});
    FlushScene();
    TValueEntryResult result;
    // A failed Execute may have left something in result; a fresh one stands for an empty answer
    // closed by key 13.
    if (!ValueEntrySlot::get().Execute(request, result))
        result = TValueEntryResult{};
    // The run can end while the box waits. Checking here, before the answer is taken, keeps an
    // aborted entry out of TypedText and the event queue.
    if (!RunFlags().RunActive)
        throw ERunAborted();
    // KindBad from here would tell the caller that the argument list is broken, so typed text that
    // is no number is reported as an integer.
    const TValueKind kind = TakeValueEntryResult(result, value);
    return kind == KindBad ? KindInteger : kind;
}

bool ValueBoxTakesMousePress(int32_t eventValue) { return ValueEntrySlot::get().TakeMousePress(eventValue); }

void PlaceValueBoxOverRunWindow() { ValueEntrySlot::get().PlaceOverRunWindow(); }

} // namespace tamrie
