/*
 * Checks how conditions are read, at three levels: one atom through EvaluateConditionAtom, a whole
 * condition through ReadCondition, and the head of a counting loop through ForLoopTest. A test
 * puts icon codes together, hands them to Load, calls the reader and compares the truth, the kind
 * or error and the place where RunPos stopped. What a condition asks about (scene, character, last
 * event, clock, variables) lives in shared state outside the program words, so it has to be set
 * before the reader is called. One test reads each condition three times and demands the same
 * outcome from the general, the direct and the repeated reading.
 */
#include "interpreter/conditions.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "runtime/variables.h"
#include "language/evaluation_errors.h"
#include "support/fake_media_device.h"
#include "support/fake_run_host.h"
#include "support/flow_fixture.h"

namespace tamrie {
namespace {

constexpr int32_t KeyA = 65, KeyB = 66;

class Conditions : public FlowFixture {};

struct AtomCase {
    const char *name;
    std::vector<TIconCode> codes;
    // Runs after the shared state is reset and the program loaded, so a case states just what
    // differs from those defaults. It is given the fixture because lastEvent is called on it.
    std::function<void(Conditions &)> setUp;
    uint8_t truth;
    int32_t endPos; // RunPos after the atom: its last word
};

TEST_F(Conditions, Atoms_GiveTheirTruthAndEndOnTheirLastWord)
{
    test::TFakeRunHost window;
    // Key 144 is the one toggled key, which makes the NumLock case true and leaves the CapsLock
    // case false.
    window.toggledKeys = {144};
    test::TFakeMediaDevice device;
    // Positions count from 0, so a one-word atom ends at 0, and a key with the constant 81 in
    // brackets ends at 4: key, bracket, 8, 1, bracket. The EndOfLine put behind each atom must
    // stay unread.
    const std::vector<AtomCase> cases = {
        {"facing east", {CmdTurnEast}, [](Conditions &) {}, 1, 0},
        {"facing north while facing east", {CmdTurnNorth}, [](Conditions &) {}, 0, 0},
        {"facing north", {CmdTurnNorth}, [](Conditions &) { RunSceneRecord().direction = 4; }, 1, 0},
        {"hidden while shown", {CmdHide}, [](Conditions &) {}, 0, 0},
        {"hidden", {CmdHide}, [](Conditions &) { CharacterState().CharacterShown = 0; }, 1, 0},
        {"visible", {CmdUnhide}, [](Conditions &) {}, 1, 0},
        {"cloud on", {CmdMrak}, [](Conditions &) {}, 1, 0},
        {"cloud off", {CmdNeMrak}, [](Conditions &) { CharacterState().CloudEnabled = 0; }, 1, 0},
        {"speed 5", {CmdSpeed, Digit(5)}, [](Conditions &) {}, 1, 1},
        {"speed without number is 1", {CmdSpeed}, [](Conditions &) {}, 0, 0},
        {"speed 1 at speed 1", {CmdSpeed}, [](Conditions &) { StepLoopState().EffectiveSpeed = 1; }, 1, 0},
        {"infinity", {CmdInfinity}, [](Conditions &) {}, 0, 0},
        {"any key after a key", {CmdKey}, [](Conditions &f) { f.lastEvent(EventPressed, KeyA); }, 1, 0},
        {"any key after nothing", {CmdKey}, [](Conditions &) {}, 0, 0},
        {"any key after a character", {CmdKey}, [](Conditions &f) { f.lastEvent(EventCharacter, 'a'); }, 0, 0},
        {"key constant 1 in brackets", {CmdKey, ParenOpen, Digit(1), ParenClose},
         [](Conditions &f) { f.lastEvent(EventReleased, KeyA); }, 1, 3},
        {"key constant 2 in brackets after A", {CmdKey, ParenOpen, Digit(2), ParenClose},
         [](Conditions &f) { f.lastEvent(EventPressed, KeyA); }, 0, 3},
        {"key constant 81 is no key", {CmdKey, ParenOpen, Digit(8), Digit(1), ParenClose},
         [](Conditions &f) { f.lastEvent(EventPressed, KeyA); }, 0, 4},
        {"key A", {201001}, [](Conditions &f) { f.lastEvent(EventPressed, KeyA); }, 1, 0},
        {"key B after A", {201002}, [](Conditions &f) { f.lastEvent(EventPressed, KeyA); }, 0, 0},
        {"NumLock on", {201027}, [](Conditions &) {}, 1, 0},
        {"CapsLock off", {201029}, [](Conditions &) {}, 0, 0},
        {"WAVE channel closed", {MediaWave}, [](Conditions &) {}, 0, 0},
        {"MIDI channel open", {MediaMidi},
         [](Conditions &) {
             // Sounds are switched on before the channel is started. The channel is reset at the
             // head of the next round, but this setting is not, so it stays on for the cases that
             // follow.
             Settings().ProgramSounds = true;
             StartMediaChannel(1, ShortString("\"m.mid\""), 1);
         },
         1, 0},
        {"held stopwatch running", {CmdPressed, Stopwatch},
         [](Conditions &) { StopwatchStart(ProgramTimerState().ProgramStopwatch); }, 1, 1},
        {"held stopwatch stopped", {CmdPressed, Stopwatch}, [](Conditions &) {}, 0, 1},
        {"typed character", {KbdChar}, [](Conditions &f) { f.lastEvent(EventCharacter, 'x'); }, 1, 0},
        {"typed character x is 120", {KbdChar, Digit(1), Digit(2), Digit(0)},
         [](Conditions &f) { f.lastEvent(EventCharacter, 'x'); }, 1, 3},
        {"typed character y is not x", {KbdChar, Digit(1), Digit(2), Digit(1)},
         [](Conditions &f) { f.lastEvent(EventCharacter, 'x'); }, 0, 3},
        {"nothing typed", {KbdChar}, [](Conditions &f) { f.lastEvent(EventPressed, KeyB); }, 0, 0},
    };
    for (const AtomCase &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one fixture, so whatever an earlier case changed is put back here. The
        // speed of 5 is what makes "speed 5" true and the bare speed word, which means 1, false.
        RunSceneRecord() = TSceneRecord();
        CharacterState() = TCharacterState();
        StepLoopState().EffectiveSpeed = 5;
        ProgramTimerState().ProgramStopwatch = TStopwatch();
        queue().ClearLastEvent();
        MediaDevice().ResetMediaChannels();
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        b.add(EndOfLine);
        Load(b);
        // Comes last, so that neither the resets above nor Load can overwrite what the case sets.
        c.setUp(*this);
        // 9 is neither true nor false, so an atom that leaves its result unwritten fails the
        // check.
        uint8_t truth = 9;
        // A false atom also returns KindInteger: the kind tells that the atom could be read, the
        // truth comes back through the argument.
        EXPECT_EQ(EvaluateConditionAtom(truth), KindInteger);
        EXPECT_EQ(truth, c.truth);
        EXPECT_EQ(RunPos(), c.endPos);
    }
}

TEST_F(Conditions, AnimatedItemNumberOutsideTheHundred_IsError7)
{
    // The nearest numbers below and above 1 to 100, where a bound that is off by one would show.
    for (int n : {0, 101}) {
        ProgramBuilder b;
        b.add(AniIDDef).number(n).add(EndOfLine);
        Load(b);
        uint8_t truth = 0;
        EXPECT_EQ(EvaluateConditionAtom(truth), KindBad) << n;
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 7) << n;
    }
}

TEST_F(Conditions, HeldWordWithoutNumber_IsABadCondition)
{
    // The held word stands at position 1 and its number is looked for at position 2, where another
    // step word lies. That position, not the start of the atom, is what NumberStartPos must
    // report.
    Load({CmdPressed, CmdStep, CmdStep, EndOfLine});
    uint8_t truth = 0;
    EXPECT_EQ(EvaluateConditionAtom(truth), KindBad);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 8);
    EXPECT_EQ(NumberState().NumberStartPos, 2);
}

