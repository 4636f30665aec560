#include "language/argument_text.h"

#include <string>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "language/describer.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/position_text.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "language/value_reader.h"
#include "language/value_text.h"

namespace tamrie {

namespace {

using describe::S;

// Upper and lower case are different components here: item 136 gives "X" but 138 gives "x". Items
// 148 and 150 have no prefix because IndexSuffixText writes "xy" and "xyxy" for them.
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
    // Kept because reading moves ScanPos behind the value, while the renderer needs the place
    // where the value's icons begin.
    const int32_t start = s.ScanPos;
    const TValueKind kind = ReadValueAt(stopAtOperand);
    const double value = s.ScanValue;
    if (kind == KindNone) {
        text.clear();
        return kind;
    }
    RenderExpressionText(text, kind, start, value);
    return kind;
}

bool IsComparison(TIconCode code) { return code == CmdEqual || code == CmdLess || code == CmdGreater; }

// Steps over one or two comparison icons after ScanPos; true when there was one.
bool PassComparison()
{
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    ScanNext();
    if (!IsComparison(s.TokenCode)) {
        // Going back needs both steps: ScanPos alone would leave TokenCode and TokenClass
        // describing the icon that was only looked at.
        s.ScanPos = at;
        ScanIcon();
        return false;
    }
    // Two icons can form one comparison, for instance CmdLess followed by CmdEqual. A third one is
    // not taken.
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
    // The text is thrown away; the describer is called only because it moves ScanPos over the
    // whole expression.
    DescribeTextExpression(unused, false, 0);
    // The describer ends behind the text, so one step back reaches its last icon. If nothing was
    // read, stepping back would land on an icon before the operand.
    if (s.ScanPos > at)
        s.ScanPos -= 1;
    ScanIcon();
}

// Missing and bad values both give false, but differ in where they leave the scan: with nothing
// read ScanPos stays put, while a bad value that was partly read leaves it on the last icon
// passed.
bool PassValue()
{
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    const TValueKind kind = ReadValueAt(false);
    if (kind == KindNone || kind == KindBad) {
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

// The index arguments after the opening 200267 at ScanPos, each rendered, up to the closing
// 200268 (ScanPos left on it): commas written as `comma`, and with ranges a range mark as
// "....". False when the closing mark is missing.
bool IndexArgumentsText(ShortString &index, const char *comma, bool ranges)
{
    // With the icons 3, comma, 4 and the closing mark, the index becomes "3,4" or "3, 4" depending
    // on `comma`. An empty list is accepted and leaves `index` empty.
    TTokenState &s = S();
    ScanNext();
    while (s.TokenClass != TokenEnd) {
        if (s.TokenCode == IndexClose)
            return true;
        const int32_t before = s.ScanPos;
        ShortString argument;
        ReadAndRender(argument, false);
        index += argument;
        ScanIcon();
        if (s.TokenCode == CommaSeparator || (ranges && s.TokenCode == CmdInterval)) {
            index.append(s.TokenCode == CommaSeparator ? comma : "....");
            ScanNext();
            continue;
        }
        if (s.TokenCode == IndexClose)
            return true;
        // No value, separator or closing mark was found here, so another round would change
        // nothing.
        if (s.ScanPos == before)
            return false;
    }
    return false;
}

// An area or animated item with its number, or an area variable, after ScanPos.
bool PassAreaAfter()
{
    // The area is optional: when none follows, the scan returns to the icon it started on and the
    // result is still true. Only an area whose number is bad gives false.
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    ScanNext();
    if (IsAreaVariableCode(s.TokenCode))
        return true;
    if (s.TokenCode == Area || s.TokenCode == AniIDDef) {
        ScanNext();
        const TValueKind kind = ScanValueArgument();
        s.ScanPos -= 1;
        ScanIcon();
        return kind != KindBad;
    }
    s.ScanPos = at;
    ScanIcon();
    return true;
}

} // namespace

// The fraction loses its trailing zeros but keeps its leading ones. 1500 has fraction 500,
// shortened to 5, giving "1.5 s"; 1050 has fraction 50, also shortened to 5, but gives "1.05 s".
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
        // The padding is chosen from the full fraction, not from the shortened digits: 50 and 500
        // both shorten to 5 and only the fraction tells ".05" from ".5". For 1005 the padding is
        // ".00", giving "1.005 s".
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
    // A sign is passed only when something follows it; a lone "-" then fails the digit test and
    // stays text.
    size_t i = (value.size() > 1 && (value[0] == '-' || value[0] == '+')) ? 1 : 0;
    for (; number && i < value.size(); ++i)
        number = value[i] >= '0' && value[i] <= '9';
    // Eleven characters hold a sign and ten digits, which covers the 32-bit range and keeps
    // std::stoll from overflowing. The range test below then sorts out values such as 2147483648,
    // which stay text.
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

// Only the blank character counts. A run at the start or end shrinks to one blank but does not
// disappear.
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
    // Checked before the table is touched, so a code outside banks 202 to 210 or items 1 to 150
    // gives an empty text rather than a lookup with a bad index.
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
    // The "=" in the entry decides whether brackets are written, not the value, so they appear
    // even if the value is empty.
    if (entry.text.view().find('=') != std::string_view::npos)
        text += "(" + value + ")";
}

// Only arrays 121 to 135 carry their own name here: an array named "Tab" with index 3 gives
// "Tab[3]", without an index "Tab", and an unnamed one just "[3]". Items outside the handled
// numbers give an empty text.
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

// Three forms share this entry: constants and plain variables take only a name, items 120, 148 and
// 150 take one value as index, and arrays 121 to 135 take an optional list in index marks. In each
// form the scan ends on the last icon, so the caller can go on with one ScanNext.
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
        // An index in brackets is read as a whole expression. Without brackets the read stops at
        // the operand, so that an operator behind it is not drawn into the index.
        const bool bracket = s.TokenClass == TokenOpenParen;
        const TValueKind kind = ReadAndRender(index, !bracket);
        if (kind == KindNone) {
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
        // An array may stand without an index. The icon looked at is given back, and the name
        // alone is written.
        if (s.TokenCode != IndexOpen) {
            s.ScanPos = at;
            ScanIcon();
            IndexSuffixText(text, item, index, bank);
            return;
        }
        // On success the scan already stands on the closing mark, which is the last icon, so no
        // step back is needed here; only the failing case has to move.
        const bool closed = IndexArgumentsText(index, ",", false);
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
        // The question marks are escaped because two of them followed by ")" would form a
        // trigraph, which older C++ standards replace by "]".
        text = "(\?\?\?)";
        return;
    }
    std::string name = Document().ProgramName.str();
    // Only the letters A to Z are lowered; other characters of the program name stay as they are.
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

namespace {

// The characters of a text target, ScanPos on the opening 200267: "[" + the indexes (ranges
// with "....") + "]", ScanPos behind the closing 200268; "???" when it is missing.
ShortString CharacterIndexText()
{
    TTokenState &s = S();
    ShortString index;
    if (!IndexArgumentsText(index, ", ", true)) {
        s.FirstBadPos = s.ScanPos;
        return ShortString("???");
    }
    // The index reader stops on the closing mark, and the caller expects the scan behind it.
    ScanNext();
    ShortString out("[");
    out += index;
    out.append("]");
    return out;
}

} // namespace

// Walks value icons of banks 203 to 299 and stops at the first other icon, normally the operator.
// The kind returned is that of the last target even when the list is mixed, so with `strict` a
// caller must also look at the text or the bad mark.
uint8_t AssignmentTargetsText(ShortString &text, bool strict)
{
    TTokenState &s = S();
    text.clear();
    ScanIcon();
    if (s.TokenCode == Heap) {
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
    while (s.TokenClass != TokenEnd && s.TokenCode / 1000 >= 203 && s.TokenCode / 1000 <= 299) {
        const TIconCode code = s.TokenCode;
        const int item = static_cast<int>(code % 1000);
        uint8_t kind = 1;
        // Text icons with items above 143 are also positions, so they count as points or areas
        // instead of single values.
        if (s.TokenClass == TokenPosition || (s.TokenClass == TokenText && item > 143))
            kind = IsAreaVariableCode(code) ? 4 : 2;
        // Each target is compared with the one before it, which is enough to notice any change of
        // kind in the list.
        if (any && kind != lastKind)
            mixed = true;
        // After a range mark the "...." already joins the two names, so the joining word is left
        // out.
        if (any && !rangeMark)
            text += GetCommandWord(11);
        ShortString name;
        ValueIconNameText(name, code);
        text += name;
        lastKind = kind;
        any = true;
        // Must be settled before ScanNext, which replaces TokenClass by that of the following
        // icon. Only text items below 120 can take character indexes here; the higher items have
        // had their index read with the name.
        const bool textVariable = s.TokenClass == TokenText && item < 120;
        ScanNext();
        if (textVariable && s.TokenCode == IndexOpen)
            text += CharacterIndexText();
        rangeMark = s.TokenCode == CmdInterval;
        if (rangeMark) {
            text.append("....");
            ScanNext();
        }
    }
    // No target at all stands for the whole range of variables, written from item 1 of bank 203 to
    // item 149 of bank 208. The kind stays 0.
    if (!any) {
        ShortString first;
        ShortString last;
        VariableNameText(first, 1, 203);
        VariableNameText(last, 149, 208);
        text += first;
        text.append("....");
        text += last;
    }
    // Tells later readers of the state that the list was left open by a trailing range mark, or
    // was the whole range.
    s.TargetEndsWithRange = rangeMark || !any;
    if (strict && mixed) {
        text = "???";
        MarkBad();
    }
    return lastKind;
}

// The operator is spelled out in full: target A, TimesOp, AssignOp and 3 give "A = A * 3".
// IncreaseOp and DecreaseOp do the same with plus and minus but need no AssignOp behind them.
void AssignmentStatementText(ShortString &text)
{
    TTokenState &s = S();
    const int32_t start = s.ScanPos;
    ShortString targets;
    const uint8_t kind = AssignmentTargetsText(targets, true);
    ScanIcon();
    const TIconCode op = s.TokenCode;
    const char *spelling = nullptr;
    switch (op) {
    case AssignOp: break;
    case IncreaseOp: spelling = " + "; break;
    case DecreaseOp: spelling = " - "; break;
    case PlusOp: spelling = " + "; break;
    case MinusOp: spelling = " - "; break;
    case TimesOp: spelling = " * "; break;
    case DivideOp: spelling = " / "; break;
    case ModuloOp: spelling = " % "; break;
    default:
        s.ScanPos = start;
        ScanIcon();
        text = "???";
        MarkBad();
        return;
    }
    const bool compound = op != AssignOp && op != IncreaseOp && op != DecreaseOp;
    ScanNext();
    if (compound) {
        // An arithmetic operator without AssignOp is no assignment, so the scan goes back to where
        // the targets began, as for an unknown operator.
        if (s.TokenCode != AssignOp) {
            s.ScanPos = start;
            ScanIcon();
            text = "???";
            MarkBad();
            return;
        }
        ScanNext();
    }
    ShortString right;
    if (kind == 2 || kind == 4) {
        // A point takes two values or a position, an area four values or an area.
        s.LastValueKind = DescribeArgumentList(right, kind, AssignmentOperandText(op % 1000));
    } else {
        s.LastValueKind = ReadAndRender(right, false);
        // A missing right side is allowed; the text used in its place depends on the operator's
        // item number.
        if (s.LastValueKind == KindNone)
            right = AssignmentOperandText(op % 1000);
    }
    text = targets;
    text.append(" = ");
    if (spelling) {
        text += targets;
        text.append(spelling);
    }
    text += right;
}

// Key constants take the default branch, where the item number is the value: 201013 gives "13".
// The icons for any button, key or character have no single value and get words instead.
void KeyConstantValueText(TIconCode code, ShortString &text)
{
    switch (code) {
    case MouseLeftButton: text = "76"; return;
    case MouseMiddleButton: text = "77"; return;
    case MouseRightButton: text = "78"; return;
    case MouseAnyButton: text = GetCommandWord(47) + GetCommandWord(67); return;
    case MouseNoButton: text = "0"; return;
    case CmdKey: text = GetCommandWord(47) + GetCommandWord(66); return;
    case KbdChar: text = GetCommandWord(47) + GetCommandWord(138); return;
    default: text = ShortString(std::to_string(code % 1000)); return;
    }
}

// The kind of the first icon picks the branch, and the order matters: special icons such as CmdKey
// and CmdPressed are tested before the general token classes. Comparisons between texts, numbers
// or positions belong to the operand and are passed with it.
uint8_t PassConditionOperand()
{
    TTokenState &s = S();
    ScanIcon();
    // Tested before anything is passed, so deep nesting ends with 1 while the operand is still
    // unread.
    if (StackLow())
        return 1;
    TStackStep step;
    const TIconCode code = s.TokenCode;
    const TTokenClass cls = s.TokenClass;
    if (code == AniIDDef) {
        // The item's number follows the icon.
        ScanNext();
        if (!PassValue())
            return 2;
        return PassAreaAfter() ? 0 : 2;
    }
    if (code == Area) {
        ScanNext();
        const TValueKind kind = ScanValueArgument();
        s.ScanPos -= 1;
        ScanIcon();
        return kind == KindBad ? 2 : 0;
    }
    if (code == CmdPressed) {
        ScanNext();
        // Stopwatch is left unread: the operand ends on the CmdPressed icon itself.
        if (s.TokenCode == Stopwatch) {
            s.ScanPos -= 1;
            ScanIcon();
            return 0;
        }
        // After CmdPressed only a key constant 201001 to 201080, a mouse icon or CmdKey is well
        // formed; an area may follow it.
        const bool key = (s.TokenCode >= 201001 && s.TokenCode <= 201080) ||
                         (s.TokenCode >= MouseLeftButton && s.TokenCode <= TheMouse) || s.TokenCode == CmdKey;
        if (!key)
            return 2;
        return PassAreaAfter() ? 0 : 2;
    }
    if (code == CmdKey) {
        const int32_t at = s.ScanPos;
        ScanNext();
        // Only a bracketed value belongs to CmdKey. Anything else is given back, and the operand
        // is the single icon.
        if (s.TokenClass == TokenOpenParen) {
            const TValueKind kind = ScanValueArgument();
            s.ScanPos -= 1;
            ScanIcon();
            return kind == KindBad ? 2 : 0;
        }
        s.ScanPos = at;
        ScanIcon();
        return 0;
    }
    if (cls == TokenItem) {
        if (code == AnyObject) {
            const int32_t at = s.ScanPos;
            ScanNext();
            // The number of AnyObject is optional. With one, the scan steps back onto its last
            // icon; without one, it returns to AnyObject, so both cases go on from the item's last
            // icon.
            if (s.TokenClass == TokenOpenParen || s.TokenClass == TokenNumberPart || s.TokenClass == TokenNumeric) {
                if (ScanValueArgument() == KindBad)
                    return 2;
                s.ScanPos -= 1;
            } else {
                s.ScanPos = at;
            }
            ScanIcon();
        }
        const int32_t at = s.ScanPos;
        ScanNext();
        // An item may be followed by a position or by an area; the position is tried first.
        if (IsPositionStart()) {
            ShortString unused;
            PositionExpressionText(unused, true);
            return 0;
        }
        s.ScanPos = at;
        ScanIcon();
        return PassAreaAfter() ? 0 : 2;
    }
    if (cls == TokenText || code == Files || code == KbdChar) {
        PassText();
        if (PassComparison())
            PassText();
        return 0;
    }
    if (IsPositionStart() && code != AniIDDef) {
        ShortString unused;
        PositionExpressionText(unused, true);
        const int32_t at = s.ScanPos;
        ScanNext();
        // A position can be compared by CmdEqual, be followed directly by a second position, or
        // stand with an optional area.
        if (s.TokenCode == CmdEqual) {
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
    if (cls == TokenNumberPart || cls == TokenNumeric || cls == TokenOpenParen || code == PlusOp || code == MinusOp ||
        code == UnaryMinus || code == UnaryPlus) {
        if (!PassValue())
            return 2;
        // Once a comparison was passed a value must follow, so "5 <" with nothing behind it is
        // bad, while "5" alone is well formed.
        if (PassComparison())
            return PassValue() ? 0 : 2;
        return 0;
    }
    // An icon that fits no branch counts as a complete operand of one icon.
    return 0;
}

// `marker` must be the code of the icon now at ScanPos, since the token class is taken from the
// shared state and not worked out from `marker`.
bool IsNumberLikeToken(TIconCode marker)
{
    TTokenState &s = S();
    if (s.TokenClass == TokenNumberPart && marker != DecimalPointIcon && marker != ExponentIcon &&
        marker != LiteralIcon)
        return true;
    if (marker == CmdKbdInput)
        return true;
    const int bank = static_cast<int>(marker / 1000);
    return bank >= 203 && bank <= 299 && s.TokenClass == TokenNumeric;
}

// Looks ahead over the number and lets the first marker icon decide the format: the icons 3,
// decimal point, 5 give kind 6. A text gives true with kind 0, while a plain 12 has no marker and
// gives false.
bool ValueFormatKind(uint8_t &formatKind)
{
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    formatKind = 0;
    ScanIcon();
    if (s.TokenClass == TokenText) {
        s.ScanPos = at;
        ScanIcon();
        return true;
    }
    bool sign = false;
    if (s.TokenCode == PlusOp || s.TokenCode == MinusOp) {
        sign = true;
        ScanNext();
        // Two signs in a row cannot begin a formatted number.
        if (s.TokenCode == PlusOp || s.TokenCode == MinusOp) {
            s.ScanPos = at;
            ScanIcon();
            return false;
        }
    }
    TIconCode marker = 0;
    bool walked = false;
    for (;;) {
        const TIconCode code = s.TokenCode;
        const bool isMarker = code == TimeOf || code == DateOf || code == NumberOfObject || code == AnyObject ||
                              code == DateTime || code == DecimalPointIcon;
        if (isMarker) {
            // A second marker ends the walk, so the format comes from the first one.
            if (marker != 0)
                break;
            marker = code;
        } else if (!(s.TokenClass == TokenNumberPart || IsNumberLikeToken(code) || code == MinusOp)) {
            break;
        }
        walked = true;
        ScanNext();
    }
    s.ScanPos = at;
    ScanIcon();
    switch (marker) {
    case TimeOf: formatKind = 1; break;
    case DateOf: formatKind = 2; break;
    case AnyObject: formatKind = 5; break;
    case DecimalPointIcon: formatKind = 6; break;
    case DateTime: formatKind = 7; break;
    default: formatKind = 0; break;
    }
    // NumberOfObject is a marker without a kind of its own, giving true with kind 0. A sign with
    // nothing number-like behind it is accepted too.
    return marker != 0 || (sign && !walked);
}

} // namespace tamrie
