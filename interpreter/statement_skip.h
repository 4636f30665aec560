// Skipping statements without running them: the branch of an if not taken, a loop body whose
// condition fails, a repeat count of zero, the case lines of a switch. Every statement is read
// in scan mode (EffectsEnabled as the caller set it, normally 0), which only moves RunPos over
// its words; the command decides what its arguments are.
#pragma once

#include <cstdint>

#include "core/program_buffer.h"

namespace tamrie {

// Skips one statement with everything it governs, and the line ends after it.
void SkipStatements();

// The skip routines of the statement table's rows; each starts behind the statement's command.
// A command without a skip routine of its own: a value starts a repeat count and the statement
// it governs; any other word is unexpected.
void SkipValueStatement(TIconCode code);
// A repeat count (the reader stands behind its first word) and the statement it governs.
void SkipRepeatCount();
// A position expression and drawing options: the rest of a conjuring statement.
void SkipConjuring();
// Everything up to the matching block end, nested.
void SkipToBlockEnd();
// Everything up to the matching block-comment end, nested.
void SkipToCommentEnd();
// The animated-item statement with every setting its execution takes.
void SkipAnimatedItemStatement();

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

// Passes in scan mode over a statement that begins with a position; code is its first word, at
// RunPos. "code screen variable = ..." skips the assigned arguments (two for PixelsPrefix and
// CellsPrefix, one otherwise); anything else is a position expression that starts at code.
void SkipCoordinatesCommand(TIconCode code);

} // namespace tamrie
