// Error trapping: with it on, a run-time error is recorded in TrappedErrorNumber and the run
// goes on; with it off the error stops the run.
#pragma once

#include <cstdint>

#include "interpreter/run_errors.h"

namespace tamrie {

// The trapping statement's value (1 when it has none): 0 turns trapping on, anything else off.
void SetErrorTrappingTo(int32_t value);
// False when trapping is on and ProgramErrorCode is no syntax code.
bool StopsOnError();
// Without trapping raises the coded syntax error (UI text 2122); with it records number in
// TrappedErrorNumber and returns.
void RaiseOrRecordRuntimeError(int32_t number);
// The same with the raised error given by the caller (its class and message).
template <class E>
void RaiseOrRecordRuntimeErrorMsg(int32_t number, const E &error);

// What the template needs.
bool ErrorTrappingOn();
void RecordTrappedError(int32_t number);
template <class E>
void RaiseOrRecordRuntimeErrorMsg(int32_t number, const E &error)
{
    if (!ErrorTrappingOn())
        throw error;
    RecordTrappedError(number);
}

} // namespace tamrie
