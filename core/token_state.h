// The token state that the scanner and the interpreter's reader share: whichever read last
// defines TokenCode and TokenClass (each with its own class numbering). Reached through
// Current<TTokenState>().
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// The class of the current token. The scanner and the interpreter's reader share the numbers;
// the reader gives a few words a class of its own (the command table lists both), and classes
// 5, 11, 16, 17, 18 and 20 are never given.
using TTokenClass = uint8_t;

inline constexpr TTokenClass TokenNumberPart = 0;     // a digit, decimal point, exponent or number literal
inline constexpr TTokenClass TokenConditionHead = 1;  // if, while
inline constexpr TTokenClass TokenStateQuery = 2;     // a command that can stand as a condition, a key
inline constexpr TTokenClass TokenCommand = 3;        // any other command
inline constexpr TTokenClass TokenItem = 4;
inline constexpr TTokenClass TokenPosition = 6;       // a point or an area
inline constexpr TTokenClass TokenLineEnd = 7;
inline constexpr TTokenClass TokenFlowStatement = 8;  // animation, wait and flow statements
inline constexpr TTokenClass TokenEnd = 9;            // outside the program or the run's range
inline constexpr TTokenClass TokenElse = 10;
inline constexpr TTokenClass TokenLiteralCommand = 12;
inline constexpr TTokenClass TokenOpenParen = 13;
inline constexpr TTokenClass TokenCloseParen = 14;
inline constexpr TTokenClass TokenNumeric = 15;       // a numeric value, function or variable
inline constexpr TTokenClass TokenComparison = 19;
inline constexpr TTokenClass TokenText = 21;          // a text value
inline constexpr TTokenClass TokenOperator = 22;
// Marks of the command table for the words whose class depends on what follows them.
inline constexpr TTokenClass TokenStackLookAhead = 100;
inline constexpr TTokenClass TokenInputLookAhead = 101;

struct TTokenState {
    // The word last read (masked to 24 bits by the reader) and its class.
    TIconCode TokenCode = 0;
    TTokenClass TokenClass = 0;

    // Scanner state.
    int32_t ScanPos = 0;
    // The value of a constant or of a folded expression that a value reader found.
    double ScanValue = 0.0;
    // A bracketed expression rendered by ScanValueArgument.
    ShortString ScanText;
    // The text of the value the value readers last read.
    ShortString ValueText;
    // The last faulty icon that a rendering marked; -1 for none.
    int32_t FirstBadPos = -1;
    // The kind of the last value that a describer or the assignment-target reader read.
    uint8_t LastValueKind = 0;
    // Whether the last list of assignment targets ended with a range mark (or was empty).
    bool TargetEndsWithRange = false;
};

inline TTokenState &TokenState() { return Current<TTokenState>(); }
// The word last read, which most readers look at before anything else.
inline TIconCode CurrentTokenCode() { return TokenState().TokenCode; }
inline TTokenClass CurrentTokenClass() { return TokenState().TokenClass; }

} // namespace tamrie