struct ExpressionCase {
    const char *name;
    std::vector<TIconCode> codes;
    uint8_t truth;
};

TEST_F(Conditions, NumbersAndComparisons_AreTrueWhenNotZero)
{
    // 0.5 is here because cutting it to a whole number would give 0 and so false. "Not equal" has
    // no icon of its own in these cases: it is written as less followed by greater.
    const std::vector<ExpressionCase> cases = {
        {"zero", {Digit(0)}, 0},
        {"one", {Digit(1)}, 1},
        {"a half is not zero", {Digit(0), DecimalPointIcon, Digit(5)}, 1},
        {"comparison", {Digit(3), CmdGreater, Digit(2)}, 1},
        {"false comparison", {Digit(3), CmdLess, Digit(2)}, 0},
        {"and", {Digit(3), CmdGreater, Digit(2), CmdAnd, Digit(1), CmdEqual, Digit(1)}, 1},
        {"and with a false side", {Digit(3), CmdGreater, Digit(2), CmdAnd, Digit(1), CmdEqual, Digit(2)}, 0},
        {"or", {Digit(3), CmdLess, Digit(2), CmdOr, Digit(1), CmdEqual, Digit(1)}, 1},
        {"not equal", {Digit(3), CmdLess, CmdGreater, Digit(2)}, 1},
    };
    for (const ExpressionCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        // A statement word follows instead of a line end, so the reader has to find the end of the
        // condition by itself.
        b.add(CmdStep);
        Load(b);
        uint8_t truth = 9;
        ReadCondition(truth);
        EXPECT_EQ(truth, c.truth);
        // Unlike a single atom, which stops on its last word, a whole condition stops one word
        // further: 3 > 2 takes words 0 to 2 and leaves RunPos at 3.
        EXPECT_EQ(RunPos(), static_cast<int32_t>(c.codes.size())) << "RunPos ends behind the condition";
    }
}

