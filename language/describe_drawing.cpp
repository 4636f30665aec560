// Describers of the graphic statements: shapes with their options, picture transfers between
// the screen, scenes, banks, pictures and the printer, transparency, fonts, the output cursor
// and origin, and the levels a break or exit leaves.
#include <cctype>

#include "core/document.h"
#include "core/resource_table.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/statement_text.h"

namespace tamrie {

using namespace describe;

namespace {

// CmdXor and fill: no operand or a non-zero number switch the option on, 0 off.
ShortString SwitchOptionText(int word)
{
    // The operand is read with ReadValue(true), and its result falls into three cases: on, off, or
    // a value that cannot be judged here.
    ScanNext();
    const TReadValue v = ReadValue(true);
    if (v.none() || (v.known() && v.value != 0))
        return ", " + W(word);
    if (v.known())
        return ShortString();
    // The value is not known while describing, so neither on nor off can be claimed. The option's
    // name is shown with the expression's text after it.
    return ", " + W(word) + v.text;
}

// DescribePictureSource applies this test twice: to reject a statement that does not open with a
// picture operand, and to spot a second head straight after Screen.
bool IsPictureHead(TIconCode code) { return OneOf(code, {Screen, AnyObject, CmdPicture, BankPicture, BuildScene}); }

// Turns the kind returned by DescribePictureSource into the number of the word naming that place.
// Table pictures (4) and text or unresolved operands (5) share one word. Kind 6, the bad operand,
// gives -1, so callers must test for a positive number before calling W().
int TargetWord(uint8_t kind)
{
    switch (kind) {
    case 0: return 368;
    case 1: return 274;
    case 2: return 49;
    case 3: return 52;
    case 4: case 5: return 50;
    default: return -1;
    }
}

} // namespace

// Reads the operands that the shape commands share. The width is positional and comes first; xor,
// fill and colour may then follow in any order. All four outputs are reset here, so an empty
// string means the option was absent or switched off.
void DescribeDrawOptions(ShortString &colour, ShortString &width, ShortString &fill, ShortString &xorText)
{
    TTokenState &s = S();
    colour.clear();
    fill.clear();
    xorText.clear();
    const TReadValue w = ReadArgument();
    width = w.none() ? ShortString() : w.text;
    // The first token that is not an option ends the loop and is left for the caller, which reads
    // the area from there. MaxWalk keeps the loop finite even if an option reader fails to
    // advance.
    for (int guard = 0; guard < MaxWalk; ++guard) {
        ScanIcon();
        if (s.TokenCode == CmdXor)
            xorText = SwitchOptionText(177);
        else if (s.TokenCode == ShapeFill)
            fill = SwitchOptionText(176);
        else if (IsTextColourCode(s.TokenCode))
            DescribeColourArgument(colour, false);
        else
            break;
    }
}

// Must be entered with the shape's own token current: its code and name are taken before
// ScanNext() overwrites the token state. The reading order is fixed as spray form, options, area,
// while the text puts the colour after the other options.
void DescribeShapeCommand(ShortString &text)
{
    TTokenState &s = S();
    const TIconCode shape = s.TokenCode;
    text = NameOfToken();
    ScanNext();
    if (shape == ShapeSpray) {
        if (ScanAccept(ShapeRectangle)) {
            text += W(341);
        } else {
            // Any spray that is not a rectangle gets the elliptical wording, so the ellipse token
            // is optional and its absence is no error.
            text += W(342);
            ScanAccept(ShapeEllipse);
        }
    }
    ShortString colour, width, fill, xorText;
    DescribeDrawOptions(colour, width, fill, xorText);
    const ShortString widthText = width.empty() ? ShortString() : " " + W(175) + width;
    // Every option has been consumed by now, but only those that apply to the shape are printed. A
    // fill given to a line, for example, is read and left out of the text, and a spray shows
    // neither width, fill nor xor.
    switch (shape) {
    case ShapeEllipse:
    case ShapeRectangle:
        text += widthText + fill + xorText;
        break;
    case ShapeLine:
    case ShapePoint:
        text += widthText + xorText;
        break;
    case ShapeFill:
        text += fill + xorText;
        break;
    default:
        break;
    }
    if (!colour.empty())
        text += ", " + W(174) + colour;
    ShortString area;
    DescribeAreaArgument(area);
    if (!area.empty())
        text += W(6) + area;
}

// Reads one picture operand and returns its kind, on which the wording of the callers depends: 0
// is AnyObject without a number, 1 the screen itself, 2 a numbered scene with its file, 3 a bank
// picture, 4 a picture table entry or number 2000, 5 a text or a value not known yet, 6 a bad
// operand. For kinds 0 and 1 the text stays empty, because the kind says it all.
uint8_t DescribePictureSource(ShortString &text)
{
    TTokenState &s = S();
    text.clear();
    ScanIcon();
    TIconCode head = s.TokenCode;
    if (!IsPictureHead(head)) {
        SetBad(text);
        return 6;
    }
    ScanNext();
    // When Screen is followed by another head, the second one decides, so its number is judged by
    // that head's limit and not by Screen's.
    if (head == Screen && IsPictureHead(s.TokenCode)) {
        head = s.TokenCode;
        ScanNext();
    }
    ScanAccept(MinusOp);
    if (head == CmdPicture && IsTextToken()) {
        DescribeTextExpression(text, false, 0);
        return 5;
    }
    TReadValue v = ReadArgument();
    const bool none = v.none();
    if (none && head == Screen)
        return 1;
    if (none && head == AnyObject)
        return 0;
    // The remaining heads take a missing number as 1. The text has to be set too, since the table
    // branch below prints v.text.
    if (none) {
        v.value = 1;
        v.text = "1";
    }
    if (!none && !v.known()) {
        text = v.text;
        return 5;
    }
    // The sign has no part in choosing the source, so the ranges below are tested on the
    // magnitude.
    int64_t n = v.whole();
    if (n < 0)
        n = -n;
    // Only a number after Screen can span all the ranges: 0 to 99 for scenes, 1000 to 1999 for
    // banks, 2001 to 2200 for table pictures. Other heads stop at 200. The value 2000 is tested
    // before the limit and is therefore accepted after any head.
    const int64_t limit = head == Screen ? 2200 : 200;
    if (n == 2000) {
        text = W(316);
        return 4;
    }
    if (n > limit) {
        SetBad(text);
        return 6;
    }
    text = v.text;
    // Screen 2005 gives 2005 % 1000 = 5, hence row 5, which is index 4 in the zero-based table.
    // CmdPicture 5 reaches the same cell. Row 0 has no cell and is bad.
    if (n >= 2001 || head == CmdPicture) {
        const int row = static_cast<int>(n % 1000);
        if (row >= 1 && row <= 200) {
            text += BracketedCellText(ColumnPictures, row - 1);
            return 4;
        }
        SetBad(text);
        return 6;
    }
    // Screen 1007 becomes bank picture 7. A BankPicture head comes here with its number unchanged,
    // since that is at most 200.
    if (n >= 1000 || head == BankPicture) {
        text = Number(n % 1000);
        return 3;
    }
    // What is left is a scene number, which must stay below 100; Screen 150 is bad, for instance.
    if (n >= 100) {
        SetBad(text);
        return 6;
    }
    text = Number(n % 1000);
    ShortString file;
    NumberedFileText(static_cast<int32_t>(n % 100), ShortString("s"), file);
    text += file;
    return 2;
}

// Describes either a transfer, when CmdEqual follows the first operand, or a plain command on that
// operand. In a transfer the first operand is the destination and stands left of the arrow. The
// trailing options are read in the same order for both forms.
void DescribePictureCommand(ShortString &text)
{
    TTokenState &s = S();
    // The head is saved first, because DescribePictureSource moves the scan on and
    // AreaOrPictureText still needs it.
    const TIconCode head = s.TokenCode;
    ShortString source;
    const uint8_t kind = DescribePictureSource(source);
    ShortString place;
    AreaOrPictureText(head, place);
    source += place;
    bool outputSource = false;
    if (ScanAccept(CmdEqual)) {
        // The modifiers are accepted in this order only: CmdLess for resizing, then a second
        // CmdEqual for wrapping. The wrapping word is added only when output items are the source.
        const bool resized = ScanAccept(CmdLess);
        const bool wrapped = ScanAccept(CmdEqual);
        const int target = TargetWord(kind);
        text = (target > 0 && kind != 0 ? W(target) : ShortString()) + source + " <- ";
        ScanIcon();
        // AnyObject followed by a number or an opening bracket begins an output item. Only when it
        // stands alone is it read as a picture source.
        const bool anyWithoutValue =
            s.TokenCode == AnyObject && !OneOf(PeekClass(), {TokenNumberPart, TokenOpenParen, TokenNumeric});
        if (OneOf(s.TokenCode, {Screen, CmdPicture, BankPicture, BuildScene}) || anyWithoutValue) {
            const TIconCode secondHead = s.TokenCode;
            ShortString second;
            const uint8_t secondKind = DescribePictureSource(second);
            ShortString secondPlace;
            AreaOrPictureText(secondHead, secondPlace);
            const int word = TargetWord(secondKind);
            text += (word > 0 ? W(word) : ShortString()) + second + secondPlace;
        } else if (s.TokenCode == AVIFiles && kind == 1) {
            ShortString video;
            DescribeVideoStatement(video, true);
            text += video;
        } else {
            // Anything that is not a picture or a video is described as output items. The flag set
            // here later lets the transparency option show an unusual number instead of folding it
            // into the plain wording.
            uint8_t format = 0;
            ShortString items;
            RenderOutputItemsText(format, items);
            text += items;
            if (wrapped)
                text += W(333);
            outputSource = true;
        }
        if (resized)
            text += W(161);
    } else {
        text = W(kind == 1 ? 128 : 118);
        switch (kind) {
        case 1: text += W(278); break;
        case 2: text += W(276); break;
        case 3: text += W(275); break;
        case 4: case 5: text += W(277); break;
        default: break;
        }
        text += source;
    }
    ShortString transparency;
    DescribeTransparencyOption(transparency, outputSource, true);
    if (!transparency.empty())
        text += ", " + transparency;
    DescribeNoPromptOption(text);
}

// Leaves the text empty and consumes no option when the current token is not CmdXor, so it can be
// called wherever xor is optional.
void DescribeXorValue(ShortString &text)
{
    text.clear();
    ScanIcon();
    if (CurrentTokenCode() != CmdXor)
        return;
    text = " " + NameOfToken();
    ScanNext();
    const TReadValue v = ReadArgument();
    if (!v.none())
        text += v.text;
}

// Accepts a repeated CmdTransparent, a position, a colour or a number after the first token,
// tested in that order. Repeating the token gives the same text as the number -1. With withXor
// set, an xor option is looked for even if there was no transparency.
void DescribeTransparencyOption(ShortString &text, bool allowNegative, bool withXor)
{
    TTokenState &s = S();
    text.clear();
    if (ScanAccept(CmdTransparent)) {
        if (ScanAccept(CmdTransparent)) {
            text = W(68) + ", " + W(379);
        } else if (IsPositionToken()) {
            ShortString position;
            PositionExpressionTextPast(position, true);
            text = W(68) + ", " + W(378) + position;
        } else if (IsTextColourCode(s.TokenCode)) {
            ShortString colour;
            DescribeColourArgument(colour, false);
            text = W(68) + ", " + W(174) + colour;
        } else {
            const TReadValue v = ReadValue(true);
            if (v.none()) {
                text = W(68);
            } else if (!v.known()) {
                text = W(279) + v.text;
            } else if (v.value == 0) {
                text = W(159);
            } else if (v.value == -1) {
                text = W(68) + ", " + W(379);
            } else if (v.value == 1 || !allowNegative) {
                text = W(68);
            } else {
                text = " [" + W(143) + v.text + "]";
            }
        }
    }
    if (withXor) {
        ShortString xorText;
        DescribeXorValue(xorText);
        text += xorText;
    }
}

// Replaces the text by a bracketed list of style words, so a caller that still needs the original
// must pass a copy. Only letters inside double quotes count: "bu" with its quotes gives words 146
// and 148. Unknown letters are skipped, and without a match the result is empty.
void DescribeFontStyleLetters(ShortString &text)
{
    ShortString list;
    bool inQuotes = false;
    for (int i = 0; i < text.length(); ++i) {
        const char c = text[i];
        if (c == '"') {
            inQuotes = !inQuotes;
            continue;
        }
        if (!inQuotes)
            continue;
        int word = 0;
        // The cast matters because std::toupper is undefined for negative values, which a signed
        // char can hold.
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'B': word = 146; break;
        case 'I': word = 147; break;
        case 'U': word = 148; break;
        case 'S': word = 149; break;
        default: break;
        }
        if (word == 0)
            continue;
        if (!list.empty())
            list.append(", ");
        list += W(word);
    }
    text = list.empty() ? ShortString() : "(" + list + ")";
}

