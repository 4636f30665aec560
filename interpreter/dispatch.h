// The dispatch of one statement: a chain over CurrentCommand that walks the statement table
// (interpreter/statement_table.h), whose rows either carry the statement out (and set
// CurrentCommand to -1) or let the later rules see it.
// The rows call the statements' own routines directly (drawing, text output, pictures, files
// and folders, the launcher, video, the picture editor), each declared in its group's header.
#pragma once

#include <cstdint>

#include "core/program_buffer.h"
#include "interpreter/step_loop.h"

namespace tamrie {

// Carries out CurrentCommand. synthesized: the command is a block end the fetch made up.
void DispatchStatement(TStepContext &ctx, bool synthesized);
// The chain from the command an if or an else fetched behind itself, as the chain goes on after
// their row.
void ContinueDispatch(TStepContext &ctx);

// Whether a fetched value code starts a repeat count.
bool StartsRepeatCount(TIconCode code);

} // namespace tamrie