TEST_F(Conditions, TimesAndDates_CompareWithTheClockInTheirParts)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> codes;
        QDateTime now;
        uint8_t truth;
    };
    const QDate day(2016, 3, 1);
    // Only the parts that are written count. 12 hours holds at 12:40 but not at 13:00, 12:40 holds
    // at 12:40:30 because no seconds were given, and March 2016 holds on the 30th because no day
    // was given.
    const std::vector<Case> cases = {
        {"12 hours at 12:40", {Digit(1), Digit(2), TimeOf}, QDateTime(day, QTime(12, 40)), 1},
        {"12 hours at 13:00", {Digit(1), Digit(2), TimeOf}, QDateTime(day, QTime(13, 0)), 0},
        {"12:40 at 12:40:30", {Digit(1), Digit(2), TimeOf, Digit(4), Digit(0), TimeOf},
         QDateTime(day, QTime(12, 40, 30)), 1},
        {"year 2016", {Digit(2), Digit(0), Digit(1), Digit(6), DateOf}, QDateTime(day, QTime(9, 0)), 1},
        {"year 2016 in 2017", {Digit(2), Digit(0), Digit(1), Digit(6), DateOf},
         QDateTime(QDate(2017, 3, 1), QTime(9, 0)), 0},
        {"March 2016", {Digit(2), Digit(0), Digit(1), Digit(6), DateOf, Digit(3), DateOf},
         QDateTime(QDate(2016, 3, 30), QTime(9, 0)), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clock.setNow(c.now);
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        b.add(EndOfLine);
        Load(b);
        uint8_t truth = 9;
        // The kind is not checked, it is kept to make a failure message more telling.
        const TValueKind kind = ReadCondition(truth);
        EXPECT_EQ(truth, c.truth) << "read as kind " << int(kind);
    }
}

// What reading a condition leaves behind.
struct TConditionReading {
    uint8_t truth = 0;
    TValueKind kind = 0;
    int32_t pos = 0, left = 0;
    TIconCode token = 0;
    int32_t numberStart = 0, errorCode = 0, trapped = 0;
    // Text of the program error that ended the reading; it stays empty when none was raised, so
    // raising and not raising also compare as different.
    std::string raised;
    // Compares every member, so a field added to the struct joins the check by itself. Describe
    // has to be extended by hand, or a difference in the new field will not show in the message.
    bool operator==(const TConditionReading &) const = default;
};

std::string Describe(const TConditionReading &r)
{
    return "truth " + std::to_string(r.truth) + ", kind " + std::to_string(r.kind) + ", pos " +
           std::to_string(r.pos) + ", left " + std::to_string(r.left) + ", token " + std::to_string(r.token) +
           ", number start " + std::to_string(r.numberStart) + ", code " + std::to_string(r.errorCode) +
           ", trapped " + std::to_string(r.trapped) + ", raised '" + r.raised + "'";
}

