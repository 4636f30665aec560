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
    // The last three digits decide: 3150 leaves 150 and passes, 3151 leaves 151 and fails. Zero
    // and negative values fail before the remainder is taken.
    return value > 0 && TruncSafe(value) % 1000 < 151;
}

// The "(" value ")" form of an item given by a value; false when the whole statement is bad.
bool BracketedItemValue(ShortString &piece)
{
    // Entered on the opening bracket and left on the token after the closing one. On failure the
    // fault is marked and piece stays untouched, so the caller must supply the text for the whole
    // statement.
    ScanNext();
    const TReadValue v = ReadValue(false);
    if (v.kind == KindBad || CurrentTokenClass() != TokenCloseParen) {
        MarkBad();
        return false;
    }
    // The piece names no item: it says so; the statement itself reads.
    if (v.known() && !IsItemNumber(v.value)) {
        piece = "(" + ShortString("?\?\?)");
    } else {
        piece = "(" + v.text + ")";
    }
    ScanNext();
    return true;
}

// AnyObject with what follows it; false when the whole statement is bad.
bool ItemForm(ShortString &text)
{
    TTokenState &s = S();
    // Built apart and published at the end: nested value texts write ArgumentText too.
    ShortString argument;
    // Steps off AnyObject; the token after it selects the form. When none fits, W(13) stands in
    // for the item and nothing more is consumed.
    ScanNext();
    bool direction = false;
    if (s.TokenCode == TamriesDirection) {
        ScanNext();
        argument = W(358);
        direction = true;
    } else if (s.TokenClass == TokenOpenParen) {
        if (!BracketedItemValue(argument))
            return false;
    } else if (s.TokenClass == TokenNumberPart) {
        int32_t number = 0;
        ReadNumberIcons(number);
        ScanNext();
        // A number that names no item: the piece says so; the statement itself reads.
        if (number < 1 || number % 1000 >= 151) {
            argument = "???";
        } else {
            argument = Number(number);
        }
    } else if (s.TokenClass == TokenNumeric) {
        argument = ReadValue(true).text;
    } else if (IsPositionToken()) {
        argument = W(6) + PositionAfter();
    } else {
        argument = W(13);
    }
    // The direction form carries its own wording from text 358 and goes without the W(8) lead.
    if (!direction)
        text += W(8);
    text += argument;
    // Published before a trailing position is read, so that position reaches the statement's text
    // but not ArgumentText.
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
    // Only a value known without running the program can be worded as a time; any other keeps the
    // text of its expression.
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
    // A missing value counts as switched on: nothing and 1 both give text 26, while 0 gives text
    // 27. A value known only at run time is shown as its expression after text 22.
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
    // Each round takes one option and its value, in whatever order they come, and the first token
    // that is no option ends the list and is left for the next statement. The count bounds the
    // walk.
    for (int guard = 0; guard < MaxWalk; ++guard) {
        ScanIcon();
        const TIconCode code = s.TokenCode;
        const bool option =
            OneOf(code, {CmdAniPhase, CmdAniNumber, CmdAniStyle, CmdAniTime, CmdAniVisibility, CmdAniTrail}) ||
            s.TokenClass == TokenItem || IsPositionToken() || (definition && code == CmdTransparent);
        if (!option || s.TokenClass == TokenEnd)
            return true;
        const int32_t before = s.ScanPos;
        // Transparency is an option of definitions only; elsewhere the check above has already
        // ended the loop on it.
        if (definition && code == CmdTransparent) {
            ShortString transparency;
            DescribeTransparencyOption(transparency, false, false);
            text += transparency;
        } else if (code == CmdAniPhase || code == CmdAniNumber) {
            text += W(code == CmdAniPhase ? 25 : 30);
            ScanNext();
            text += W(5) + ReadValue(true).text;
        } else if (s.TokenClass == TokenItem) {
            if (!definition) {
                // Outside a definition neither AnyObject nor a turn can be named here. The text is
                // marked bad but the loop goes on, so the remaining options still belong to the
                // statement.
                if (code == AnyObject || (code >= CmdTurnEast && code <= CmdTurnNorth))
                    SetBad(text);
                else
                    text += W(34) + NameOfToken();
                ScanNext();
                if (IsPositionToken())
                    text += W(6) + PositionAfter();
            } else if (code >= CmdTurnEast && code <= CmdTurnNorth) {
                // A turn icon ends the definition. The text so far goes out as the result, which
                // RenderStatementText returns without joining a prefix, and the token stays on the
                // turn icon.
                result = text;
                return false;
            } else if (code == AnyObject) {
                ShortString argument;
                ScanNext();
                if (s.TokenClass == TokenOpenParen) {
                    if (!BracketedItemValue(argument)) {
                        result = "???";
                        return false;
                    }
                } else if (s.TokenClass == TokenNumeric) {
                    argument = ReadValue(true).text;
                } else if (s.TokenClass == TokenNumberPart) {
                    // The number is copied icon by icon and not evaluated, so 1, 2, point, 5 gives
                    // "12.5" as it was laid. A LiteralIcon ends it although it shares the class.
                    while (s.TokenClass == TokenNumberPart && s.TokenCode != LiteralIcon) {
                        if (s.TokenCode == DecimalPointIcon)
                            argument.append(".");
                        else if (s.TokenCode == ExponentIcon)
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
                // Position icons after this item are not read here; the next round takes them as
                // an option of their own.
                R().ArgumentText = argument;
            } else {
                text += W(34) + NameOfToken();
                ScanNext();
                if (IsPositionToken())
                    text += W(6) + PositionAfter();
            }
        } else if (code == CmdAniStyle) {
            ScanNext();
            text += BounceText();
        } else if (code == CmdAniTime) {
            text += W(31);
            ScanNext();
            text += TimeValueText();
        } else if (IsPositionToken()) {
            text += W(6) + PositionAfter();
        } else if (code == CmdAniVisibility || code == CmdAniTrail) {
            text += W(code == CmdAniVisibility ? 23 : 24);
            ScanNext();
            text += ReadValue(true).text;
        }
        // If a describer consumed nothing, the same option would be read again on each round, so
        // one icon is skipped by force.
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
    // The shapes with a wording of their own leave early; what remains below is a character
    // command or the conjuring of an item.
    if (head == CmdMrak) {
        DescribeAnimationFirstItem(text);
        return;
    }
    // Objects can open either a bank-loading statement or an item reference. The first is tried,
    // and on failure the position is put back and the token read again, because the attempt may
    // have moved both. The head is then handled as an item further down.
    if (head == Objects) {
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
    if (head == MediaWave || head == MediaMidi || head == CDSong) {
        text = NameOfToken();
        ScanNext();
        TReadValue v = ReadValue(true);
        // Without a number the first one is meant: both the text and ScanValue become 1, while
        // v.kind still tells the renderer that no value was given.
        if (v.none()) {
            v.text = "1";
            s.ScanValue = 1;
        }
        s.ValueText = v.text;
        r.ArgumentText = s.ValueText;
        RenderMediaStatementText(text, head, v.kind);
        return;
    }
    if (head == Area) {
        ScanNext();
        RenderCoordinatesStatementText(text);
        return;
    }
    if (head == CmdSpeed) {
        DescribeSpeedStatement(text);
        return;
    }
    // Whatever is not in this list is taken as an item to conjure, CmdKey, Objects and AnyObject
    // included. That choice decides the lead text 42, whether Area may follow as a position, and
    // whether a transparency is read at the end.
    const bool conjuring = !OneOf(head, {CmdHide, CmdUnhide, CmdTurnEast, CmdTurnSouth, CmdTurnWest, CmdTurnNorth,
                                         CmdSpeed, CmdNeMrak, CmdMrak, CmdPressed});
    if (conjuring)
        text = W(42);
    if (head == AnyObject) {
        // On failure the text is abandoned; the result alone reaches the caller, without any
        // repeat count.
        if (!ItemForm(text)) {
            result = "???";
            return;
        }
    } else {
        if (head == Objects) {
            ShortString reference;
            DescribeItemReference(reference, false);
            r.ArgumentText = reference;
            text += reference;
            // The reference has already moved past its icons. One step back lets the ScanNext
            // shared by all branches land on the token after it.
            Back();
        } else if (head == CmdKey) {
            text += W(65);
        } else if (head != CmdPressed) {
            text += NameOfToken();
        }
        ScanNext();
        if (head == CmdPressed) {
            ShortString button;
            RenderStopwatchButtonText(button);
            // Area counts as a place only for a conjured item; after a character command it is
            // left for the next statement.
            text += button;
        } else if (IsPositionToken() || (s.TokenCode == Area && conjuring)) {
            text += W(6) + PositionAfter();
        }
    }
    if (conjuring) {
        ShortString transparency;
        DescribeTransparencyOption(transparency, false, true);
        // The transparency takes the place of the item in ArgumentText, which therefore holds the
        // last argument of the statement and not the item.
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
    case CmdAniStyle:
        text += NameOfToken();
        ScanNext();
        text += BounceText();
        return;
    case CmdAniTime:
        text += NameOfToken();
        ScanNext();
        text += TimeValueText();
        return;
    case CmdWaitTime: {
        ScanNext();
        // The order matters: infinity and a text token have statements of their own and must be
        // ruled out before a value is read as a time.
        if (ScanAccept(CmdInfinity)) {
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
            // Neither a value nor a count: text 117 replaces the lead written above.
            text = W(117);
        }
        return;
    }
    case CmdExit:
    case CmdBreak:
        DescribeLevelsOption(text);
        return;
    default:
        break;
    }
    text += NameOfToken();
    ScanNext();
    bool backwards = false;
    // The minus is taken as the backwards mark and consumed before the value is read, so it does
    // not become the sign of the number. The lead is replaced because texts 165 and 166 are
    // complete heads.
    if ((head == CmdAniPlay || head == CmdAniHidePlay) && s.TokenCode == MinusOp) {
        text = W(head == CmdAniPlay ? 165 : 166);
        backwards = true;
        ScanNext();
    }
    const TReadValue v = ReadValue(true);
    ShortString argument;
    // The unit in text 48 follows a given value for the two play commands only. Without a value
    // CmdAniPlay shows nothing, CmdAniHidePlay shows text 28 or 29 by direction, and the other
    // commands show 0 and set ScanValue to match.
    if (!v.none()) {
        argument = v.text;
        if (head == CmdAniPlay || head == CmdAniHidePlay)
            argument += W(48);
    } else if (head == CmdAniPlay) {
        argument.clear();
    } else if (head == CmdAniHidePlay) {
        argument = W(backwards ? 28 : 29);
    } else {
        argument = "0";
        s.ScanValue = 0;
    }
    text += argument;
    r.ArgumentText = argument;
    if (head == CmdAniPlay) {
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
    // In this mode OptionLoop never writes the result, so its answer can be ignored.
    if (head != AniIDDef) {
        OptionLoop(text, result, false);
        return;
    }
    // The block may open before the number or after it; both places accept the icon, and neither
    // requires it.
    ScanAccept(BlockOpen);
    // A minus changes the statement's meaning, so the name already written is replaced. With no
    // value after it text 300 is used, otherwise text 299 and the value.
    if (ScanAccept(MinusOp)) {
        const TReadValue v = ReadValue(true);
        text = v.none() ? W(300) : W(299) + v.text;
        return;
    }
    if (IsValueStart(false)) {
        const TReadValue v = ReadArgument();
        // A negative number read as one value must read like a separate minus icon: -3 gives text
        // 299 and "3", the same as minus followed by 3.
        if (v.kind == KindInteger && v.value < 0) {
            text = W(299) + WholeNumberText(-v.value);
            return;
        }
        text += W(1) + v.text;
    } else {
        // A definition without a number is shown as number 1.
        text += W(1) + "1";
    }
    ScanAccept(BlockOpen);
    ScanIcon();
    // Up to two items directly after the number are the first and the last of the definition,
    // worded with texts 2 and 3. Turn icons are kept out because OptionLoop ends the definition on
    // them. A third item falls to the loop and becomes an option.
    if (s.TokenClass == TokenItem && !(s.TokenCode >= CmdTurnEast && s.TokenCode <= CmdTurnNorth)) {
        ShortString first;
        DescribeItemReference(first, false);
        r.ArgumentText = first;
        text += W(2) + first;
        ScanIcon();
        if (s.TokenClass == TokenItem && !(s.TokenCode >= CmdTurnEast && s.TokenCode <= CmdTurnNorth)) {
            ShortString last;
            DescribeItemReference(last, false);
            r.ArgumentText = last;
            text += W(3) + last;
        }
    }
    // A false return needs no handling here: the loop has then filled result, which
    // RenderStatementText checks first.
    OptionLoop(text, result, true);
}

} // namespace tamrie
