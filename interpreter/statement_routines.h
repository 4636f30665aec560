// The routines of the statements the step loop carries out itself, called from the rows of the
// statement table (interpreter/statement_table.h). Unless said otherwise a routine starts with
// RunPos on the word after the statement's command and leaves RunPos behind what it read.
#pragma once

#include <cstdint>

#include "core/program_buffer.h"
#include "interpreter/step_loop.h"
#include "interpreter/blocks.h"
#include "runtime/assignment.h"
#include "interpreter/statement_table.h"

namespace tamrie {

struct TKeptIf;

// The area statement, RunPos on the area number; keep: the files form, whose change stays with
// the program.
void AreaStatement(bool keep);
// Whether the helper-result word is followed by an assignment operator. Looks without moving.
bool IsResultAssignmentAhead();
// Whether the attribute statement assigns (=, += or -=) after its file. Looks without moving.
bool IsAttributeAssignmentAhead();
void StartWaitStopwatch();
// The table statement: true when an assignment follows the cell reference and the cell was set.
bool TableCellStatement();
// If and switch. True: the next command is fetched and the chain starts again from its top.
bool IfStatement(TStepContext &ctx);
// The if statement whose word was just fetched (RunPos behind it), carried out from its kept
// form: its condition computed, the reader on the statement the if governs (true) or behind it and
// an else (false), and that statement's first command fetched as IfStatement fetches it, for the
// chain to start again with in the if's own step. False, with nothing done, where IfStatement must
// read the words: none kept, a switch, or a state the form was not made for.
bool RunKeptIf(TStepContext &ctx);
// The same with the run's states the step looked up once a slice. Given the block state (the step
// loop's own lane, the shortcuts on), a kept if whose statement is a block's bracket begins the
// block as the bracket's row would, the word behind the bracket read (BlockBegun): its step is
// then done.
// command: the step's current command, which the if's reading of the next one writes.
enum class TKeptIfOutcome : uint8_t { NotKept, Fetched, BlockBegun };
TKeptIfOutcome RunKeptIf(TStepContext &ctx, const TKeptStepStates &states, TIconCode &command, TBlockState *blocks);
// The same with the if's form, which the table holds for the program as it stands with the kind on,
// where KeptReadingsComputable says yes (the caller asked both).
TKeptIfOutcome RunKeptIf(TStepContext &ctx, const TKeptStepStates &states, const TKeptIf &form, TIconCode &command,
                         TBlockState *blocks);
// The command a kept if fetched behind it, carried out where the chain would come straight to its
// routine: a plain or an element assignment from its kept form (its variable no row before the
// variable statement takes), or a block end or a block's bracket by its row. What the dispatch does before the chain
// (the switch continuation, the repeated statement's countdown) was done for the if. The outcome
// as the chain's row gives it; Restart, with nothing done, where the chain reads the command.
TStatementOutcome RunKeptIfStatement(const TStepContext &ctx);
// The same with the run's states the step looked up once a slice.
TStatementOutcome RunKeptIfStatement(const TStepContext &ctx, const TKeptStepStates &states,
                                     const TBlockEndStates &blockEnd, const TStepLoopState &s);
// The else met as a statement (RunPos behind it): the statement it governs passed over. True
// where the pass was its kept form's, which reads nothing but the kept places.
bool ElseStatement();
// The same with the run's states the step looked up once a slice.
bool ElseStatement(const TKeptStepStates &states);
// The else met as a statement (RunPos behind it) carried out from the pass its kept form holds for
// the program as it stands; false, with nothing done, where the form has none to carry out now
// (ElseStatement then makes the pass).
bool RunKeptElse(const TKeptStepStates &states);
// A case mark met as a statement inside the open switch of this level.
void CaseMarkStatement();
// A while or for loop's head (code), its word just fetched: from its kept form where it has one,
// else read from its words by ReadLoopHead.
void LoopEntry(TStepContext &ctx, TIconCode code);
void ReadLoopHead(TStepContext &ctx, TIconCode code);
// A block's bracket as a statement: the block that runs once after an if, or a plain one.
void BlockBegin(const TStepContext &ctx);
// The same with the states a block end reads, which the step looked up once a slice.
void BlockBegin(const TStepContext &ctx, const TBlockEndStates &states);
// The wait proper: n ms times the multiplier; without a number the wait stopwatch starts.
void TimedWait(int32_t multiplier, bool fromRepeat);
void WaitStatement();
void FreezeStatement();
void BeepStatement();
// A negative code: the endless repetition infinity in front of the command asks for.
void MediaStatement(TIconCode code);
// A variable as a statement. False: it is given back as a count.
bool VariableStatement(TIconCode code);
// The conjure statement and everything left over.
void FallThrough(TStepContext &ctx, TIconCode cc, bool prefixed, bool minusPrefix);
// The files statement. False: the file is read as a value, and the statement is a text.
bool FilesStatement();

} // namespace tamrie