// Reads colours, an item or font name, then size and style, with or without brackets around them.
// The prefix goes before the first piece that asks for a separator, and a comma before later ones,
// so the caller decides how the list joins its own text.
void DescribeFontArguments(ShortString &text, const ShortString &prefix)
{
    TTokenState &s = S();
    text.clear();
    ShortString separator = prefix;
    auto useSeparator = [&]() {
        text += separator;
        separator = ", ";
    };
    const bool bracket = ScanAccept(ParenOpen);
    bool open = bracket;
    // The closing bracket may follow any piece, so this is tried after each one. Once it is found,
    // later pieces are read as unbracketed. A bracket still open at the end marks the whole text
    // bad.
    auto mayClose = [&]() {
        if (open && ScanAccept(ParenClose))
            open = false;
    };
    bool pen = false;
    bool back = false;
    ScanIcon();
    if (IsTextColourCode(s.TokenCode)) {
        ShortString colour;
        DescribeColourArgument(colour, open);
        useSeparator();
        text += W(145) + colour;
        pen = true;
        mayClose();
    }
    ScanIcon();
    if (IsBackColourCode(s.TokenCode)) {
        ShortString colour;
        DescribeColourArgument(colour, open);
        useSeparator();
        text += W(254) + colour;
        back = true;
        mayClose();
    }
    ScanIcon();
    if (s.TokenClass == TokenItem) {
        useSeparator();
        ShortString item;
        DescribeItemReference(item, false);
        const ShortString insert = W(131) + item;
        // With an empty prefix there is no last character to move behind the item, and the
        // truncation below would work with a length of -1.
        if (text.empty()) {
            text = insert;
        } else {
            const ShortString last(text.view().substr(static_cast<size_t>(text.length() - 1)));
            text.truncate(text.length() - 1);
            text += insert + last;
        }
        mayClose();
    } else if (IsTextToken()) {
        ShortString name;
        DescribeTextExpression(name, !open, 0);
        useSeparator();
        text += W(168) + name;
        mayClose();
    }
    // A text found before this comma is the font name; one found after it is a style. A leading
    // comma therefore gives a style without a name.
    ScanAccept(CommaSeparator);
    bool size = false;
    // Size, colours and style come in any order here. The flags allow one size and one colour of
    // each sort, counting those read before the loop; a repeated one is not taken and normally
    // ends it.
    for (int guard = 0; guard < MaxWalk; ++guard) {
        ScanIcon();
        if (!size && IsValueStart(false)) {
            const TReadValue v = open ? ReadValue(false) : ReadValue(true);
            text += ", " + W(144) + v.text;
            size = true;
        } else if (!back && IsBackColourCode(s.TokenCode)) {
            ShortString colour;
            DescribeColourArgument(colour, open);
            useSeparator();
            text += W(254) + colour;
            back = true;
        } else if (!pen && IsTextColourCode(s.TokenCode)) {
            ShortString colour;
            DescribeColourArgument(colour, open);
            text += ", " + W(145) + colour;
            pen = true;
        } else if (IsTextToken()) {
            ShortString style;
            DescribeTextExpression(style, !open, 0);
            ShortString letters = style;
            DescribeFontStyleLetters(letters);
            text += ", " + W(167) + style + letters;
        } else if (s.TokenCode == CommaSeparator) {
            ScanNext();
        } else {
            break;
        }
        mayClose();
    }
    if (open)
        SetBad(text);
}

