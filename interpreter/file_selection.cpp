/*
 * Handles the statements that make a file current or switch the confirmation of file operations,
 * and refuses those that try to assign a file's size. Both entry points read through the shared
 * token reader and meet in the shared file argument state, where one sets the current file number
 * and the other takes it as its default. With effects off they change no setting and only move the
 * reader.
 */
#include "interpreter/file_selection.h"

#include "core/run_flags.h"
#include "interpreter/file_arguments.h"
#include "interpreter/lookups.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/switch_statement.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/assignment.h"

namespace tamrie {

namespace {

constexpr int UnexpectedCommandText = 2120;

// Whether an optional number and then an assignment operator stand at RunPos; nothing moves
// and nothing is evaluated.
bool IsSizeAssignmentAhead()
{
    const int32_t pos = RunPos();
    const int32_t left = RunItemsLeft();
    bool assignment = false;
    try {
        TEffectsOff scan;
        int32_t ignored = 0;
        ReadOptionalIntArg(0, ignored, 0);
        FetchToken();
        assignment = ReadAssignmentOperator() >= 0;
    } catch (...) {
        RunPos() = pos;
        RunItemsLeft() = left;
        FetchToken();
        throw;
    }
    // Position and remaining count go back together, and the new fetch makes the current token
    // match them.
    RunPos() = pos;
    RunItemsLeft() = left;
    FetchToken();
    return assignment;
}

} // namespace

bool FileSizeAssignment(TIconCode code)
{
    (void)code;
    FetchToken();
    if (!IsSizeAssignmentAhead())
        return false;
    const int32_t current = FileArgumentState().CurrentFileNumber;
    int32_t n = current;
    ReadOptionalIntArg(0, n, current);
    if (Effects() && (n < 0 || n > NamedFileSlot))
        RaiseCodedError(10);
    FetchToken();
    ReadAssignmentOperator();
    double value = 0;
    ReadComparisonOperand(value);
    // Thrown only after the value is read, so a scan passes over the whole statement and returns
    // true.
    if (Effects())
        throw ESyntaxError(TUiText{UnexpectedCommandText});
    return true;
}

void SelectCurrentFile()
{
    const bool effects = Effects();
    AcceptToken(CmdEqual);
    if (AcceptToken(Freeze)) {
        int32_t answer = 1;
        ReadOptionalIntArg(0, answer, 1);
        if (effects)
            RunFlags().NoFileConfirm = answer != 0;
        return;
    }
    if (AcceptToken(Screen)) {
        if (effects)
            RunFlags().NoFileConfirm = false;
        return;
    }
    AcceptToken(Files);
    // A negative result is the slot's bitwise complement: -6 gives 5, and -1 gives 0.
    int32_t slot = ReadFileSlotArgument();
    // A minus sign asks for nothing more here: the file is chosen all the same.
    if (slot < 0)
        slot = ~slot;
    if (!effects)
        return;
    // The complement left no negative slot, so the upper bound is enough.
    if (slot > NamedFileSlot)
        RaiseCodedError(10);
    TFileArgumentState &files = FileArgumentState();
    files.CurrentFileNumber = slot;
    if (slot == NamedFileSlot) {
        // Without a named file, an empty entry replaces the one remembered before.
        const std::optional<ShortString> &named = RunState().NamedFileEntry;
        files.RememberedFileEntry = named ? *named : ShortString();
    }
}

} // namespace tamrie
