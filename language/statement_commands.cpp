// The command renderers the frame hands a statement to when its text needs more than one
// table row: repeat counts, freeze, media, text assignments, stopwatch, turns, the character
// set, area coordinates, transparency and the body of an output statement.
#include "core/resource_table.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/prog_exp_tree.h"
#include "language/statement_text.h"

namespace tamrie {

using namespace describe;

namespace {

TStatementTextState &R() { return StatementTextState(); }

bool IsValueClass(TTokenClass cls) { return cls == TokenNumberPart || cls == TokenOpenParen || cls == TokenNumeric; }

} // namespace

// Gives true only when a TimesOp followed the count and was stepped over. The text goes to
// ArgumentText, and DirectPrefix is set only for a minus directly before an item, Screen or
// AnyObject.
bool RenderRepeatCountText()
{
    TTokenState &s = S();
    TStatementTextState &r = R();
    r.DirectPrefix = false;
    ScanIcon();
    if (s.TokenCode == MinusOp) {
        ScanNext();
        const TIconCode next = s.TokenCode;
        // Here the minus is a prefix of the object and not the sign of a number, and the scan
        // stays on the object for the caller. The end of the program also has an item-like code of
        // 0, so its class is ruled out.
        if ((IsItemIcon(next) && s.TokenClass != TokenEnd) || next == Screen || next == AnyObject) {
            r.ArgumentText = W(68);
            r.DirectPrefix = true;
            return false;
        }
        // The look past the minus is undone so that ReadValue sees the sign as part of the value.
        Back();
        r.ArgumentText = ReadValue(false).text;
        ScanIcon();
        return false;
    }
    if (s.TokenCode == CmdInfinity) {
        ScanNext();
        TIconCode op = s.TokenCode;
        bool counts = false;
        // A plain operator makes an assignment only together with the AssignOp after it;
        // IncreaseOp and DecreaseOp are complete by themselves.
        if (IsPlainOperator(op)) {
            ScanNext();
            counts = ScanAccept(AssignOp);
        } else if (OneOf(op, {AssignOp, IncreaseOp, DecreaseOp})) {
            ScanNext();
            counts = true;
        }
        if (!counts) {
            r.ArgumentText = W(83);
            ScanIcon();
            return false;
        }
        r.ArgumentText = W(207) + " = ";
        // Forms other than the plain assignment repeat the target, giving target = target,
        // operator, operand.
        if (op != AssignOp)
            r.ArgumentText += W(207) + OperatorPiece(op);
        // Built apart: the value readers write ValueText themselves.
        ShortString value;
        DescribeArgumentList(value, 1, AssignmentOperandText(static_cast<int32_t>(op % 1000)));
        s.ValueText = value;
        r.ArgumentText += value;
        // Ends the statement here.
        s.TokenCode = LineCommentIcon;
        return false;
    }
    // Two zero digits in a row are not read as the number 0 but give the same W(83) as CmdInfinity
    // without an assignment.
    if (s.TokenCode == DigitZero && PeekCode() == DigitZero) {
        ScanNext();
        ScanNext();
        r.ArgumentText = W(83);
        return false;
    }
    r.ArgumentText = ReadValue(true).text;
    const bool times = ScanAccept(TimesOp);
    ScanIcon();
    return times;
}

void RenderFreezeStatementText(ShortString &text)
{
    ScanNext();
    // A second Freeze directly after the first selects the other set of words, 373 to 375 in place
    // of 91 to 93.
    const bool debug = ScanAccept(Freeze);
    TReadValue v = ReadValue(true);
    // A missing value counts as 1, so the bare command gives W(91), while a written 0 gives W(92).
    // A value of another kind is shown as its own text after W(93).
    if (v.none()) {
        v.kind = KindInteger;
        v.value = 1;
    }
    if (v.kind == KindInteger)
        text = W(v.value != 0 ? (debug ? 374 : 91) : (debug ? 375 : 92));
    else
        text = W(debug ? 373 : 93) + v.text;
}

// Expects the number to have been read already: its value in ScanValue, its text in ArgumentText
// and its kind in numberKind.
void RenderMediaStatementText(ShortString &text, TIconCode head, uint8_t numberKind)
{
    TTokenState &s = S();
    TStatementTextState &r = R();
    ScanIcon();
    // Copied at once, because the text readers called below may write to the same token state.
    double number = s.ScanValue;
    TValueKind kind = numberKind;
    if (kind == KindNone && (head == MediaWave || head == MediaMidi) && IsTextToken()) {
        ShortString name;
        DescribeTextExpression(name, false, 0);
        s.ValueText = name;
        r.ArgumentText = name;
        text += r.ArgumentText;
    } else {
        // Without a number or a file name the command stands for number 1.
        if (kind == KindNone) {
            kind = KindInteger;
            number = 1;
        }
        // Numbers count from 1 and table rows from 0, so number 1 shows the cell in row 0. CDSong
        // gets no cell text.
        if (NumericKinds(kind) && number >= 1 && number <= 200 && head != CDSong)
            r.ArgumentText += BracketedCellText(head == MediaWave ? ColumnWave : ColumnMidi, TruncSafe(number - 1));
        if (NumericKinds(kind) && number < 0) {
            const int32_t n = TruncSafe(number);
            // A negative number replaces the text passed in instead of adding to it: -1 with
            // MediaWave gives W(70) followed by W(72). Values other than -1 and -2 share W(366).
            text = W(n == -1 ? 70 : n == -2 ? 71 : 366);
            text += W(head == MediaWave ? 72 : head == MediaMidi ? 73 : 74);
        } else {
            text += r.ArgumentText;
        }
    }
    DescribeFromToRange(text);
}

void RenderTextAssignmentText(ShortString &piece)
{
    TTokenState &s = S();
    piece = " = ";
    ScanIcon();
    if (s.TokenCode != AssignOp) {
        SetBad(piece);
        return;
    }
    ScanNext();
    // Takes at most two values, each closed by CmdInterval and joined by PlusOp. A value without
    // its CmdInterval marks the piece bad.
    for (int part = 0; part < 2; ++part) {
        if (!InBanks(s.TokenCode, 203, 299))
            return;
        const TReadValue v = ReadValue(true);
        piece += W(173) + v.text;
        if (!ScanAccept(CmdInterval)) {
            SetBad(piece);
            return;
        }
        // The part test comes first so that a PlusOp after the second value is left unread for the
        // caller.
        if (part == 1 || !ScanAccept(PlusOp))
            return;
        piece.append(" + ");
    }
}

// On false the text is untouched, but ScanPos has already moved past the command word, and the
// caller goes on from there.
bool RenderStopwatchStatementText(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    if (IsTextToken()) {
        DescribeTimerStart(text);
        return true;
    }
    if (s.TokenCode == AssignOp) {
        ScanNext();
        text = W(111) + " = " + ReadValue(false).text;
        return true;
    }
    return false;
}

bool RenderTurnToStatementText(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    // Refusing here leaves text as it was, with ScanPos already one word further on.
    if (s.TokenCode == TamriesX || s.TokenCode == TamriesY || !IsValueClass(s.TokenClass))
        return false;
    text = W(136);
    if (s.TokenClass == TokenOpenParen) {
        ScanNext();
        const TReadValue v = ReadValue(false);
        if (v.kind == KindBad) {
            text.append("???");
            MarkBad();
        } else if (s.TokenClass == TokenCloseParen) {
            text += v.text;
            ScanNext();
        } else {
            text.append("???");
            MarkBad();
        }
        return true;
    }
    const TReadValue v = ReadValue(true);
    if (v.known()) {
        const int32_t whole = v.whole();
        // A direction below 1 names no compass point.
        if (whole < 1) {
            text.append("???");
            MarkBad();
        } else {
            // Directions wrap round in fours: 4 stays 4, and 5 gives (5 - 1) % 4 + 1 = 1. The test
            // above keeps out values below 1, for which the remainder could be negative and the
            // result fall outside 1..4.
            text += CompassName((whole - 1) % 4 + 1);
        }
    } else {
        text += v.text;
    }
    return true;
}

void RenderStopwatchButtonText(ShortString &text)
{
    TTokenState &s = S();
    ScanIcon();
    if (s.TokenCode == Stopwatch) {
        text = W(112);
    } else if (s.TokenCode == CmdPressed && PeekCode() == Stopwatch) {
        // Both look-aheads test the whole sequence before moving, so a wrong one is marked bad
        // with ScanPos still on its first word. Each accepted form ends on Stopwatch, which the
        // last ScanNext steps over.
        ScanNext();
        text = W(114);
    } else if (s.TokenCode == CmdPressed && PeekCode() == CmdPressed && PeekCode(2) == Stopwatch) {
        ScanNext();
        ScanNext();
        text = W(113);
    } else {
        SetBad(text);
        return;
    }
    ScanNext();
}

void RenderCharacterSetStatementText(ShortString &text)
{
    TTokenState &s = S();
    const TReadValue part = ReadValue(true);
    if (part.none()) {
        Back();
        text = W(139);
        return;
    }
    ShortString partText;
    if (part.known()) {
        // Tests the value before it is made whole, so -0.5 is refused instead of being cut to 0.
        if (part.value < 0 || part.value >= 3) {
            SetBad(partText);
        } else {
            const int32_t which = part.whole() % 3;
            partText = W(which == 0 ? 153 : which == 1 ? 154 : 155);
        }
    } else {
        partText = part.text;
    }
    text = W(140) + "(" + partText + ")" + W(156);
    ScanIcon();
    const TIconCode code = s.TokenCode;
    // AnyObject is skipped only when a value follows it; otherwise the branches below decide what
    // it means.
    if (code == AnyObject && IsValueClass(PeekClass())) {
        ScanNext();
        // W(8) introduces a value here just as in the branch below, where no AnyObject stands
        // before it.
        text += W(8) + ReadValue(true).text;
    } else if (code >= CommandCodeBase || s.TokenClass == TokenEnd) {
        // The end of the program has code 0, below CommandCodeBase, so its class is named
        // separately. A sign can start a value too, although its class need not be a value class.
        const bool valueStart = IsValueClass(s.TokenClass) || OneOf(code, {PlusOp, MinusOp, UnaryMinus, UnaryPlus});
        if (!valueStart || s.TokenClass == TokenEnd)
            text += W(152);
        else
            text += W(8) + ReadValue(true).text;
    } else {
        text += NameOfToken();
    }
}

void RenderCoordinatesStatementText(ShortString &text)
{
    TTokenState &s = S();
    ScanIcon();
    TReadValue v = ReadValue(false);
    if (v.none()) {
        v.kind = KindInteger;
        v.value = 0;
        v.text = "0";
    }
    // Kept apart from text because a compound assignment needs it twice, and text is written only
    // once the operator is accepted.
    ShortString head = W(158) + v.text;
    if (v.known())
        head += AreaCoordinatesText(v.whole(), 1);
    ScanIcon();
    const TIconCode op = s.TokenCode;
    if (!OneOf(op, {AssignOp, IncreaseOp, DecreaseOp})) {
        SetBad(text);
        return;
    }
    ScanNext();
    ShortString area;
    DescribeAreaArgument(area);
    text = head + " = ";
    // With IncreaseOp or DecreaseOp the result reads head = head, operator, area; with AssignOp
    // the head appears once.
    if (op != AssignOp)
        text += head + OperatorPiece(op);
    text += area;
}

// Gives true only when an item or AnyObject follows, with the scan left on it; the other forms are
// rendered here in full and give false.
bool RenderTransparencyStatementText(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    if ((IsItemIcon(s.TokenCode) && s.TokenClass != TokenEnd) || s.TokenCode == AnyObject) {
        text = W(68);
        return true;
    }
    if (IsTextColourCode(s.TokenCode)) {
        ShortString colour;
        DescribeColourArgument(colour, false);
        text = colour.empty() ? W(203) : W(204) + colour;
        return false;
    }
    // A minus before a colour is tested ahead of the value reader, which would otherwise get the
    // minus. Both words are skipped, and the text is the same W(203) as for an empty colour.
    if (s.TokenCode == MinusOp && IsTextColourCode(PeekCode())) {
        ScanNext();
        ScanNext();
        text = W(203);
        return false;
    }
    TReadValue v = ReadValue(true);
    // A missing value counts as 1 and gives W(85); a written 0 gives W(86).
    if (v.none()) {
        v.kind = KindInteger;
        v.value = 1;
    }
    if (v.kind != KindInteger)
        text = W(90) + v.text;
    else
        text = W(v.value != 0 ? 85 : 86);
    ScanIcon();
    if (s.TokenCode == AssignOp) {
        uint8_t format = 0;
        RenderOutputItemsText(format, text);
    }
    return false;
}

// Replaces text and then reads in a fixed order: the items, text or value, a position, a Format
// part and an OTFont part. The last three may be absent, and a part written out of this order is
// left unread.
void RenderOutputItemsText(uint8_t &format, ShortString &text)
{
    TTokenState &s = S();
    text.clear();
    ScanIcon();
    if (s.TokenClass == TokenItem || IsKeyConstantCode(s.TokenCode)) {
        text = W(157) + "(";
        for (int guard = 0; guard < MaxWalk; ++guard) {
            const int32_t before = s.ScanPos;
            ShortString item;
            DescribeItemReference(item, false);
            text += item;
            // Forces a step when the item reader did not move, so the same word is not listed
            // again and again; MaxWalk bounds the loop as well.
            if (s.ScanPos == before)
                ScanNext();
            ScanIcon();
            // Tested before the comma is added, so two items come out as (a,b) with no comma at
            // the end.
            if (s.TokenClass != TokenItem && !IsKeyConstantCode(s.TokenCode))
                break;
            text.append(",");
        }
        text.append(")");
    } else if (IsTextToken()) {
        DescribeTextExpression(text, false, 0);
    } else {
        text = ReadValue(false).text;
    }
    ScanIcon();
    if (IsPositionToken()) {
        ShortString position;
        PositionExpressionTextPast(position, false);
        text += W(6) + position;
    }
    ScanIcon();
    if (ScanAccept(Format)) {
        // Format is already stepped over at this point, so an unusable format after it marks the
        // text bad instead of leaving the word for the caller.
        if (ValueFormatKind(format)) {
            ShortString formatText;
            OutputFormatText(format, formatText);
            text += formatText;
        } else {
            SetBad(text);
        }
    }
    if (ScanAccept(OTFont)) {
        ShortString font;
        DescribeFontArguments(font, ShortString(", "));
        text += font;
    }
}

} // namespace tamrie
