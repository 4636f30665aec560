// The kind of a value written in icons (ClassifyValueAt): the row of icons it starts is walked
// as the interpreter would read it, with its index lists, unit arguments and numbers, to tell a
// constant, a well-formed value and a malformed one apart.
#include "language/value_text.h"

#include "core/document.h"
#include "core/token_state.h"
#include "interpreter/token_reader.h"
#include "language/describer.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/position_text.h"
#include "language/scanner.h"
#include "language/value_reader.h"
#include "runtime/variables.h"

namespace tamrie {

using describe::InBanks;
using describe::PeekCode;
using describe::S;

namespace {

// A value argument at the icon after ScanPos, ScanPos ending on its last icon.
TValueKind ValueArgumentAfter()
{
    ScanNext();
    const TValueKind kind = ScanValueArgument();
    S().ScanPos -= 1;
    return kind;
}

// Items 121-135: index arguments in IndexOpen ... IndexClose after the icon at ScanPos, ScanPos
// ending on the IndexClose (or on the icon when no list follows). false when the list is not
// closed.
bool PassIndexList()
{
    TTokenState &s = S();
    if (PeekCode() != IndexOpen)
        return true;
    ScanNext();
    ScanNext();
    for (;;) {
        if (s.TokenCode == IndexClose)
            return true;
        if (s.TokenClass == TokenEnd || IsLineEnd(s.ScanPos))
            return false;
        const int32_t before = s.ScanPos;
        ScanValueArgument();
        ScanIcon();
        if (s.TokenCode == CommaSeparator) {
            ScanNext();
            continue;
        }
        if (s.TokenCode == IndexClose)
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
    if (s.TokenClass == TokenOpenParen) {
        const TValueKind kind = ScanValueArgument();
        s.ScanPos -= 1;
        ScanIcon();
        return kind != KindBad;
    }
    if (s.TokenClass == TokenNumberPart) {
        while (s.ScanPos + 1 < ProgramBuffer().count) {
            ScanNext();
            if (s.TokenClass != TokenNumberPart) {
                s.ScanPos -= 1;
                break;
            }
        }
        ScanIcon();
        return true;
    }
    if (s.TokenClass == TokenNumeric && !InBanks(s.TokenCode, 203, 299))
        return ClassifyValueAt() != KindBad;
    if (InBanks(s.TokenCode, 203, 299))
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
    case KbdCharCode:
    case SystemError:
        return KindRunTime;
    case ObjectCellX:
    case ObjectCellY:
    case ObjectPixelX:
    case ObjectPixelY: {
        ScanNext();
        TValueKind kind = KindRunTime;
        switch (s.TokenCode) {
        case AniIDDef:
        case Area:
            ScanNext();
            if (ScanValueArgument() == KindBad)
                kind = KindBad;
            break;
        case CmdTamrie: case OutText: case MousePointer: case MouseLeftButton: case MouseMiddleButton:
        case TamriesDirection: case MouseRightButton: case MouseAnyButton: case MouseNoButton:
            ScanNext();
            break;
        case CmdPicture: {
            ScanNext();
            ShortString operand;
            DescribeOperandValue(operand, false, false);
            break;
        }
        default:
            kind = KindBad;
            break;
        }
        s.ScanPos -= 1;
        ScanIcon();
        return kind;
    }
    case CmdKbdInput: {
        ShortString options;
        DescribeInputBoxOptions(options);
        s.ScanPos -= 1;
        ScanIcon();
        return KindRunTime;
    }
    case KbdAscii:
        return CheckTextArgumentValue();
    case Num2DateTime: {
        ShortString unused;
        return DescribeDateTimeConversion(unused);
    }
    case StrPos: {
        ShortString unused;
        return DescribeStringPosition(unused);
    }
    case RandomNumber:
        return CheckRandomValue();
    case DateTime: {
        ShortString unused;
        return DescribeDateTimeValue(unused);
    }
    case StrLen: {
        ScanNext();
        ShortString unused;
        TValueKind kind = KindRunTime;
        if (s.TokenCode == ParenOpen) {
            ScanNext();
            DescribeTextExpression(unused, false, 0);
            if (!ScanAccept(ParenClose))
                kind = KindBad;
        } else if (s.TokenClass == TokenText) {
            DescribeTextExpression(unused, false, 0);
        } else {
            kind = KindBad;
        }
        s.ScanPos -= 1;
        ScanIcon();
        return kind;
    }
    case FileLength:
    case FileCount: {
        ScanNext();
        if (s.TokenClass == TokenText || s.TokenCode == MediaWave || s.TokenCode == MediaMidi ||
            s.TokenCode == AVIFiles || s.TokenCode == CmdPicture) {
            ShortString unused;
            DescribeTextExpression(unused, false, 2);
        } else {
            ScanValueArgument();
        }
        s.ScanPos -= 1;
        ScanIcon();
        return KindRunTime;
    }
    case ShapePoint: {
        ScanNext();
        ShortString unused;
        if (IsTextColourCode(s.TokenCode))
            DescribeColourArgument(unused, false);
        PositionExpressionTextPast(unused, true);
        PositionExpressionTextPast(unused, true);
        s.ScanPos -= 1;
        ScanIcon();
        return KindRunTime;
    }
    case CmdDelta: {
        ScanNext();
        const TValueKind kind = ScanValueArgument();
        ShortString unused;
        DescribeAreaArgument(unused);
        s.ScanPos -= 1;
        ScanIcon();
        return kind == KindBad ? KindBad : KindRunTime;
    }
    case NumberOfObject: {
        ScanNext();
        ShortString unused;
        const TIconCode what = s.TokenCode;
        if (what == NumberOfObject || what == TamriesDirection || what == CmdTransparent || what == CmdSpeed ||
            what == CmdKey || what == KbdChar || what == KbdCode2Char ||
            (what / 1000 < CommandBank && s.TokenClass == TokenItem)) {
            ScanNext();
        } else if (what == Area || what == AniIDDef) {
            DescribeCollisionValue(unused, false);
        } else if (what == OTFont) {
            ScanNext();
            DescribeTextExpression(unused, false, 0);
        } else if (IsTextColourCode(what) || IsBackColourCode(what)) {
            DescribeColourArgument(unused, false);
        } else if (what == AnyObject || (what >= Time && what <= DateOf) || what == Stopwatch) {
            ScanNext();
            ScanValueArgument();
        } else if (s.TokenClass == TokenText) {
            DescribeTextExpression(unused, false, 0);
        } else if (IsValueStart(false)) {
            ScanValueArgument();
        } else {
            PositionText(unused, false);
        }
        s.ScanPos -= 1;
        ScanIcon();
        return KindRunTime;
    }
    case AnimatedItemX: case AnimatedItemY: case Time: case TimeOf: case Date: case DateOf: case Stopwatch: {
        bool good = PassUnitArgument();
        const TIconCode next = PeekCode();
        if ((code == Time || code == Date) && next == CommaSeparator) {
            ScanNext();
            good = ValueArgumentAfter() != KindBad && good;
        } else if ((code == TimeOf || code == DateOf) && next == CommaSeparator) {
            const int32_t at = s.ScanPos;
            ScanNext();
            const TIconCode operand = PeekCode();
            const bool file = operand == Files || operand == Folders ||
                              (code == TimeOf && (operand == MediaWave || operand == MediaMidi || operand == AVIFiles));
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
        } else if (code == Stopwatch && (next == MediaWave || next == MediaMidi || next == AVIFiles)) {
            ScanNext();
            ShortString unused;
            DescribeTextExpression(unused, false, 0);
            s.ScanPos -= 1;
            ScanIcon();
        }
        return good ? KindRunTime : KindBad;
    }
    case Heap: {
        const TValueKind kind = ValueArgumentAfter();
        const TIconCode next = PeekCode();
        if (InBanks(next, 202, 299) && !IsConstantBank(static_cast<int>(next / 1000))) {
            ScanNext();
            const int nextItem = static_cast<int>(next % 1000);
            if (nextItem == 120 || nextItem == 148 || nextItem == 150)
                ValueArgumentAfter();
        }
        return kind;
    }
    case FceFunctionSet: {
        ShortString unused;
        const TValueKind kind = RealFunctionText(unused, false);
        s.ScanPos -= 1;
        ScanIcon();
        return kind;
    }
    case TamriesDirection: {
        const TIconCode next = PeekCode();
        if (next == TamriesX || next == TamriesY)
            ScanNext();
        return KindRunTime;
    }
    case MouseX:
    case MouseY: {
        const TIconCode next = PeekCode();
        if (next >= MouseLeftButton && next <= TheMouse)
            ScanNext();
        const int32_t at = s.ScanPos;
        ScanNext();
        if (s.TokenClass == TokenText) {
            ShortString unused;
            DescribeTextExpression(unused, false, 0);
        }
        s.ScanPos = s.ScanPos > at + 1 ? s.ScanPos - 1 : at;
        ScanIcon();
        return KindRunTime;
    }
    default:
        break;
    }
    if (IsMathFunctionCode(code) || code == MathFunctions)
        return CheckMathFunction();
    const int bank = static_cast<int>(code / 1000);
    if (IsConstantBank(bank))
        return KindRunTime;
    if (bank >= 202 && bank <= 210 && s.TokenClass != TokenPosition && s.TokenClass != TokenText) {
        if (item == 120)
            return ValueArgumentAfter() == KindBad ? KindBad : KindRunTime;
        if (item >= 121 && item <= 135)
            return PassIndexList() ? KindRunTime : KindBad;
        return KindRunTime;
    }
    if (s.TokenClass == TokenNumberPart) {
        digits = true;
        return ClassifyNumberPart();
    }
    return KindRunTime;
}

// One part of a composed time or date after the separating icon at ScanPos, as the interpreter
// takes it: a bracketed expression, a number, a numeric value, or a sign and its operand. ScanPos
// ends on the part's last icon; false, with ScanPos on the icon, when no part follows it.
bool PassComposedPart(bool &good)
{
    TTokenState &s = S();
    const int32_t icon = s.ScanPos;
    ScanNext();
    TValueKind kind = KindNone;
    if (s.TokenClass == TokenOpenParen) {
        kind = ScanValueArgument();
        s.ScanPos -= 1;
    } else if (s.TokenClass == TokenNumberPart || s.TokenClass == TokenNumeric) {
        bool digits = false;
        kind = ClassifyRow(digits);
    } else if (s.TokenCode == UnaryMinus || s.TokenCode == UnaryPlus || s.TokenCode == FceReal ||
               s.TokenCode == CmdNot || s.TokenCode == BitNot) {
        kind = ReadValueAt(true);
        s.ScanPos -= 1;
    } else {
        s.ScanPos = icon;
        ScanIcon();
        return false;
    }
    if (s.ScanPos < icon + 1)
        s.ScanPos = icon + 1;
    ScanIcon();
    if (kind == KindBad)
        good = false;
    return true;
}

// The parts after the first of a composed time or date, each after the separating icon, up to
// maxParts in all; the icon after the last part the value can take is not passed.
int PassSeparatedParts(TIconCode icon, int count, int maxParts, bool &good)
{
    while (count < maxParts && PeekCode() == icon) {
        ScanNext();
        if (!PassComposedPart(good))
            break;
        ++count;
    }
    return count;
}

// A time or a date written after a number (the time or date icon next): its parts read as the
// interpreter composes them, a date with the time joined to it. Another time or date icon right
// after the value is a fault, marked there; ScanPos ends on the value's last icon.
TValueKind PassComposedTimeOrDate()
{
    const TIconCode icon = PeekCode();
    bool good = true;
    PassSeparatedParts(icon, 1, icon == TimeOf ? 4 : 3, good);
    if (icon == DateOf && (PeekCode() == TimeOf || PeekCode() == DateTime)) {
        ScanNext();
        if (PassComposedPart(good))
            PassSeparatedParts(TimeOf, 1, 4, good);
    }
    if (PeekCode() == TimeOf || PeekCode() == DateOf) {
        ScanNext();
        return KindBad;
    }
    ScanIcon();
    return good ? KindRunTime : KindBad;
}

} // namespace

TValueKind ClassifyValueAt()
{
    TTokenState &s = S();
    ScanIcon();
    bool digits = false;
    TValueKind kind = ClassifyRow(digits);
    const TIconCode next = PeekCode();
    const bool afterNumber = NumericKinds(kind) || kind == KindNone || kind == KindRunTime;
    if ((next == TimeOf || next == DateOf) && afterNumber) {
        kind = PassComposedTimeOrDate();
        digits = false;
    } else if (next == DateTime && afterNumber) {
        ScanNext();
        const TValueKind part = ReadValueAt(true);
        s.ScanPos -= 1;
        ScanIcon();
        kind = part == KindBad ? KindBad : KindRunTime;
        digits = false;
    }
    if (kind != KindBad && !digits)
        kind = KindRunTime;
    return kind;
}

} // namespace tamrie