// A condition is computed directly, and read again at the same place from what its first reading
// kept; both must leave what the expression tree leaves.
TEST_F(Conditions, ReadDirectlyOrAgain_LeavesWhatTheGeneralReadingLeaves)
{
    // The whole-number and the real variable that each reading fills through ints[0] and reals[0]
    // below.
    const TIconCode I = 203001, R = 206001;
    struct Case {
        const char *name;
        std::vector<TIconCode> codes;
    };
    // The outcome of many cases depends on I. For the remainder of the product, I = 7 gives 28 mod
    // 3 = 1 and is false, while 0 and -3 give 0 and are true. The division by the variable is a
    // division by zero just for I = 0.
    const std::vector<Case> cases = {
        {"a whole number above zero", {I, CmdGreater, Digit(0)}},
        {"a whole number below a bound", {I, CmdLess, Digit(1), Digit(0), Digit(0), Digit(0)}},
        {"a whole number at most a bound", {I, CmdLess, CmdEqual, Digit(7)}},
        {"a remainder of a product compared",
         {ParenOpen, I, TimesOp, Digit(4), ParenClose, ModuloOp, Digit(3), CmdEqual, Digit(0)}},
        {"a whole number alone", {I}},
        {"a real alone", {R}},
        {"a real compared", {R, CmdGreater, I}},
        {"a whole number compared with a real", {I, CmdLess, R}},
        {"a whole number and a real added", {I, PlusOp, R}},
        {"a half", {Digit(0), DecimalPointIcon, Digit(5)}},
        {"zero", {Digit(0)}},
        {"or", {I, CmdLess, Digit(2), CmdOr, I, CmdEqual, Digit(7)}},
        {"a division by zero", {I, DivideOp, Digit(0)}},
        {"a remainder by zero compared", {I, ModuloOp, Digit(0), CmdEqual, Digit(1)}},
        {"a division by the variable", {Digit(9), DivideOp, I, CmdGreater, Digit(1)}},
        {"an operator without its operand", {I, CmdGreater}},
        {"a composed time", {Digit(1), Digit(2), TimeOf}},
        {"a composed date", {Digit(2), Digit(0), Digit(1), Digit(6), DateOf}},
    };
    clock.setNow(QDateTime(QDate(2016, 3, 1), QTime(12, 40)));
    for (const Case &c : cases) {
        for (const uint8_t trapping : {0, 1}) {
            // R is a quarter of I, so it takes 1.75, 0 and -0.75. "R > I" is therefore false for 7
            // and 0 and true for -3.
            for (const int32_t value : {7, 0, -3}) {
                SCOPED_TRACE(std::string(c.name) + ", trapping " + std::to_string(trapping) + ", I = " +
                             std::to_string(value));
                auto read = [&](bool shortPaths) {
                    ProgramBuilder b;
                    // A word in front makes the condition start at position 1, so a reading that
                    // reports positions relative to the condition would differ from one that
                    // counts from the program start.
                    b.add(CmdStep);
                    for (TIconCode code : c.codes)
                        b.add(code);
                    b.add(EndOfLine).add(CmdStep);
                    Load(b);
                    NextToken();
                    GlobalVariables()->ints[0].value = value;
                    GlobalVariables()->reals[0].value = value * 0.25;
                    // The whole record is replaced first and EffectsEnabled set afterwards; the
                    // other way round the reset would wipe the flag. All three readings must start
                    // from the same state to be comparable.
                    EvaluationErrors() = TEvaluationErrors();
                    EvaluationErrors().EffectsEnabled = 1;
                    RunState().ErrorTrapping = trapping;
                    NumberState().ShortPathsOn = shortPaths;
                    TConditionReading r;
                    try {
                        r.kind = ReadCondition(r.truth);
                    } catch (const EProgramError &e) {
                        r.raised = e.what();
                    }
                    // Stands behind the try block, so the short paths are on again also after a
                    // caught program error.
                    NumberState().ShortPathsOn = true;
                    r.pos = RunPos();
                    r.left = RunItemsLeft();
                    // The tree leaves the last word it read as the token, the direct computation
                    // the word behind the condition; every caller reads the word there next.
                    FetchToken();
                    r.token = TokenState().TokenCode;
                    r.numberStart = NumberState().NumberStartPos;
                    r.errorCode = EvaluationErrors().ProgramErrorCode;
                    r.trapped = EvaluationErrors().TrappedErrorNumber;
                    return r;
                };
                // The order matters: the third reading can find something kept only because the
                // second has read the same words at the same place with the short paths on.
                const TConditionReading general = read(false);
                const TConditionReading first = read(true);
                const TConditionReading again = read(true);
                EXPECT_EQ(first, general) << "\n general: " << Describe(general) << "\n direct:  " << Describe(first);
                EXPECT_EQ(again, general) << "\n general: " << Describe(general) << "\n again:   " << Describe(again);
            }
        }
    }
    // The loops end with trapping at 1, so it is switched off again here.
    RunState().ErrorTrapping = 0;
}

