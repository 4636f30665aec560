// The numbering every program word, scene cell and palette icon shares, and the small tests
// that tell what kind of word a code is. Bits 0-23 carry the code, bits 24-31 display flags;
// only EffectiveCommandCode masks them, so a flagged word is no comment or literal to the
// other tests. The literal tests look the text up with TextTableEntry, which makes an empty
// entry for a key that has none: asking about a literal without a text adds one.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/command_codes.h"
#include "core/program_buffer.h"

namespace tamrie {

inline constexpr TIconCode CodeMask = 0xFFFFFF;
// Bit 24: draw the word as a plain 39-pixel icon.
inline constexpr TIconCode PlainIconFlag = 16777216;


inline constexpr int CommandBank = 200;
inline constexpr int KeyConstantBank = 201;
inline constexpr int FirstValueBank = 202;
inline constexpr int LastValueBank = 210;
inline constexpr int FirstCommentBank = 300;
inline constexpr int FirstLiteralBank = 310;
inline constexpr int LastTextBank = 399;

// The text-table key of a comment or literal word.
inline int32_t TextKeyOf(TIconCode code) { return code % 100000; }

// Bank numbers 202, 205 and 208 (an argument that is a bank, not a code).
inline bool IsConstantBank(int bank) { return bank == 202 || bank == 205 || bank == 208; }
// A program index: true below 0, and for a line-break word, the last word, or the word before
// a helper header; false at and beyond the count.
bool IsLineEnd(int index);
inline bool IsLineBreakCode(TIconCode code) { return code == EndOfLine || code == LineSplit; }
bool IsNumeralIcon(TIconCode code);
bool IsMathFunctionCode(TIconCode code);
// Items 149 and 150 of banks 202-210 (the four-coordinate value slots).
bool IsAreaVariableCode(TIconCode code);
bool IsShapeCode(TIconCode code);
bool IsTextColourCode(TIconCode code);
bool IsBackColourCode(TIconCode code);
bool IsTextCode(TIconCode code);
bool IsCommentCode(TIconCode code);
inline bool IsLiteralCode(TIconCode code)
{
    const int bank = code / 1000;
    return bank >= FirstLiteralBank && bank <= LastTextBank;
}
bool IsNumberLiteral(TIconCode code);
bool IsStringLiteral(TIconCode code);
bool IsEmptyLiteral(TIconCode code);
// Reads the current token (TokenClass, TokenCode): a number part, numeric literal, opening
// parenthesis or numeric value; an operator when allowOperator; or a sign icon.
bool IsValueStart(bool allowOperator);
// The command the interpreter sees for a word: masked to 24 bits, a comment gives EndOfLine, a
// literal LiteralIcon, everything else itself.
TIconCode EffectiveCommandCode(TIconCode code);
// TextColourLiteral, or a literal whose text starts with C, R or T in either case.
bool IsColourLiteral(TIconCode code);

// "0".."9", "-", "." and "e" for the numeral icons; a blank for any other code.
char NumeralIconChar(TIconCode code);
// The numeral icon of a character ("E" too); LiteralIcon for any other character.
TIconCode CharToNumeralIcon(char ch);

} // namespace tamrie
