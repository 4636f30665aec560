// Value routines that compute a number from the icons after a function word: the mathematical
// functions, power and root, the character code of a text, and the search for the area or
// animated item found at a position. Each reads the token stream at RunPos and steps one word
// back at the end, so RunPos stands on the last word it used.
#pragma once

#include <cstdint>

#include "core/program_buffer.h"
#include "core/resource_table.h"
#include "language/exp_tree.h"

namespace tamrie {

// The function `code` (FceSin sine ... FcePower) of v, inverse when the prefix MathFunctions,
// which turns sine, cosine, logarithm, tangent and power into their inverses, stood before it.
// 15 (real) or 0 (integer part) with the result in value; 2 for a code that is no function of
// that form and for an impossible operation (a logarithm of 0, an inverse outside -1..1, a
// result that overflows), the caller then records the fault.
TValueKind ComputeMathFunction(TIconCode code, bool inverse, double v, double &value);

// a to the power b, or the b-th root of a. 15, or 2 when it cannot be computed (a negative
// base with a broken exponent, a root of degree 0, a result that overflows).
TValueKind ComputePower(double a, double b, bool isRoot, double &value);

// The function value at RunPos (on the function word or on the inverse prefix). A missing
// argument gives 2 with ProgramErrorCode 5; an impossible operation 2 with ProgramErrorCode 6,
// TrappedErrorNumber -3 and the error position at the word before.
TValueKind EvalMathFunction(double &value);

// RunPos on the power word: one or two numbers, optionally in brackets ("(a, b)"); b defaults
// to 2. A failure gives 2 with TrappedErrorNumber -4 and ProgramErrorCode 6.
TValueKind PowerOrRoot(double &value, bool isRoot);

// The character-code values KbdCharCode and KbdAscii: the code of the first character of the text
// that follows (0 for an empty text), or of the last typed character when no text follows.
TValueKind EvalCharCode(double &value);

// The number of the area or animated item at a probe that follows (RunPos on the word that says
// what is sought): the n-th hit, or the last one for the infinity count; 0 when there are fewer
// hits than asked. 2 for a probe that cannot be read.
TValueKind FindNumberAtPosition(double &number);

// The search of FindNumberAtPosition over the areas: the number of the n-th defined area that
// the rectangle (corners in any order, bounds included) meets, the last one for n = MaxInt, 0
// when fewer than n meet it.
int32_t NthAreaHit(const TAreaList &areas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t n);

// A number argument when plain, else a whole numeric expression. Gives what the reader gave:
// 0 nothing read, non-zero when a number was read.
uint8_t ReadNumberOrArgument(double &value, bool plain);

} // namespace tamrie
