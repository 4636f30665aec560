// The built-in functions among the operands: those with one optional argument (time, date,
// stopwatch, stack, items), the number of a word, and the real function.
#include "interpreter/operands.h"

#include <algorithm>
#include <cmath>

#include <QDate>
#include <QDateTime>

#include "platform/clock.h"
#include "language/prog_exp_tree.h"

#include "core/document.h"
#include "core/run_flags.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/key_constants.h"
#include "core/shared_helpers.h"
#include "interpreter/animated_items.h"
#include "interpreter/character.h"
#include "interpreter/lookups.h"
#include "interpreter/math_functions.h"
#include "interpreter/numbers.h"
#include "interpreter/picture_size.h"
#include "interpreter/point_colour.h"
#include "interpreter/value_box_entry.h"
#include "interpreter/run_errors.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/file_arguments.h"
#include "interpreter/file_commands.h"
#include "interpreter/file_tree.h"
#include "interpreter/positions.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/helper_calls.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/number_text.h"
#include "language/value_format.h"
#include "runtime/argument_readers.h"
#include "runtime/arrays.h"
#include "runtime/coordinates.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"
#include "runtime/text_values.h"
#include "runtime/data_file_statements.h"
#include "runtime/variable_files.h"
#include "runtime/variables.h"
#include "runtime/stack_statement.h"
#include "interpreter/operands_parts.h"

