/*
 * Turns a value the scanner has already passed over back into readable text. RenderExpressionText
 * takes the kind, start and value left by that reading and goes through RememberedReading to
 * RenderOnce, which prints plain numbers directly and otherwise walks the icons, handing numeric
 * ones to ValueIconText; that may come back to RenderExpressionText for an operand inside. They
 * share one token state: ScanPos at the call is the exclusive end of the range, and within the
 * walk each element must leave ScanPos on its own last icon. RealFunctionText serves both as a
 * plain check of a real function's arguments and as their description.
 */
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
#include "language/describer_support.h"
#include "language/describer.h"
#include "language/describers.h"
#include "language/position_text.h"
#include "language/prog_exp_tree.h"
#include "language/reading_memory.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "language/value_reader.h"
#include "core/ui_text.h"
#include "platform/locale_settings.h"

namespace tamrie {

using describe::InBanks;
using describe::PeekCode;
using describe::S;

// The names of the ten real functions, reached as describer words 500 to 509.
TAMRIE_USES_TEXTS(3080, 3089)

namespace {

ShortString OperatorText(TIconCode code)
{
    switch (code) {
    case TimesOp: return " * ";
    case DivideOp: return " / ";
    case ModuloOp: return " % ";
    case PlusOp: case UnaryPlus: return " + ";
    case MinusOp: case UnaryMinus: return " - ";
    case CmdNot: return " !";
    // Ampersands are written twice as often as the matching bars: four here against two for CmdOr,
    // two for BitAnd against one for BitOr.
    case CmdAnd: return " &&&& ";
    case CmdOr: return " || ";
    case CmdExclusiveOr: return " ^^ ";
    case BitNot: return " ~";
    case BitAnd: return " && ";
    case BitOr: return " | ";
    case BitXor: return " ^ ";
    case ShiftLeft: return " << ";
    case ShiftRight: return " >> ";
    case ShiftRightLogical: return " >>> ";
    default: return {};
    }
}

// Picks the word by distance from MouseLeftButton, so the codes up to TheMouse must be consecutive
// and no more than the six entries. Any other code gets 82, which lets MouseX and MouseY pass in
// whatever icon follows them.
int MouseWord(TIconCode code)
{
    static const int words[] = {61, 62, 63, 64, 79, 82};
    if (code >= MouseLeftButton && code <= TheMouse)
        return words[code - MouseLeftButton];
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
    // Right after a value the time, date and date-time icons join the parts of a composed
    // time or date; only elsewhere do they describe a value of their own.
    if ((code == TimeOf || code == DateOf || code == DateTime) && afterValue) {
        const TLocaleSettings &locale = LocaleSettings();
        if (code == TimeOf)
            text += locale.TimeSeparator;
        else if (code == DateOf)
            text += locale.DateSeparator;
        else
            text.append("-");
        return;
    }
    // Gets the first chance at the icon; the branches below see only what it declines by returning
    // false.
    if (DescribedValueIconText(text, code))
        return;
    if (code == Heap) {
        text += GetCommandWord(169);
        ScanNext();
        const int32_t start = s.ScanPos;
        // Leaves ScanPos one past the operand, which is the end RenderExpressionText needs. The
        // value is copied out before rendering, because the rendering scans through the same token
        // state.
        const TValueKind kind = ScanValueArgument();
        const double value = s.ScanValue;
        ShortString inner;
        RenderExpressionText(inner, kind, start, value);
        text += inner;
        text.append(" ");
        // Back from one past the operand to its last icon, rescanned so that the token fields
        // match it; the loop in RenderOnce goes on at ScanPos + 1 and would otherwise skip an
        // icon.
        s.ScanPos -= 1;
        ScanIcon();
        return;
    }
    if (code == FceFunctionSet) {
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
    if (code >= Time && code <= DateOf) {
        const bool time = code <= TimeOf;
        static const int timeWords[] = {102, 94, 95, 96, 97};
        static const int dateWords[] = {103, 98, 99, 100, 101};
        const int32_t head = s.ScanPos;
        ScanNext();
        const TValueKind kind = ScanValueArgument();
        const int32_t unit = TruncSafe(s.ScanValue);
        // A constant unit from 0 to 4 is folded into the word: unit 1 gives word 94 after a time
        // icon and 98 after a date icon. With a unit of 5, or one known only at run time, the
        // general word is used and ScanPos returns to the head, so the unit's icons are still to
        // be printed.
        if (NumericKinds(kind) && unit >= 0 && unit <= 4) {
            text += GetCommandWord(time ? timeWords[unit] : dateWords[unit]);
            s.ScanPos -= 1;
        } else {
            // The unit is rendered as the next element.
            text += GetCommandWord(time ? 102 : 103);
            s.ScanPos = head;
        }
        ScanIcon();
        const TIconCode next = PeekCode();
        const bool file = next == Files || next == Folders ||
                          (time && (next == MediaWave || next == MediaMidi || next == AVIFiles));
        // PeekCode can see past the rendered value, so the icon is taken only if it lies before
        // end. Passing it here keeps the loop from printing it again; what follows it is left to
        // the loop.
        if (file && s.ScanPos + 1 < end) {
            text += GetCommandWord(next == Folders ? 251 : 327);
            ScanNext();
        }
        return;
    }
    switch (code) {
    case CmdKbdInput: {
        text += GetCommandWord(87);
        ShortString options;
        DescribeInputBoxOptions(options);
        text += options;
        s.ScanPos -= 1;
        ScanIcon();
        return;
    }
    case TamriesX: text += GetCommandWord(15); return;
    case TamriesY: text += GetCommandWord(16); return;
    case AnimatedItemX: text += GetCommandWord(19); return;
    case AnimatedItemY: text += GetCommandWord(20); return;
    case TamriesDirection: {
        const TIconCode next = PeekCode();
        if (next == TamriesX || next == TamriesY) {
            ScanNext();
            text.append(next == TamriesX ? "X " : "Y");
            text += GetCommandWord(21);
        } else {
            text += GetCommandWord(137);
        }
        return;
    }
    case RandomNumber:
        text += GetCommandWord(32);
        return;
    case MouseX:
    case MouseY: {
        text.append(code == MouseX ? " x " : " y ");
        const TIconCode next = PeekCode();
        // A mouse icon is optional and is passed only when present; without one, MouseWord falls
        // back to its general word.
        if (next >= MouseLeftButton && next <= TheMouse)
            ScanNext();
        text += GetCommandWord(MouseWord(next));
        return;
    }
    case ObjectCellX: case ObjectCellY: case ObjectPixelX: case ObjectPixelY: {
        ShortString name;
        // Has to run before ScanNext, since the name is taken from the current TokenCode.
        CommandNameText(name);
        text += name;
        ScanNext();
        switch (s.TokenCode) {
        case TamriesDirection: text += GetCommandWord(13); break;
        case AniIDDef: text += GetCommandWord(80); break;
        case Area: text += GetCommandWord(356); break;
        case MouseLeftButton: case MouseMiddleButton: case MouseRightButton: case MouseAnyButton: case MouseNoButton:
            text += GetCommandWord(MouseWord(s.TokenCode));
            break;
        case CmdTamrie: text += GetCommandWord(81); break;
        case OutText: text += GetCommandWord(324); break;
        case CmdPicture: {
            ShortString coordinates;
            DescribeCoordinatesOf(coordinates);
            text += coordinates;
            s.ScanPos -= 1;
            ScanIcon();
            break;
        }
        case MousePointer: text += GetCommandWord(82); break;
        // The icon names none of the known objects, so it is not used up: ScanPos goes back to the
        // head and the loop prints that icon as an element of its own after the question marks.
        default:
            text.append("???");
            s.ScanPos -= 1;
            ScanIcon();
            break;
        }
        return;
    }
    case KbdCharCode: text += GetCommandWord(363); return;
    case KbdAscii: text += GetCommandWord(362); return;
    case KbdScanCode: case KbdEsc: case SystemError: case StrLen: {
        ShortString name;
        CommandNameText(name);
        text += name;
        return;
    }
    default:
        break;
    }
    // Adds only the name. ScanPos stays on the function icon, so the loop prints its brackets and
    // arguments as the next elements.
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
    // The largest double has 309 digits before the point, so with sign and terminator it fits the
    // buffer.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", x);
    return ShortString(buffer);
}

namespace {

// Renders the icons from start up to, not including, the ScanPos found on entry. The integer, none
// and real kinds are printed from value alone and never look at the icons; KindBad also records
// ScanPos as the place of the fault. With the nesting budget spent, the text stays empty.
void RenderOnce(ShortString &text, TValueKind kind, int32_t start, double value)
{
    TTokenState &s = S();
    text.clear();
    if (StackLow())
        return;
    switch (kind) {
    case KindInteger:
    case KindNone:
        text = WholeNumberText(value);
        return;
    case KindBad:
        text = "???";
        s.FirstBadPos = s.ScanPos;
        return;
    case KindReal:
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
        // Only as the first icon of the value is AniIDDef read as a condition; further on it keeps
        // the class the scanner gave it.
        if (pos == start && code == AniIDDef)
            cls = TokenStateQuery;
        bool valueDone = false;
        switch (cls) {
        case TokenNumberPart:
            if (code >= DigitZero && code <= DigitNine)
                text += static_cast<char>('0' + (code - DigitZero));
            else if (code == DecimalPointIcon)
                text.append(".");
            else if (code == ExponentIcon)
                text += GetCommandWord(217);
            else if (code == LiteralIcon) {
                // The code only says that this is a literal; its text is looked up in the text
                // table by a key made from the masked program entry.
                const ShortString &literal =
                    TextTableEntry(TextKeyOf(ProgramBuffer()[s.ScanPos] & CodeMask)).text;
                text.append(" ");
                text += literal.mid(1);
                text.append(" ");
            }
            valueDone = true;
            break;
        case TokenStateQuery:
        case TokenItem:
        case TokenPosition: {
            // The operand is passed once to find its end, then described from its start. With pos
            // 10 and an operand ending on 12, last is 12, the describer gets 13 as its exclusive
            // end, and the walk resumes at 13 wherever the describer stopped.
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
        case TokenText: {
            ShortString words;
            DescribeTextExpression(words, false, 0);
            text += words;
            // Steps back only if the describer moved on; otherwise ScanPos stays at pos, so the
            // walk still advances by one icon.
            s.ScanPos = s.ScanPos > pos ? s.ScanPos - 1 : pos;
            ScanIcon();
            valueDone = true;
            break;
        }
        case TokenCommand:
            if (code == CmdInterval)
                text.append("....");
            else if (code == CommaSeparator)
                text.append(", ");
            break;
        case TokenOpenParen:
            text.append("(");
            break;
        case TokenCloseParen:
            text.append(")");
            // A closed bracket counts as a value, so a time or date icon right after it is printed
            // as a separator.
            valueDone = true;
            break;
        case TokenNumeric:
            ValueIconText(text, afterValue, end);
            valueDone = true;
            break;
        case TokenComparison:
            text.append(code == CmdEqual ? "=" : code == CmdLess ? "<" : ">");
            break;
        case TokenOperator:
            text += OperatorText(code);
            break;
        default:
            break;
        }
        // Holds for the very next element only. In the digits 1 and 2, TimeOf, then 3 and 0, the
        // TimeOf finds it true and prints the locale's separator, as in 12:30; after an operator
        // or comma it is false and the same icon describes a value of its own.
        afterValue = valueDone;
        pos = s.ScanPos + 1;
        if (pos <= s.ScanPos)
            break;
    }
    // Puts ScanPos back to where the caller had it, whatever the inner describers did; callers
    // count on this when they step back to the operand's last icon.
    s.ScanPos = end;
    ScanIcon();
}

} // namespace

void RenderExpressionText(ShortString &text, TValueKind kind, int32_t start, double value)
{
    // Rendered once per place: the describers render an operand after passing over it, and
    // each does it again for the operands inside.
    const TReadingKey key{TReadingKind::Rendering, start, S().ScanPos, kind, 0, 0, value};
    double unused = value;
    RememberedReading(key, text, unused, [&](ShortString &out, double &) {
        RenderOnce(out, kind, start, value);
        return kind;
    });
}

// Names the icon in TokenCode in layers, each replacing the one before: a general word with the
// code number, the command hint if there is one, a fixed word for media, block and comment icons,
// and last a key name or a value icon's name.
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
    case MediaWave: text = GetCommandWord(301); break;
    case MediaMidi: text = GetCommandWord(302); break;
    case BlockOpen: text = GetCommandWord(293); break;
    case BlockClose: text = GetCommandWord(294); break;
    case BlockCommentBegin: text = GetCommandWord(295); break;
    case BlockCommentEnd: text = GetCommandWord(296); break;
    default: break;
    }
    // Mouse buttons and CmdKey are moved into the key range so that GetKeyName can name them:
    // MouseLeftButton becomes 201076 and is looked up as 75, CmdKey becomes 201070 and is looked
    // up as 69.
    if (code >= MouseLeftButton && code <= MouseNoButton)
        code = 201076 + (code - MouseLeftButton);
    else if (code == CmdKey)
        code = 201070;
    if (code >= 201001 && code <= 201080)
        text = GetKeyName(static_cast<int>(code - 201001));
    else if (InBanks(code, 203, 210))
        ValueIconNameText(text, code);
}

// Reads the selector and an optional second argument, leaving ScanPos one past the last icon
// taken, so callers step back by one. Without describe the same icons are passed but text stays
// empty. Past the CmdTamrie form, the result depends only on whether an opened bracket was closed.
TValueKind RealFunctionText(ShortString &text, bool describe)
{
    TTokenState &s = S();
    text.clear();
    ScanNext();
    if (s.TokenCode == CmdTamrie) {
        ScanNext();
        if (describe)
            text = GetCommandWord(335);
        return KindRunTime;
    }
    const bool bracket = ScanAccept(ParenOpen);
    auto readValue = [&](int32_t &start, double &value) {
        start = s.ScanPos;
        // Inside a bracket the reading is not told to stop at an operand; without one, a single
        // value argument is taken.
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
            // Selectors count from 1 and whole thousands are ignored: 1 gives word 500, 10 gives
            // 509, 1001 gives 500 again, while 11 leaves 10 and names no function.
            n = TruncSafe(value - 1);
            // A selector below 1 names no function either.
            if (n < 0 || n % 1000 > 9) {
                selectorText = "???";
                s.FirstBadPos = s.ScanPos;
            } else {
                selectorText = GetCommandWord(500 + n % 1000);
            }
        } else if (selector == KindRunTime) {
            // CommandNameText names whatever is in TokenCode, and reading the selector has moved
            // that on from the function icon.
            s.TokenCode = FceFunctionSet;
            CommandNameText(selectorText);
            ShortString expression;
            // Must come before the closing bracket or comma is accepted, because ScanPos still
            // marks the end of the selector here.
            RenderExpressionText(expression, selector, start, value);
            selectorText += expression;
        } else {
            selectorText = "???";
            s.FirstBadPos = s.ScanPos;
        }
    }
    // The bracket may close after the selector or after the second argument, so it is tried in
    // both places; with no bracket there is nothing to close.
    bool closed = !bracket;
    if (bracket && ScanAccept(ParenClose))
        closed = true;
    ShortString secondText;
    if (ScanAccept(CommaSeparator)) {
        int32_t secondStart = 0;
        double second = 0;
        const TValueKind kind = readValue(secondStart, second);
        if (describe) {
            int64_t whole = 0;
            // For the ninth function a constant second argument from -9 to 9 is shown as a pattern
            // of zeros: 2 gives ".00", -2 gives "00." and 0 gives a lone point. Anything else is
            // rendered as an ordinary expression.
            if (n % 1000 == 8 && kind == KindInteger && TruncToInt64(second, whole) && whole > -10 && whole < 10) {
                const std::string zeros(static_cast<size_t>(whole < 0 ? -whole : whole), '0');
                secondText = whole > 0 ? ShortString("." + zeros) : ShortString(zeros + ".");
            } else {
                RenderExpressionText(secondText, kind, secondStart, second);
            }
        }
    }
    if (bracket && !closed && ScanAccept(ParenClose))
        closed = true;
    if (describe)
        text = selectorText + " (" + secondText + ")";
    return closed ? KindRunTime : KindBad;
}

} // namespace tamrie
