// Describers of the shared argument kinds: comments, text expressions, argument lists, and the
// values that take arguments of their own (random numbers, mathematical functions, text
// positions, dates and times) with the words of a value format.
#include <cmath>

#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/resource_table.h"
#include "core/text_table.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/stack_guard.h"
#include "language/value_format.h"
#include "platform/clock.h"

namespace tamrie {

using namespace describe;

namespace {

// The range of characters "[a....b, c]" after a text term; false when "]" is missing.
bool RangeText(ShortString &text)
{
    TTokenState &s = S();
    ScanIcon();
    // The range is optional, so its absence counts as success and adds nothing.
    if (s.TokenCode != IndexOpen)
        return true;
    bool first = true;
    // Each round first passes the "[" or the comma it stands on. The icons [ 2 CmdInterval 5 , 8 ]
    // become " [2....5, 8]", and an interval with a missing bound gets a word in its place.
    do {
        text.append(first ? " [" : ", ");
        first = false;
        ScanNext();
        if (IsTextToken()) {
            ShortString inner;
            DescribeTextExpression(inner, true, 0);
            text += inner;
        } else {
            const TReadValue from = ReadValue(false);
            text += from.none() ? W(218) : from.text;
            if (ScanAccept(CmdInterval)) {
                const TReadValue to = ReadValue(false);
                text.append("....");
                text += to.none() ? W(219) : to.text;
            }
        }
        ScanIcon();
    } while (s.TokenCode == CommaSeparator);
    if (!ScanAccept(IndexClose))
        return false;
    text.append("]");
    return true;
}

// Codes other than the three named ones fall to the videos column, so this must be asked about
// media icons only. MediaWord makes the same division and has to be kept in step.
int MediaColumn(TIconCode code)
{
    switch (code) {
    case MediaWave: return ColumnWave;
    case MediaMidi: return ColumnMidi;
    case CmdPicture: return ColumnPictures;
    default: return ColumnVideos;
    }
}

int MediaWord(TIconCode code)
{
    switch (code) {
    case MediaWave: return 72;
    case MediaMidi: return 73;
    case CmdPicture: return 50;
    default: return 318;
    }
}

// A missing number counts as 1. A number not known yet is shown by its own text alone; a known one
// must lie from 1 to 200 and gets the media word and its table cell, with number 5 reading row 4.
void MediaNumberText(ShortString &text, uint8_t mode)
{
    // The media icon is remembered before the scan moves, because both the word and the column
    // depend on it.
    const TIconCode head = CurrentTokenCode();
    ScanNext();
    TReadValue v = mode != 0 ? ReadArgument() : ReadValue(false);
    if (v.none()) {
        v.kind = KindInteger;
        v.value = 1;
        v.text = "1";
    }
    if (!v.known()) {
        text += v.text;
        return;
    }
    const int32_t n = v.whole();
    if (n < 1 || n > 200) {
        SetBad(text);
        return;
    }
    text += W(MediaWord(head));
    text += v.text;
    text += BracketedCellText(MediaColumn(head), n - 1);
}

// A text operand is passed through as it is, and the waiting time has a fixed wording. Other
// operands are read as a number, with an optional format that must be of a recognised kind.
void NumberAsText(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    if (IsTextToken()) {
        DescribeTextExpression(text, true, 0);
        return;
    }
    if (s.TokenCode == CmdWaitTime || (s.TokenCode == Stopwatch && PeekCode() == 208131)) {
        // Stopwatch comes with a second icon here, so two icons are passed instead of one.
        if (s.TokenCode == Stopwatch)
            ScanNext();
        ScanNext();
        text += W(351);
        return;
    }
    const TReadValue v = ReadArgument();
    text += W(173);
    text += v.text;
    if (ScanAccept(Format)) {
        uint8_t kind = 0;
        if (ValueFormatKind(kind)) {
            ShortString format;
            OutputFormatText(kind, format);
            text += format;
        } else {
            SetBad(text);
        }
    }
}

// Four fields in a fixed order, all optional, and without an opening bracket the heading is the
// whole text.
void DialogFields(ShortString &text)
{
    TTokenState &s = S();
    text += W(225);
    if (!ScanAccept(ParenOpen))
        return;
    static const int fieldWords[] = {231, 282, 181, 283};
    for (int field = 0; field < 4; ++field) {
        ScanIcon();
        // A bare comma leaves out a field but still counts it: with "( , X" the text X gets the
        // label of the second field.
        if (s.TokenCode == CommaSeparator) {
            ScanNext();
            continue;
        }
        if (!IsTextToken())
            break;
        ShortString value;
        DescribeTextExpression(value, false, 0);
        text.append(", ");
        text += W(fieldWords[field]);
        text += value;
        if (!ScanAccept(CommaSeparator))
            break;
    }
    if (!ScanAccept(ParenClose))
        SetBad(text);
}

} // namespace

bool IsKeyConstantCode(TIconCode code) { return code == CmdKey || code / 1000 == 201; }

// Text is empty when the icon lies below bank 300 or the end is reached, and the scan then stays
// put. An icon whose key is not in the table also gives empty text, but is consumed.
void DescribeCommentIcon(ShortString &text)
{
    text.clear();
    ScanIcon();
    const TIconCode code = ProgramBuffer().at(S().ScanPos) & CodeMask;
    if (S().TokenClass == TokenEnd || code / 1000 < 300)
        return;
    const int32_t key = TextKeyOf(code);
    if (TextTableHas(key))
        text = TextTableEntry(key).text;
    ScanNext();
}

// Describes one term and the character range behind it. Operands that are texts themselves go back
// through DescribeTextExpression, so the two call each other as deep as the program nests them.
void DescribeTextTerm(ShortString &text, uint8_t mode)
{
    TTokenState &s = S();
    text.clear();
    ScanIcon();
    // Returning without moving the scan also ends the loop in DescribeTextExpression, which stops
    // when a term has consumed nothing.
    if (StackLow())
        return;
    TStackStep step;
    const TIconCode code = s.TokenCode;
    const int bank = static_cast<int>(code / 1000);
    switch (code) {
    case StrToUpper:
    case StrToLower: {
        text = NameOfToken();
        ScanNext();
        ShortString inner;
        // The operand is read with noPlus set, so a plus behind it joins the next term to the
        // result and not to the operand.
        DescribeTextExpression(inner, true, mode);
        text += inner;
        break;
    }
    case Events:
        text = NameOfToken();
        ScanNext();
        break;
    case Num2Str:
        NumberAsText(text);
        break;
    case CmdKbdInput:
        ScanNext();
        // Files right behind the input icon selects the file dialog; otherwise the input box and
        // its options are described.
        if (s.TokenCode == Files) {
            ScanNext();
            DialogFields(text);
        } else {
            text = W(265);
            ShortString options;
            DescribeInputBoxOptions(options);
            text += options;
        }
        break;
    case Files:
        DescribeFileReference(text);
        ScanNext();
        break;
    case Folders: {
        bool minus = false;
        DescribeFolderChain(text, false, false, minus);
        break;
    }
    case MultimediaTable:
        DescribeTableCell(text);
        break;
    case FFAtributes: {
        ScanNext();
        ShortString operand;
        DescribeOperandValue(operand, false, true);
        text = W(326) + operand;
        break;
    }
    case KbdChar:
    case KbdCode2Char:
        ScanNext();
        DescribeCharacterValue(text, false, code == KbdCode2Char);
        break;
    case MediaWave:
    case MediaMidi:
    case CmdPicture:
    case AVIFiles:
        MediaNumberText(text, mode);
        break;
    default:
        if (code == LiteralIcon || (s.TokenClass == TokenText && code / 1000 >= 300)) {
            const TIconCode word = ProgramBuffer().at(s.ScanPos) & CodeMask;
            const ShortString &literal = TextTableEntry(TextKeyOf(word)).text;
            text = "\"";
            // The first stored character is a mark and is dropped; an empty entry shows as a pair
            // of quotes.
            text += literal.view().empty() ? ShortString() : ShortString(literal.view().substr(1));
            text.append("\"");
            ScanNext();
        } else if (bank == 208) {
            const int item = static_cast<int>(code % 1000);
            text = "\"";
            if (IsNamedIcon(bank, item))
                text += IconEntryValue(Document().IconNames.entry(bank, item));
            text.append("\"");
            ScanNext();
        } else if (bank == 209 || bank == 210) {
            ValueIconNameText(text, code);
            ScanNext();
        } else {
            SetBad(text);
            // Leaving here skips the range, which has no text to belong to.
            return;
        }
        break;
    }
    if (!RangeText(text))
        SetBad(text);
}

// Terms are joined with " + " in the description whether the program has a plus between them or
// they simply stand side by side. With noPlus set, a written plus ends the expression and stays
// unread for the caller.
void DescribeTextExpression(ShortString &text, bool noPlus, uint8_t mode)
{
    TTokenState &s = S();
    text.clear();
    bool first = true;
    for (;;) {
        const int32_t before = s.ScanPos;
        ShortString term;
        DescribeTextTerm(term, mode);
        if (!first)
            text.append(" + ");
        first = false;
        text += term;
        ScanIcon();
        if (s.ScanPos == before)
            return;
        if (IsTextToken()) {
            // With a mode other than 0 a folder does not continue the text but is left to the
            // caller; mode 2 does the same for file attributes.
            if (s.TokenCode == Folders && mode != 0)
                return;
            if (s.TokenCode == FFAtributes && mode == 2)
                return;
            continue;
        }
        if (!noPlus && ScanAccept(PlusOp))
            continue;
        return;
    }
}

// Reads up to count values and returns 14 for a position, an area or a text and 0 for other values
// that were read. The result follows the last value. When one is missing, its kind is returned and
// defaultText replaces the whole text, including values already read.
uint8_t DescribeArgumentList(ShortString &text, int count, const ShortString &defaultText)
{
    TTokenState &s = S();
    text.clear();
    ScanIcon();
    // A position or area stands for the complete list, so it is described at once and count only
    // decides between the two describers.
    if (IsPositionToken() || s.TokenCode == Area) {
        if (count == 4)
            DescribeAreaArgument(text);
        else
            PositionExpressionTextPast(text, true);
        return 14;
    }
    if (IsKeyConstantCode(s.TokenCode)) {
        KeyConstantValueText(s.TokenCode, text);
        ScanNext();
        return 0;
    }
    uint8_t result = 0;
    for (int i = 0; i < count; ++i) {
        ScanIcon();
        if (s.TokenClass == TokenItem) {
            DescribeItemReference(text, false);
        } else if (IsTextToken()) {
            ShortString term;
            DescribeTextExpression(term, false, 0);
            text += term;
            result = 14;
        } else {
            const bool character = s.TokenCode == KbdChar;
            const TReadValue v = ReadValue(false);
            // Whether the scan moved tells a value from a missing one. A KbdChar is accepted even
            // if it did not move.
            if (v.moved || character) {
                text += v.text;
                result = 0;
            } else {
                text = defaultText;
                return v.kind;
            }
        }
        if (i + 1 < count) {
            // The comma is written between values even where the program has none.
            text.append(", ");
            ScanAccept(CommaSeparator);
        }
    }
    return result;
}

TValueKind ScanOptionalValue(bool plain)
{
    return plain ? ScanValueArgument() : ReadValueAt(false);
}

// Checks the bounds without keeping them, and the result is a value known only at run time. The
// bracket may close behind the first bound or behind the second, so both "(1 .. 6)" and "(1) .. 6"
// pass; one left open is bad.
TValueKind CheckRandomValue()
{
    ScanNext();
    const bool bracket = ScanAccept(ParenOpen);
    bool open = bracket;
    if ((bracket ? ReadValueAt(false) : ReadValueAt(true)) == KindBad)
        return KindBad;
    if (open && ScanAccept(ParenClose))
        open = false;
    if (ScanAccept(CmdInterval)) {
        if ((open ? ReadValueAt(false) : ReadValueAt(true)) == KindBad)
            return KindBad;
    }
    if (open && ScanAccept(ParenClose))
        open = false;
    // The scan is left on the last icon of the value, not behind it; the other checkers here end
    // in the same way.
    Back();
    return open ? KindBad : KindRunTime;
}

// The MathFunctions icon in front is optional, but one of the five functions must follow it. The
// first argument is required.
TValueKind CheckMathFunction()
{
    TTokenState &s = S();
    ScanIcon();
    if (ScanAccept(MathFunctions) && !OneOf(s.TokenCode, {FceSin, FceCos, FceLn, FceTan, FcePower}))
        return KindBad;
    const TIconCode function = s.TokenCode;
    ScanNext();
    const bool bracket = ScanAccept(ParenOpen);
    bool open = bracket;
    const TValueKind kind = ScanOptionalValue(!bracket);
    if (kind == KindNone || kind == KindBad)
        return KindBad;
    // The power function has a second argument. The bracket may close before it, as in "(2), 3",
    // or after it, as in "(2, 3)", and open tells which reader to use and whether a bracket is
    // still due.
    if (function == FcePower) {
        if (open && ScanAccept(ParenClose))
            open = false;
        ScanAccept(CommaSeparator);
        if (ScanOptionalValue(!open) == KindBad)
            return KindBad;
    }
    if (open && !ScanAccept(ParenClose))
        return KindBad;
    Back();
    return KindRunTime;
}

// Moves from the leading icon to the function and leaves the function itself unread.
void DescribeInverseFunction(ShortString &text)
{
    ScanNext();
    switch (CurrentTokenCode()) {
    case FceSin: text = W(336); break;
    case FceCos: text = W(337); break;
    case FceLn: text = W(340); break;
    case FceTan: text = W(338); break;
    case FcePower: text = W(339); break;
    default: SetBad(text); break;
    }
}

// The argument may be missing, which is not an error. If present, its description goes into the
// shared ScanText; without brackets a plus behind it is left to the surrounding expression.
TValueKind CheckTextArgumentValue()
{
    ScanNext();
    const bool bracket = CurrentTokenCode() == ParenOpen;
    if (!bracket && !IsTextToken()) {
        Back();
        return KindRunTime;
    }
    if (bracket)
        ScanNext();
    DescribeTextExpression(S().ScanText, !bracket, 0);
    if (bracket && !ScanAccept(ParenClose))
        return KindBad;
    Back();
    return KindRunTime;
}

// Reads the text searched for, the text searched in, and an optional start and direction, all
// within a required bracket. The result stays KindNone unless a direction was given, whose kind is
// then returned.
TValueKind DescribeStringPosition(ShortString &text)
{
    ScanNext();
    text = W(185);
    if (!ScanAccept(ParenOpen))
        return KindBad;
    ShortString searched, within;
    DescribeTextExpression(searched, false, 0);
    text += searched;
    text += W(186);
    ScanAccept(CommaSeparator);
    DescribeTextExpression(within, false, 0);
    text += within;
    // A comma or a value is enough to count the start as given, so the start can be skipped to
    // reach the direction.
    bool taken = ScanAccept(CommaSeparator);
    const TReadValue start = ReadValue(false);
    taken = taken || start.moved;
    TValueKind result = KindNone;
    if (taken) {
        bool directionTaken = ScanAccept(CommaSeparator);
        const TReadValue direction = ReadValue(false);
        directionTaken = directionTaken || direction.moved;
        ShortString startText = start.none() ? W(228) : W(187) + start.text;
        if (directionTaken) {
            ShortString directionText;
            // The sign of a known direction selects the wording, and a missing direction is
            // treated like a positive one. With -1 and no start the default start wording changes
            // as well.
            if (direction.none() || (direction.known() && direction.value >= 0)) {
                directionText = W(226);
            } else if (direction.known()) {
                directionText = W(227);
                if (start.none())
                    startText = W(229);
            } else {
                directionText = direction.text;
            }
            text += startText;
            text += W(188);
            text += directionText;
            result = direction.kind;
        } else {
            text += startText;
        }
    }
    if (result == KindBad || !ScanAccept(ParenClose))
        return KindBad;
    Back();
    return result;
}

// A text in front is optional and goes into brackets. Files and folders are kept out of it,
// because they belong to the second operand; if nothing follows, the first part stands alone.
TValueKind DescribeDateTimeValue(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    ScanAccept(CommaSeparator);
    text = W(252);
    if (IsTextToken() && s.TokenCode != Files && s.TokenCode != Folders) {
        ShortString inner;
        DescribeTextExpression(inner, false, 0);
        text += " (" + inner + ") ";
    }
    ScanAccept(CommaSeparator);
    ShortString second;
    if (OneOf(s.TokenCode, {Files, Folders, MediaWave, MediaMidi, AVIFiles})) {
        DescribeTextExpression(second, false, 0);
    } else if (!IsValueStart(false)) {
        Back();
        return KindRunTime;
    } else {
        second = ReadArgument().text;
    }
    text += ", " + second;
    Back();
    return KindRunTime;
}

// Takes an optional text in brackets and then a value, which reads as "0" when it is missing.
TValueKind DescribeDateTimeConversion(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    text = W(364);
    if (IsTextToken() && s.TokenCode != Files && s.TokenCode != Folders) {
        ShortString inner;
        DescribeTextExpression(inner, false, 0);
        text += " (" + inner + ") ";
    }
    TReadValue v = ReadArgument();
    if (v.none())
        v.text = "0";
    text += ", " + v.text;
    Back();
    return KindRunTime;
}

// A format in quotes is put into words from its first character and its kind. Without quotes at
// both ends, such as when it comes from a variable, it is shown unchanged.
void DescribeOutputFormat(ShortString &text, const ShortString &format)
{
    const int n = format.length();
    if (n < 2 || format[0] != '"' || format[n - 1] != '"') {
        text = format;
        return;
    }
    const ShortString inner(format.view().substr(1, static_cast<size_t>(n - 2)));
    text.clear();
    switch (inner.empty() ? '\0' : inner[0]) {
    case '+': text = W(221); break;
    case '<': text = W(376); break;
    case '>': text = W(220); break;
    default: text = "???"; break;
    }
    switch (GetFormatKind(inner)) {
    case 4: text += ", " + W(150); break;
    case 5: text += ", " + W(157); break;
    case 6:
        text += ", " + W(119) + W(377);
        // The format is shown at work on a sample number. The date branch below uses the present
        // moment instead, so its text changes from call to call.
        text += ApplyValueFormat(inner, 1234567.89012);
        break;
    case 7:
        text += ", " + W(252) + W(377);
        text += ApplyValueFormat(inner, NowInDays());
        break;
    default: break;
    }
}

// The kind is not used; the words come from the format text that follows. Without such a text the
// result is empty and the caller adds nothing.
void OutputFormatText(uint8_t, ShortString &text)
{
    text.clear();
    ScanIcon();
    if (!IsTextToken())
        return;
    ShortString format, words;
    DescribeTextExpression(format, false, 0);
    DescribeOutputFormat(words, format);
    text = ", " + W(129) + words;
}

} // namespace tamrie
