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
#include "interpreter/run_support_more.h"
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

namespace tamrie {

namespace {

// One word on, as NextToken does.
void StepOver() { NextToken(); }

// One word back: RunPos - 1, RunItemsLeft + 1, and the word there read again.

// A malformed operand: the error code and the word where the problem was found.
TValueKind Malformed(int32_t code)
{
    EvaluationErrors().ProgramErrorCode = code;
    NumberState().NumberStartPos = RunPos();
    return KindBad;
}

bool IsConstantCodeBank(int bank) { return bank == 202 || bank == 205 || bank == 208; }
bool IsPointSlot(int slot) { return slot >= 144 && slot <= 150; }

// A global variable that is no array and no point: its number, or kind 14 for a text.
TValueKind GlobalValue(double &value, TIconCode code, int32_t index)
{
    TVariableBlock *globals = GlobalVariables();
    value = 0;
    if (!globals)
        return ValueTypeOfBank(BankOf(code)) == TextType
                   ? KindText
                   : (ValueTypeOfBank(BankOf(code)) == RealType ? KindReal : KindInteger);
    TStringValue text;
    const TValueKind kind = ReadVariableValue(text, value, *globals, index, code);
    if (kind == KindText)
        value = 0;
    return kind;
}

// The indexed variable (slot 120): an index, bracketed or as an argument, then the element.
TValueKind IndexedValue(double &value, TIconCode code)
{
    StepOver();
    const bool bracket = AcceptToken(ParenOpen);
    int32_t index = 0;
    ReadInteger(0, index);
    TValueKind kind = KindInteger;
    if (Effects())
        kind = GlobalValue(value, code, index);
    if (bracket && !AcceptToken(ParenClose))
        kind = Malformed(4);
    StepBack();
    return kind;
}

// An array element (slots 121-135) of the globals or of the innermost helper's locals.
TValueKind ArrayValue(double &value, TIconCode code)
{
    TStringValue text;
    value = code;
    const TValueKind kind = EvalArrayElementValue(text, GlobalVariables(), CurrentLocals(), value);
    if (kind == KindText)
        value = 0;
    return kind;
}

// The length of a text (StrLen): of a text expression, or of one in brackets.
TValueKind TextLength(double &value)
{
    StepOver();
    TValueKind kind = KindInteger;
    value = 0;
    if (TokenState().TokenClass == TokenText) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        value = text.length();
        StringValueClear(text);
    } else if (TokenState().TokenCode == ParenOpen) {
        StepOver();
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        value = text.length();
        StringValueClear(text);
        if (TokenState().TokenCode == ParenClose)
            StepOver();
        else
            kind = Malformed(4);
    } else {
        StepOver();
    }
    StepBack();
    return kind;
}

// The distance (CmdDelta): free cells in front of the character, or the distance of two points.
TValueKind Distance(double &value)
{
    StepOver();
    if (TokenState().TokenCode == CmdTamrie) {
        StepOver();
        if (TokenState().TokenCode == AnyObject) {
            value = FirstItemAhead(true);
            return KindInteger;
        }
        StepBack();
    }
    int32_t unit = 0;
    const bool given = ReadIntArgument(0, unit);
    FetchToken();
    if (!given && TokenState().TokenClass != TokenPosition) {
        value = FirstItemAhead(true);
        StepBack();
        return KindInteger;
    }
    int32_t cx = 0, cy = 0, ax = 0, ay = 0;
    CharacterPixelPosition(cx, cy);
    GetCellAheadPosition(ax, ay);
    int32_t x1 = cx, y1 = cy, x2 = ax, y2 = ay;
    ReadAreaArgsInt(0, x1, y1, x2, y2, cx, cy, ax, ay);
    const bool inPixels = given ? unit != 0 : PositionState().PositionInPixels != 0;
    if (!inPixels) {
        x1 = FloorDiv(x1, 39);
        x2 = FloorDiv(x2, 39);
        y1 = FloorDiv(y1, 29);
        y2 = FloorDiv(y2, 29);
    }
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    value = std::sqrt(dx * dx + dy * dy);
    StepBack();
    return KindReal;
}

// A remembered mouse position (MouseX, MouseY).
TValueKind MousePosition(double &value, TIconCode code)
{
    StepOver();
    int record = MousePointerRecord;
    switch (TokenState().TokenCode) {
    case MouseLeftButton: record = MouseLeftRecord; break;
    case MouseMiddleButton: record = MouseMiddleRecord; break;
    case MouseRightButton: record = MouseRightRecord; break;
    case MouseAnyButton: record = MouseAnyRecord; break;
    case MouseNoButton:
    case TheMouse: record = MousePointerRecord; break;
    default:
        StepBack();
        break;
    }
    StepOver();
    const bool release = ReadReleaseOption();
    StepBack();
    const TMouseRecord &m = RunState().MousePositions[static_cast<size_t>(record)];
    const int32_t v = code == MouseX ? (release ? m.UpX : m.DownX) : (release ? m.UpY : m.DownY);
    value = FloorDiv(v, NumberState().ResultScale);
    return KindInteger;
}

// One coordinate of a scene object: cells as read, pixels divided by the result scale.
TValueKind ObjectCoordinate(double &value)
{
    bool inCells = false;
    const TValueKind kind = EvalObjectCoordinate(inCells, value);
    if (kind != KindBad && !inCells)
        value = FloorDiv(TruncSafe(value), NumberState().ResultScale);
    return kind;
}

// The cell in front of the character: column and row from 0.
void CellAhead(int32_t &column, int32_t &row)
{
    const TSceneRecord &scene = RunSceneRecord();
    column = scene.column - 1;
    row = scene.row - 1;
    switch (scene.direction) {
    case 1: column += 1; break;
    case 2: row += 1; break;
    case 3: column -= 1; break;
    case 4: row -= 1; break;
    default: break;
    }
}

// The character's direction, or the coordinates of the cell in front of it.
TValueKind DirectionValue(double &value)
{
    const TSceneRecord &scene = RunSceneRecord();
    const int32_t cellScale = NumberState().CellScale;
    StepOver();
    const TIconCode next = TokenState().TokenCode;
    if (next == TamriesX || next == TamriesY) {
        int32_t column = 0;
        int32_t row = 0;
        CellAhead(column, row);
        value = static_cast<double>(next == TamriesX ? column : row) * cellScale;
        return KindInteger;
    }
    StepBack();
    value = scene.direction;
    return KindInteger;
}

// The character's column (TamriesX) or row (TamriesY) from 0, times the cell scale.
TValueKind CharacterCoordinate(double &value, TIconCode code)
{
    const TSceneRecord &scene = RunSceneRecord();
    const int32_t cellScale = NumberState().CellScale;
    value = static_cast<double>(code == TamriesX ? scene.column - 1 : scene.row - 1) * cellScale;
    return KindInteger;
}

// The sign in front of an operand: the number after it, negated for the minus sign.
TValueKind SignedValue(uint8_t mode, double &value, TIconCode code)
{
    StepOver();
    if (!IsValueStart(false))
        return KindBad;
    double number = 0;
    const uint8_t read = ReadNumberArgument(mode, false, number);
    value = code == UnaryMinus ? -number : number;
    StepBack();
    return read == 2 ? KindReal : KindInteger;
}

// The time of day now in milliseconds, and today as days since 30 December 1899.
double NowMs()
{
    const QDateTime now = LocalNow();
    return static_cast<double>(now.time().msecsSinceStartOfDay());
}
double TodayDays() { return static_cast<double>(QDate(1899, 12, 30).daysTo(LocalNow().date())); }

// Part n (1 hours, 2 minutes, 3 seconds, 4 milliseconds) of a time of t milliseconds; the hours
// of a negative time are negative.
double TimePart(int32_t n, double ms)
{
    const double size = std::fabs(ms);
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
    const int64_t d = static_cast<int64_t>(std::floor(days));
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
    EvalStringExpression(path, false, false, false);
    if (!Effects())
        return 0;
    return FileDateTimeOfPath(ExpandPathArgument(StringValueToShort(path), false));
}

bool IsFileOrFolderIcon(TIconCode code) { return code == Files || code == Folders; }

// A selector outside 0..4: the syntax error with effects, otherwise nothing.
bool SelectorInRange(int32_t n)
{
    if (n >= 0 && n <= 4)
        return true;
    if (Effects())
        throw ESyntaxError(TUiText{CodedErrorText});
    return false;
}

// The functions with one optional argument (row of the any-item, animated-item coordinates,
// stack, time, date and stopwatch words). suppress is set when the unit after the value must
// not be read.
TValueKind OptionalArgumentFunction(uint8_t mode, double &value, TIconCode code, bool &suppress)
{
    StepOver();
    const TTokenState &t = TokenState();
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
        argumentKind = EvaluateOperand(mode, argument);
        StepOver();
    } else {
        given = false;
    }
    (void)argumentKind;

