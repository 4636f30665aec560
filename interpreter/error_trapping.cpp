/*
 * Decides whether a run-time error ends the run or is only recorded, from one flag in the run
 * state and the codes kept with the evaluation errors.
 */
#include "interpreter/error_trapping.h"

#include <QString>

#include <algorithm>
#include <climits>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/blocks.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/palette.h"
#include "runtime/text_output_state.h"

namespace tamrie {

bool ErrorTrappingOn() { return RunState().ErrorTrapping != 0; }

void RecordTrappedError(int32_t number) { EvaluationErrors().TrappedErrorNumber = number; }

void SetErrorTrappingTo(int32_t value) { RunState().ErrorTrapping = value == 0 ? 1 : 0; }

bool StopsOnError()
{
    // Syntax codes stop the run even while trapping is on; this gives false just for a trapped
    // error with another code.
    return !(ErrorTrappingOn() && !IsErrorCodeSyntax(EvaluationErrors().ProgramErrorCode));
}

void RaiseOrRecordRuntimeError(int32_t number)
{
    // A return from here means trapping is on, so the caller must go on without its result.
    if (!ErrorTrappingOn())
        throw ESyntaxError(TUiText{CodedErrorText});
    RecordTrappedError(number);
}

} // namespace tamrie