namespace tamrie {

namespace {

// The time of day now in milliseconds, and today as days since 30 December 1899.
double NowMs()
{
    // The clock is read once and counted from local midnight, so the result runs from 0 to
    // 86399999.
    const QDateTime now = LocalNow();
    return static_cast<double>(now.time().msecsSinceStartOfDay());
}

// Whole days in local time: 30 December 1899 is day 0, the 31st is day 1 and 1 January 1900 is day
// 2. DatePart counts back from the same day, so the two must change together.
double TodayDays() { return static_cast<double>(QDate(1899, 12, 30).daysTo(LocalNow().date())); }

// Part n (1 hours, 2 minutes, 3 seconds, 4 milliseconds) of a time of t milliseconds; the hours
// of a negative time are negative.
double TimePart(int32_t n, double ms)
{
    // The parts are taken from the magnitude and the sign goes back on the hours alone: -5400000
    // ms gives -1 for the hours and 30 for the minutes.
    const double size = std::fabs(ms);
    // Rounding to the whole millisecond comes before the wrap at one day, so 86399999.6 becomes
    // 86400000 and then 0. The other way round, the hours could come out as 24.
    const double dayMs = std::fmod(std::floor(size + 0.5), 86400000.0);
    const int64_t whole = static_cast<int64_t>(dayMs);
    switch (n) {
    case 1: {
        const double hours = static_cast<double>(whole / 3600000);
        return ms < 0 ? -hours : hours;
    }
    case 2: return static_cast<double>((whole / 60000) % 60);
    case 3: return static_cast<double>((whole / 1000) % 60);
    default: return static_cast<double>(whole % 1000);
    }
}

// Part n (1 year, 2 month, 3 day, 4 day of the week from Sunday) of a date in days.
double DatePart(int32_t n, double days)
{
    // Rounding down keeps a fraction of a day on its own date for days before day 0 too: -0.5
    // belongs to day -1.
    const int64_t d = static_cast<int64_t>(std::floor(days));
    // The second remainder lifts negative results into 0 to 6. Day 0, a Saturday, gives -1, then
    // 6, then 7; day 1 gives 1 for Sunday.
    if (n == 4)
        return static_cast<double>(((d - 1) % 7 + 7) % 7 + 1);
    const QDate date = QDate(1899, 12, 30).addDays(d);
    return n == 1 ? date.year() : (n == 2 ? date.month() : date.day());
}

// The date and time of the file or folder named by the text after the file or folder icon
// (RunPos on that icon); RunPos ends behind the text. 0 in scan mode or when nothing matches.
double FileDateTimeFollowing()
{
    StepOver();
    TStringValue path;
    // The text is read before the test of Effects, so a scan passes over the same words as a
    // computing pass and just leaves out the file lookup.
    EvalStringExpression(path, false, false, false);
    if (!Effects())
        return 0;
    return FileDateTimeOfPath(ExpandPathArgument(StringValueToShort(path), false));
}

bool IsFileOrFolderIcon(TIconCode code) { return code == Files || code == Folders; }

// A selector outside 0..4: the syntax error with effects, otherwise nothing.
bool SelectorInRange(int32_t n)
{
    // False comes back in scan mode alone, since with effects the throw ends the evaluation. The
    // callers then give up with a plain integer and the unit suppressed.
    if (n >= 0 && n <= 4)
        return true;
    if (Effects())
        throw ESyntaxError(TUiText{CodedErrorText});
    return false;
}

} // namespace

// The functions with one optional argument (row of the any-item, animated-item coordinates,
// stack, time, date and stopwatch words). suppress is set when the unit after the value must
// not be read.
TValueKind OptionalArgumentFunction(uint8_t mode, double &value, TIconCode code, bool &suppress)
{
    // From here RunPos stands behind the function word. The argument branches leave it behind the
    // argument, and the exits that step back do so to meet EvaluateOperand's rule that RunPos ends
    // on the operand's last word. A new case has to keep this balance, or the expression goes on
    // at the wrong word.
    StepOver();
    const TTokenState &t = TokenState();
    // Bank and slot are taken from the first word after the function and choose the reader. These
    // variable readers end on their last word, hence the StepOver after them.
    const int bank = t.TokenCode / 1000;
    const int slot = t.TokenCode % 1000;
    double argument = 0;
    TValueKind argumentKind = KindInteger;
    bool given = true;
    if ((bank == 204 || bank == 207) && !IsPointSlot(slot)) {
        argumentKind = ReadLocalValue(argument);
        StepOver();
    } else if (bank >= 202 && bank <= 210 && !IsConstantCodeBank(bank) && IsArraySlot(slot)) {
        argumentKind = ArrayValue(argument, t.TokenCode);
        StepOver();
    } else if (bank > 202 && bank <= 210 && !IsConstantCodeBank(bank) && !IsPointSlot(slot) && slot != IndexedSlot) {
        argumentKind = GlobalValue(argument, t.TokenCode, 0);
        StepOver();
    } else if (t.TokenCode == ParenOpen) {
        StepOver();
        // Brackets admit a whole expression as the argument. A bad one is handed up at once,
        // without looking for the closing bracket, so that the error already recorded is not
        // replaced by code 4.
        argumentKind = EvaluateExpressionAt(mode, argument, false);
        if (argumentKind == KindBad)
            return KindBad;
        if (!AcceptToken(ParenClose))
            return Malformed(4);
    } else if (t.TokenClass == TokenNumberPart) {
        argumentKind = ReadNumericLiteral(argument);
        StepOver();
    } else if (t.TokenClass == TokenNumeric || t.TokenCode == UnaryMinus || t.TokenCode == UnaryPlus ||
               t.TokenCode == FceReal || t.TokenCode == CmdNot || t.TokenCode == BitNot) {
        // This reads one operand and no operator: after a time word, "2 + 1" takes 2 as the
        // selector and leaves the plus to the surrounding expression.
        argumentKind = EvaluateOperand(mode, argument);
        StepOver();
    } else {
        // Nothing has been consumed in this case, so RunPos still stands on the word behind the
        // function word, and a single StepBack returns to the function word.
        given = false;
    }
    (void)argumentKind;

    // Without an argument the time and date words are answered here, as days or a fraction of a
    // day. The item words and the stack word go on to the second switch with their defaults.
    if (!given) {
        value = 0;
        switch (code) {
        case Heap:
            // -1 stands for the missing number and is passed on as such to the stack and variable
            // file calls below.
            argument = -1;
            break;
        case Folders:
            return Malformed(5);
        case Time:
            // Milliseconds become a fraction of a day: noon is 43200000 / 86400000 = 0.5. With
            // suppress set, a time or date icon that follows is not taken as a unit of this value.
            value = NowMs() / 86400000.0;
            suppress = true;
            StepBack();
            return KindDateTime;
        case TimeOf:
        case DateOf:
            if (IsFileOrFolderIcon(t.TokenCode)) {
                // One number carries both halves: 2.75 gives 0.75 for the time and 2 for the date.
                // The reader ends behind the text, so the StepBack lands on the last word of the
                // path.
                const double d = FileDateTimeFollowing();
                value = code == TimeOf ? d - std::trunc(d) : std::trunc(d);
                suppress = true;
                StepBack();
                return code == TimeOf ? KindDateTime : KindDate;
            }
            value = code == TimeOf ? NowMs() / 86400000.0 : TodayDays();
            suppress = true;
            StepBack();
            return code == TimeOf ? KindDateTime : KindDate;
        case Date:
            value = TodayDays();
            suppress = true;
            StepBack();
            return KindDate;
        case Stopwatch:
            // A media word after the stopwatch asks for the length of a media file instead. RunPos
            // is left where MediaFileLength ends, without the StepBack of the plain stopwatch.
            if (t.TokenCode == AVIFiles || t.TokenCode == MediaWave || t.TokenCode == MediaMidi) {
                value = MediaFileLength();
                suppress = true;
                return KindDateTime;
            }
            // The elapsed time is in days here; the form with a selector multiplies the same
            // result by 86400000 to get milliseconds.
            value = StopwatchElapsed(ProgramTimerState().ProgramStopwatch);
            suppress = true;
            StepBack();
            return KindDateTime;
        default:
            break;
        }
    }

    TValueKind kind = KindInteger;
    switch (code) {
    case AnyObject: {
        // This word takes no numeric argument. A computing pass raises the syntax error, while a
        // scan passes over the argument and reports an integer.
        if (given) {
            if (Effects())
                throw ESyntaxError(TUiText{CodedErrorText});
            StepBack();
            return KindInteger;
        }
        int32_t column = 0;
        int32_t row = 0;
        // The cell ahead is the default, and a position written after the word is evaluated over
        // it. Without one, RunPos has not moved.
        OperandCellAhead(column, row);
        if (TokenState().TokenClass == TokenPosition) {
            EvaluateCellPointExpression(0, column, row, column, row);
            FetchToken();
        }
        // Columns 0 to 14 and rows 0 to 9 can be looked up; this test keeps other coordinates away
        // from the scene's cells. A character in column 15 with direction 1 looks at column 15
        // counted from 0 and gets 151.
        if (column < 0 || column > 14 || row < 0 || row > 9)
            value = 151;
        else {
            const TIconCode cell = RunSceneRecord().cell(column, row);
            // A stored -1 is reported as 0.
            value = cell == -1 ? 0 : cell;
        }
        break;
    }
    case AnimatedItemX:
    case AnimatedItemY: {
        // Items are numbered from 1 in programs and from 0 in the table, so the current item gets
        // + 1 here and the index loses it again. Number 5 picks index 4; 0 becomes -1 and is
        // clamped to the first item, and a number past the end gives the last.
        const int32_t n = given ? TruncSafe(argument) : AnimatedItemState().CurrentAnimItem + 1;
        const TRunAnimatedItem &item =
            AnimatedItemState().AnimatedItems[static_cast<size_t>(std::clamp(WrappingDecrement(n), 0, AnimatedItemCount - 1))];
        value = FloorDiv(code == AnimatedItemX ? item.x : item.y, NumberState().ResultScale);
        break;
    }
    case Heap: {
        const int32_t n = TruncSafe(argument);
        // The word after the number decides the meaning: a variable makes it a read from the
        // stack, anything else asks whether variable file n exists. In scan mode the file system
        // is not asked and the answer is 0.
        const int nextBank = TokenState().TokenCode / 1000;
        if (nextBank < 202 || nextBank > 210 || IsConstantCodeBank(nextBank)) {
            value = Effects() && VariableFileExists(n) ? 1 : 0;
            break;
        }
        // The reference ends on its own last word.
        TStringValue text;
        return EvalStackVariable(text, n, value);
    }
    case Time:
    case TimeOf:
    case Stopwatch: {
        const int32_t n = TruncSafe(argument);
        if (!SelectorInRange(n)) {
            StepBack();
            suppress = true;
            return KindInteger;
        }
        double ms = 0;
        if (code == Time) {
            AcceptSeparator();
            double time = 0;
            // The return code tells how to take the number: 1 is an integer already in
            // milliseconds, 2 a real whose fraction is part of a day. So 1.75 gives 0.75 *
            // 86400000 = 64800000, and selector 1 makes 18 hours of it. With no number, the
            // present time is used.
            const uint8_t read = ReadNumberArgument(mode, false, time);
            ms = read == 1 ? time : (read == 2 ? (time - std::trunc(time)) * 86400000.0 : NowMs());
        } else if (code == TimeOf) {
            if (IsFileOrFolderIcon(TokenState().TokenCode)) {
                const double d = FileDateTimeFollowing();
                ms = (d - std::trunc(d)) * 86400000.0;
            } else {
                ms = NowMs();
            }
        } else {
            ms = StopwatchElapsed(ProgramTimerState().ProgramStopwatch) * 86400000.0;
        }
        // Selector 0 is not the same as no argument: at noon Time alone gives 0.5 as KindDateTime,
        // but with 0 it gives 43200000 as KindMilliseconds. The other selectors give plain
        // integers.
        if (n == 0) {
            value = std::nearbyint(ms);
            kind = code == Time ? KindMilliseconds : KindClockTime;
        } else {
            value = TimePart(n, ms);
        }
        break;
    }
    case Date:
    case DateOf: {
        const int32_t n = TruncSafe(argument);
        // Today is the fallback, replaced by a date number after Date, whose sign is dropped, or
        // by the day of a file or folder after DateOf.
        double days = TodayDays();
        if (code == Date) {
            AcceptSeparator();
            int32_t date = 0;
            if (ReadIntArgument(mode, date))
                days = std::fabs(static_cast<double>(date));
        } else if (IsFileOrFolderIcon(TokenState().TokenCode)) {
            days = std::trunc(FileDateTimeFollowing());
        }
        // The selector is tested after the optional date or path has been read, so a scan with a
        // selector out of range has already passed over those words.
        if (!SelectorInRange(n)) {
            StepBack();
            suppress = true;
            return KindInteger;
        }
        if (n == 0) {
            value = days;
            kind = KindDate;
        } else {
            value = DatePart(n, days);
        }
        break;
    }
    case Folders:
        if (Effects())
            kind = GlobalValue(value, code, TruncSafe(argument));
        break;
    default:
        return KindNone;
    }
    // The cases that break out of the switch leave RunPos behind their last word and share this
    // step. suppress is still false for them, so EvaluateOperand looks for a unit after the value.
    StepBack();
    return kind;
}

// The number of the following word (NumberOfObject).
TValueKind NumberOf(uint8_t mode, double &value)
{
    // The word after the number word picks the meaning. Branches that need just that word return
    // with RunPos on it, and those that read on to the word behind their argument step back. The
    // order of the tests counts: special words such as OTFont, Folders and Files come before the
    // general tests by token class.
    StepOver();
    const TTokenState &t = TokenState();
    const TIconCode next = t.TokenCode;
    value = next;
    TValueKind kind = KindInteger;
    // The number word doubled gives the bare code of the word behind it, without evaluating that
    // word.
    if (next == NumberOfObject) {
        StepOver();
        value = TokenState().TokenCode;
        return KindInteger;
    }
    if (next == AniIDDef || next == Area)
        return FindNumberAtPosition(value);
    if (next == CmdKey) {
        const tMessageQueue *queue = EventQueueState().EventQueue.get();
        // The position in the key table counts from 0 and -1 means not found, so adding 1 gives
        // numbers from 1, and 0 for an unknown key or when there is no queue.
        const int found = queue ? FindKeyConstant(queue->KeyCode()) : -1;
        value = found + 1;
        return KindInteger;
    }
    if (next == MouseAnyButton) {
        const tMessageQueue *queue = EventQueueState().EventQueue.get();
        const int32_t button = queue ? (queue->LastEvent().value & 0xFFFF) : 0;
        // The event's values 1, 2 and 4 map to the same numbers that the left, right and middle
        // button words give below, so the two can be compared. Other values, such as 3, give 0.
        value = button == 1 ? 76 : (button == 2 ? 78 : (button == 4 ? 77 : 0));
        return KindInteger;
    }
    if (next == MouseLeftButton || next == MouseMiddleButton || next == MouseRightButton) {
        value = next == MouseLeftButton ? 76 : (next == MouseMiddleButton ? 77 : 78);
        return KindInteger;
    }
    if (next == MouseNoButton) {
        value = 0;
        return KindInteger;
    }
    if (next == CmdTransparent) {
        value = RunState().CurrentTransparency;
        return KindInteger;
    }
    if (next == TamriesDirection) {
        StepOver();
        value = FirstItemAhead(false);
        StepBack();
        return KindInteger;
    }
    if (next == OTFont) {
        StepOver();
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        value = StringValueCharAt(text, 0);
        StepBack();
        return KindInteger;
    }
    if (IsTextColourCode(next) || IsBackColourCode(next)) {
        int32_t colour = 0;
        // The number wanted is the return value; the colour written to the local variable is
        // dropped. The reader starts on the colour word itself, so there is no StepOver before it.
        value = ReadColourArgument(colour, 0, 0);
        StepBack();
        return KindInteger;
    }
    if (next == Folders)
        return EvalFolderEntryCount(value);
    // The file icon is a text word too; after the number word it asks for the file's length.
    if (next == Files) {
        StepOver();
        value = EvalFileLength();
        return KindInteger;
    }
    if (t.TokenClass == TokenText) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        // In a scan the text is read but not parsed: the kind stays integer and value keeps the
        // word's code. With effects, ParseNumberText decides the kind.
        kind = KindInteger;
        if (Effects())
            kind = ParseNumberText(value, TrimLeadingSpaces(StringValueToShort(text)), false, 0);
        StepBack();
        return kind;
    }
    if (next == AnyObject) {
        StepOver();
        if (TokenState().TokenCode == TamriesDirection) {
            value = FirstItemAhead(false);
            return KindInteger;
        }
        double number = 0;
        // A number after the word is returned as it is. When none can be read, the words are taken
        // as a position and the item there is the result.
        if (ReadNumberArgument(mode, false, number) != 0) {
            value = number;
        } else {
            int32_t item = 0;
            ReadItemAtPosition(item, false);
            value = item;
        }
        StepBack();
        return KindInteger;
    }
    if ((next >= CmdAniNumber && next <= CmdAniTrail) || next == CmdAniStyle || next == CmdAniPhase ||
        next == CmdAniHidePlay || next == CmdAniStart) {
        // The setting word stands at RunPos, where the reader starts; it ends on the last word.
        int32_t setting = 0;
        ReadAnimationValue(setting);
        value = setting;
        return KindInteger;
    }
    if (next == CmdSpeed) {
        value = StepLoopState().EffectiveSpeed;
        return KindInteger;
    }
    if (next == ParenOpen) {
        StepOver();
        const TTokenClass cls = TokenState().TokenClass;
        if (cls == TokenNumberPart || cls == TokenNumeric || cls == TokenOpenParen) {
            kind = EvaluateExpressionAt(mode, value, false);
            // Time and date kinds are reduced to integer, so the result counts as a plain number.
            // Other kinds, such as real or bad, pass through unchanged.
            if (kind == KindInteger || (kind >= KindHours && kind <= KindMilliseconds) ||
                (kind >= KindYear && kind <= KindDateTime))
                kind = KindInteger;
        } else if (cls == TokenText) {
            TStringValue text;
            EvalStringExpression(text, false, false, false);
            kind = ParseNumberText(value, StringValueToShort(text), false, 0);
        } else {
            int32_t item = 0;
            ReadItemAtPosition(item, false);
            value = item;
        }
        // Accepting the bracket moves RunPos behind it, and the StepBack returns to it as the
        // operand's last word.
        if (!AcceptToken(ParenClose))
            return Malformed(4);
        StepBack();
        return kind;
    }
    if (t.TokenClass == TokenNumeric || t.TokenClass == TokenNumberPart) {
        kind = ReadNumericExpression(mode, value, 0, 1, 1, false, -1);
        if (kind == KindInteger || (kind >= KindHours && kind <= KindMilliseconds) ||
            (kind >= KindYear && kind <= KindDateTime))
            kind = KindInteger;
        StepBack();
        return kind;
    }
    if (t.TokenClass == TokenPosition || t.TokenClass == TokenEnd || next / 1000 == CommandBank) {
        int32_t item = 0;
        ReadItemAtPosition(item, false);
        value = item;
        StepBack();
        return KindInteger;
    }
    if (next / 1000 == KeyConstantBank) {
        value = next % 1000;
        return KindInteger;
    }
    // Words without a rule of their own keep the value set at the start, their own code.
    return KindInteger;
}