void DescribeCursorStatement(ShortString &text)
{
    text.clear();
    ScanNext();
    if (ScanAccept(CmdInfinity)) {
        text = W(381);
    } else if (IsValueStart(false)) {
        const TReadValue v = ReadArgument();
        // The kind is tested along with the value, so that only an integer 0 gets the special
        // wording and other operands are shown by their text.
        text = v.kind == KindInteger && v.value == 0 ? W(382) : W(329) + v.text;
    }
    ScanIcon();
    if (IsPositionToken()) {
        ShortString position;
        PositionExpressionTextPast(position, true);
        text += ", " + W(322) + position;
    }
    if (ScanAccept(OTFont)) {
        ShortString font;
        DescribeFontArguments(font, ShortString(", "));
        text += font;
    }
}

// Looks ahead for an axis or unit token, then Screen, then an assignment operator. ScanPos is put
// back and the token scanned again, so the caller finds the token state it had before, whatever
// the answer.
bool IsOutputOriginAssignment()
{
    TTokenState &s = S();
    const int32_t at = s.ScanPos;
    ScanIcon();
    bool result = false;
    if (OneOf(s.TokenCode, {CellX, CellY, PixelX, PixelY, PixelsPrefix, CellsPrefix})) {
        ScanNext();
        if (s.TokenCode == Screen) {
            ScanNext();
            result = IsAssignmentOperatorAt();
        }
    }
    s.ScanPos = at;
    ScanIcon();
    return result;
}