    if (!given) {
        value = 0;
        switch (code) {
        case Heap:
            argument = -1;
            break;
        case Folders:
            return Malformed(5);
        case Time:
            value = NowMs() / 86400000.0;
            suppress = true;
            StepBack();
            return KindDateTime;
        case TimeOf:
        case DateOf:
            if (IsFileOrFolderIcon(t.TokenCode)) {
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
            if (t.TokenCode == AVIFiles || t.TokenCode == MediaWave || t.TokenCode == MediaMidi) {
                value = MediaFileLength();
                suppress = true;
                return KindDateTime;
            }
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
        if (given) {
            if (Effects())
                throw ESyntaxError(TUiText{CodedErrorText});
            StepBack();
            return KindInteger;
        }
        int32_t column = 0;
        int32_t row = 0;
        CellAhead(column, row);
        if (TokenState().TokenClass == TokenPosition) {
            EvaluateCellPointExpression(0, column, row, column, row);
            FetchToken();
        }
        if (column < 0 || column > 14 || row < 0 || row > 9)
            value = 151;
        else {
            const TIconCode cell = RunSceneRecord().cell(column, row);
            value = cell == -1 ? 0 : cell;
        }
        break;
    }
    case AnimatedItemX:
    case AnimatedItemY: {
        const int32_t n = given ? TruncSafe(argument) : AnimatedItemState().CurrentAnimItem + 1;
        const TRunAnimatedItem &item =
            AnimatedItemState().AnimatedItems[static_cast<size_t>(std::clamp(WrappingDecrement(n), 0, AnimatedItemCount - 1))];
        value = FloorDiv(code == AnimatedItemX ? item.x : item.y, NumberState().ResultScale);
        break;
    }
    case Heap: {
        const int32_t n = TruncSafe(argument);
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
        double days = TodayDays();
        if (code == Date) {
            AcceptSeparator();
            int32_t date = 0;
            if (ReadIntArgument(mode, date))
                days = std::fabs(static_cast<double>(date));
        } else if (IsFileOrFolderIcon(TokenState().TokenCode)) {
            days = std::trunc(FileDateTimeFollowing());
        }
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
    StepBack();
    return kind;
}

// The number of the following word (NumberOfObject).
TValueKind NumberOf(uint8_t mode, double &value)
{
    StepOver();
    const TTokenState &t = TokenState();
    const TIconCode next = t.TokenCode;
    value = next;
    TValueKind kind = KindInteger;
    if (next == NumberOfObject) {
        StepOver();
        value = TokenState().TokenCode;
        return KindInteger;
    }
    if (next == AniIDDef || next == Area)
        return FindNumberAtPosition(value);
    if (next == CmdKey) {
        const tMessageQueue *queue = EventQueueState().EventQueue.get();
        const int found = queue ? FindKeyConstant(queue->KeyCode()) : -1;
        value = found + 1;
        return KindInteger;
    }
    if (next == MouseAnyButton) {
        const tMessageQueue *queue = EventQueueState().EventQueue.get();
        const int32_t button = queue ? (queue->LastEvent().value & 0xFFFF) : 0;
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
    return KindInteger;
}

// The unit after an operand: a number followed by the time or date icon starts a time or a
// date composed with the words that follow.
TValueKind UnitSuffix(uint8_t mode, double &value, TValueKind kind)
{
    const TIconCode raw = ProgramBuffer().at(RunPos() + 1) & CodeMask;
    if (raw != TimeOf && raw != DateOf)
        return kind;
    StepOver();
    const TIconCode next = TokenState().TokenCode;
    if ((next == TimeOf || next == DateOf) && mode == 0) {
        // The composition ends on the last word of the unit it read.
        kind = ComposeDateTimeSuffix(value, std::trunc(value));
        StepOver();
        if (TokenState().TokenCode == TimeOf || TokenState().TokenCode == DateOf)
            kind = KindBad;
    }
    StepBack();
    return kind;
}

} // namespace

TValueKind ConstantValue(double &value, TIconCode code)
{
    const int bank = code / 1000;
    const int item = code % 1000;
    if (bank == 208 || bank < FirstNamedBank || bank > LastNamedBank) {
        NumberState().NumberStartPos = RunPos();
        return KindBad;
    }
    const ShortString text = IconEntryValue(Document().IconNames.entry(bank, item));
    ParseNumberText(value, text, false, 0);
    return bank == 202 ? KindInteger : KindReal;
}

TValueKind ComputeRealFunction(int32_t selector, double x, TValueKind xKind, double &value)
{
    (void)xKind;
    TOperandState &state = OperandState();
    value = 0;
    if (!std::isfinite(x))
        return KindBad;
    const bool whole = x == std::trunc(x);
    if (whole && (selector == 5 || selector == 6 || selector == 7)) {
        value = x;
        return KindInteger;
    }
    switch (selector) {
    case 1:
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
        const double r = precision >= 0 ? std::nearbyint(x * p) / p : std::nearbyint(x / p) * p;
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
    int32_t selector = 1;
    double x = 0;
    int32_t s = 0;
    if (ReadInteger(0, s))
        selector = s;
    if (bracket && !AcceptToken(ParenClose)) {
        AcceptSeparator();
        ReadNumber(0, x);
        if (!AcceptToken(ParenClose)) {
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
        NumberState().NumberStartPos = RunPos() - 1;
        value = 0;
    }
    StepBack();
    return kind;
}

TValueKind EvaluateOperand(uint8_t mode, double &value)
{
    FetchToken();
    const TIconCode code = TokenState().TokenCode;
    const TTokenClass cls = TokenState().TokenClass;
    const int bank = code / 1000;
    const int slot = code % 1000;
    const bool valueBank = bank >= FirstValueBank && bank <= LastValueBank;
    TValueKind kind = KindInteger;
    bool suppress = false;

    // The words a loop computes most come first; the order of the tests below keeps the
    // precedence of the value table, as no two of these groups share a word.
    if (cls == TokenNumberPart) {
        kind = ReadNumericLiteral(value);
    } else if (valueBank && !IsConstantCodeBank(bank) && !IsPointSlot(slot)) {
        if (IsArraySlot(slot))
            kind = ArrayValue(value, code);
        else if (bank == 204 || bank == 207)
            kind = ReadLocalValue(value);
        else if (slot == IndexedSlot)
            kind = IndexedValue(value, code);
        else
            kind = GlobalValue(value, code, 0);
    } else if (valueBank && IsConstantCodeBank(bank)) {
        kind = ConstantValue(value, code);
    } else if (IsMathFunctionCode(code)) {
        kind = EvalMathFunction(value);
    } else {
        switch (code) {
        case SystemError:
            value = EvaluationErrors().TrappedErrorNumber;
            break;
        case Num2DateTime:
            kind = EvalNumberToDateTime(value);
            break;
        case KbdCharCode:
        case KbdAscii:
            kind = EvalCharCode(value);
            break;
        case HelperResultInteger:
        case HelperResultReal:
            kind = EvalHelperCall(value);
            break;
        case ObjectCellX:
        case ObjectCellY:
        case ObjectPixelX:
        case ObjectPixelY:
            kind = ObjectCoordinate(value);
            break;
        case UnaryMinus:
        case UnaryPlus:
            kind = SignedValue(mode, value, code);
            break;
        case KbdEsc:
            value = EventQueueState().EscStopsRun ? 1 : 0;
            break;
        case KbdScanCode: {
            const tMessageQueue *queue = EventQueueState().EventQueue.get();
            value = 0;
            if (queue) {
                const uint8_t type = queue->LastEvent().type;
                if (type == 1 || type == 2)
                    value = queue->KeyFlags();
            }
            break;
        }
        case FceFunctionSet:
            kind = RealFunction(value);
            break;
        case DateTime:
            kind = EvalDateTimeValue(value);
            break;
        case StrLen:
            kind = TextLength(value);
            break;
        case CmdDelta:
            kind = Distance(value);
            break;
        case StrPos:
            kind = EvalStrPos(value);
            break;
        case MouseX:
        case MouseY:
            kind = MousePosition(value, code);
            break;
        case ShapePoint: {
            int32_t colour = 0;
            kind = ReadPointColour(colour);
            value = colour;
            break;
        }
        case CmdKbdInput:
            kind = ReadInputValue(value);
            if (Effects() && !RunFlags().RunActive)
                throw ERunAborted();
            break;
        case Files:
            kind = FileOperandValue(value);
            break;
        case FileLength:
        case FileCount:
            kind = ReadFileSizeValue(value);
            break;
        case NumberOfObject:
            kind = NumberOf(mode, value);
            break;
        case TamriesDirection:
            kind = DirectionValue(value);
            break;
        case RandomNumber:
            kind = EvalRandomNumber(value);
            break;
        case AnyObject:
        case AnimatedItemX:
        case AnimatedItemY:
        case Heap:
        case Time:
        case TimeOf:
        case Date:
        case DateOf:
        case Stopwatch:
            kind = OptionalArgumentFunction(mode, value, code, suppress);
            break;
        case TamriesX:
        case TamriesY:
            kind = CharacterCoordinate(value, code);
            break;
        default:
            return KindNone;
        }
    }
    if (suppress || kind == KindNone)
        return kind;
    return UnitSuffix(mode, value, kind);
}

} // namespace tamrie
