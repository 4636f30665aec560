// Describers of the statements that set the character's behaviour and speed, read keys and
// characters, wait, start timers, control the mouse pointer, show run errors and play video;
// and of the keyboard's text values.
#include "core/resource_table.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/key_and_operand_codes.h"

namespace tamrie {

using namespace describe;

namespace {

// A time in milliseconds as seconds for an integer, else the value's text.
ShortString TimeText(const TReadValue &v, bool anyKnown)
{
    // With `anyKnown` a known value that is not an integer is also written as seconds, through its
    // whole part; DescribeTimerStart asks for this, the key-reading statement does not.
    if (v.kind == KindInteger || (anyKnown && v.known())) {
        ShortString text;
        MillisecondsText(v.whole(), text);
        return text;
    }
    return v.text;
}

// `piece` put before the last character of `text`.
void InsertBeforeLast(ShortString &text, const ShortString &piece)
{
    // Puts a piece inside a closing character: "abc)" with "x" becomes "abcx)". An empty text has
    // no last character, so the piece becomes the text.
    if (text.empty()) {
        text = piece;
        return;
    }
    const char last = text[text.length() - 1];
    text.truncate(text.length() - 1);
    text += piece;
    text.append(last);
}

} // namespace

// Two forms exist: a single value directly after the head, or a list of settings in any order. The
// list is written with commas even where the program has none between the settings.
void DescribeCharacterSettings(ShortString &text)
{
    TTokenState &s = S();
    text.clear();
    ScanNext();
    if (IsValueStart(false)) {
        text = W(335) + "= " + ReadArgument().text;
        return;
    }
    for (int guard = 0; guard < MaxWalk; ++guard) {
        const int32_t before = s.ScanPos;
        ScanIcon();
        const TIconCode code = s.TokenCode;
        ShortString piece;
        if (OneOf(code, {CmdHide, CmdUnhide, CmdNeMrak, CmdTurnEast, CmdTurnSouth, CmdTurnWest, CmdTurnNorth})) {
            piece = NameOfToken();
            ScanNext();
        } else if (code == CmdMrak) {
            piece = NameOfToken();
            ScanNext();
            // CmdMrak may name an item directly behind it, which is then described as part of the
            // same setting.
            if (s.TokenClass == TokenItem && IsItemReferenceStart()) {
                ShortString item;
                DescribeItemReference(item, false);
                piece += ", " + W(306) + item;
            }
        } else if (s.TokenClass == TokenItem && IsItemReferenceStart()) {
            ShortString item;
            DescribeItemReference(item, false);
            piece = W(307) + item;
        } else if (IsPositionToken()) {
            ShortString position;
            PositionExpressionTextPast(position, true);
            piece = W(7) + position;
        }
        if (!piece.empty()) {
            if (!text.empty())
                text.append(", ");
            text += piece;
        }
        ScanAccept(CommaSeparator);
        // Neither a setting nor a comma was passed, so the list has ended.
        if (s.ScanPos == before)
            break;
    }
}

void DescribeAnimationFirstItem(ShortString &text)
{
    // The head must be kept, because after ScanNext the state holds a different icon and the
    // wording below still depends on it.
    const TIconCode head = CurrentTokenCode();
    text = NameOfToken();
    ScanNext();
    // Without AssignOp the name of the icon is the whole text.
    if (!ScanAccept(AssignOp))
        return;
    ShortString operand;
    if (CurrentTokenClass() == TokenItem && IsItemReferenceStart())
        DescribeItemReference(operand, false);
    else
        operand = ReadValue(true).text;
    text = W(head == CmdMrak ? 306 : 307) + operand;
}

void DescribeSpeedStatement(ShortString &text)
{
    ScanNext();
    // Infinity has its own phrase and no number, so it is tested before a value is read.
    if (ScanAccept(CmdInfinity)) {
        text = W(267);
        return;
    }
    text = W(54) + ReadValue(true).text;
}

// Builds the sentence in three steps: an optional time limit, the target that receives the key,
// and the awaited keys in square brackets. The time limit is read first, as it comes first in the
// program, but is written only after the target is known.
void DescribeReadKeyStatement(ShortString &text)
{
    TTokenState &s = S();
    const TIconCode head = s.TokenCode;
    text = NameOfToken();
    ScanNext();
    ShortString wait;
    // Only KbdInputChar takes a time limit.
    if (head == KbdInputChar && IsValueStart(false)) {
        TReadValue v = ReadValue(true);
        wait = W(365) + TimeText(v, false);
    }
    ShortString target;
    ScanIcon();
    if (ScanAccept(CmdKey)) {
        target = W(309);
    } else if (ScanAccept(KbdChar)) {
        target = W(310);
    } else if (IsTextToken()) {
        ShortString name;
        DescribeTextExpression(name, false, 0);
        target = W(311) + name;
    }
    if (!target.empty())
        text = W(314) + target + W(head == KbdInputChar ? 312 : 313);
    // Done after the target, which replaces the whole text and would otherwise wipe out the time.
    // The time goes before the closing character of the sentence.
    if (!wait.empty())
        InsertBeforeLast(text, wait);
    ScanAccept(CommaSeparator);
    bool first = true;
    auto element = [&](ShortString &piece) {
        ScanIcon();
        // Mouse icons are turned into key codes of bank 201 so that one test covers both. The code
        // is then stored in TokenCode, because NameOfToken takes the name from the state.
        const TIconCode key = MouseButtonToKeyCode(s.TokenCode);
        if (IsTextToken()) {
            DescribeTextExpression(piece, false, 0);
            return true;
        }
        if (key / 1000 != 201)
            return false;
        s.TokenCode = key;
        piece = NameOfToken();
        ScanNext();
        return true;
    };
    for (int guard = 0; guard < MaxWalk; ++guard) {
        const int32_t before = s.ScanPos;
        ScanAccept(CommaSeparator);
        ShortString piece;
        if (element(piece)) {
            // The opening bracket comes with the first element, so a statement without awaited
            // keys gets no empty brackets.
            text.append(first ? " [" : ", ");
            first = false;
            text += piece;
        } else if (ScanAccept(CmdInterval)) {
            text.append(", ");
            InsertBeforeLast(text, ShortString("...."));
            if (element(piece))
                text += piece;
        }
        if (s.ScanPos == before)
            break;
    }
    if (!first)
        text.append("]");
}

void DescribeWaitStatement(ShortString &text)
{
    text = NameOfToken();
    ScanNext();
    if (!IsValueStart(false))
        return;
    const TReadValue v = ReadValue(true);
    // Only an integer can be shown as seconds; other values keep their own text.
    if (v.kind != KindInteger) {
        text += W(365) + v.text;
        return;
    }
    ShortString time;
    if (v.value >= 0) {
        MillisecondsText(v.whole(), time);
        text += W(365) + time;
    } else {
        MillisecondsText(-v.whole(), time);
        text = W(369) + time;
    }
}

void DescribeTimerStart(ShortString &text)
{
    ShortString name;
    // The name is read before the time, in the order the two stand in the program, since both
    // reads move the same ScanPos.
    DescribeTextExpression(name, false, 0);
    const TReadValue v = ReadArgument();
    text = W(352) + name + W(353) + TimeText(v, true);
}

bool DescribeEscStatement(ShortString &text)
{
    TTokenState &s = S();
    text = NameOfToken();
    ScanNext();
    // The icon has other uses: without an equals icon or a value the result is false, with `text`
    // holding the plain name and the scan already behind the icon.
    if (s.TokenCode != CmdEqual && s.TokenCode != AssignOp && !IsValueStart(false))
        return false;
    const bool assigned = ScanAccept(CmdEqual) || ScanAccept(AssignOp);
    const TReadValue v = ReadValue(assigned);
    // A known value picks one of two phrases; an unknown one is shown as an assignment of its
    // expression.
    if (v.known())
        text = W(v.value != 0 ? 305 : 304);
    else
        text += " <- " + v.text;
    return true;
}

void DescribeMousePointerStatement(ShortString &text)
{
    TTokenState &s = S();
    ScanIcon();
    if (IsPositionToken() || s.TokenCode == Area) {
        ShortString position;
        PositionExpressionTextPast(position, true);
        text = W(308) + position;
        return;
    }
    TReadValue v = ReadValue(false);
    // A missing value counts as 0 here. DescribePointerPosition treats it the other way and gives
    // the phrase for a value other than 0.
    if (v.none()) {
        v.kind = KindInteger;
        v.value = 0;
    }
    if (v.known())
        text = W(v.value != 0 ? 222 : 223);
    else
        text = W(224) + v.text;
}

void DescribePointerPosition(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    if (IsPositionToken() || s.TokenCode == Area) {
        ShortString position;
        PositionExpressionTextPast(position, true);
        text = W(323) + position;
        return;
    }
    const TReadValue v = ReadArgument();
    // Only a written 0 gives phrase 223; no value and any other integer share phrase 222.
    if (v.kind == KindInteger && v.value == 0)
        text = W(223);
    else if (v.none() || v.kind == KindInteger)
        text = W(222);
    else
        text = W(224) + v.text;
}

void DescribeInputEnableStatement(ShortString &text)
{
    text = NameOfToken();
    ScanNext();
    const TReadValue v = ReadArgument();
    // The plain name already says the input is enabled, so no value and any integer other than 0
    // add nothing.
    if (v.none() || (v.kind == KindInteger && v.value != 0))
        return;
    if (v.kind == KindInteger)
        text = W(367);
    else
        text += v.text;
}

void DescribeErrorDisplayStatement(ShortString &text)
{
    ScanNext();
    TReadValue v = ReadArgument();
    // No value counts as 1, so it gets the same phrase as a written 1.
    if (v.none()) {
        v.kind = KindInteger;
        v.value = 1;
    }
    if (v.kind == KindInteger)
        text = W(v.value != 0 ? 371 : 372);
    else
        text = W(370) + v.text;
}

void DescribeVideoStatement(ShortString &text, bool asSource)
{
    ScanNext();
    TReadValue v = ReadArgument();
    if (v.none()) {
        v.kind = KindInteger;
        v.value = 1;
        // The text is set as well as the value, because the number is shown in the sentence.
        v.text = "1";
    }
    text = v.text;
    if (v.known()) {
        const int32_t n = v.whole();
        // Negative numbers are special sources with their own words: -1, -2, and one phrase for
        // all lower ones. They return early, so no area or range is read for them.
        if (n < 0) {
            text = W(n == -1 ? 70 : n == -2 ? 71 : 366) + W(318);
            return;
        }
        // Videos are numbered 1 to 200 but table rows start at 0, so number 5 shows the cell of
        // row 4. Number 0 is bad.
        if (n < 1 || n > 200) {
            SetBad(text);
        } else {
            text += BracketedCellText(ColumnVideos, n - 1);
        }
    }
    if (!asSource) {
        ShortString area;
        DescribeAreaArgument(area);
        if (!area.empty())
            text += W(6) + area;
    }
    // The leading word goes in front only now, after the number and area are complete, and before
    // the range is described.
    text = W(asSource ? 318 : 317) + text;
    DescribeFromToRange(text);
}

void DescribeCharacterValue(ShortString &text, bool withWord, bool withValue)
{
    text.clear();
    TReadValue code;
    if (withValue) {
        code = ReadArgument();
        // A missing character code is shown as 0.
        if (code.none())
            code.text = "0";
    }
    if (withWord)
        text = W(118);
    text += withValue ? W(266) + code.text : W(141);
    ScanIcon();
    if (IsPositionToken()) {
        ShortString position;
        PositionExpressionTextPast(position, true);
        text += position;
    }
}

// The options in the brackets may come in any order. A flag for each kind stops its branch from
// taking a second one, and the two numbers are told apart by their order.
void DescribeInputBoxOptions(ShortString &text)
{
    TTokenState &s = S();
    text.clear();
    ScanNext();
    if (!ScanAccept(ParenOpen))
        return;
    text = "(";
    bool initial = false, place = false, pen = false, back = false;
    int numbers = 0;
    for (int guard = 0; guard < MaxWalk; ++guard) {
        ScanIcon();
        if (!initial && IsTextToken()) {
            ShortString value;
            DescribeTextExpression(value, false, 0);
            text += W(253) + value;
            initial = true;
        } else if (!place && (IsPositionToken() || s.TokenCode == Area)) {
            ShortString position;
            PositionExpressionTextPast(position, true);
            text += W(6) + position;
            place = true;
        } else if (!pen && IsTextColourCode(s.TokenCode)) {
            ShortString colour;
            DescribeColourArgument(colour, false);
            text += W(255) + colour;
            pen = true;
        } else if (!back && IsBackColourCode(s.TokenCode)) {
            ShortString colour;
            DescribeColourArgument(colour, false);
            text += W(254) + colour;
            // A comma before any number means the first number was left out: in "(,5)" the counter
            // goes to 1, so 5 gets the label of the second number.
            back = true;
        } else if (numbers == 0 && s.TokenCode == CommaSeparator) {
            numbers = 1;
            ScanNext();
            continue;
        } else if (numbers < 2 && IsValueStart(false)) {
            const TReadValue v = ReadValue(true);
            text += W(numbers == 0 ? 257 : 256) + v.text;
            ++numbers;
        } else {
            break;
        }
        ScanAccept(CommaSeparator);
    }
    text.append(")");
    // The bracket is written in any case; when the program has no closing bracket here, because of
    // an icon that fits no option, the text is marked bad.
    if (!ScanAccept(ParenClose))
        SetBad(text);
}

} // namespace tamrie
