/*
 * Sorts codes into kinds by bank (code / 1000) and item (code % 1000), by lists of single codes
 * or, for literals, by the first character of the text stored under the word's key. The text table
 * is asked only after the bank has shown the word to be a literal. Two tests need more than a
 * code: IsLineEnd looks into the program buffer and IsValueStart at the current token. The last
 * two functions convert between numeral icons and characters.
 */
#include "core/icon_codes.h"

#include "core/document.h"
#include "core/text_table.h"
#include "core/token_state.h"

namespace tamrie {

namespace {

// The literal's text, made empty in the table when it has none.
const ShortString &LiteralText(TIconCode code) { return TextTableEntry(TextKeyOf(code)).text; }

bool StartsWithAny(const ShortString &text, const char *letters)
{
    if (text.empty())
        return false;
    for (const char *p = letters; *p; ++p)
        if (text[0] == *p)
            return true;
    return false;
}

} // namespace

bool IsLineEnd(int index)
{
    if (index < 0)
        return true;
    const TProgramBuffer &program = ProgramBuffer();
    if (index >= program.count)
        return false;
    TIconCode w = program[index];
    // The last-word test must stand before the look at index + 1, which would otherwise read past
    // the count.
    return w == EndOfLine || w == LineSplit || index == program.count - 1 ||
           program[index + 1] == HelperHeader;
}

bool IsNumeralIcon(TIconCode code)
{
    return (code >= DigitZero && code <= DigitNine) || code == DecimalPointIcon || code == ExponentIcon;
}

bool IsMathFunctionCode(TIconCode code)
{
    switch (code) {
    case FceSin: case FceCos: case FceAbsValue: case FceInt: case FceLn:
    case FceReal: case MathFunctions: case FceTan: case FcePower:
        return true;
    default:
        return false;
    }
}

bool IsAreaVariableCode(TIconCode code)
{
    int bank = code / 1000;
    int item = code % 1000;
    // 205149 gives bank 205 and item 149, so it passes; 205148 does not.
    return bank >= FirstValueBank && bank <= LastValueBank && (item == 149 || item == 150);
}

bool IsShapeCode(TIconCode code)
{
    switch (code) {
    case ShapeSpray: case ShapeEllipse: case ShapeRectangle: case ShapeLine: case ShapePoint: case ShapeFill:
        return true;
    default:
        return false;
    }
}

bool IsTextColourCode(TIconCode code)
{
    if (code == TextPaletteColour || code == TextColourValue || code == TextColourRgb || code == TextColourLiteral)
        return true;
    // Capital first letters mean a text colour and small ones a background colour, so one literal
    // text never passes both tests.
    return IsLiteralCode(code) && StartsWithAny(LiteralText(code), "CRT");
}

bool IsBackColourCode(TIconCode code)
{
    if (code == BackColourLiteral || code == BackPaletteColour || code == BackColourValue || code == BackColourRgb)
        return true;
    return IsLiteralCode(code) && StartsWithAny(LiteralText(code), "crt");
}

// The ranges end at bank 399, so a word with display flags (bank 16777 and up) is neither.
bool IsTextCode(TIconCode code)
{
    int bank = code / 1000;
    return bank >= FirstCommentBank && bank <= LastTextBank;
}

bool IsCommentCode(TIconCode code)
{
    // Bank 309 is the last before FirstLiteralBank, so comments and literals share the text banks
    // without overlapping.
    int bank = code / 1000;
    return bank >= FirstCommentBank && bank <= 309;
}

bool IsNumberLiteral(TIconCode code)
{
    if (!IsLiteralCode(code))
        return false;
    const ShortString &text = LiteralText(code);
    // Only the first character decides: a text that is neither empty nor quoted counts, whether or
    // not it holds digits.
    return !text.empty() && text[0] != '"';
}

bool IsStringLiteral(TIconCode code)
{
    if (!IsLiteralCode(code))
        return false;
    const ShortString &text = LiteralText(code);
    return !text.empty() && text[0] == '"';
}

bool IsEmptyLiteral(TIconCode code)
{
    if (code == LiteralIcon || code == EmptyField)
        return true;
    return IsLiteralCode(code) && LiteralText(code).empty();
}

bool IsValueStart(bool allowOperator)
{
    const TTokenState &token = TokenState();
    int cls = token.TokenClass;
    return cls == TokenNumberPart || cls == TokenOpenParen || cls == TokenNumeric ||
           (allowOperator && cls == TokenOperator) || token.TokenCode == UnaryMinus || token.TokenCode == UnaryPlus;
}

TIconCode EffectiveCommandCode(TIconCode code)
{
    // The flags must go before the bank tests: 16777216 + 310005 is 17087221, bank 17087, but
    // masked it is 310005 again and gives LiteralIcon.
    TIconCode masked = code & CodeMask;
    if (IsCommentCode(masked))
        return EndOfLine;
    if (IsLiteralCode(masked))
        return LiteralIcon;
    return masked;
}

bool IsColourLiteral(TIconCode code)
{
    if (!IsLiteralCode(code))
        return code == TextColourLiteral;
    return StartsWithAny(LiteralText(code), "CRTcrt");
}

char NumeralIconChar(TIconCode code)
{
    // Relies on the ten digit icons having consecutive codes in the order of their values.
    if (code >= DigitZero && code <= DigitNine)
        return static_cast<char>('0' + (code - DigitZero));
    switch (code) {
    // Minus is converted here and in CharToNumeralIcon, though IsNumeralIcon does not count it.
    case MinusOp: return '-';
    case DecimalPointIcon: return '.';
    case ExponentIcon: return 'e';
    default: return ' ';
    }
}

TIconCode CharToNumeralIcon(char ch)
{
    if (ch >= '0' && ch <= '9')
        return DigitZero + (ch - '0');
    switch (ch) {
    case '-': return MinusOp;
    case '.': return DecimalPointIcon;
    case 'e':
    case 'E': return ExponentIcon;
    default: return LiteralIcon;
    }
}

} // namespace tamrie
