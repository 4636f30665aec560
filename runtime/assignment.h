// The assignment statement and the binding of helper arguments: reading the target variables
// at RunPos, the operator, the right-hand side with up to four components, and storing each
// component with the operator's arithmetic (integers truncated toward zero, XY converted
// between pixels and cells), the text edits of text targets and the propagation through the
// parameter links of helper frames. The targets and the operator are read in
// assignment_targets.cpp, the short path of plain assignments is plain_assignment.cpp.
#pragma once

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/command_codes.h"
#include "core/program_buffer.h"
#include "runtime/variables.h"

namespace tamrie {

struct TCallFrame;
struct TStepContext;
struct TKeptAssignmentForm;
struct TBlockState;

enum TAssignOperator : int {
    OpAssign = 0,
    OpAdd = 1,
    OpSubtract = 2,
    OpMultiply = 3,
    OpDivide = 4,
    OpRemainder = 5,
};

// Like every reader here, these take the token at RunPos as current (TokenCode and TokenClass
// describe it) and leave the token at the new RunPos current.
//
// One variable reference at RunPos into node (the block is the one of the icon's bank): 1 for
// XY, -1 for the other compounds (slots 145-150), 0 otherwise; count is 1, 2 or 4 and index the
// element number of an indexed variable. RunPos ends behind the reference.
int ReadAssignmentTarget(TVariableBlock &block, TVariableNode &node, int32_t &index, int &count);
// The targets of an assignment at RunPos: total counts every variable and slice element,
// components the targets' common component count.
void ReadTargetList(TVariableNodeList &list, int64_t &total, TVariableBlock *globals, TVariableBlock *locals,
                    int &components);
// Passes over the variable references at RunPos; gives the component count of the last one
// (0 when none). With stopOnKindChange it stops before a reference whose count differs.
int SkipVariableReference(bool stopOnKindChange);
// The plain slots that make up a slot (the compounds 144-147 and 149 take two or four of
// 136-143; any other slot is itself) and the node flags of their kind; gives their count.
int CompoundParts(int slot, std::array<int, 4> &parts, uint8_t &flags);
// Whether an assignment operator follows the variable references at RunPos; nothing moves.
bool IsAssignmentAhead();
// The operator at RunPos, consumed (=, increase, decrease, or +, -, *, /, % followed by =): an
// TAssignOperator, or -1 (nothing consumed) when none stands there.
int ReadAssignmentOperator();

// The assignment at RunPos when it is a plain one (one numeric variable, no array, an operator
// and a number), carried out; false, with nothing moved and nothing done, when the general path
// must read it. The word at RunPos need not be current.
bool ExecutePlainAssignment();
struct TTokenReaderState;
struct TTokenState;
struct TDocument;
struct TNumberState;
struct TKeptForms;
struct TSwitchValueState;
struct TEvaluationErrors;
struct TStackBudget;
class TRunHost;

// The states a kept assignment reads and writes. They belong to the run, so the step looks them
// up once a slice; a statement carried out elsewhere looks them up where it stands.
struct TKeptStepStates {
    TTokenReaderState &reader;
    TTokenState &token;
    TDocument &document;
    TNumberState &numbers;
    TKeptForms &forms;
    TVariablesState &variables;
    TSwitchValueState &switchValues;
    TEvaluationErrors &errors;
    TStackBudget &budget;
    // Asked at every store whether the variables panel is shown.
    TRunHost &host;
};
TKeptStepStates LookUpKeptStepStates();

// The statement whose first word the step has just fetched (RunPos behind it), carried out from
// its kept plain assignment or (element) assignment to an array element as the dispatch would
// carry it out; false, with nothing moved and nothing done, where the dispatch must. Asked only
// when the table holds one of those there.
bool RunKeptAssignmentStatement(const TKeptStepStates &states, bool element);
// The room a slice has left for the steps a kept form takes at once, counted as the step loop
// counts them: a step is begun (steps) before it runs and done (stepsDone) once it has, and the
// command it fetched stands as the step's current command while it runs. blocks: the repeat
// stack the block ends and loop heads among those steps go back on, and whether it holds an
// entry of the current helper level (blocksOpen); counting: that entry is a loop over one
// statement whose fetch the step before counted. behindIf: where the statement a kept if fetched
// behind its condition is left to the step loop, that statement's context.
struct TStepRoom {
    int &steps;
    int limit;
    uint64_t &stepsDone;
    TIconCode &currentCommand;
    TBlockState &blocks;
    bool blocksOpen = false;
    bool counting = false;
    TStepContext *behindIf = nullptr;
};
// How the steps a kept form took at once left the slice: its gates as they stood (Still), a loop
// passed over by its head (Done: the step loop asks its gates again), a block end gone back to
// a loop's head that must be read (LoopHead: the step loop takes the head), or a kept if's step
// under way, its condition taken and the statement it fetched behind it (the step's current
// command, behindIf on it) left to the step loop to carry out in that step (BehindIf).
enum class TStepsTaken : uint8_t { Still, Done, LoopHead, BehindIf };
// Behind a kept plain assignment the step carried out after a Still step (the reader on the word
// it ended on), or from the statement the reader is on, while the slice has room: the line ends,
// the kept assignments (to a variable or an array element), the kept ifs with the kept statement,
// block end, bracket or pass their step takes behind the condition, the kept else's pass, and the
// block ends of counted blocks, of an if's block and of while and for loops whose head goes back
// from its kept form, each a step of its own taken as the step loop would take it. The step loop
// looked at what else such a step looks at when it fetched the first (no switch, the shortcuts
// on), none of which those steps change; the fetches of a loop over one statement are counted as
// the step loop counts them. A statement that must be read is left to the next step, which
// fetches it anew.
TStepsTaken RunKeptAssignmentSteps(const TKeptStepStates &states, TStepRoom room);
// The same outside any block of a helper's level, right behind the kept call statement that
// entered it (the reader on the helper's first word): the call found its form in the table of
// the program's revision and the kept readings computable, which none of these steps changes.
// steps, limit, stepsDone and currentCommand as the room holds them; locals: the helper's block;
// panelShown: whether the variables panel was shown when the call refreshed it, which none of
// these steps changes.
void RunKeptHelperLines(const TKeptStepStates &states, int &steps, int limit, uint64_t &stepsDone,
                        TIconCode &currentCommand, TVariableBlock *locals, bool panelShown);
// The assignment to an element of a one-dimensional numeric array at RunPos carried out from what
// its reading in an earlier round kept (the index and the value computed again, the array looked
// up as it is now); false, with nothing moved and nothing done, where it must be read.
bool RunKeptElementAssignment();
// The assignment operator behind a plain numeric variable at pos: its TAssignOperator and how
// many words it takes, or -1 when the words there are not one (the general path decides what
// they are).
int PlainAssignmentOperator(int32_t pos, int &words);
// A helper's parameter given a plain number ("local = number", RunPos on the local, one plain
// numeric local of the helper's block locals), bound as BindHelperArguments binds it; false,
// with nothing moved and nothing done, when the general binding must read it.
bool BindPlainParameter(TVariableBlock &locals);
// The for loop's test (RunPos on the word after the for icon) when its variable is a plain
// numeric one and its start, end and step are numbers the direct computation gives: carried out
// as ForLoopTest carries it out, with enter telling whether the body runs; false, with nothing
// moved and nothing done, when ForLoopTest must read it.
bool PlainForLoopTest(bool &enter);
// The head of a for loop carried out from what its reading in an earlier round kept, RunPos
// behind the for word: its start, end and step computed again, the variable given its start or
// stepped, and the loop entered (the repeat entry pushed, the reader on the body's first word)
// or passed over, as LoopEntry does with PlainForLoopTest. False, with nothing done, where the
// head must be read: none kept, a part the short path gives no value for now, or too few items
// left for the head.
bool RunKeptForHead();
// The same with the run's states the step looked up once a slice.
bool RunKeptForHead(const TKeptStepStates &states, TBlockState &b);
// The assignment statement; RunPos on its first target. RunPos ends behind the statement.
void ExecuteAssignment();
// The right-hand side at RunPos, up to count components; count becomes the number read when
// fewer were there. Components not read are 1. Gives whether the value came in pixels (object
// positions, points and areas).
bool EvalValueComponents(TValueComponents &values, TVariableNode &sliceSource, int &count);
// Stores values into one target with the operator. sliceSource (may be null) is the first
// element of a source slice (values.flags has NodeSlice).
void StoreVariableValue(TVariableNode &node, TValueComponents &values, int op, const TVariableNode *sliceSource,
                        bool pixel);
// One integer or real component of a target stored with the operator, the rule every store of
// a number follows: the operator applied to the current value and v (an XY component in pixels
// when cellSize is not 0), real results kept, integer ones truncated toward zero, a result that
// is no number or does not fit reported as an impossible operation with the value unchanged,
// and the stored value passed through the parameter links. False when a division by zero ended
// the target (error trapping on), so that its later components are not stored either.
bool StoreNumberComponent(void *cell, uint8_t flags, double v, int op, int cellSize);

// The number in an integer or real cell (by NodeReal of flags), and a number stored into one
// (integers truncated toward zero); false when it does not fit.
// Inline, as PutNumber and LinkCount: every plain assignment of a loop goes through them.
inline double CellValue(const void *cell, uint8_t flags)
{
    if (flags & NodeReal)
        return static_cast<const TRealCell *>(cell)->value;
    return static_cast<const TIntCell *>(cell)->value;
}
// Whether v truncated toward zero lies within a whole-number cell's range: the bounds are exact
// doubles, so the test needs no truncation, and a NaN or an infinity fails it.
inline bool WholePartFits(double v) { return v > -2147483649.0 && v < 2147483648.0; }
// Whether PutNumber takes v into a cell of the kind flags tell.
inline bool NumberFits(uint8_t flags, double v)
{
    if (flags & NodeReal)
        return std::isfinite(v);
    return WholePartFits(v);
}
inline bool PutNumber(void *cell, uint8_t flags, double v)
{
    if (flags & NodeReal) {
        if (!std::isfinite(v))
            return false;
        auto *c = static_cast<TRealCell *>(cell);
        c->value = v;
        c->defined = 1;
        return true;
    }
    if (!WholePartFits(v))
        return false;
    auto *c = static_cast<TIntCell *>(cell);
    // The conversion truncates toward zero.
    c->value = static_cast<int32_t>(v);
    c->defined = 1;
    return true;
}
// The parameter links alive in all frames.
inline uint32_t &LinkCount() { return VariablesState().ParameterLinkCount; }

// A helper call's arguments at RunPos: fills the frame at index CallDepth (not yet counted)
// with a fresh local block and the parameter links; RunPos ends behind the arguments.
void BindHelperArguments();
// The rest of a binding from the word at RunPos on into the frame at index CallDepth, whose
// block is attached already: the parameters left and, when the arguments are in brackets, the
// closing one. RunPos ends behind the arguments.
void BindArgumentsFrom(TCallFrame &frame, bool bracket);
// A helper's plain local given a number at pos (`local := number` or `local = number`) kept as
// BindPlainParameter reads it: 1 kept, 0 the number not read yet, -1 words it does not read.
int KeepPlainParameter(int32_t pos, TKeptAssignmentForm &kept);
// The value of a kept parameter stored into the helper's block as its binding stores it, RunPos
// on the parameter's end (where a failing store shows its error); the token there is read only
// for a store that may report.
void StoreKeptParameter(const TKeptAssignmentForm &form, TVariableBlock &locals, double v);
// A cell of some variable was just stored: copies it through the parameter links of every
// frame from the innermost out.
void PropagateLinkedValue(void *cell, uint8_t flags);
// Drops the parameter links into cells of [begin, end), storage that is about to go (array
// elements rebuilt by a declaration).
void ForgetLinksInto(const void *begin, const void *end);

} // namespace tamrie
