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

namespace tamrie {

namespace {

TTokenState &Token() { return TokenState(); }

// One word on, as NextToken does.
void StepOver() { NextToken(); }

// One word back: RunPos - 1, RunItemsLeft + 1, and the word there read again.
bool Effects() { return EvaluationErrors().EffectsEnabled != 0; }

// A malformed operand: the error code and the word where the problem was found.
TValueKind Malformed(int32_t code)
{
    EvaluationErrors().ProgramErrorCode = code;
    NumberState().NumberStartPos = RunPos();
    return 2;
}

bool IsConstantCodeBank(int bank) { return bank == 202 || bank == 205 || bank == 208; }
bool IsPointSlot(int slot) { return slot >= 144 && slot <= 150; }

// A global variable that is no array and no point: its number, or kind 14 for a text.
TValueKind GlobalValue(double &value, TIconCode code, int32_t index)
{
    TVariableBlock *globals = GlobalVariables();
    value = 0;
    if (!globals)
        return ValueTypeOfBank(BankOf(code)) == TextType ? 14 : (ValueTypeOfBank(BankOf(code)) == RealType ? 15 : 0);
    TStringValue text;
    const TValueKind kind = ReadVariableValue(text, value, *globals, index, code);
    if (kind == 14)
        value = 0;
    return kind;
}

// The indexed variable (slot 120): an index, bracketed or as an argument, then the element.
TValueKind IndexedValue(double &value, TIconCode code)
{
    StepOver();
    const bool bracket = AcceptToken(200068);
    int32_t index = 0;
    ReadInteger(0, index);
    TValueKind kind = 0;
    if (Effects())
        kind = GlobalValue(value, code, index);
    if (bracket && !AcceptToken(200069))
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
    if (kind == 14)
        value = 0;
    return kind;
}

// The length of a text (200092): of a text expression, or of one in brackets.
TValueKind TextLength(double &value)
{
    StepOver();
    TValueKind kind = 0;
    value = 0;
    if (Token().TokenClass == 21) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        value = text.length();
        StringValueClear(text);
    } else if (Token().TokenCode == 200068) {
        StepOver();
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        value = text.length();
        StringValueClear(text);
        if (Token().TokenCode == 200069)
            StepOver();
        else
            kind = Malformed(4);
    } else {
        StepOver();
    }
    StepBack();
    return kind;
}

// The distance (200109): free cells in front of the character, or the distance of two points.
TValueKind Distance(double &value)
{
    StepOver();
    if (Token().TokenCode == 200236) {
        StepOver();
        if (Token().TokenCode == 200045) {
            value = FirstItemAhead(true);
            return 0;
        }
        StepBack();
    }
    int32_t unit = 0;
    const bool given = ReadIntArgument(0, unit);
    FetchToken();
    if (!given && Token().TokenClass != 6) {
        value = FirstItemAhead(true);
        StepBack();
        return 0;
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
    return 15;
}

// A remembered mouse position (200088 x, 200089 y).
TValueKind MousePosition(double &value, TIconCode code)
{
    StepOver();
    int record = MousePointerRecord;
    switch (Token().TokenCode) {
    case 200102: record = MouseLeftRecord; break;
    case 200103: record = MouseMiddleRecord; break;
    case 200104: record = MouseRightRecord; break;
    case 200105: record = MouseAnyRecord; break;
    case 200106:
    case 200107: record = MousePointerRecord; break;
    default:
        StepBack();
        break;
    }
    StepOver();
    const bool release = ReadReleaseOption();
    StepBack();
    const TMouseRecord &m = RunState().MousePositions[static_cast<size_t>(record)];
    const int32_t v = code == 200088 ? (release ? m.UpX : m.DownX) : (release ? m.UpY : m.DownY);
    value = FloorDiv(v, NumberState().ResultScale);
    return 0;
}

// One coordinate of a scene object: cells as read, pixels divided by the result scale.
TValueKind ObjectCoordinate(double &value)
{
    bool inCells = false;
    const TValueKind kind = EvalObjectCoordinate(inCells, value);
    if (kind != 2 && !inCells)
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
    const TIconCode next = Token().TokenCode;
    if (next == 200070 || next == 200071) {
        int32_t column = 0;
        int32_t row = 0;
        CellAhead(column, row);
        value = static_cast<double>(next == 200070 ? column : row) * cellScale;
        return 0;
    }
    StepBack();
    value = scene.direction;
    return 0;
}

// The character's column (200070) or row (200071) from 0, times the cell scale.
TValueKind CharacterCoordinate(double &value, TIconCode code)
{
    const TSceneRecord &scene = RunSceneRecord();
    const int32_t cellScale = NumberState().CellScale;
    value = static_cast<double>(code == 200070 ? scene.column - 1 : scene.row - 1) * cellScale;
    return 0;
}

// The sign in front of an operand: the number after it, negated for the minus sign.
TValueKind SignedValue(uint8_t mode, double &value, TIconCode code)
{
    StepOver();
    if (!IsValueStart(false))
        return 2;
    double number = 0;
    const uint8_t read = ReadNumberArgument(mode, false, number);
    value = code == 200222 ? -number : number;
    StepBack();
    return read == 2 ? 15 : 0;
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

bool IsFileOrFolderIcon(TIconCode code) { return code == 200116 || code == 200120; }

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
    const int f = code % 1000;
    StepOver();
    const TTokenState &t = Token();
    const int bank = t.TokenCode / 1000;
    const int slot = t.TokenCode % 1000;
    double argument = 0;
    TValueKind argumentKind = 0;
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
    } else if (t.TokenCode == 200068) {
        StepOver();
        argumentKind = EvaluateExpressionAt(mode, argument, false);
        if (argumentKind == 2)
            return 2;
        if (!AcceptToken(200069))
            return Malformed(4);
    } else if (t.TokenClass == 0) {
        argumentKind = ReadNumericLiteral(argument);
        StepOver();
    } else if (t.TokenClass == 15 || t.TokenCode == 200222 || t.TokenCode == 200223 || t.TokenCode == 200142 ||
               t.TokenCode == 200039 || t.TokenCode == 200241) {
        argumentKind = EvaluateOperand(mode, argument);
        StepOver();
    } else {
        given = false;
    }
    (void)argumentKind;

    if (!given) {
        value = 0;
        switch (f) {
        case 91:
            argument = -1;
            break;
        case 120:
            return Malformed(5);
        case 112:
            value = NowMs() / 86400000.0;
            suppress = true;
            StepBack();
            return 16;
        case 113:
        case 115:
            if (IsFileOrFolderIcon(t.TokenCode)) {
                const double d = FileDateTimeFollowing();
                value = f == 113 ? d - std::trunc(d) : std::trunc(d);
                suppress = true;
                StepBack();
                return f == 113 ? 16 : 13;
            }
            value = f == 113 ? NowMs() / 86400000.0 : TodayDays();
            suppress = true;
            StepBack();
            return f == 113 ? 16 : 13;
        case 114:
            value = TodayDays();
            suppress = true;
            StepBack();
            return 13;
        case 117:
            if (t.TokenCode == 200226 || t.TokenCode == 200054 || t.TokenCode == 200055) {
                value = MediaFileLength();
                suppress = true;
                return 16;
            }
            value = StopwatchElapsed(ProgramTimerState().ProgramStopwatch);
            suppress = true;
            StepBack();
            return 16;
        default:
            break;
        }
    }

    TValueKind kind = 0;
    switch (f) {
    case 45: {
        if (given) {
            if (Effects())
                throw ESyntaxError(TUiText{CodedErrorText});
            StepBack();
            return 0;
        }
        int32_t column = 0;
        int32_t row = 0;
        CellAhead(column, row);
        if (Token().TokenClass == 6) {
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
    case 72:
    case 73: {
        const int32_t n = given ? TruncSafe(argument) : AnimatedItemState().CurrentAnimItem + 1;
        const TRunAnimatedItem &item =
            AnimatedItemState().AnimatedItems[static_cast<size_t>(std::clamp(n - 1, 0, AnimatedItemCount - 1))];
        value = FloorDiv(f == 72 ? item.x : item.y, NumberState().ResultScale);
        break;
    }
    case 91: {
        const int32_t n = TruncSafe(argument);
        const int nextBank = Token().TokenCode / 1000;
        if (nextBank < 202 || nextBank > 210 || IsConstantCodeBank(nextBank)) {
            value = Effects() && VariableFileExists(n) ? 1 : 0;
            break;
        }
        // The reference ends on its own last word.
        TStringValue text;
        return EvalStackVariable(text, n, value);
    }
    case 112:
    case 113:
    case 117: {
        const int32_t n = TruncSafe(argument);
        if (!SelectorInRange(n)) {
            StepBack();
            suppress = true;
            return 0;
        }
        double ms = 0;
        if (f == 112) {
            AcceptSeparator();
            double time = 0;
            const uint8_t read = ReadNumberArgument(mode, false, time);
            ms = read == 1 ? time : (read == 2 ? (time - std::trunc(time)) * 86400000.0 : NowMs());
        } else if (f == 113) {
            if (IsFileOrFolderIcon(Token().TokenCode)) {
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
            kind = f == 112 ? 7 : 12;
        } else {
            value = TimePart(n, ms);
        }
        break;
    }
    case 114:
    case 115: {
        const int32_t n = TruncSafe(argument);
        double days = TodayDays();
        if (f == 114) {
            AcceptSeparator();
            int32_t date = 0;
            if (ReadIntArgument(mode, date))
                days = std::fabs(static_cast<double>(date));
        } else if (IsFileOrFolderIcon(Token().TokenCode)) {
            days = std::trunc(FileDateTimeFollowing());
        }
        if (!SelectorInRange(n)) {
            StepBack();
            suppress = true;
            return 0;
        }
        if (n == 0) {
            value = days;
            kind = 13;
        } else {
            value = DatePart(n, days);
        }
        break;
    }
    case 120:
        if (Effects())
            kind = GlobalValue(value, code, TruncSafe(argument));
        break;
    default:
        return 1;
    }
    StepBack();
    return kind;
}

// The number of the following word (200059).
TValueKind NumberOf(uint8_t mode, double &value)
{
    StepOver();
    const TTokenState &t = Token();
    const TIconCode next = t.TokenCode;
    value = next;
    TValueKind kind = 0;
    if (next == 200059) {
        StepOver();
        value = Token().TokenCode;
        return 0;
    }
    if (next == 200061 || next == 200097)
        return FindNumberAtPosition(value);
    if (next == 200147) {
        const tMessageQueue *queue = EventQueueState().EventQueue.get();
        const int found = queue ? FindKeyConstant(queue->KeyCode()) : -1;
        value = found + 1;
        return 0;
    }
    if (next == 200105) {
        const tMessageQueue *queue = EventQueueState().EventQueue.get();
        const int32_t button = queue ? (queue->LastEvent().value & 0xFFFF) : 0;
        value = button == 1 ? 76 : (button == 2 ? 78 : (button == 4 ? 77 : 0));
        return 0;
    }
    if (next == 200102 || next == 200103 || next == 200104) {
        value = next == 200102 ? 76 : (next == 200103 ? 77 : 78);
        return 0;
    }
    if (next == 200106) {
        value = 0;
        return 0;
    }
    if (next == 200111) {
        value = RunState().CurrentTransparency;
        return 0;
    }
    if (next == 200052) {
        StepOver();
        value = FirstItemAhead(false);
        StepBack();
        return 0;
    }
    if (next == 200130) {
        StepOver();
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        value = StringValueCharAt(text, 0);
        StepBack();
        return 0;
    }
    if (IsTextColourCode(next) || IsBackColourCode(next)) {
        int32_t colour = 0;
        value = ReadColourArgument(colour, 0, 0);
        StepBack();
        return 0;
    }
    if (next == 200120)
        return EvalFolderEntryCount(value);
    // The file icon is a text word too; after the number word it asks for the file's length.
    if (next == 200116) {
        StepOver();
        value = EvalFileLength();
        return 0;
    }
    if (t.TokenClass == 21) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        kind = 0;
        if (Effects())
            kind = ParseNumberText(value, TrimLeadingSpaces(StringValueToShort(text)), false, 0);
        StepBack();
        return kind;
    }
    if (next == 200045) {
        StepOver();
        if (Token().TokenCode == 200052) {
            value = FirstItemAhead(false);
            return 0;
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
        return 0;
    }
    if ((next >= 200062 && next <= 200067) || next == 200076 || next == 200077 || next == 200080 ||
        next == 200081) {
        // The setting word stands at RunPos, where the reader starts; it ends on the last word.
        int32_t setting = 0;
        ReadAnimationValue(setting);
        value = setting;
        return 0;
    }
    if (next == 200010) {
        value = StepLoopState().EffectiveSpeed;
        return 0;
    }
    if (next == 200068) {
        StepOver();
        const TTokenClass cls = Token().TokenClass;
        if (cls == 0 || cls == 15 || cls == 13) {
            kind = EvaluateExpressionAt(mode, value, false);
            if (kind == 0 || (kind >= 4 && kind <= 7) || (kind >= 9 && kind <= 16))
                kind = 0;
        } else if (cls == 21) {
            TStringValue text;
            EvalStringExpression(text, false, false, false);
            kind = ParseNumberText(value, StringValueToShort(text), false, 0);
        } else {
            int32_t item = 0;
            ReadItemAtPosition(item, false);
            value = item;
        }
        if (!AcceptToken(200069))
            return Malformed(4);
        StepBack();
        return kind;
    }
    if (t.TokenClass == 15 || t.TokenClass == 0) {
        kind = ReadNumericExpression(mode, value, 0, 1, 1, false, -1);
        if (kind == 0 || (kind >= 4 && kind <= 7) || (kind >= 9 && kind <= 16))
            kind = 0;
        StepBack();
        return kind;
    }
    if (t.TokenClass == 6 || t.TokenClass == 9 || next / 1000 == 200) {
        int32_t item = 0;
        ReadItemAtPosition(item, false);
        value = item;
        StepBack();
        return 0;
    }
    if (next / 1000 == 201) {
        value = next % 1000;
        return 0;
    }
    return 0;
}

// The unit after an operand: a number followed by the time or date icon starts a time or a
// date composed with the words that follow.
TValueKind UnitSuffix(uint8_t mode, double &value, TValueKind kind)
{
    const TIconCode raw = ProgramBuffer().at(RunPos() + 1) & CodeMask;
    if (raw != 200113 && raw != 200115)
        return kind;
    StepOver();
    const TIconCode next = Token().TokenCode;
    if ((next == 200113 || next == 200115) && mode == 0) {
        // The composition ends on the last word of the unit it read.
        kind = ComposeDateTimeSuffix(value, std::trunc(value));
        StepOver();
        if (Token().TokenCode == 200113 || Token().TokenCode == 200115)
            kind = 2;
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
        return 2;
    }
    const ShortString text = IconEntryValue(Document().IconNames.entry(bank, item));
    ParseNumberText(value, text, false, 0);
    return bank == 202 ? 0 : 15;
}

TValueKind ComputeRealFunction(int32_t selector, double x, TValueKind xKind, double &value)
{
    (void)xKind;
    TOperandState &state = OperandState();
    value = 0;
    if (!std::isfinite(x))
        return 2;
    const bool whole = x == std::trunc(x);
    if (whole && (selector == 5 || selector == 6 || selector == 7)) {
        value = x;
        return 0;
    }
    switch (selector) {
    case 1:
        value = x - std::trunc(x);
        return 15;
    case 2:
        value = std::fabs(x);
        return 15;
    case 3:
        value = x - std::floor(x);
        return 15;
    case 4: {
        if (state.SignificantRounding) {
            double rounded = 0;
            const uint8_t kind = RoundToSignificantDigits(rounded, state.RoundPrecision, x);
            value = kind == 2 ? 0 : rounded;
            return kind;
        }
        const int32_t precision = state.RoundPrecision;
        const int32_t digits = std::min(precision < 0 ? -precision : precision, 10);
        const double p = std::pow(10.0, digits);
        const double r = precision >= 0 ? std::nearbyint(x * p) / p : std::nearbyint(x / p) * p;
        if (!std::isfinite(r))
            return 2;
        value = r;
        return 15;
    }
    case 5:
        value = std::floor(x);
        return 0;
    case 6:
        value = std::ceil(x);
        return 0;
    case 7:
        value = std::trunc(x);
        return 0;
    case 8:
        value = x > 0 ? 1 : (x < 0 ? -1 : 0);
        return 0;
    case 9:
    case 10:
        value = state.RoundPrecision;
        // A pass in scan mode (the tree reads every operand once before it computes) must
        // not set it.
        if (Effects()) {
            state.RoundPrecision = TruncSafe(x);
            state.SignificantRounding = selector == 10 ? 1 : 0;
        }
        return 0;
    default:
        return 2;
    }
}

TValueKind RealFunction(double &value)
{
    StepOver();
    TValueKind kind = 15;
    if (Token().TokenCode == 200236) {
        value = PackCharacterState();
        return 0;
    }
    const bool bracket = AcceptToken(200068);
    int32_t selector = 1;
    double x = 0;
    int32_t s = 0;
    if (ReadInteger(0, s))
        selector = s;
    if (bracket && !AcceptToken(200069)) {
        AcceptSeparator();
        ReadNumber(0, x);
        if (!AcceptToken(200069)) {
            kind = Malformed(4);
            StepBack();
            return kind;
        }
    } else {
        AcceptSeparator();
        ReadNumber(0, x);
    }
    kind = ComputeRealFunction(selector, x, 15, value);
    if (kind == 2) {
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
    const TIconCode code = Token().TokenCode;
    const TTokenClass cls = Token().TokenClass;
    const int bank = code / 1000;
    const int slot = code % 1000;
    const bool valueBank = bank >= FirstValueBank && bank <= LastValueBank;
    TValueKind kind = 0;
    bool suppress = false;

    // The words a loop computes most come first; the order of the tests below keeps the
    // precedence of the value table, as no two of these groups share a word.
    if (cls == 0) {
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
        case 200289:
            value = EvaluationErrors().TrappedErrorNumber;
            break;
        case 200272:
            kind = EvalNumberToDateTime(value);
            break;
        case 200269:
        case 200284:
            kind = EvalCharCode(value);
            break;
        case 200252:
        case 200253:
            kind = EvalHelperCall(value);
            break;
        case 200231:
        case 200232:
        case 200234:
        case 200235:
            kind = ObjectCoordinate(value);
            break;
        case 200222:
        case 200223:
            kind = SignedValue(mode, value, code);
            break;
        case 200216:
            value = EventQueueState().EscStopsRun ? 1 : 0;
            break;
        case 200214: {
            const tMessageQueue *queue = EventQueueState().EventQueue.get();
            value = 0;
            if (queue) {
                const uint8_t type = queue->LastEvent().type;
                if (type == 1 || type == 2)
                    value = queue->KeyFlags();
            }
            break;
        }
        case 200137:
            kind = RealFunction(value);
            break;
        case 200149:
            kind = EvalDateTimeValue(value);
            break;
        case 200092:
            kind = TextLength(value);
            break;
        case 200109:
            kind = Distance(value);
            break;
        case 200145:
            kind = EvalStrPos(value);
            break;
        case 200088:
        case 200089:
            kind = MousePosition(value, code);
            break;
        case 200127: {
            int32_t colour = 0;
            kind = ReadPointColour(colour);
            value = colour;
            break;
        }
        case 200060:
            kind = ReadInputValue(value);
            if (Effects() && !RunFlags().RunActive)
                throw ERunAborted();
            break;
        case 200116:
            kind = FileOperandValue(value);
            break;
        case 200119:
        case 200121:
            kind = ReadFileSizeValue(value);
            break;
        case 200059:
            kind = NumberOf(mode, value);
            break;
        case 200052:
            kind = DirectionValue(value);
            break;
        case 200053:
            kind = EvalRandomNumber(value);
            break;
        case 200045:
        case 200072:
        case 200073:
        case 200091:
        case 200112:
        case 200113:
        case 200114:
        case 200115:
        case 200117:
            kind = OptionalArgumentFunction(mode, value, code, suppress);
            break;
        case 200070:
        case 200071:
            kind = CharacterCoordinate(value, code);
            break;
        default:
            return 1;
        }
    }
    if (suppress || kind == 1)
        return kind;
    return UnitSuffix(mode, value, kind);
}

} // namespace tamrie
