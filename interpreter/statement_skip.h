// Skipping statements without running them: the branch of an if not taken, a loop body whose
// condition fails, a repeat count of zero, the case lines of a switch. Every statement is read
// in scan mode (EffectsEnabled as the caller set it, normally 0), which only moves RunPos over
// its words; the command decides what its arguments are.
#pragma once

#include <cstdint>

namespace tamrie {

// Skips one statement with everything it governs, and the line ends after it.
void SkipStatements();

// Arguments until their component count reaches count, separated by separators.
void SkipArguments(int32_t count);
// Up to three integer arguments and, with index, an index in brackets.
void SkipPointArgument(bool withIndex);
// An assignment (or an array initialiser); false with nothing moved when none stands here.
bool SkipAssignmentStatement();
// The stack statement: the variable reference and an assignment to it.
void SkipStackStatement();
// The files statement (RunPos behind its icon).
void SkipFileStatement();
// The for statement (RunPos behind its icon) with its body.
void SkipForStatement();
// The arguments of a text output, RunPos on its value: the items, text or number, a position,
// a format and a font. Always in scan mode, whatever the caller's mode.
void SkipTextOutputArguments();

} // namespace tamrie