TEST_F(Conditions, BadCondition_StopsTheRunAtItsStart)
{
    Load({Digit(3), CmdGreater, EndOfLine});
    uint8_t truth = 9;
    EXPECT_THROW(ReadCondition(truth), ESyntaxError);
}

TEST_F(Conditions, BadConditionInScanMode_RaisesNothing)
{
    Load({Digit(3), CmdGreater, EndOfLine});
    // The same words raise ESyntaxError while effects are on. With effects off the failure comes
    // back as KindBad, and truth is still written, as 0 and not left at 9.
    EvaluationErrors().EffectsEnabled = 0;
    uint8_t truth = 9;
    EXPECT_EQ(ReadCondition(truth), KindBad);
    EXPECT_EQ(truth, 0);
}

TEST_F(Conditions, ForLoop_RunsFromStartToEndByItsStep)
{
    constexpr TIconCode I = 203001;
    struct Case {
        const char *name;
        std::vector<TIconCode> args;
        std::vector<int32_t> bodyValues;
        int32_t after;
    };
    // The variable is stepped before it is tested, so it ends one step past the bound: 1 to 7 by 3
    // runs with 1, 4 and 7 and leaves 10. From 5 to 1 the step is 1, the first test fails at once
    // and the variable keeps its start value 5.
    const std::vector<Case> cases = {
        {"1 to 3", {I, AssignOp, Digit(1), CommaSeparator, Digit(3)}, {1, 2, 3}, 4},
        {"3 to 1 by -1", {I, AssignOp, Digit(3), CommaSeparator, Digit(1), CommaSeparator, UnaryMinus, Digit(1)},
         {3, 2, 1}, 0},
        {"1 to 7 by 3 in brackets",
         {ParenOpen, I, CommaSeparator, Digit(1), CommaSeparator, Digit(7), CommaSeparator, Digit(3), ParenClose},
         {1, 4, 7}, 10},
        {"5 to 1: never", {I, AssignOp, Digit(5), CommaSeparator, Digit(1)}, {}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder b;
        for (TIconCode code : c.args)
            b.add(code);
        b.add(CmdStep);
        // While this is 1 the test assigns the start value; once it is 0 the test adds the step
        // instead. It is therefore cleared only after the first round has run.
        ForLoopState().ForStartPending = 1;
        std::vector<int32_t> seen;
        // The limit of ten rounds ends the test even if the loop condition stays true; the longest
        // case needs four.
        for (int round = 0; round < 10; ++round) {
            // Loading again goes back to the loop head, as the jump from the block end would. The
            // variable has to keep its value across this.
            Load(b);
            const bool runs = ForLoopTest();
            // Checked before leaving the loop, because the arguments must be read to their end
            // also when the body will not run.
            EXPECT_EQ(RunPos(), static_cast<int32_t>(c.args.size()));
            if (!runs)
                break;
            seen.push_back(GlobalVariables()->ints[0].value);
            ForLoopState().ForStartPending = 0; // the block end jumps back
        }
        EXPECT_EQ(seen, c.bodyValues);
        EXPECT_EQ(GlobalVariables()->ints[0].value, c.after);
    }
}

TEST_F(Conditions, ForLoop_NeedsANumericVariable)
{
    // Behind each target stands a well-formed "= 1, 3", so the error can come from the target
    // alone.
    for (TIconCode target : {TIconCode(202001), TIconCode(209001), TIconCode(203144), TIconCode(CmdStep)}) {
        Load({target, AssignOp, Digit(1), CommaSeparator, Digit(3), CmdStep});
        EXPECT_THROW(ForLoopTest(), ESyntaxError) << target;
    }
    Load({204001, AssignOp, Digit(1), CommaSeparator, Digit(3), CmdStep});
    EXPECT_THROW(ForLoopTest(), ESyntaxError) << "a helper's variable outside the helper";
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 2);
}


} // namespace
} // namespace tamrie