// The selectors 1 to 8 compute from x, and 9 and 10 change the rounding that later calls with
// selector 4 use. That setting belongs to the whole process, so the result of selector 4 depends
// on earlier calls. On KindBad value is 0.
TValueKind ComputeRealFunction(int32_t selector, double x, TValueKind xKind, double &value)
{
    (void)xKind;
    TOperandState &state = OperandState();
    value = 0;
    if (!std::isfinite(x))
        return KindBad;
    const bool whole = x == std::trunc(x);
    // A whole number needs no rounding down, up or towards zero and is returned directly.
    if (whole && (selector == 5 || selector == 6 || selector == 7)) {
        value = x;
        return KindInteger;
    }
    switch (selector) {
    case 1:
        // This fraction keeps the sign, unlike selector 3: for -2.25 this gives -0.25, while
        // selector 3 subtracts -3 and gives 0.75.
        value = x - std::trunc(x);
        return KindReal;
    case 2:
        value = std::fabs(x);
        return KindReal;
    case 3:
        value = x - std::floor(x);
        return KindReal;
    case 4: {
        if (state.SignificantRounding) {
            double rounded = 0;
            const uint8_t kind = RoundToSignificantDigits(rounded, state.RoundPrecision, x);
            value = kind == KindBad ? 0 : rounded;
            return kind;
        }
        const int32_t precision = state.RoundPrecision;
        // The magnitude in 64 bits: the lowest int32 has no negation in 32, and is clamped alike.
        const auto digits = static_cast<int32_t>(std::min<int64_t>(std::abs(int64_t{precision}), 10));
        const double p = std::pow(10.0, digits);
        // A positive precision counts decimal places, a negative one the places before the point,
        // with 10 as the limit. Precision 2 turns 3.14159 into 314.159, 314 and 3.14; precision -2
        // turns 1234 into 12.34, 12 and 1200.
        const double r = precision >= 0 ? std::nearbyint(x * p) / p : std::nearbyint(x / p) * p;
        // A large x can overflow in the multiplication, as 1e300 * 1e10 does, and is reported as
        // bad rather than returned as infinity.
        if (!std::isfinite(r))
            return KindBad;
        value = r;
        return KindReal;
    }
    case 5:
        value = std::floor(x);
        return KindInteger;
    case 6:
        value = std::ceil(x);
        return KindInteger;
    case 7:
        value = std::trunc(x);
        return KindInteger;
    case 8:
        value = x > 0 ? 1 : (x < 0 ? -1 : 0);
        return KindInteger;
    case 9:
    case 10:
        // The answer is the precision before the change: with 2 in force, setting 3 returns 2, and
        // the next rounding uses 3.
        value = state.RoundPrecision;
        // A pass in scan mode (the tree reads every operand once before it computes) must
        // not set it.
        if (Effects()) {
            state.RoundPrecision = TruncSafe(x);
            state.SignificantRounding = selector == 10 ? 1 : 0;
        }
        return KindInteger;
    default:
        return KindBad;
    }
}

