// The statements the renderer words itself: the character's commands, keys and conjuring of
// items, the animation settings, waits and exits, and the animated item definitions.
#include "core/document.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/statement_text.h"

namespace tamrie {

using namespace describe;

namespace {

TStatementTextState &R() { return StatementTextState(); }

ShortString PositionAfter()
{
    ShortString position;
    PositionExpressionTextPast(position, true);
    return position;
}

bool IsItemNumber(double value)
{
    return value > 0 && TruncSafe(value) % 1000 < 151;
}

// The "(" value ")" form of an item given by a value; false when the whole statement is bad.
bool BracketedItemValue(ShortString &piece)
{
    ScanNext();
    const TReadValue v = ReadValue(false);
    if (v.kind == 2 || Class() != 14) {
        MarkBad();
        return false;
    }
    // The piece names no item; the mark lets the editor show where.
    if (v.known() && !IsItemNumber(v.value)) {
        piece = "(" + ShortString("?\?\?)");
        MarkBad();
    } else {
        piece = "(" + v.text + ")";
    }
    ScanNext();
    return true;
}

// 200045 with what follows it; false when the whole statement is bad.
bool ItemForm(ShortString &text)
{
    TTokenState &s = S();
    // Built apart and published at the end: nested value texts write ArgumentText too.
    ShortString argument;
    ScanNext();
    bool direction = false;
    if (s.TokenCode == 200052) {
        ScanNext();
        argument = W(358);
        direction = true;
    } else if (s.TokenClass == 13) {
        if (!BracketedItemValue(argument))
            return false;
    } else if (s.TokenClass == 0) {
        const int32_t at = s.ScanPos;
        int32_t number = 0;
        ReadNumberIcons(number);
        ScanNext();
        // A number that names no item; the mark lets the editor show where.
        if (number < 1 || number % 1000 >= 151) {
            argument = "???";
            s.FirstBadPos = at;
        } else {
            argument = Number(number);
        }
    } else if (s.TokenClass == 15) {
        argument = ReadValue(true).text;
    } else if (IsPositionToken()) {
        argument = W(6) + PositionAfter();
    } else {
        argument = W(13);
    }
    if (!direction)
        text += W(8);
    text += argument;
    R().ArgumentText = argument;
    ScanIcon();
    if (IsPositionToken())
        text += W(6) + PositionAfter();
    return true;
}

// A value read after a head for the animation settings: its text, or the milliseconds of a
// known number.
ShortString TimeValueText()
{
    const TReadValue v = ReadValue(true);
    if (v.known()) {
        ShortString time;
        MillisecondsText(v.whole(), time);
        return time;
    }
    return v.text;
}

ShortString BounceText()
{
    const TReadValue v = ReadValue(true);
    if (v.none())
        return W(26);
    if (v.known())
        return W(v.value != 0 ? 26 : 27);
    return W(22) + v.text;
}

// The option loop of the animated item statements. False when the whole result was written
// (`result`): a bad item value, or a turn icon after a definition.
bool OptionLoop(ShortString &text, ShortString &result, bool definition)
{
    TTokenState &s = S();
    for (int guard = 0; guard < MaxWalk; ++guard) {
        ScanIcon();
        const TIconCode code = s.TokenCode;
        const bool option = OneOf(code, {200077, 200062, 200076, 200064, 200065, 200067}) || s.TokenClass == 4 ||
                            IsPositionToken() || (definition && code == 200111);
        if (!option || s.TokenClass == 9)
            return true;
        const int32_t before = s.ScanPos;
        if (definition && code == 200111) {
            ShortString transparency;
            DescribeTransparencyOption(transparency, false, false);
            text += transparency;
        } else if (code == 200077 || code == 200062) {
            text += W(code == 200077 ? 25 : 30);
            ScanNext();
            text += W(5) + ReadValue(true).text;
        } else if (s.TokenClass == 4) {
            if (!definition) {
                if (code == 200045 || (code >= 200006 && code <= 200009))
                    SetBad(text);
                else
                    text += W(34) + NameOfToken();
                ScanNext();
                if (IsPositionToken())
                    text += W(6) + PositionAfter();
            } else if (code >= 200006 && code <= 200009) {
                result = text;
                return false;
            } else if (code == 200045) {
                ShortString argument;
                ScanNext();
                if (s.TokenClass == 13) {
                    if (!BracketedItemValue(argument)) {
                        result = "???";
                        return false;
                    }
                } else if (s.TokenClass == 15) {
                    argument = ReadValue(true).text;
                } else if (s.TokenClass == 0) {
                    while (s.TokenClass == 0 && s.TokenCode != 200013) {
                        if (s.TokenCode == 200131)
                            argument.append(".");
                        else if (s.TokenCode == 200132)
                            argument += W(217);
                        else
                            argument.append(NumeralIconChar(s.TokenCode));
                        ScanNext();
                    }
                } else if (IsPositionToken()) {
                    argument = W(8) + W(6) + PositionAfter();
                } else {
                    argument = W(8) + W(13);
                }
                text += W(34) + argument;
                R().ArgumentText = argument;
            } else {
                text += W(34) + NameOfToken();
                ScanNext();
                if (IsPositionToken())
                    text += W(6) + PositionAfter();
            }
        } else if (code == 200076) {
            ScanNext();
            text += BounceText();
        } else if (code == 200064) {
            text += W(31);
            ScanNext();
            text += TimeValueText();
        } else if (IsPositionToken()) {
            text += W(6) + PositionAfter();
        } else if (code == 200065 || code == 200067) {
            text += W(code == 200065 ? 23 : 24);
            ScanNext();
            text += ReadValue(true).text;
        }
        if (s.ScanPos <= before) {
            ScanNext();
        }
    }
    return true;
}

} // namespace

void RenderCharacterStatement(ShortString &text, ShortString &result)
{
    TTokenState &s = S();
    TStatementTextState &r = R();
    const TIconCode head = s.TokenCode;
    if (head == 200012) {
        DescribeAnimationFirstItem(text);
        return;
    }
    if (head == 200209) {
        const int32_t at = s.ScanPos;
        ShortString banks;
        if (DescribeLoadBanksStatement(banks)) {
            r.ArgumentText = banks;
            text += banks;
            return;
        }
        s.ScanPos = at;
        ScanIcon();
    }
    if (head == 200054 || head == 200055 || head == 200056) {
        text = NameOfToken();
        ScanNext();
        TReadValue v = ReadValue(true);
        if (v.none()) {
            v.text = "1";
            s.ScanValue = 1;
        }
        s.ValueText = v.text;
        r.ArgumentText = s.ValueText;
        RenderMediaStatementText(text, head, v.kind);
        return;
    }
    if (head == 200097) {
        ScanNext();
        RenderCoordinatesStatementText(text);
        return;
    }
    if (head == 200010) {
        DescribeSpeedStatement(text);
        return;
    }
    const bool conjuring = !OneOf(head, {200004, 200005, 200006, 200007, 200008, 200009, 200010, 200011, 200012, 200100});
    if (conjuring)
        text = W(42);
    if (head == 200045) {
        if (!ItemForm(text)) {
            result = "???";
            return;
        }
    } else {
        if (head == 200209) {
            ShortString reference;
            DescribeItemReference(reference, false);
            r.ArgumentText = reference;
            text += reference;
            Back();
        } else if (head == 200147) {
            text += W(65);
        } else if (head != 200100) {
            text += NameOfToken();
        }
        ScanNext();
        if (head == 200100) {
            ShortString button;
            RenderStopwatchButtonText(button);
            text += button;
        } else if (IsPositionToken() || (s.TokenCode == 200097 && conjuring)) {
            text += W(6) + PositionAfter();
        }
    }
    if (conjuring) {
        ShortString transparency;
        DescribeTransparencyOption(transparency, false, true);
        r.ArgumentText = transparency;
        text += transparency;
    }
}

void RenderAnimationStatement(ShortString &text)
{
    TTokenState &s = S();
    TStatementTextState &r = R();
    const TIconCode head = s.TokenCode;
    switch (head) {
    case 200076:
        text += NameOfToken();
        ScanNext();
        text += BounceText();
        return;
    case 200064:
        text += NameOfToken();
        ScanNext();
        text += TimeValueText();
        return;
    case 200031: {
        ScanNext();
        if (ScanAccept(200108)) {
            text = W(315);
            return;
        }
        if (IsTextToken()) {
            DescribeTimerStart(text);
            return;
        }
        text += W(45);
        const TReadValue v = ReadValue(true);
        if (v.known()) {
            ShortString time;
            MillisecondsText(v.whole(), time);
            text += time;
        } else if (!v.none()) {
            text += v.text;
        } else if (!r.StatementPrefixText.empty()) {
            ShortString time;
            SecondsTextFromText(r.StatementPrefixText, time);
            text += time;
            r.StatementPrefixText.clear();
        } else {
            text = W(117);
        }
        return;
    }
    case 200098:
    case 200093:
        DescribeLevelsOption(text);
        return;
    default:
        break;
    }
    text += NameOfToken();
    ScanNext();
    bool backwards = false;
    if ((head == 200063 || head == 200080) && s.TokenCode == 200043) {
        text = W(head == 200063 ? 165 : 166);
        backwards = true;
        ScanNext();
    }
    const TReadValue v = ReadValue(true);
    ShortString argument;
    if (!v.none()) {
        argument = v.text;
        if (head == 200063 || head == 200080)
            argument += W(48);
    } else if (head == 200063) {
        argument.clear();
    } else if (head == 200080) {
        argument = W(backwards ? 28 : 29);
    } else {
        argument = "0";
        s.ScanValue = 0;
    }
    text += argument;
    r.ArgumentText = argument;
    if (head == 200063) {
        ShortString transparency;
        DescribeTransparencyOption(transparency, false, false);
        text += transparency;
    }
}

void RenderAnimatedItemStatement(ShortString &text, ShortString &result)
{
    TTokenState &s = S();
    TStatementTextState &r = R();
    const TIconCode head = s.TokenCode;
    text += NameOfToken();
    ScanNext();
    if (head != 200061) {
        OptionLoop(text, result, false);
        return;
    }
    ScanAccept(200027);
    if (ScanAccept(200043)) {
        const TReadValue v = ReadValue(true);
        text = v.none() ? W(300) : W(299) + v.text;
        return;
    }
    if (IsValueStart(false)) {
        const TReadValue v = ReadArgument();
        if (v.kind == 0 && v.value < 0) {
            text = W(299) + WholeNumberText(-v.value);
            return;
        }
        text += W(1) + v.text;
    } else {
        text += W(1) + "1";
    }
    ScanAccept(200027);
    ScanIcon();
    if (s.TokenClass == 4 && !(s.TokenCode >= 200006 && s.TokenCode <= 200009)) {
        ShortString first;
        DescribeItemReference(first, false);
        r.ArgumentText = first;
        text += W(2) + first;
        ScanIcon();
        if (s.TokenClass == 4 && !(s.TokenCode >= 200006 && s.TokenCode <= 200009)) {
            ShortString last;
            DescribeItemReference(last, false);
            r.ArgumentText = last;
            text += W(3) + last;
        }
    }
    OptionLoop(text, result, true);
}

} // namespace tamrie
