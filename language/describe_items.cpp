// Describers of what names a thing on the scene: items, banks, areas, the coordinates of an
// object, collisions and colours, and the two statements made of such an operand.
#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/resource_table.h"
#include "core/text_table.h"
#include "language/describer_support.h"
#include "language/describers.h"

namespace tamrie {

using namespace describe;

// Accepts an area variable, one or two positions, or the Area icon with a number. Two positions
// are joined with a comma, and a missing second one is not an error.
void DescribeAreaArgument(ShortString &text)
{
    TTokenState &s = S();
    text.clear();
    ScanIcon();
    if (IsAreaVariableCode(s.TokenCode) && InBanks(s.TokenCode, 202, 299)) {
        ValueIconNameText(text, s.TokenCode);
        ScanNext();
        return;
    }
    if (s.TokenCode != Area) {
        PositionExpressionTextPast(text, true);
        ScanIcon();
        if (IsPositionStart()) {
            ShortString second;
            PositionExpressionTextPast(second, true);
            text += ", " + second;
        }
        ScanIcon();
        return;
    }
    ScanNext();
    TReadValue v = ReadArgument();
    // Kind and value are filled in along with the text, because the coordinate lookup below works
    // from the value and not from the words.
    if (v.none()) {
        v.kind = KindInteger;
        v.value = 0;
        v.text = "0";
    }
    text = W(158) + v.text;
    if (v.known())
        text += AreaCoordinatesText(v.whole(), 1);
}

// The class is checked as well as the code, so the end of the program text is not taken for an
// item. Key constants are not reported here, although DescribeItemReference can describe them.
bool IsItemReferenceStart()
{
    const TIconCode code = CurrentTokenCode();
    return code == AnyObject || code == Objects || (IsItemIcon(code) && CurrentTokenClass() != TokenEnd);
}

// Works together with DescribeBankReference: Objects asks it for a bank, and that bank may again
// be an item reference. The flag bankForm changes the wording, not what is read.
void DescribeItemReference(ShortString &text, bool bankForm)
{
    TTokenState &s = S();
    text.clear();
    ScanIcon();
    const TIconCode code = s.TokenCode;
    if (code == AnyObject) {
        ScanNext();
        if (ScanAccept(TamriesDirection)) {
            text = W(358);
            return;
        }
        const TReadValue v = ReadArgument();
        if (v.none()) {
            // Without a number the object may be given by its place. A position or area is
            // described here, and with neither a general wording stands in.
            if (IsPositionToken() || s.TokenCode == Area) {
                ShortString position;
                PositionExpressionTextPast(position, true);
                text = W(6) + position;
            } else {
                text = W(13);
            }
        } else {
            text = v.text;
        }
        text = W(bankForm ? 286 : 8) + text;
        return;
    }
    if (code == Objects) {
        ScanNext();
        ShortString bank;
        DescribeBankReference(bank);
        if (!bank.empty())
            bank = "(" + bank + ")";
        text = W(bankForm ? 287 : 288) + bank;
        return;
    }
    if (IsKeyConstantCode(code)) {
        text = code == CmdKey ? W(65) : NameOfToken();
        ScanNext();
        return;
    }
    if (s.TokenClass == TokenEnd || !IsItemIcon(code)) {
        SetBad(text);
        return;
    }
    text = W(bankForm ? 286 : 8) + Number(code);
    ScanNext();
}

// Text stays empty when neither an item nor a number follows. Callers rely on that: Objects then
// writes no brackets, and the loading of banks ends its list when the scan has not moved.
void DescribeBankReference(ShortString &text)
{
    text.clear();
    ScanIcon();
    if (IsItemReferenceStart()) {
        DescribeItemReference(text, true);
        return;
    }
    const TReadValue v = ReadArgument();
    if (!v.none())
        text = W(284) + v.text;
}

// The operand is put in brackets behind the statement's name; without one the name stands alone.
void DescribePaintObjectStatement(ShortString &text)
{
    ScanNext();
    ShortString operand;
    if (IsItemReferenceStart()) {
        DescribeItemReference(operand, true);
    } else {
        const TReadValue v = ReadArgument();
        if (v.none()) {
            text = W(285);
            return;
        }
        operand = W(284) + v.text;
    }
    text = W(285) + "(" + operand + ")";
}

// False means that no equal sign follows. The step over the first icon is then taken back, so the
// caller can try another reading.
bool DescribeLoadBanksStatement(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    if (s.TokenCode != CmdEqual) {
        Back();
        return false;
    }
    ScanNext();
    text = W(289);
    if (ScanAccept(CmdInfinity)) {
        text += W(290);
        return true;
    }
    // There is no end mark, so the list ends with the first round that consumes nothing. A bank,
    // an interval up to a second bank and a comma are each optional within a round.
    bool taken = false;
    for (;;) {
        const int32_t before = s.ScanPos;
        ShortString reference;
        DescribeBankReference(reference);
        if (ScanAccept(CmdInterval)) {
            ShortString second;
            DescribeBankReference(second);
            reference += ".." + second;
        }
        ScanAccept(CommaSeparator);
        if (s.ScanPos == before)
            break;
        taken = true;
        text += reference;
        text.append(", ");
    }
    // Each round leaves ", " behind it, and the last one is cut off. The flag keeps the cut away
    // from the heading when the list was empty.
    if (taken)
        text.truncate(text.length() - 2);
    else
        text += W(291);
    return true;
}

// The icon ObjectPosition or ObjectCell in front is optional and does not change the text. The
// common heading is added at the end, in front of the words chosen by the switch.
void DescribeCoordinatesOf(ShortString &text)
{
    TTokenState &s = S();
    text.clear();
    if (!ScanAccept(ObjectPosition))
        ScanAccept(ObjectCell);
    ScanIcon();
    switch (s.TokenCode) {
    case TamriesDirection: text = W(13); ScanNext(); break;
    case CmdTamrie: text = W(81); ScanNext(); break;
    case OutText: text = W(324); ScanNext(); break;
    case MousePointer: text = W(82); ScanNext(); break;
    case MouseLeftButton: text = W(61); ScanNext(); break;
    case MouseMiddleButton: text = W(62); ScanNext(); break;
    case MouseRightButton: text = W(63); ScanNext(); break;
    case MouseAnyButton: text = W(64); ScanNext(); break;
    case MouseNoButton: text = W(79); ScanNext(); break;
    case AniIDDef: {
        ScanNext();
        TReadValue v = ReadArgument();
        if (v.none())
            v.text = "1";
        text = W(80) + W(1) + v.text;
        break;
    }
    case CmdPicture: {
        ScanNext();
        ShortString picture;
        if (IsTextToken()) {
            DescribeTextExpression(picture, true, 0);
        } else {
            TReadValue v = ReadArgument();
            if (v.none()) {
                v.kind = KindInteger;
                v.value = 1;
                v.text = "1";
            }
            picture = v.text;
            // Pictures count from 1 and table rows from 0, so picture 5 shows the cell of row 4.
            // Numbers outside 1 to 200 are shown without a cell.
            if (v.kind == KindInteger && v.whole() >= 1 && v.whole() <= 200)
                picture += BracketedCellText(ColumnPictures, v.whole() - 1);
        }
        text = W(349) + picture;
        break;
    }
    default:
        SetBad(text);
        break;
    }
    text = W(142) + text;
}

// Expects the current token to be the collision icon, whose code selects the heading. With
// withText false the operands are still read, so the scan moves the same way, but the heading and
// the object are left out.
void DescribeCollisionValue(ShortString &text, bool withText)
{
    TTokenState &s = S();
    const TIconCode head = s.TokenCode;
    text.clear();
    if (withText)
        text = W(head == Area ? 330 : 331);
    ScanNext();
    if (IsValueStart(false)) {
        const TReadValue which = ReadArgument();
        // The number goes in front of the heading, so a 2 here starts the text with "2. ".
        text = which.text + ". " + text;
    }
    ScanIcon();
    ShortString object;
    if (IsPositionToken()) {
        PositionExpressionTextPast(object, true);
    } else if (s.TokenCode == AniIDDef) {
        ScanNext();
        object = W(303) + ReadArgument().text;
    } else if (s.TokenCode == Area) {
        ScanNext();
        TReadValue v = ReadArgument();
        // A missing area number means 1 here, while DescribeAreaArgument takes 0.
        if (v.none()) {
            v.kind = KindInteger;
            v.value = 1;
            v.text = "1";
        }
        object = W(332) + v.text;
        if (v.known())
            object += AreaCoordinatesText(v.whole(), 1);
    } else {
        SetBad(text);
        return;
    }
    if (withText)
        text += object;
}

// A code that is not a colour icon leaves text empty and is not consumed. The flag inBrackets
// selects the reader for the number forms.
void DescribeColourArgument(ShortString &text, bool inBrackets)
{
    TTokenState &s = S();
    text.clear();
    ScanIcon();
    const TIconCode code = s.TokenCode;
    auto read = [&]() { return inBrackets ? ReadValue(false) : ReadArgument(); };
    switch (code) {
    case TextColourValue:
    case BackColourValue:
        ScanNext();
        text = read().text;
        return;
    case TextColourRgb:
    case BackColourRgb: {
        ScanNext();
        const TReadValue r = read();
        ScanAccept(CommaSeparator);
        const TReadValue g = read();
        ScanAccept(CommaSeparator);
        const TReadValue b = read();
        text = "R:" + r.text + ", G:" + g.text + ", B:" + b.text;
        return;
    }
    case TextPaletteColour:
    case BackPaletteColour: {
        ScanNext();
        const TReadValue v = read();
        if (v.none())
            return;
        text = W(202) + v.text;
        if (v.known()) {
            const int32_t n = v.whole();
            // The exact value is tested besides its whole part, so a fraction just outside the
            // range, such as 16.5, is refused too.
            if (n < 0 || n > 16 || v.value < 0 || v.value > 16) {
                // The backslashes keep the question marks and the bracket from forming a trigraph,
                // which older C++ standards replace with "]".
                text.append(" (?\?\?)");
            } else {
                // Colour names lie in bank 202 from item 106 on, so colour 4 uses item 110. A
                // colour without a name shows empty brackets.
                const int item = 106 + n;
                ShortString name;
                if (IsNamedIcon(202, item))
                    name = IconEntryName(Document().IconNames.entry(202, item));
                text += " (" + name + ")";
            }
        }
        return;
    }
    case TextColourLiteral:
    case BackColourLiteral: {
        const TIconCode word = ProgramBuffer().at(s.ScanPos) & CodeMask;
        const ShortString literal =
            word / 1000 >= FirstLiteralBank ? TextTableEntry(TextKeyOf(word)).text : ShortString();
        if (!literal.empty()) {
            // The first stored character is a mark and is not shown. C or c there adds the same
            // wording that a palette colour gets.
            text = ShortString(literal.view().substr(1));
            if (literal[0] == 'C' || literal[0] == 'c')
                text = W(202) + text;
        }
        ScanNext();
        return;
    }
    default:
        return;
    }
}

} // namespace tamrie