TValueKind RealFunction(double &value)
{
    StepOver();
    TValueKind kind = KindReal;
    if (TokenState().TokenCode == CmdTamrie) {
        value = PackCharacterState();
        return KindInteger;
    }
    const bool bracket = AcceptToken(ParenOpen);
    // Selector 1, the signed fraction, applies when no selector can be read, and x stays 0 when no
    // number follows.
    int32_t selector = 1;
    double x = 0;
    int32_t s = 0;
    if (ReadInteger(0, s))
        selector = s;
    // Two bracket forms meet here: the bracket may close right after the selector, with x
    // following it, or enclose both. The test itself consumes a closing bracket, so the else
    // branch reads x from behind it.
    if (bracket && !AcceptToken(ParenClose)) {
        AcceptSeparator();
        ReadNumber(0, x);
        if (!AcceptToken(ParenClose)) {
            // Leaving before the computation means that a missing bracket cannot change the
            // rounding setting.
            kind = Malformed(4);
            StepBack();
            return kind;
        }
    } else {
        AcceptSeparator();
        ReadNumber(0, x);
    }
    kind = ComputeRealFunction(selector, x, 15, value);
    if (kind == KindBad) {
        EvaluationErrors().ProgramErrorCode = 6;
        // RunPos is already behind the last word read, so the error is placed one word back.
        NumberState().NumberStartPos = RunPos() - 1;
        value = 0;
    }
    StepBack();
    return kind;
}

} // namespace tamrie
