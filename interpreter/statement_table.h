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

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/command_codes.h"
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

// The rows by code, made once at start-up from the table: command-bank words by their number in
// the bank, the few rows of other banks by a search. The banks below OtherBanks that hold none
// of those are marked, so that a variable, the commonest statement of all, is refused at once.
struct TStatementIndex {
    static constexpr uint32_t OtherBanks = 1000;
    std::array<const TStatementRow *, 1000> commands{};
    std::array<bool, OtherBanks> otherBank{};
    std::vector<const TStatementRow *> others;
    TStatementIndex();
};
extern const TStatementIndex StatementRowsByCode;

// The row of a code; null when it has none.
inline const TStatementRow *FindStatement(TIconCode code)
{
    const TStatementIndex &index = StatementRowsByCode;
    const uint32_t command = static_cast<uint32_t>(code) - static_cast<uint32_t>(CommandCodeBase);
    if (command < index.commands.size())
        return index.commands[command];
    const uint32_t bank = static_cast<uint32_t>(code) / 1000u;
    if (bank < TStatementIndex::OtherBanks && !index.otherBank[bank])
        return nullptr;
    for (const TStatementRow *row : index.others) {
        if (row->Code == code)
            return row;
    }
    return nullptr;
}

} // namespace tamrie
