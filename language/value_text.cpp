#include "language/value_text.h"

#include <cstdio>
#include <string>

#include "core/command_hints.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/shared_helpers.h"
#include "core/text_table.h"
#include "language/argument_text.h"
#include "language/describer.h"
#include "language/describers.h"
#include "language/position_text.h"
#include "language/prog_exp_tree.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "language/value_reader.h"
#include "core/ui_text.h"
#include "interpreter/token_reader.h"
#include "runtime/variables.h"
#include "platform/locale_settings.h"

namespace tamrie {

// The names of the ten real functions, reached as describer words 500 to 509.
TAMRIE_USES_TEXTS(3080, 3089)

namespace {

TTokenState &S() { return TokenState(); }

// The code of the icon after ScanPos, without moving.
TIconCode PeekNext()
{
    const int32_t at = S().ScanPos;
    ScanNext();
    const TIconCode code = S().TokenCode;
    S().ScanPos = at;
    ScanIcon();
    return code;
}

bool IsVariableOfBanks(TIconCode code, int firstBank, int lastBank)
{
    const int bank = static_cast<int>(code / 1000);
    return bank >= firstBank && bank <= lastBank;
}

// A value argument at the icon after ScanPos, ScanPos ending on its last icon.
TValueKind ValueArgumentAfter()
{
    ScanNext();
    const TValueKind kind = ScanValueArgument();
    S().ScanPos -= 1;
    return kind;
}

// Items 121-135: index arguments in 200267 ... 200268 after the icon at ScanPos, ScanPos ending
// on the 200268 (or on the icon when no list follows). false when the list is not closed.
bool PassIndexList()
{
    TTokenState &s = S();
    if (PeekNext() != 200267)
        return true;
    ScanNext();
    ScanNext();
    for (;;) {
        if (s.TokenCode == 200268)
            return true;
        if (s.TokenClass == 9 || IsLineEnd(s.ScanPos))
            return false;
        const int32_t before = s.ScanPos;
        ScanValueArgument();
        ScanIcon();
        if (s.TokenCode == 200110) {
            ScanNext();
            continue;
        }
        if (s.TokenCode == 200268)
            return true;
        if (s.ScanPos == before)
            return false;
    }
}

// A number written with icons, read as the interpreter reads it: its reading position is
// borrowed for the number and given back, so a hint drawn during a run leaves the run's place.
TValueKind ClassifyNumberPart()
{
    TTokenState &s = S();
    TTokenReaderState &reader = TokenReaderState();
    const TTokenReaderState saved = reader;
    reader.RunPos = s.ScanPos;
    reader.RunItemsLeft = ProgramBuffer().count - s.ScanPos;
    reader.RunSelectionOnly = 0;
    double value = 0;
    const TValueKind kind = ReadNumericLiteral(value);
    const int32_t last = reader.RunPos;
    reader = saved;
    if (last >= s.ScanPos)
        s.ScanPos = last;
    ScanIcon();
    s.ScanValue = value;
    return kind;
}

// The argument after a time, date, stopwatch or animated-item value: a bracketed expression, a
// run of digit icons, a numeric value or a variable. ScanPos ends on its last icon, or stays
// on the head when no argument follows. false for an unclosed bracket or a bad value.
bool PassUnitArgument()
{
    TTokenState &s = S();
    const int32_t head = s.ScanPos;
    ScanNext();
    if (s.TokenClass == 13) {
        const TValueKind kind = ScanValueArgument();
        s.ScanPos -= 1;
        ScanIcon();
        return kind != 2;
    }
    if (s.TokenClass == 0) {
        while (s.ScanPos + 1 < ProgramBuffer().count) {
            ScanNext();
            if (s.TokenClass != 0) {
                s.ScanPos -= 1;
                break;
            }
        }
        ScanIcon();
        return true;
    }
    if (s.TokenClass == 15 && !IsVariableOfBanks(s.TokenCode, 203, 299))
        return ClassifyValueAt() != 2;
    if (IsVariableOfBanks(s.TokenCode, 203, 299))
        return true;
    s.ScanPos = head;
    ScanIcon();
    return true;
}

TValueKind ClassifyRow(bool &digits)
{
    TTokenState &s = S();
    const TIconCode code = s.TokenCode;
    const int item = static_cast<int>(code % 1000);
    switch (code) {
    case 200269:
    case 200289:
        return 3;
    case 200231:
    case 200232:
    case 200234:
    case 200235: {
        ScanNext();
        TValueKind kind = 3;
        switch (s.TokenCode) {
        case 200061:
        case 200097:
            ScanNext();
            if (ScanValueArgument() == 2)
                kind = 2;
            break;
        case 200236: case 200237: case 200238: case 200102: case 200103:
        case 200052: case 200104: case 200105: case 200106:
            ScanNext();
            break;
        case 200090: {
            ScanNext();
            ShortString operand;
            DescribeOperandValue(operand, false, false);
            break;
        }
        default:
            kind = 2;
            break;
        }
        s.ScanPos -= 1;
        ScanIcon();
        return kind;
    }
    case 200060: {
        ShortString options;
        DescribeInputBoxOptions(options);
        s.ScanPos -= 1;
        ScanIcon();
        return 3;
    }
    case 200284:
        return CheckTextArgumentValue();
    case 200272: {
        ShortString unused;
        return DescribeDateTimeConversion(unused);
    }
    case 200145: {
        ShortString unused;
        return DescribeStringPosition(unused);
    }
    case 200053:
        return CheckRandomValue();
    case 200149: {
        ShortString unused;
        return DescribeDateTimeValue(unused);
    }
    case 200092: {
        ScanNext();
        ShortString unused;
        TValueKind kind = 3;
        if (s.TokenCode == 200068) {
            ScanNext();
            DescribeTextExpression(unused, false, 0);
            if (!ScanAccept(200069))
                kind = 2;
        } else if (s.TokenClass == 21) {
            DescribeTextExpression(unused, false, 0);
        } else {
            kind = 2;
        }
        s.ScanPos -= 1;
        ScanIcon();
        return kind;
    }
    case 200119:
    case 200121: {
        ScanNext();
        if (s.TokenClass == 21 || s.TokenCode == 200054 || s.TokenCode == 200055 || s.TokenCode == 200226 ||
            s.TokenCode == 200090) {
            ShortString unused;
            DescribeTextExpression(unused, false, 2);
        } else {
            ScanValueArgument();
        }
        s.ScanPos -= 1;
        ScanIcon();
        return 3;
    }
    case 200127: {
        ScanNext();
        ShortString unused;
        if (IsTextColourCode(s.TokenCode))
            DescribeColourArgument(unused, false);
        PositionExpressionTextPast(unused, true);
        PositionExpressionTextPast(unused, true);
        s.ScanPos -= 1;
        ScanIcon();
        return 3;
    }
    case 200109: {
        ScanNext();
        const TValueKind kind = ScanValueArgument();
        ShortString unused;
        DescribeAreaArgument(unused);
        s.ScanPos -= 1;
        ScanIcon();
        return kind == 2 ? 2 : 3;
    }
    case 200059: {
        ScanNext();
        ShortString unused;
        const TIconCode what = s.TokenCode;
        if (what == 200059 || what == 200052 || what == 200111 || what == 200010 || what == 200147 ||
            what == 200148 || what == 200283 || (what / 1000 < 200 && s.TokenClass == 4)) {
            ScanNext();
        } else if (what == 200097 || what == 200061) {
            DescribeCollisionValue(unused, false);
        } else if (what == 200130) {
            ScanNext();
            DescribeTextExpression(unused, false, 0);
        } else if (IsTextColourCode(what) || IsBackColourCode(what)) {
            DescribeColourArgument(unused, false);
        } else if (what == 200045 || (what >= 200112 && what <= 200115) || what == 200117) {
            ScanNext();
            ScanValueArgument();
        } else if (s.TokenClass == 21) {
            DescribeTextExpression(unused, false, 0);
        } else if (IsValueStart(false)) {
            ScanValueArgument();
        } else {
            PositionText(unused, false);
        }
        s.ScanPos -= 1;
        ScanIcon();
        return 3;
    }
    case 200072: case 200073: case 200112: case 200113: case 200114: case 200115: case 200117: {
        bool good = PassUnitArgument();
        const TIconCode next = PeekNext();
        if ((code == 200112 || code == 200114) && next == 200110) {
            ScanNext();
            good = ValueArgumentAfter() != 2 && good;
        } else if ((code == 200113 || code == 200115) && next == 200110) {
            const int32_t at = s.ScanPos;
            ScanNext();
            const TIconCode operand = PeekNext();
            const bool file = operand == 200116 || operand == 200120 ||
                              (code == 200113 && (operand == 200054 || operand == 200055 || operand == 200226));
            if (file) {
                ScanNext();
                ShortString unused;
                DescribeTextExpression(unused, false, 0);
                s.ScanPos -= 1;
                ScanIcon();
            } else {
                s.ScanPos = at;
                ScanIcon();
            }
        } else if (code == 200117 && (next == 200054 || next == 200055 || next == 200226)) {
            ScanNext();
            ShortString unused;
            DescribeTextExpression(unused, false, 0);
            s.ScanPos -= 1;
            ScanIcon();
        }
        return good ? 3 : 2;
    }
    case 200091: {
        const TValueKind kind = ValueArgumentAfter();
        const TIconCode next = PeekNext();
        if (IsVariableOfBanks(next, 202, 299) && !IsConstantBank(static_cast<int>(next / 1000))) {
            ScanNext();
            const int nextItem = static_cast<int>(next % 1000);
            if (nextItem == 120 || nextItem == 148 || nextItem == 150)
                ValueArgumentAfter();
        }
        return kind;
    }
    case 200137: {
        ShortString unused;
        const TValueKind kind = RealFunctionText(unused, false);
        s.ScanPos -= 1;
        ScanIcon();
        return kind;
    }
    case 200052: {
        const TIconCode next = PeekNext();
        if (next == 200070 || next == 200071)
            ScanNext();
        return 3;
    }
    case 200088:
    case 200089: {
        const TIconCode next = PeekNext();
        if (next >= 200102 && next <= 200107)
            ScanNext();
        const int32_t at = s.ScanPos;
        ScanNext();
        if (s.TokenClass == 21) {
            ShortString unused;
            DescribeTextExpression(unused, false, 0);
        }
        s.ScanPos = s.ScanPos > at + 1 ? s.ScanPos - 1 : at;
        ScanIcon();
        return 3;
    }
    default:
        break;
    }
    if (IsMathFunctionCode(code) || code == 200260)
        return CheckMathFunction();
    const int bank = static_cast<int>(code / 1000);
    if (IsConstantBank(bank))
        return 3;
    if (bank >= 202 && bank <= 210 && s.TokenClass != 6 && s.TokenClass != 21) {
        if (item == 120)
            return ValueArgumentAfter() == 2 ? 2 : 3;
        if (item >= 121 && item <= 135)
            return PassIndexList() ? 3 : 2;
        return 3;
    }
    if (s.TokenClass == 0) {
        digits = true;
        return ClassifyNumberPart();
    }
    return 3;
}

ShortString OperatorText(TIconCode code)
{
    switch (code) {
    case 200026: return " * ";
    case 200086: return " / ";
    case 200087: return " % ";
    case 200042: case 200223: return " + ";
    case 200043: case 200222: return " - ";
    case 200039: return " !";
    case 200037: return " &&&& ";
    case 200038: return " || ";
    case 200288: return " ^^ ";
    case 200241: return " ~";
    case 200239: return " && ";
    case 200240: return " | ";
    case 200287: return " ^ ";
    case 200242: return " << ";
    case 200243: return " >> ";
    case 200244: return " >>> ";
    default: return {};
    }
}

int MouseWord(TIconCode code)
{
    static const int words[] = {61, 62, 63, 64, 79, 82};
    if (code >= 200102 && code <= 200107)
        return words[code - 200102];
    return 82;
}

// The text of one value icon (class 15) at ScanPos; `afterValue` says whether a value stands
// right before it, `end` is where the rendered value ends. ScanPos ends on the element's last
// icon.
void ValueIconText(ShortString &text, bool afterValue, int32_t end)
{
    TTokenState &s = S();
    const TIconCode code = s.TokenCode;
    const int bank = static_cast<int>(code / 1000);
    if (DescribedValueIconText(text, code))
        return;
    if (code == 200091) {
        text += GetCommandWord(169);
        ScanNext();
        const int32_t start = s.ScanPos;
        const TValueKind kind = ScanValueArgument();
        const double value = s.ScanValue;
        ShortString inner;
        RenderExpressionText(inner, kind, start, value);
        text += inner;
        text.append(" ");
        s.ScanPos -= 1;
        ScanIcon();
        return;
    }
    if (code == 200137) {
        ShortString inner;
        RealFunctionText(inner, true);
        text += inner;
        s.ScanPos -= 1;
        ScanIcon();
        return;
    }
    if (IsConstantBank(bank)) {
        const int item = static_cast<int>(code % 1000);
        if (IsNamedIcon(bank, item))
            text += Document().IconNames.entry(bank, item).text;
        return;
    }
    if ((code == 200113 || code == 200115 || code == 200149) && afterValue) {
        const TLocaleSettings &locale = LocaleSettings();
        if (code == 200113)
            text += locale.TimeSeparator;
        else if (code == 200115)
            text += locale.DateSeparator;
        else
            text.append("-");
        return;
    }
    if (code >= 200112 && code <= 200115) {
        const bool time = code <= 200113;
        static const int timeWords[] = {102, 94, 95, 96, 97};
        static const int dateWords[] = {103, 98, 99, 100, 101};
        const int32_t head = s.ScanPos;
        ScanNext();
        const TValueKind kind = ScanValueArgument();
        const int32_t unit = TruncSafe(s.ScanValue);
        if (NumericKinds(kind) && unit >= 0 && unit <= 4) {
            text += GetCommandWord(time ? timeWords[unit] : dateWords[unit]);
            s.ScanPos -= 1;
        } else {
            // The unit is rendered as the next element.
            text += GetCommandWord(time ? 102 : 103);
            s.ScanPos = head;
        }
        ScanIcon();
        const TIconCode next = PeekNext();
        const bool file = next == 200116 || next == 200120 ||
                          (time && (next == 200054 || next == 200055 || next == 200226));
        if (file && s.ScanPos + 1 < end) {
            text += GetCommandWord(next == 200120 ? 251 : 327);
            ScanNext();
        }
        return;
    }
    switch (code) {
    case 200060: {
        text += GetCommandWord(87);
        ShortString options;
        DescribeInputBoxOptions(options);
        text += options;
        s.ScanPos -= 1;
        ScanIcon();
        return;
    }
    case 200070: text += GetCommandWord(15); return;
    case 200071: text += GetCommandWord(16); return;
    case 200072: text += GetCommandWord(19); return;
    case 200073: text += GetCommandWord(20); return;
    case 200052: {
        const TIconCode next = PeekNext();
        if (next == 200070 || next == 200071) {
            ScanNext();
            text.append(next == 200070 ? "X " : "Y");
            text += GetCommandWord(21);
        } else {
            text += GetCommandWord(137);
        }
        return;
    }
    case 200053:
        text += GetCommandWord(32);
        return;
    case 200088:
    case 200089: {
        text.append(code == 200088 ? " x " : " y ");
        const TIconCode next = PeekNext();
        if (next >= 200102 && next <= 200107)
            ScanNext();
        text += GetCommandWord(MouseWord(next));
        return;
    }
    case 200231: case 200232: case 200234: case 200235: {
        ShortString name;
        CommandNameText(name);
        text += name;
        ScanNext();
        switch (s.TokenCode) {
        case 200052: text += GetCommandWord(13); break;
        case 200061: text += GetCommandWord(80); break;
        case 200097: text += GetCommandWord(356); break;
        case 200102: case 200103: case 200104: case 200105: case 200106:
            text += GetCommandWord(MouseWord(s.TokenCode));
            break;
        case 200236: text += GetCommandWord(81); break;
        case 200237: text += GetCommandWord(324); break;
        case 200090: {
            ShortString coordinates;
            DescribeCoordinatesOf(coordinates);
            text += coordinates;
            s.ScanPos -= 1;
            ScanIcon();
            break;
        }
        case 200238: text += GetCommandWord(82); break;
        default:
            text.append("???");
            s.ScanPos -= 1;
            ScanIcon();
            break;
        }
        return;
    }
    case 200269: text += GetCommandWord(363); return;
    case 200284: text += GetCommandWord(362); return;
    case 200214: case 200216: case 200289: case 200092: {
        ShortString name;
        CommandNameText(name);
        text += name;
        return;
    }
    default:
        break;
    }
    if (IsMathFunctionCode(code)) {
        ShortString name;
        CommandNameText(name);
        text += name;
        return;
    }
    if (bank >= 203 && bank <= 299) {
        ShortString name;
        ValueIconNameText(name, code);
        text += name;
    }
}

} // namespace

ShortString WholeNumberText(double x)
{
    int64_t whole = 0;
    if (TruncToInt64(x, whole))
        return ShortString(std::to_string(whole));
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", x);
    return ShortString(buffer);
}

TValueKind ClassifyValueAt()
{
    TTokenState &s = S();
    ScanIcon();
    bool digits = false;
    TValueKind kind = ClassifyRow(digits);
    const TIconCode next = PeekNext();
    if ((next == 200113 || next == 200115 || next == 200149) &&
        (NumericKinds(kind) || kind == 1 || kind == 3)) {
        ScanNext();
        const TValueKind part = ReadValueAt(true);
        s.ScanPos -= 1;
        ScanIcon();
        kind = part == 2 ? 2 : 3;
        digits = false;
    }
    if (kind != 2 && !digits)
        kind = 3;
    return kind;
}

void RenderExpressionText(ShortString &text, TValueKind kind, int32_t start, double value)
{
    TTokenState &s = S();
    text.clear();
    if (StackLow())
        return;
    switch (kind) {
    case 0:
    case 1:
        text = WholeNumberText(value);
        return;
    case 2:
        text = "???";
        s.FirstBadPos = s.ScanPos;
        return;
    case 15:
        text = RealToText(value);
        return;
    default:
        break;
    }
    TStackStep step;
    const int32_t end = s.ScanPos;
    bool afterValue = false;
    for (int32_t pos = start; pos < end;) {
        s.ScanPos = pos;
        ScanIcon();
        TTokenClass cls = s.TokenClass;
        const TIconCode code = s.TokenCode;
        if (pos == start && code == 200061)
            cls = 2;
        bool valueDone = false;
        switch (cls) {
        case 0:
            if (code >= DigitZero && code <= DigitNine)
                text += static_cast<char>('0' + (code - DigitZero));
            else if (code == 200131)
                text.append(".");
            else if (code == 200132)
                text += GetCommandWord(217);
            else if (code == 200013) {
                const ShortString &literal =
                    TextTableEntry(TextKeyOf(ProgramBuffer()[s.ScanPos] & CodeMask)).text;
                text.append(" ");
                text += literal.mid(1);
                text.append(" ");
            }
            valueDone = true;
            break;
        case 2:
        case 4:
        case 6: {
            PassConditionOperand();
            const int32_t last = s.ScanPos > pos ? s.ScanPos : pos;
            ShortString condition;
            s.ScanPos = pos;
            DescribeCondition(condition, last + 1);
            text += condition;
            s.ScanPos = last;
            ScanIcon();
            valueDone = true;
            break;
        }
        case 21: {
            ShortString words;
            DescribeTextExpression(words, false, 0);
            text += words;
            s.ScanPos = s.ScanPos > pos ? s.ScanPos - 1 : pos;
            ScanIcon();
            valueDone = true;
            break;
        }
        case 3:
            if (code == 200096)
                text.append("....");
            else if (code == 200110)
                text.append(", ");
            break;
        case 13:
            text.append("(");
            break;
        case 14:
            text.append(")");
            valueDone = true;
            break;
        case 15:
            ValueIconText(text, afterValue, end);
            valueDone = true;
            break;
        case 19:
            text.append(code == 200082 ? "=" : code == 200083 ? "<" : ">");
            break;
        case 22:
            text += OperatorText(code);
            break;
        default:
            break;
        }
        afterValue = valueDone;
        pos = s.ScanPos + 1;
        if (pos <= s.ScanPos)
            break;
    }
    s.ScanPos = end;
    ScanIcon();
}

void CommandNameText(ShortString &text)
{
    TIconCode code = S().TokenCode;
    text = GetCommandWord(8);
    text += ShortString(std::to_string(code));
    ShortString hint;
    CommandHintText(code, hint);
    if (!hint.empty())
        text = hint;
    switch (code) {
    case 200054: text = GetCommandWord(301); break;
    case 200055: text = GetCommandWord(302); break;
    case 200027: text = GetCommandWord(293); break;
    case 200028: text = GetCommandWord(294); break;
    case 200050: text = GetCommandWord(295); break;
    case 200051: text = GetCommandWord(296); break;
    default: break;
    }
    if (code >= 200102 && code <= 200106)
        code = 201076 + (code - 200102);
    else if (code == 200147)
        code = 201070;
    if (code >= 201001 && code <= 201080)
        text = GetKeyName(static_cast<int>(code - 201001));
    else if (IsVariableOfBanks(code, 203, 210))
        ValueIconNameText(text, code);
}

TValueKind RealFunctionText(ShortString &text, bool describe)
{
    TTokenState &s = S();
    text.clear();
    ScanNext();
    if (s.TokenCode == 200236) {
        ScanNext();
        if (describe)
            text = GetCommandWord(335);
        return 3;
    }
    const bool bracket = ScanAccept(200068);
    auto readValue = [&](int32_t &start, double &value) {
        start = s.ScanPos;
        const TValueKind kind = bracket ? ReadValueAt(false) : ScanValueArgument();
        value = s.ScanValue;
        return kind;
    };
    int32_t start = 0;
    double value = 0;
    const TValueKind selector = readValue(start, value);
    int n = 0;
    ShortString selectorText;
    if (describe) {
        if (NumericKinds(selector)) {
            n = TruncSafe(value - 1);
            // A selector below 1 names no function either.
            if (n < 0 || n % 1000 > 9) {
                selectorText = "???";
                s.FirstBadPos = s.ScanPos;
            } else {
                selectorText = GetCommandWord(500 + n % 1000);
            }
        } else if (selector == 3) {
            s.TokenCode = 200137;
            CommandNameText(selectorText);
            ShortString expression;
            RenderExpressionText(expression, selector, start, value);
            selectorText += expression;
        } else {
            selectorText = "???";
            s.FirstBadPos = s.ScanPos;
        }
    }
    bool closed = !bracket;
    if (bracket && ScanAccept(200069))
        closed = true;
    ShortString secondText;
    if (ScanAccept(200110)) {
        int32_t secondStart = 0;
        double second = 0;
        const TValueKind kind = readValue(secondStart, second);
        if (describe) {
            int64_t whole = 0;
            if (n % 1000 == 8 && kind == 0 && TruncToInt64(second, whole) && whole > -10 && whole < 10) {
                const std::string zeros(static_cast<size_t>(whole < 0 ? -whole : whole), '0');
                secondText = whole > 0 ? ShortString("." + zeros) : ShortString(zeros + ".");
            } else {
                RenderExpressionText(secondText, kind, secondStart, second);
            }
        }
    }
    if (bracket && !closed && ScanAccept(200069))
        closed = true;
    if (describe)
        text = selectorText + " (" + secondText + ")";
    return closed ? 3 : 2;
}

} // namespace tamrie
