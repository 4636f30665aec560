// The step loop takes two steps without the dispatch's general tests: a line end, and the head of
// a while or for loop that a block end jumped back to; and the readers take their short paths
// (expressions computed directly or read again from what was read before, plain assignments and
// compound ones on whole numbers, reals and array elements, the for loop's head, conditions,
// helper parameters given numbers). Each program here runs three times: with every short path,
// with the readers' short paths but without the step loop's, and with none, and after every
// slice the runs must stand in the same state: the same steps done, the same reader position and
// word, the same loop stack, the same values, the same error with its code, trapped number and
// place. The loops are short, so the slices' ends fall on every kind of step in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/icon_codes.h"
#include "core/token_state.h"
#include "interpreter/blocks.h"
#include "interpreter/conditions.h"
#include "interpreter/numbers.h"
#include "interpreter/run_scene.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "support/program_builder.h"
#include "support/run_harness.h"

namespace tamrie {
namespace {

using test::TRunHarness;

// A variable's code is a fixed base plus its number, so Global(3) is 203003 and Local(2) is
// 204002. Being constexpr, both can define the constants below and fill the case tables.
constexpr TIconCode Global(int n) { return 203000 + n; }
constexpr TIconCode Local(int n) { return 204000 + n; }
// The cases share these three counters, and many programs read them before assigning them, so the
// three runs of a program compare fairly only if each of them starts from the same variable
// values.
constexpr TIconCode I = Global(1), J = Global(2), S = Global(3);
constexpr TIconCode R = 206001, Arr = Global(121);
// Text variables. They are not among the watched values, so a text that differs shows up only
// through what depends on it, such as how many rounds a while loop comparing T with T2 makes.
constexpr TIconCode T = 209001, T2 = 209002;

// What a run shows after a slice.
struct TSnapshot {
    // Counted from the start of the run, not the raw counter of the step loop, so that runs made
    // one after the other can be compared.
    uint64_t steps = 0;
    // The reader's place and the items it still has. A short path that computes the right value
    // but stops one code too early or too late is caught here, before the next statement goes
    // astray.
    int32_t pos = 0, left = 0;
    TIconCode token = 0, command = 0;
    int32_t repeatState = 0;
    // One entry for each open loop, in the order of the loop stack. This list and repeatKinds are
    // filled in pairs and have the same length; Describe relies on that when it indexes both by
    // the size of this one.
    std::vector<int32_t> repeatCounts;
    std::vector<int32_t> repeatKinds;
    int32_t callDepth = 0, switchDepth = 0;
    // The loop's own flags are numbers; they are reduced to zero or not zero here, so two runs may
    // hold different non-zero marks and still be equal.
    bool inSwitch = false, caseMatched = false, breakPending = false, exitPending = false;
    // Kept as the raw number, unlike the flags above, so two different non-zero values count as a
    // difference.
    uint8_t forStartPending = 0;
    // The watched variables in the order of the watched list, empty once the run has ended. They
    // are compared as exact doubles: a real that a short path rounds differently in its last bit
    // makes the snapshots unequal.
    std::vector<double> values;
    // The column from the run scene's record, which shows whether steps and turns have had the
    // same effect so far.
    int column = 0;
    bool running = false, closed = false;
    std::string errorClass, errorText;
    // Place, code and trapped number of an error. The trapped number matters for programs that
    // begin with SystemError: they go on after a fault, so the error text stays empty and this
    // field has to show that the fault was noticed alike.
    int32_t errorPos = 0, errorCode = 0, trapped = 0;
    // Compares all the fields, so a field added to this struct takes part at once. It must then
    // also be filled in Take, or it is equal everywhere and tests nothing, and be printed in
    // Describe, or a failure shows two texts that look the same.
    bool operator==(const TSnapshot &) const = default;
};

// Turns a snapshot into one line for a failure message. Flags print as 0 or 1 with no space
// between a pair: "break/exit 10" means a break is pending and an exit is not.
std::string Describe(const TSnapshot &s)
{
    std::string counts;
    // Each open loop prints as count/kind, so "[4/1 2/3 ]" is a stack of two loops, the one with
    // count 4 at index 0.
    for (size_t i = 0; i < s.repeatCounts.size(); ++i)
        counts += std::to_string(s.repeatCounts[i]) + "/" + std::to_string(s.repeatKinds[i]) + " ";
    std::string values;
    // std::to_string prints six decimals, while the comparison is exact. Two snapshots can
    // therefore print the same values and still differ, when the difference is smaller than the
    // last printed digit.
    for (double v : s.values)
        values += std::to_string(v) + " ";
    // The switch part reads depth, slash, then the in-switch and the case-matched flag: "switches
    // 1/10" is one switch deep, inside it, with no case matched yet.
    return "steps " + std::to_string(s.steps) + ", pos " + std::to_string(s.pos) + ", left " +
           std::to_string(s.left) + ", token " + std::to_string(s.token) + ", command " + std::to_string(s.command) +
           ", repeat state " + std::to_string(s.repeatState) + ", repeats [" + counts + "], calls " +
           std::to_string(s.callDepth) + ", switches " + std::to_string(s.switchDepth) + "/" +
           std::to_string(s.inSwitch) + std::to_string(s.caseMatched) + ", break/exit " +
           std::to_string(s.breakPending) + std::to_string(s.exitPending) + ", for start " +
           std::to_string(s.forStartPending) + ", values [" + values + "], column " + std::to_string(s.column) +
           ", running " + std::to_string(s.running) + ", closed " + std::to_string(s.closed) + ", error " +
           s.errorClass + " '" + s.errorText + "' at " + std::to_string(s.errorPos) + " code " +
           std::to_string(s.errorCode) + " trapped " + std::to_string(s.trapped);
}

// Gathers the state from two sources: the harness gives the variables, the error and whether the
// run goes on, and the interpreter's state functions, which take no run as an argument, give the
// rest. It must therefore be called right after a slice of that same run, before another run is
// started. It changes nothing in the interpreter's state itself.
TSnapshot Take(const TRunHarness &h, uint64_t stepsBefore, const std::vector<TIconCode> &watched)
{
    TSnapshot s;
    const TStepLoopState &loop = StepLoopState();
    const TBlockState &b = BlockState();
    // With 120 steps on the counter when the run began and 150 now, the snapshot holds 30.
    s.steps = loop.StepsDone - stepsBefore;
    s.pos = RunPos();
    s.left = RunItemsLeft();
    s.token = TokenState().TokenCode;
    s.command = loop.CurrentCommand;
    s.repeatState = loop.StatementRepeatState;
    // Entries below RepeatDepth belong to loops still open. Those at or above it are left out, so
    // what closed loops left behind in the arrays cannot make two runs look different.
    for (int32_t i = 0; i < b.RepeatDepth; ++i) {
        s.repeatCounts.push_back(b.RepeatCount[static_cast<size_t>(i)]);
        s.repeatKinds.push_back(b.RepeatKind[static_cast<size_t>(i)]);
    }
    s.callDepth = b.CallDepth;
    s.switchDepth = loop.SwitchDepth;
    // The three-way state of a switch (depth, inside, matched) is taken whole, because a loop's
    // end can close a switch and a short path for block ends has to do the same.
    s.inSwitch = loop.InSwitch != 0;
    s.caseMatched = loop.CaseMatched != 0;
    s.breakPending = WaitState().BreakPending != 0;
    s.exitPending = WaitState().ExitPending != 0;
    // Tells whether a for loop's head is still to be read as a start or as a later round, which a
    // slice's end may fall between.
    s.forStartPending = ForLoopState().ForStartPending;
    // Variables are read only while the program runs. In the snapshot of the slice that ended the
    // run the list is empty, and the comparison then rests on the steps, the position and the
    // error.
    if (h.running())
        for (TIconCode code : watched)
            s.values.push_back(h.number(code));
    s.column = RunSceneRecord().column;
    s.running = h.running();
    s.closed = h.closed();
    s.errorClass = h.errorClass();
    s.errorText = h.errorText();
    s.errorPos = h.errorPos();
    // These two come from the evaluation errors' own state and not from the harness, so they are
    // there for a trapped fault too, when the harness has no error to report.
    s.errorCode = EvaluationErrors().ProgramErrorCode;
    s.trapped = EvaluationErrors().TrappedErrorNumber;
    return s;
}

// The run slice by slice, until it ends or maxSlices were run.
std::vector<TSnapshot> RunSlices(const ProgramBuilder &program, bool shortcuts, bool shortPaths,
                                 const std::vector<TIconCode> &watched, int32_t speed, int maxSlices)
{
    // A new harness for each run, so that the three runs of a program do not share one.
    TRunHarness h;
    // Set before start and again after it: the first holds for whatever start reads, the second
    // for the slices, whether or not start sets the number state anew.
    NumberState().ShortPathsOn = shortPaths;
    h.start(program, speed);
    NumberState().ShortPathsOn = shortPaths;
    // Set after start, since it concerns the step loop, whose work begins with the slices. When
    // false, line ends and loop heads go through the general dispatch.
    StepLoopState().DispatchShortcuts = shortcuts;
    // Taken after start and before the first slice, so each snapshot counts just the steps of this
    // run's slices.
    const uint64_t before = StepLoopState().StepsDone;
    std::vector<TSnapshot> slices;
    // The run is checked before each slice, so a program that already stopped in start gives an
    // empty list. The limit is what ends a program that never stops by itself, such as the
    // infinity loop.
    for (int i = 0; i < maxSlices && h.running(); ++i) {
        h.slice();
        // Taken even when this slice ended the run, so the last snapshot holds the final error, or
        // its absence.
        slices.push_back(Take(h, before, watched));
    }
    // Both switches are shared state that outlives the harness. They go back to on here, so that a
    // test that runs later in the same process does not inherit the settings of this run.
    StepLoopState().DispatchShortcuts = true;
    NumberState().ShortPathsOn = true;
    return slices;
}

// Puts the codes into a program one for one and in order. Numbers are not converted: a case writes
// 40 as Digit(4), Digit(0), so that the readers have to assemble it as they do in a real program.
ProgramBuilder Program(const std::vector<TIconCode> &codes)
{
    ProgramBuilder p;
    for (TIconCode c : codes)
        p.add(c);
    return p;
}

// The run without short paths is the reference, and the two others are held against it slice by
// slice. No expected values are written down: a case only says whether the general run ends with
// an error. A new short path is covered by adding a program that reaches it, preferably in a later
// round of a loop, where something kept from the first round could be out of date.
TEST(StepShortcuts, LoopsWithAndWithoutTheShortPathsGoTheSameWay)
{
    // One program and what is known about its general run. The members are filled in order, so a
    // case that gives a speed must give the error text before it, even an empty one.
    struct Case {
        const char *name;
        // Signs made of two characters are two codes here: PlusOp, AssignOp adds to a variable,
        // CmdLess, CmdEqual is "at most", and CmdIf, CmdIf opens a switch. CmdEqual after an array
        // at the start of a statement gives its size, while AssignOp stores a value.
        std::vector<TIconCode> codes;
        // What the general run ends with, so that each case is known to reach what it tests.
        std::string error;
        // Handed to the harness's start. One case, with steps in a loop, runs at 5; the others
        // leave this out and get 10.
        int32_t speed = 10;
    };
    // Short names for two digits that the programs use often, as loop limits, counts and divisors.
    // They are codes of digits, not numbers, and can stand wherever Digit(3) or Digit(5) could.
    const TIconCode N3 = Digit(3), N5 = Digit(5);
    const std::vector<Case> cases = {
        {"a while loop over a block",
         {WhileCycle, I, CmdLess, Digit(4), Digit(0), BlockOpen, I, IncreaseOp, EndOfLine, S, PlusOp, AssignOp, I,
          BlockClose},
         ""},
        {"a while loop over one statement", {WhileCycle, I, CmdLess, Digit(4), Digit(0), EndOfLine, I, IncreaseOp}, ""},
        {"a while head on its own line before its block",
         {WhileCycle, I, CmdLess, Digit(9), EndOfLine, EndOfLine, BlockOpen, EndOfLine, I, IncreaseOp, EndOfLine,
          BlockClose, EndOfLine, S, AssignOp, I},
         ""},
        {"a for loop over a block",
         {ForCycle, ParenOpen, I, CommaSeparator, Digit(1), CommaSeparator, Digit(2), Digit(5), ParenClose, BlockOpen,
          S, PlusOp, AssignOp, I, BlockClose},
         ""},
        {"a for loop over one statement",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(2), Digit(5), S, PlusOp, AssignOp, I}, ""},
        {"a for loop counting down with a step",
         {ForCycle, I, AssignOp, Digit(3), Digit(0), CommaSeparator, Digit(1), CommaSeparator, MinusOp, N3, BlockOpen,
          S, IncreaseOp, BlockClose},
         ""},
        {"a for loop whose body changes its variable",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(4), Digit(0), BlockOpen, I, PlusOp, AssignOp, N3,
          EndOfLine, S, IncreaseOp, BlockClose},
         ""},
        {"nested for and while loops",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, J, AssignOp, Digit(0), EndOfLine, WhileCycle,
          J, CmdLess, I, BlockOpen, J, IncreaseOp, EndOfLine, S, IncreaseOp, BlockClose, BlockClose},
         ""},
        {"a while loop as the one statement of a for loop",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, N3, WhileCycle, J, CmdLess, I, TimesOp, Digit(7), J,
          IncreaseOp, EndOfLine, S, AssignOp, J},
         ""},
        {"a counted repeat whose block begins with a while loop",
         {N5, BlockOpen, WhileCycle, J, CmdLess, N3, BlockOpen, J, IncreaseOp, BlockClose, EndOfLine, J, AssignOp,
          Digit(0), EndOfLine, S, IncreaseOp, BlockClose},
         ""},
        // A count in front of a loop counts down the loop's own statement: the loop's block is
        // left open.
        {"a counted while loop (a repeated single statement)",
         {N3, WhileCycle, I, CmdLess, N5, BlockOpen, I, IncreaseOp, BlockClose, EndOfLine, S, IncreaseOp},
         "not empty"},
        {"a counted for loop over one statement",
         {N3, ForCycle, I, AssignOp, Digit(1), CommaSeparator, N3, S, IncreaseOp, EndOfLine, J, IncreaseOp},
         "not empty"},
        {"a break out of two loops",
         {WhileCycle, Digit(1), BlockOpen, I, IncreaseOp, EndOfLine, WhileCycle, Digit(1), BlockOpen, J, IncreaseOp,
          EndOfLine, CmdIf, J, CmdGreater, Digit(7), CmdBreak, Digit(2), EndOfLine, BlockClose, BlockClose, EndOfLine, S,
          AssignOp, Digit(9)},
         ""},
        {"a break out of one loop each round",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(9), BlockOpen, WhileCycle, Digit(1), BlockOpen, J,
          IncreaseOp, EndOfLine, CmdIf, J, CmdGreater, I, CmdBreak, BlockClose, EndOfLine, S, IncreaseOp, BlockClose},
         ""},
        {"an exit from a helper's loop",
         {N3, BlockOpen, CmdCallHelper, Digit(1), EndOfLine, S, IncreaseOp, BlockClose, EndOfLine, HelperHeader,
          Digit(1), EndOfLine, WhileCycle, Digit(1), BlockOpen, J, IncreaseOp, EndOfLine, CmdIf, J, CmdGreater, Digit(7),
          CmdExit, BlockClose},
         ""},
        // The call is the statement the count repeats: its return gives the countdown back.
        {"a counted call statement",
         {N3, CmdCallHelper, Digit(1), EndOfLine, S, IncreaseOp, EndOfLine, CmdExit, EndOfLine, HelperHeader, Digit(1),
          EndOfLine, J, IncreaseOp, EndOfLine, I, PlusOp, AssignOp, J},
         ""},
        {"a helper called in a counted loop's block",
         {N5, BlockOpen, CmdCallHelper, Digit(1), BlockClose, EndOfLine, CmdExit, EndOfLine, HelperHeader, Digit(1),
          EndOfLine, J, IncreaseOp},
         ""},
        {"a loop in a helper with a local counter",
         {N3, BlockOpen, CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, N3, ParenClose, EndOfLine, S,
          IncreaseOp, BlockClose, EndOfLine, HelperHeader, Digit(1), EndOfLine, ForCycle, Local(2), AssignOp, Digit(1),
          CommaSeparator, Local(1), BlockOpen, J, PlusOp, AssignOp, Local(2), BlockClose},
         ""},
        // The loop's end closes the switch of its level, so the next case mark is no statement.
        {"a loop as a switch's case",
         {CmdIf, CmdIf, Digit(2), EndOfLine, CmdEqual, Digit(1), BlockOpen, S, IncreaseOp, BlockClose, EndOfLine,
          CmdEqual, Digit(2), WhileCycle, I, CmdLess, Digit(6), BlockOpen, I, IncreaseOp, EndOfLine, J, IncreaseOp,
          BlockClose, EndOfLine, CmdEqual, N3, BlockOpen, S, IncreaseOp, BlockClose, EndOfLine, S, AssignOp, Digit(7)},
         "not empty"},
        {"a loop inside a switch's block case",
         {CmdIf, CmdIf, Digit(2), EndOfLine, CmdEqual, Digit(1), BlockOpen, S, IncreaseOp, BlockClose, EndOfLine,
          CmdEqual, Digit(2), BlockOpen, WhileCycle, I, CmdLess, Digit(6), BlockOpen, I, IncreaseOp, EndOfLine, J,
          IncreaseOp, BlockClose, EndOfLine, BlockClose, EndOfLine, CmdEqual, N3, BlockOpen, S, IncreaseOp, BlockClose,
          EndOfLine, S, AssignOp, Digit(7)},
         ""},
        {"a switch inside a loop",
         {WhileCycle, I, CmdLess, Digit(6), BlockOpen, I, IncreaseOp, EndOfLine, CmdIf, CmdIf, I, EndOfLine, CmdEqual,
          Digit(1), S, IncreaseOp, EndOfLine, CmdEqual, N3, J, IncreaseOp, EndOfLine, BlockClose, EndOfLine, S, PlusOp,
          AssignOp, J},
         ""},
        {"an infinity loop", {CmdInfinity, BlockOpen, I, IncreaseOp, EndOfLine, BlockClose}, ""},
        {"a do-while block",
         {BlockOpen, I, IncreaseOp, EndOfLine, BlockClose, WhileAfterBlock, I, CmdLess, Digit(9), EndOfLine, S,
          AssignOp, I},
         ""},
        {"a division by zero in the head of a later round",
         {WhileCycle, Digit(1), Digit(0), DivideOp, ParenOpen, N5, MinusOp, I, ParenClose, CmdGreater, Digit(0),
          BlockOpen, I, IncreaseOp, BlockClose},
         "not empty"},
        {"a division by zero in a for loop's end, trapped",
         {SystemError, Digit(0), EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(1), Digit(0),
          DivideOp, ParenOpen, N5, MinusOp, I, ParenClose, BlockOpen, S, IncreaseOp, EndOfLine, CmdIf, S, CmdGreater,
          Digit(9), CmdBreak, EndOfLine, BlockClose},
         ""},
        {"a for head that reads an undeclared array's element in a later round",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(2), BlockOpen, S, IncreaseOp, EndOfLine,
          ForCycle, J, AssignOp, Digit(1), CommaSeparator, I, BlockOpen, J, IncreaseOp, BlockClose, BlockClose},
         ""},
        {"a block end without its loop", {I, IncreaseOp, EndOfLine, BlockClose, EndOfLine}, "not empty"},
        {"a loop left open at the end", {WhileCycle, I, CmdLess, N3, BlockOpen, I, IncreaseOp, EndOfLine}, "not empty"},
        {"steps in a loop at a slow speed",
         {WhileCycle, I, CmdLess, N3, BlockOpen, I, IncreaseOp, EndOfLine, CmdStep, EndOfLine, BlockClose}, "", 5},
        {"turns in a for loop at full speed",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(9), BlockOpen, CmdRight, EndOfLine, CmdStep,
          BlockClose},
         ""},
        {"line ends and empty fields between statements",
         {I, IncreaseOp, EndOfLine, EndOfLine, EmptyField, EndOfLine, LineSplit, J, IncreaseOp, EndOfLine}, ""},
        // The shapes of the speed workloads, small.
        {"a counted loop adding a remainder",
         {N5, Digit(0), BlockOpen, I, AssignOp, I, PlusOp, Digit(1), EndOfLine, S, AssignOp, S, PlusOp, I, ModuloOp,
          Digit(7), BlockClose},
         ""},
        {"compound assignments in a counted loop",
         {N5, Digit(0), BlockOpen, I, PlusOp, AssignOp, Digit(1), EndOfLine, S, PlusOp, AssignOp, I, ModuloOp, Digit(7),
          BlockClose},
         ""},
        {"a while loop counting down",
         {I, AssignOp, Digit(4), Digit(0), EndOfLine, WhileCycle, I, CmdGreater, Digit(0), BlockOpen, S, PlusOp,
          AssignOp, I, ModuloOp, Digit(7), EndOfLine, I, MinusOp, AssignOp, Digit(1), BlockClose},
         ""},
        {"a real accumulator, added to and taken from",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(4), Digit(0), BlockOpen, R, PlusOp, AssignOp, I,
          ModuloOp, Digit(7), EndOfLine, R, MinusOp, AssignOp, I, DivideOp, Digit(4), EndOfLine, S, AssignOp, R,
          BlockClose},
         ""},
        {"a whole number and a real computed together",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(9), BlockOpen, R, AssignOp, I, PlusOp, R, EndOfLine,
          R, AssignOp, I, DivideOp, R, EndOfLine, S, AssignOp, I, TimesOp, R, BlockClose},
         ""},
        {"a real for variable stepping by a half",
         {ForCycle, R, AssignOp, Digit(1), CommaSeparator, N5, CommaSeparator, Digit(0), DecimalPointIcon, N5,
          BlockOpen, S, IncreaseOp, BlockClose},
         ""},
        {"nested for loops counting products divisible by three",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(9), BlockOpen, ForCycle, J, AssignOp, Digit(1),
          CommaSeparator, Digit(9), BlockOpen, CmdIf, ParenOpen, I, TimesOp, J, ParenClose, ModuloOp, N3, CmdEqual,
          Digit(0), S, PlusOp, AssignOp, Digit(1), EndOfLine, BlockClose, BlockClose},
         ""},
        {"ifs with block bodies on both sides, nested, and last in a counted block",
         {N5, Digit(0), BlockOpen, I, IncreaseOp, EndOfLine, CmdIf, I, ModuloOp, N3, CmdEqual, Digit(0), BlockOpen,
          CmdIf, I, CmdGreater, N5, BlockOpen, S, IncreaseOp, BlockClose, BlockClose, CmdElse, BlockOpen, J,
          IncreaseOp, BlockClose, EndOfLine, CmdIf, I, ModuloOp, Digit(2), CmdEqual, Digit(0), R, PlusOp, AssignOp, I,
          BlockClose},
         ""},
        {"an else read each time, and a while body that begins with a text",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, N5, BlockOpen, CmdIf, I, CmdGreater, N3, S, IncreaseOp,
          CmdElse, BlockOpen, T, AssignOp, Num2Str, ParenOpen, I, ParenClose, EndOfLine, J, AssignOp, Digit(0),
          EndOfLine, WhileCycle, J, CmdLess, I, BlockOpen, T2, AssignOp, T, EndOfLine, J, IncreaseOp, BlockClose,
          BlockClose, BlockClose},
         ""},
        {"nested while loops with a condition on a product",
         {WhileCycle, I, CmdLess, Digit(8), BlockOpen, I, IncreaseOp, EndOfLine, J, AssignOp, Digit(0), EndOfLine,
          WhileCycle, J, CmdLess, Digit(8), BlockOpen, J, IncreaseOp, EndOfLine, CmdIf, ParenOpen, I, TimesOp, J,
          ParenClose, ModuloOp, N3, CmdEqual, Digit(0), R, AssignOp, R, PlusOp, Digit(1), EndOfLine, BlockClose,
          BlockClose, EndOfLine, S, AssignOp, R},
         ""},
        {"an array filled and summed by for loops",
         {Arr, CmdEqual, Digit(2), Digit(0), EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(2),
          Digit(0), BlockOpen, Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp, I, BlockClose, EndOfLine, ForCycle,
          J, AssignOp, Digit(1), CommaSeparator, N3, BlockOpen, ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(2),
          Digit(0), BlockOpen, R, PlusOp, AssignOp, Arr, IndexOpen, I, IndexClose, EndOfLine, Arr, IndexOpen, I,
          IndexClose, MinusOp, AssignOp, Digit(1), BlockClose, BlockClose, EndOfLine, S, AssignOp, R},
         ""},
        {"a counted block whose body of assignments, an element and line ends fills and sums an array",
         {Arr, CmdEqual, Digit(4), Digit(0), EndOfLine, Digit(4), Digit(0), BlockOpen, I, AssignOp, I, PlusOp,
          Digit(1), EndOfLine, Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp, N3, EndOfLine, S, AssignOp, S,
          PlusOp, Arr, IndexOpen, I, IndexClose, EndOfLine, BlockClose},
         ""},
        // Rounds of eight and nine steps: slices begin on each of them in turn.
        {"slices that begin on each step of a for loop's block with an element, an if and an else",
         {Arr, CmdEqual, Digit(6), Digit(0), EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(6),
          Digit(0), BlockOpen, Arr, IndexOpen, I, IndexClose, AssignOp, I, TimesOp, Digit(2), EndOfLine, R, AssignOp,
          R, PlusOp, I, EndOfLine, CmdIf, I, ModuloOp, N3, CmdEqual, Digit(0), S, IncreaseOp, CmdElse, J, IncreaseOp,
          EndOfLine, BlockClose},
         ""},
        {"an array element read past its end in a later round",
         {Arr, CmdEqual, N5, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(9), BlockOpen, S, PlusOp,
          AssignOp, Arr, IndexOpen, I, IndexClose, BlockClose},
         "not empty"},
        {"an array element written past its end in a later round",
         {Arr, CmdEqual, N5, EndOfLine, ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(9), BlockOpen, Arr,
          IndexOpen, I, IndexClose, AssignOp, I, BlockClose},
         "not empty"},
        {"a helper called with a for loop's counter",
         {ForCycle, J, AssignOp, Digit(1), CommaSeparator, Digit(2), Digit(0), CmdCallHelper, Digit(1), ParenOpen,
          Local(1), AssignOp, J, ParenClose, EndOfLine, S, AssignOp, R, EndOfLine, HelperHeader, Digit(1), EndOfLine, R,
          PlusOp, AssignOp, Local(1)},
         ""},
        {"a helper called at the end of a for loop's block",
         {ForCycle, J, AssignOp, Digit(1), CommaSeparator, Digit(2), Digit(0), BlockOpen, S, IncreaseOp, EndOfLine,
          CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, J, ParenClose, BlockClose, EndOfLine, S, AssignOp, R,
          EndOfLine, HelperHeader, Digit(1), EndOfLine, R, PlusOp, AssignOp, Local(1)},
         ""},
        {"a division by zero in a compound assignment, trapped",
         {SystemError, Digit(0), EndOfLine, ForCycle, I, AssignOp, Digit(0), CommaSeparator, N3, BlockOpen, S,
          AssignOp, Digit(6), Digit(0), EndOfLine, S, DivideOp, AssignOp, I, EndOfLine, R, PlusOp, AssignOp, S,
          BlockClose},
         ""},
        {"a division by zero in a while condition of a later round",
         {WhileCycle, N5, DivideOp, ParenOpen, N3, MinusOp, I, ParenClose, BlockOpen, I, IncreaseOp, BlockClose},
         "not empty"},
        // Loop heads carried out from what the first round's reading kept.
        {"a while condition joined by and",
         {WhileCycle, I, CmdLess, N5, CmdAnd, J, CmdLess, N3, BlockOpen, I, IncreaseOp, EndOfLine, CmdIf, I, CmdGreater,
          Digit(2), J, IncreaseOp, BlockClose},
         ""},
        {"a while condition of comparisons joined by bits",
         {WhileCycle, ParenOpen, I, CmdLess, N3, ParenClose, BitOr, ParenOpen, J, CmdLess, N5, ParenClose, BlockOpen, I,
          IncreaseOp, EndOfLine, J, IncreaseOp, BlockClose},
         ""},
        {"a while loop comparing a real",
         {WhileCycle, R, CmdLess, CmdEqual, N3, BlockOpen, I, IncreaseOp, EndOfLine, R, PlusOp, AssignOp, I, DivideOp,
          Digit(4), BlockClose},
         ""},
        {"a while loop whose condition is a lone variable",
         {I, AssignOp, N5, EndOfLine, WhileCycle, I, BlockOpen, I, DecreaseOp, EndOfLine, S, IncreaseOp, BlockClose},
         ""},
        {"a while loop comparing texts",
         {T2, AssignOp, Num2Str, ParenOpen, N5, ParenClose, EndOfLine, WhileCycle, T, CmdLess, T2, BlockOpen, T,
          AssignOp, Num2Str, ParenOpen, I, ParenClose, EndOfLine, I, IncreaseOp, BlockClose},
         ""},
        {"a while condition reading an array element",
         {I, AssignOp, Digit(1), EndOfLine, Arr, CmdEqual, Digit(2), Digit(0), EndOfLine, Arr, IndexOpen, Digit(1),
          Digit(9), IndexClose, AssignOp, Digit(7), EndOfLine, WhileCycle, Arr, IndexOpen, I, IndexClose, CmdLess, N5,
          BlockOpen, I, IncreaseOp, EndOfLine, S, IncreaseOp, BlockClose},
         ""},
        {"a while condition reading an array element past its end in a later round",
         {I, AssignOp, Digit(1), EndOfLine, Arr, CmdEqual, Digit(1), Digit(5), EndOfLine, WhileCycle, Arr, IndexOpen, I,
          IndexClose, CmdLess, N5, BlockOpen, I, IncreaseOp, EndOfLine, S, IncreaseOp, BlockClose},
         "not empty"},
        {"a helper called inside a while loop",
         {WhileCycle, I, CmdLess, N5, BlockOpen, I, IncreaseOp, EndOfLine, CmdCallHelper, Digit(1), ParenOpen, Local(1),
          AssignOp, I, ParenClose, BlockClose, EndOfLine, S, AssignOp, R, EndOfLine, HelperHeader, Digit(1), EndOfLine,
          R, PlusOp, AssignOp, Local(1)},
         ""},
        {"a while loop in a helper counting down its local",
         {N3, BlockOpen, CmdCallHelper, Digit(1), ParenOpen, Local(1), AssignOp, N3, ParenClose, EndOfLine, S,
          IncreaseOp, BlockClose, EndOfLine, HelperHeader, Digit(1), EndOfLine, WhileCycle, Local(1), CmdGreater,
          Digit(0), BlockOpen, Local(1), DecreaseOp, EndOfLine, J, IncreaseOp, BlockClose},
         ""},
        {"a while loop over one statement that ends a helper",
         {N3, BlockOpen, CmdCallHelper, Digit(1), EndOfLine, S, IncreaseOp, BlockClose, EndOfLine, HelperHeader,
          Digit(1), EndOfLine, J, AssignOp, Digit(0), EndOfLine, WhileCycle, J, CmdLess, N3, J, IncreaseOp},
         ""},
        {"an exit out of a while loop",
         {WhileCycle, I, CmdLess, Digit(9), BlockOpen, I, IncreaseOp, EndOfLine, CmdIf, I, CmdGreater, N3, CmdExit,
          BlockClose, EndOfLine, S, AssignOp, I},
         ""},
        {"a for loop left by a break",
         {ForCycle, I, AssignOp, Digit(1), CommaSeparator, Digit(9), BlockOpen, CmdIf, I, CmdGreater, N3, CmdBreak,
          EndOfLine, S, IncreaseOp, BlockClose},
         ""},
        {"a for loop whose start faults in a later round",
         {ForCycle, I, AssignOp, Digit(6), DivideOp, ParenOpen, N3, MinusOp, J, ParenClose, CommaSeparator, Digit(9),
          BlockOpen, J, IncreaseOp, BlockClose},
         "not empty"},
        {"a for loop whose end and step change in its body",
         {J, AssignOp, Digit(9), EndOfLine, S, AssignOp, Digit(1), EndOfLine, ForCycle, I, AssignOp, Digit(1),
          CommaSeparator, J, CommaSeparator, S, BlockOpen, J, DecreaseOp, EndOfLine, S, IncreaseOp, BlockClose},
         ""},
        {"a for loop in brackets with a step",
         {ForCycle, ParenOpen, I, CommaSeparator, Digit(2), CommaSeparator, Digit(2), Digit(0), CommaSeparator, N3,
          ParenClose, BlockOpen, S, PlusOp, AssignOp, I, BlockClose},
         ""},
        {"a for loop over a real accumulator counting down",
         {ForCycle, R, AssignOp, Digit(9), CommaSeparator, Digit(1), CommaSeparator, MinusOp, Digit(2), BlockOpen, S,
          PlusOp, AssignOp, R, BlockClose},
         ""},
    };
    // Three globals and the real variable. Array elements, locals and texts are not read directly,
    // so programs that use them carry their results into S, J or R, or let them decide how often a
    // loop goes round.
    const std::vector<TIconCode> watched = {I, J, S, R};
    for (const Case &c : cases) {
        // Names the case in each failure below it, as all the programs run inside one test.
        SCOPED_TRACE(c.name);
        // Built once and passed by const reference, so the three runs work on the same codes.
        const ProgramBuilder program = Program(c.codes);
        // The reference run, with both kinds of short path off. All three runs get the same limit
        // of 400 slices, so an endless program is cut off at the same place in each.
        const std::vector<TSnapshot> general = RunSlices(program, false, false, watched, c.speed, 400);
        // An ASSERT, since back() below is undefined on an empty list. It leaves the whole test,
        // so the cases after this one are not run either.
        ASSERT_FALSE(general.empty());
        // The error field is only a mark: empty means that the run must end without an error text,
        // anything else, such as "not empty", that there must be one. The wording itself is
        // compared between the runs, not with the case.
        if (c.error.empty())
            EXPECT_EQ(general.back().errorText, "") << Describe(general.back());
        else
            EXPECT_NE(general.back().errorText, "");
        // The readers' short paths come first, alone, then together with the step loop's. A case
        // that fails in both points to the readers; one that fails only the second time points to
        // the line end or loop head shortcuts.
        for (const bool stepShortcuts : {false, true}) {
            SCOPED_TRACE(stepShortcuts ? "every short path" : "the readers' short paths");
            const std::vector<TSnapshot> shortcut = RunSlices(program, stepShortcuts, true, watched, c.speed, 400);
            // An EXPECT and not an ASSERT: when one run takes more slices than the other, the loop
            // below still goes on to show the first slice where they part.
            EXPECT_EQ(general.size(), shortcut.size());
            // Goes to the shorter of the two lists, so neither is read past its end when the slice
            // counts differ.
            for (size_t i = 0; i < std::min(general.size(), shortcut.size()); ++i) {
                // Uses the snapshot's own comparison, so a difference in any field counts, even
                // where the variables agree: a step counted twice fails although the program
                // computes the same.
                if (!(general[i] == shortcut[i])) {
                    ADD_FAILURE() << "slice " << i << "\n general:  " << Describe(general[i])
                                  << "\n shortcut: " << Describe(shortcut[i]);
                    // Once two runs have parted, the later slices usually differ too, so only the
                    // first difference is reported. The break leaves the slices alone; the other
                    // setting and the remaining cases still run.
                    break;
                }
            }
        }
    }
}

} // namespace
} // namespace tamrie
