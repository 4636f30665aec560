// The one list of statements: a row per statement word with the routine that carries it out and
// the routine that skips it, so that what the step loop runs and what the skipper passes over
// are written side by side and cannot drift apart.
//
// The dispatch looks a command up in the rows of its stage as it walks its chain: a row of an
// earlier stage wins over the chain's general rules (a variable as a statement, a repeat count,
// a text as a statement) that lie between the stages, and a row that declines lets the chain go
// on. The skipper looks a command-bank word up in the same rows; a row without a skip routine,
// like a word without a row, is skipped by SkipValueStatement.
#pragma once

#include <span>

#include "core/program_buffer.h"
#include "interpreter/step_loop.h"

namespace tamrie {

// Where in the dispatch chain a row's execute routine is consulted.
enum class TChainStage : uint8_t {
    // Before the variable statements and repeat counts (command-bank words only).
    BeforeValues,
    // After the repeat counts, before a text value is written as a statement.
    BeforeText,
    // After the text values, before the conjure statement that takes everything left.
    BeforeConjure,
};

// What an execute routine tells the chain.
enum class TStatementOutcome : uint8_t {
    // Carried out: the command is used up.
    Done,
    // Carried out; the routine left CurrentCommand as the chain is to keep it.
    Kept,
    // Not this statement after all: the chain goes on behind the row.
    Declined,
    // The command became another (Code): the chain looks at it anew.
    Again,
    // The next command was fetched: the chain starts again from its top.
    Restart,
};

// One pass of the chain over a command.
struct TStatementCall {
    TStepContext &Ctx;
    TIconCode Code;
    // A minus sign or the transparency icon was taken in front of the item word.
    bool Prefixed = false;
    bool MinusPrefix = false;
};

using TExecuteRoutine = TStatementOutcome (*)(TStatementCall &call);
// Starts behind the command word (passed) and moves over everything the statement governs.
using TSkipRoutine = void (*)(TIconCode word);

struct TStatementRow {
    TIconCode Code;
    TChainStage Stage;
    // Null: the chain's general rules carry the word out.
    TExecuteRoutine Execute;
    // Null: SkipValueStatement skips it.
    TSkipRoutine Skip;
};

std::span<const TStatementRow> StatementTable();
// The row of a code; null when it has none.
const TStatementRow *FindStatement(TIconCode code);

} // namespace tamrie