// Relies on the sequence checked by IsOutputOriginAssignment: the axis token must be current, and
// the two ScanNext() calls skip it and Screen without looking. Cell and pixel variants of an axis
// share a word, and the prefix forms use 142.
void DescribeOutputOrigin(ShortString &text)
{
    const TIconCode axis = CurrentTokenCode();
    const int word = axis == CellX || axis == PixelX ? 269 : axis == CellY || axis == PixelY ? 270 : 142;
    const ShortString target = W(word) + W(268);
    ScanNext();
    ScanNext();
    // DescribeAssignmentOperator is handed the target's text in the same variable that afterwards
    // supplies the middle part of the result.
    ShortString op = target;
    DescribeAssignmentOperator(op);
    ShortString value;
    DescribeArgumentList(value, 1, ShortString());
    text = target + op + value;
}

// Without an operand only the statement's name remains. CmdInfinity is tried first because it
// replaces the number.
void DescribeLevelsOption(ShortString &text)
{
    text = NameOfToken();
    ScanNext();
    if (ScanAccept(CmdInfinity)) {
        text += W(355);
        return;
    }
    const TReadValue v = ReadArgument();
    if (!v.none())
        text += W(354) + v.text + ")";
}

void DescribeFromToRange(ShortString &text)
{
    TTokenState &s = S();
    // Reports whether a piece was there, so the second is tried only after the first. A comma
    // alone also counts as a start. Known values are printed as times, others by their expression
    // text.
    auto piece = [&](int word) {
        ScanIcon();
        if (!IsValueStart(false) && s.TokenCode != CommaSeparator)
            return false;
        ScanAccept(CommaSeparator);
        const TReadValue v = ReadValue(true);
        ShortString value;
        if (v.known())
            MillisecondsText(v.whole(), value);
        else
            value = v.text;
        text += W(word) + value;
        return true;
    };
    if (piece(196))
        piece(197);
}

} // namespace tamrie
