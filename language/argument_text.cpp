#include "language/argument_text.h"

#include <string>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "language/describer.h"
#include "language/describers.h"
#include "language/position_text.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "language/value_reader.h"
#include "language/value_text.h"

namespace tamrie {

namespace {

TTokenState &S() { return TokenState(); }

const char *ComponentPrefix(int item)
{
    switch (item) {
    case 136: return "X";
    case 137: return "Y";
    case 138: return "x";
    case 139: return "y";
    case 140: return "x1";
    case 141: return "y1";
    case 142: return "x2";
    case 143: return "y2";
    case 144: return "XY";
    case 145: return "xy";
    case 146: return "x1y1";
    case 147: return "x2y2";
    case 149: return "x1y1x2y2";
    default: return "";
    }
}

// One value read and rendered at ScanPos; ScanPos ends behind it.
TValueKind ReadAndRender(ShortString &text, bool stopAtOperand)
{
    TTokenState &s = S();
    const int32_t start = s.ScanPos;
    const TValueKind kind = ReadValueAt(stopAtOperand);
    const double value = s.ScanValue;
    if (kind == 1) {
        text.clear();
        return kind;
    }
    RenderExpressionText(text, kind, start, value);
    return kind;
}

bool IsComparison(TIconCode code) { return code == 200082 || code == 200083 || code == 200084; }

// Steps over one or two comparison icons after ScanPos; true when there was one.
bool PassComparison()
{
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    ScanNext();
    if (!IsComparison(s.TokenCode)) {
        s.ScanPos = at;
        ScanIcon();
        return false;
    }
    ScanNext();
    if (IsComparison(s.TokenCode))
        ScanNext();
    return true;
}

// A value read from ScanPos, ScanPos ending on its last icon; false when nothing or a bad
// value stands there.
// A text expression from ScanPos, ScanPos ending on its last icon.
void PassText()
{
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    ShortString unused;
    DescribeTextExpression(unused, false, 0);
    if (s.ScanPos > at)
        s.ScanPos -= 1;
    ScanIcon();
}

bool PassValue()
{
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    const TValueKind kind = ReadValueAt(false);
    if (kind == 1 || kind == 2) {
        if (s.ScanPos == at)
            return false;
        s.ScanPos -= 1;
        ScanIcon();
        return false;
    }
    s.ScanPos -= 1;
    ScanIcon();
    return true;
}

// An area or animated item with its number, or an area variable, after ScanPos.
bool PassAreaAfter()
{
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    ScanNext();
    if (IsAreaVariableCode(s.TokenCode))
        return true;
    if (s.TokenCode == 200097 || s.TokenCode == 200061) {
        ScanNext();
        const TValueKind kind = ScanValueArgument();
        s.ScanPos -= 1;
        ScanIcon();
        return kind != 2;
    }
    s.ScanPos = at;
    ScanIcon();
    return true;
}

} // namespace

void MillisecondsText(int32_t milliseconds, ShortString &text)
{
    if (milliseconds < 0) {
        text = "???";
        S().FirstBadPos = S().ScanPos;
        return;
    }
    std::string out = std::to_string(milliseconds / 1000);
    const int32_t fraction = milliseconds % 1000;
    if (fraction != 0) {
        int32_t digits = fraction;
        if (milliseconds % 100 == 0)
            digits = fraction / 100;
        else if (milliseconds % 10 == 0)
            digits = fraction / 10;
        out.append(fraction < 10 ? ".00" : fraction < 100 ? ".0" : ".");
        out += std::to_string(digits);
    }
    out.append(" s");
    text = ShortString(out);
}

void SecondsTextFromText(const ShortString &source, ShortString &text)
{
    const std::string value = source.str();
    bool number = !value.empty();
    size_t i = (value.size() > 1 && (value[0] == '-' || value[0] == '+')) ? 1 : 0;
    for (; number && i < value.size(); ++i)
        number = value[i] >= '0' && value[i] <= '9';
    if (!number || value.size() > 11) {
        text = source;
        return;
    }
    const long long n = std::stoll(value);
    if (n > INT32_MAX || n < INT32_MIN) {
        text = source;
        return;
    }
    MillisecondsText(static_cast<int32_t>(n), text);
}

void CollapseSpaces(ShortString &text)
{
    std::string out;
    for (char c : text.view()) {
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out += c;
    }
    text = ShortString(out);
}

void VariableNameText(ShortString &text, int item, int bank)
{
    text.clear();
    const ShortString prefix(ComponentPrefix(item));
    if (item < 1 || item > 150 || bank < 202 || bank > 210)
        return;
    const TIconNameEntry &entry = Document().IconNames.entry(bank, item);
    if (entry.text.empty())
        return;
    ShortString name = IconEntryName(entry);
    CollapseSpaces(name);
    text = prefix;
    if (!prefix.empty() && !name.empty())
        text += ' ';
    text += name;
    const ShortString value = IconEntryValue(entry);
    if (entry.text.view().find('=') != std::string_view::npos)
        text += "(" + value + ")";
}

void IndexSuffixText(ShortString &text, int item, const ShortString &index, int bank)
{
    text.clear();
    if (item == 120) {
        text = "[" + index + "]";
    } else if (item >= 121 && item <= 135) {
        if (IsNamedIcon(bank, item))
            text = Document().IconNames.entry(bank, item).text;
        if (!index.empty())
            text += "[" + index + "]";
    } else if (item == 148) {
        text = "xy[" + index + "]";
    } else if (item == 150) {
        text = "xyxy[" + index + "]";
    }
}

void ValueIconNameText(ShortString &text, TIconCode code)
{
    TTokenState &s = S();
    const int bank = static_cast<int>(code / 1000);
    const int item = static_cast<int>(code % 1000);
    if (IsConstantBank(bank)) {
        VariableNameText(text, item, bank);
        return;
    }
    if (item == 120 || item == 148 || item == 150) {
        ScanNext();
        ShortString index;
        const bool bracket = s.TokenClass == 13;
        const TValueKind kind = ReadAndRender(index, !bracket);
        if (kind == 1) {
            index = "???";
            s.FirstBadPos = s.ScanPos;
        }
        s.ScanPos -= 1;
        ScanIcon();
        IndexSuffixText(text, item, index, bank);
        return;
    }
    if (item >= 121 && item <= 135) {
        ShortString index;
        const int32_t at = s.ScanPos;
        ScanNext();
        if (s.TokenCode != 200267) {
            s.ScanPos = at;
            ScanIcon();
            IndexSuffixText(text, item, index, bank);
            return;
        }
        ScanNext();
        bool closed = false;
        while (s.TokenClass != 9) {
            if (s.TokenCode == 200268) {
                closed = true;
                break;
            }
            const int32_t before = s.ScanPos;
            ShortString argument;
            ReadAndRender(argument, false);
            index += argument;
            ScanIcon();
            if (s.TokenCode == 200110) {
                index += ',';
                ScanNext();
                continue;
            }
            if (s.TokenCode == 200268) {
                closed = true;
                break;
            }
            if (s.ScanPos == before)
                break;
        }
        if (!closed) {
            index = "???";
            s.FirstBadPos = s.ScanPos;
            s.ScanPos -= 1;
            ScanIcon();
        }
        IndexSuffixText(text, item, index, bank);
        return;
    }
    VariableNameText(text, item, bank);
}

void NumberedFileText(int32_t number, const ShortString &letter, ShortString &text)
{
    if (number < 0 || number >= 100) {
        text = "(\?\?\?)";
        return;
    }
    std::string name = Document().ProgramName.str();
    for (char &c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (name.empty())
        name = "prog";
    std::string digits = std::to_string(number);
    if (number < 10)
        digits = "0" + digits;
    text = ShortString(" (" + name + "." + letter.str() + digits + ") ");
}

uint8_t AssignmentTargetsText(ShortString &text, bool strict)
{
    TTokenState &s = S();
    text.clear();
    ScanIcon();
    if (s.TokenCode == 200091) {
        ScanNext();
        ShortString value;
        s.LastValueKind = ReadAndRender(value, false);
        text = GetCommandWord(169) + value;
        ScanIcon();
    }
    uint8_t lastKind = 0;
    bool mixed = false;
    bool rangeMark = false;
    bool any = false;
    while (s.TokenClass != 9 && s.TokenCode / 1000 >= 203 && s.TokenCode / 1000 <= 299) {
        const TIconCode code = s.TokenCode;
        const int item = static_cast<int>(code % 1000);
        uint8_t kind = 1;
        if (s.TokenClass == 6 || (s.TokenClass == 21 && item > 143))
            kind = IsAreaVariableCode(code) ? 4 : 2;
        if (any && kind != lastKind)
            mixed = true;
        if (any && !rangeMark)
            text += GetCommandWord(11);
        ShortString name;
        ValueIconNameText(name, code);
        text += name;
        lastKind = kind;
        any = true;
        ScanNext();
        rangeMark = s.TokenCode == 200096;
        if (rangeMark) {
            text.append("....");
            ScanNext();
        }
    }
    if (!any) {
        ShortString first;
        ShortString last;
        VariableNameText(first, 1, 203);
        VariableNameText(last, 149, 208);
        text += first;
        text.append("....");
        text += last;
    }
    s.TargetEndsWithRange = rangeMark || !any;
    if (strict && mixed) {
        text = "???";
        MarkBad();
    }
    return lastKind;
}

void AssignmentStatementText(ShortString &text)
{
    TTokenState &s = S();
    const int32_t start = s.ScanPos;
    ShortString targets;
    AssignmentTargetsText(targets, true);
    ScanIcon();
    const TIconCode op = s.TokenCode;
    const char *spelling = nullptr;
    switch (op) {
    case 200085: break;
    case 200094: spelling = " + "; break;
    case 200095: spelling = " - "; break;
    case 200042: spelling = " + "; break;
    case 200043: spelling = " - "; break;
    case 200026: spelling = " * "; break;
    case 200086: spelling = " / "; break;
    case 200087: spelling = " % "; break;
    default:
        s.ScanPos = start;
        ScanIcon();
        text = "???";
        MarkBad();
        return;
    }
    const bool compound = op != 200085 && op != 200094 && op != 200095;
    ScanNext();
    if (compound) {
        if (s.TokenCode != 200085) {
            s.ScanPos = start;
            ScanIcon();
            text = "???";
            MarkBad();
            return;
        }
        ScanNext();
    }
    ShortString right;
    s.LastValueKind = ReadAndRender(right, false);
    if (s.LastValueKind == 1)
        right = AssignmentOperandText(op == 200085 ? 85 : 42);
    text = targets;
    text.append(" = ");
    if (spelling) {
        text += targets;
        text.append(spelling);
    }
    text += right;
}

void KeyConstantValueText(TIconCode code, ShortString &text)
{
    switch (code) {
    case 200102: text = "76"; return;
    case 200103: text = "77"; return;
    case 200104: text = "78"; return;
    case 200105: text = GetCommandWord(47) + GetCommandWord(67); return;
    case 200106: text = "0"; return;
    case 200147: text = GetCommandWord(47) + GetCommandWord(66); return;
    case 200148: text = GetCommandWord(47) + GetCommandWord(138); return;
    default: text = ShortString(std::to_string(code % 1000)); return;
    }
}

uint8_t PassConditionOperand()
{
    TTokenState &s = S();
    ScanIcon();
    if (StackLow())
        return 1;
    TStackStep step;
    const TIconCode code = s.TokenCode;
    const TTokenClass cls = s.TokenClass;
    if (code == 200061) {
        if (!PassValue())
            return 2;
        return PassAreaAfter() ? 0 : 2;
    }
    if (code == 200097) {
        ScanNext();
        const TValueKind kind = ScanValueArgument();
        s.ScanPos -= 1;
        ScanIcon();
        return kind == 2 ? 2 : 0;
    }
    if (code == 200100) {
        ScanNext();
        if (s.TokenCode == 200117) {
            s.ScanPos -= 1;
            ScanIcon();
            return 0;
        }
        const bool key = (s.TokenCode >= 201001 && s.TokenCode <= 201080) ||
                         (s.TokenCode >= 200102 && s.TokenCode <= 200107) || s.TokenCode == 200147;
        if (!key)
            return 2;
        return PassAreaAfter() ? 0 : 2;
    }
    if (code == 200147) {
        const int32_t at = s.ScanPos;
        ScanNext();
        if (s.TokenClass == 13) {
            const TValueKind kind = ScanValueArgument();
            s.ScanPos -= 1;
            ScanIcon();
            return kind == 2 ? 2 : 0;
        }
        s.ScanPos = at;
        ScanIcon();
        return 0;
    }
    if (cls == 4) {
        if (code == 200045) {
            const int32_t at = s.ScanPos;
            ScanNext();
            if (s.TokenClass == 13 || s.TokenClass == 0 || s.TokenClass == 15) {
                if (ScanValueArgument() == 2)
                    return 2;
                s.ScanPos -= 1;
            } else {
                s.ScanPos = at;
            }
            ScanIcon();
        }
        const int32_t at = s.ScanPos;
        ScanNext();
        if (IsPositionStart()) {
            ShortString unused;
            PositionExpressionText(unused, true);
            return 0;
        }
        s.ScanPos = at;
        ScanIcon();
        return PassAreaAfter() ? 0 : 2;
    }
    if (cls == 21 || code == 200116 || code == 200148) {
        PassText();
        if (PassComparison())
            PassText();
        return 0;
    }
    if (IsPositionStart() && code != 200061) {
        ShortString unused;
        PositionExpressionText(unused, true);
        const int32_t at = s.ScanPos;
        ScanNext();
        if (s.TokenCode == 200082) {
            ScanNext();
            PositionExpressionText(unused, true);
            return 0;
        }
        if (IsPositionStart()) {
            PositionExpressionText(unused, true);
            return 0;
        }
        s.ScanPos = at;
        ScanIcon();
        return PassAreaAfter() ? 0 : 2;
    }
    if (cls == 0 || cls == 15 || cls == 13 || code == 200042 || code == 200043 || code == 200222 ||
        code == 200223) {
        if (!PassValue())
            return 2;
        if (PassComparison())
            return PassValue() ? 0 : 2;
        return 0;
    }
    return 0;
}

bool IsNumberLikeToken(TIconCode marker)
{
    TTokenState &s = S();
    if (s.TokenClass == 0 && marker != 200131 && marker != 200132 && marker != 200013)
        return true;
    if (marker == 200060)
        return true;
    const int bank = static_cast<int>(marker / 1000);
    return bank >= 203 && bank <= 299 && s.TokenClass == 15;
}

bool ValueFormatKind(uint8_t &formatKind)
{
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    formatKind = 0;
    ScanIcon();
    if (s.TokenClass == 21) {
        s.ScanPos = at;
        ScanIcon();
        return true;
    }
    bool sign = false;
    if (s.TokenCode == 200042 || s.TokenCode == 200043) {
        sign = true;
        ScanNext();
        if (s.TokenCode == 200042 || s.TokenCode == 200043) {
            s.ScanPos = at;
            ScanIcon();
            return false;
        }
    }
    TIconCode marker = 0;
    bool walked = false;
    for (;;) {
        const TIconCode code = s.TokenCode;
        const bool isMarker = code == 200113 || code == 200115 || code == 200059 || code == 200045 ||
                              code == 200149 || code == 200131;
        if (isMarker) {
            if (marker != 0)
                break;
            marker = code;
        } else if (!(s.TokenClass == 0 || IsNumberLikeToken(code) || code == 200043)) {
            break;
        }
        walked = true;
        ScanNext();
    }
    s.ScanPos = at;
    ScanIcon();
    switch (marker) {
    case 200113: formatKind = 1; break;
    case 200115: formatKind = 2; break;
    case 200045: formatKind = 5; break;
    case 200131: formatKind = 6; break;
    case 200149: formatKind = 7; break;
    default: formatKind = 0; break;
    }
    return marker != 0 || (sign && !walked);
}

} // namespace tamrie
