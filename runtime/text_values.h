// Text values of a running program: the texts of text variables, list and array elements,
// timer names and file records. A text holds up to 65525 bytes of code page 1250 (NUL bytes
// included when it was set from bytes) and carries the edit position and direction that the
// next assignment to a text variable uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr int32_t MaxStringValueLength = 65525;
// The most StringValueToBytes copies, the size of a record buffer.
inline constexpr int32_t StringValueByteLimit = 4096;

struct TStringValue {
    // 1 in the empty template; variable slots start at 0.
    uint8_t defined = 1;
    // 0-based position the next store into a text variable works at; -1 = none.
    int32_t editPosition = -1;
    // 1 = forward, the direction that goes with the edit position.
    uint8_t forward = 1;
    // The characters; their count is the text's length. The storage keeps its capacity
    // across changes, so repeated stores into one variable do not allocate.
    std::string chars;

    int32_t length() const { return static_cast<int32_t>(chars.size()); }
    std::string_view view() const { return chars; }
};

// Every operation that sets a new text resets the value to the empty template first (defined
// 1, no edit position, forward); a value may be source and destination of one operation.
void StringValueClear(TStringValue &value);
// n clamped to 0..65525; the new bytes are zero.
void StringValueSetLength(TStringValue &value, int32_t n);
// 0 outside the text.
uint8_t StringValueCharAt(const TStringValue &value, int32_t pos);
// For 0 <= pos < length: sets ch at pos (a NUL too); pos = length, the ending NUL, stays.
void StringValueSetChar(TStringValue &value, int32_t pos, uint8_t ch);
void StringValueAssign(TStringValue &dst, const TStringValue &src);
void StringValueFromShort(TStringValue &value, const ShortString &text);
// The text up to its first NUL, cut at 255 bytes as short strings cut.
ShortString StringValueToShort(const TStringValue &value);
void StringValueFromView(TStringValue &value, std::string_view text);
// dst followed by src, cut at 65525 bytes.
void StringValueConcat(TStringValue &dst, const TStringValue &src);
void StringValueFromBytes(TStringValue &value, const void *bytes, int32_t n);
// Copies at most 4096 bytes into buffer (which has room for them); gives the count copied.
int32_t StringValueToBytes(void *buffer, const TStringValue &value);
// Characters from..to, reversed when from > to; both ends clamped to the text; empty when
// both are negative or both lie beyond the end.
void StringValueSubstring(TStringValue &dst, const TStringValue &src, int32_t from, int32_t to);
// src without the characters min..max (clamped); src unchanged when both are negative or both
// lie beyond the end.
void StringValueDeleteRange(TStringValue &dst, const TStringValue &src, int32_t from, int32_t to);
// src with insert placed before clamp(pos, 0, length); the result is cut at 65525 bytes.
void StringValueInsert(TStringValue &dst, const TStringValue &src, int32_t pos,
                       const TStringValue &insert);
// Position of the n-th occurrence of pattern: n > 0 forward from start, n < 0 backward (a match
// ends at start at the latest). Occurrences do not overlap. -1 when absent, when n = 0 or when
// either text is empty.
int32_t StringValueFind(const TStringValue &string, const TStringValue &pattern, int32_t start,
                        int32_t n);
// src without the first occurrence of pattern found from start (-1: the beginning when
// forward, the last character when backward).
void StringValueRemove(TStringValue &dst, const TStringValue &src, int32_t start,
                       const TStringValue &pattern, bool forward);
// Byte comparison up to the first NUL of each text: negative, 0 or positive.
int StringValueCompare(const TStringValue &a, const TStringValue &b);

// The code page's own upper and lower case of every byte (Polish letters included).
void StringValueUpperCase(TStringValue &value);
void StringValueLowerCase(TStringValue &value);

// Text expressions. Each reads at RunPos with the interpreter's token reader and leaves RunPos
// behind what it read (on the first word that is not part of it), as the number readers do.

// Whether the word code, read by the step loop as a statement with RunPos on the word after
// it, yields a text: a text literal, a text constant or variable, the typed character, the
// events, the character and case functions, the table, folder and attribute values, a number
// made text, keyboard input read as a file or a number text, and a file read as a value.
// Nothing moves.
bool IsTextValueCode(TIconCode code);

// The text expression at RunPos into value (cleared first): terms joined by "+" or standing
// side by side; with inParentheses only side by side; singleTerm reads one term; stopAtFolder
// stops before a folders or a file icon (the links of a folder chain). In scan mode it only passes over the expression.
void EvalStringExpression(TStringValue &value, bool inParentheses, bool singleTerm, bool stopAtFolder);
// An index list "[" ... "]" after a text term, applied to source: 1 when no "[" follows
// (nothing done), 14 when value was set, 2 on a missing "]" (ProgramErrorCode 4).
TValueKind EvalStringIndexing(TStringValue &value, const TStringValue &source);
// The StrPos function at RunPos (its icon): the 1-based position found, 0 when not found;
// kind 0, or 2 for a missing bracket. RunPos ends on the function's closing icon.
TValueKind EvalStrPos(double &position);
// The Num2Str function after its icon: a number rendered as text.
void NumberToText(TStringValue &value);

struct TVariableBlock;
// The text variable reference at RunPos (its icon is consumed with its element number or
// index list): the variable's TStringValue, or null for a missing element (created instead
// when create is set). Compound slots are rebuilt from their components first.
TStringValue *ReadStringVariableReference(TVariableBlock *globals, TVariableBlock *locals, bool create);

} // namespace tamrie
