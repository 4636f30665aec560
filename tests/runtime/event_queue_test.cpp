/*
 * Posts keyboard, mouse and timer events to the run's queue and checks whether they end a wait at
 * once or stay queued until they are taken. The wait set and the list of awaited keys decide which
 * of the two happens, and the last event delivered answers later questions about key, character
 * and timer name. Timers are tied to their events, so taking or dropping an event also decides how
 * long its timer lives. The final group loads small programs and checks the commands that read
 * keys, items and the Esc setting from them.
 */
#include "runtime/event_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_flags.h"
#include "core/ui_text.h"
#include "platform/codepage.h"
#include "runtime/program_timers.h"
#include "support/fake_clock.h"
#include "support/fake_run_host.h"
#include "support/flow_fixture.h"
#include "support/scripted_host.h"

namespace tamrie {
namespace {

// A letter key has the code of its capital letter, so KeyA and 'A' are both 65. The event type
// alone tells a key press from a character.
constexpr int32_t KeyA = 65, KeyB = 66, KeyF1 = 112, KeyShift = 16;

// The members are built in this order: host must exist before hostScope refers to it, and it
// outlives that scope because destruction runs backwards. RunActive has to be set, since the queue
// ignores posts outside a run.
struct EventQueueFixture : ::testing::Test {
    TCurrent<TRunFlags>::Scoped flags;
    test::FakeClock clock;
    test::ScriptedHost host;
    TScopedHost hostScope{host};
    test::TTestRun testRun;

    EventQueueFixture() { RunFlags().RunActive = true; }
    tMessageQueue &queue() { return *EventQueueState().EventQueue; }
    // Sets up a wait directly, without running a command. Leaving out keys clears the list of an
    // earlier wait, so that every key counts again. A finished wait shows as an InputWaitSet of 0.
    void wait(uint16_t set, std::vector<int32_t> keys = {})
    {
        InputWaitSet() = set;
        EventQueueState().AwaitedKeys = std::move(keys);
    }
};

// No wait is set during the first two posts, so they are queued. The press that ends the wait is
// delivered directly and clears those older events, instead of queuing behind them.
TEST_F(EventQueueFixture, Post_PressWhileWaitingForPress_IsDeliveredAndDropsWhatWasQueued)
{
    queue().Post(EventCharacter, 'x');
    queue().Post(EventReleased, KeyB);
    wait(WaitKeyPressed); // speed 0 waits like this before every step
    queue().Post(EventPressed, KeyA);
    EXPECT_EQ(InputWaitSet(), 0);
    EXPECT_TRUE(queue().IsEmpty());
    EXPECT_EQ(queue().LastEvent(), (TInputEvent{EventPressed, KeyA}));
    EXPECT_EQ(queue().KeyCode(), KeyA);
}

TEST_F(EventQueueFixture, Post_CharacterWhileWaitingForNextKey_TakesPressAndCharacter)
{
    wait(WaitNextKey);
    // The value carries the key code in its low word and the flags above it: 65 | (30 << 16) is
    // 1966145. KeyCode and KeyFlags must give back 65 and 30.
    queue().Post(EventPressed, KeyA | (30 << 16));
    EXPECT_EQ(InputWaitSet(), WaitNextKey) << "a letter key alone does not end the wait";
    // The character completes the key. The last event is still the press, and the character is
    // held beside it, so both can be asked for after one wait.
    queue().Post(EventCharacter, 'a');
    EXPECT_EQ(InputWaitSet(), 0);
    EXPECT_TRUE(queue().IsEmpty());
    EXPECT_EQ(queue().LastEvent().type, EventPressed);
    EXPECT_EQ(queue().KeyCode(), KeyA);
    EXPECT_EQ(queue().KeyFlags(), 30);
    EXPECT_EQ(queue().CharCode(), 'a');
}

// F1 yields no character event, so its press must end the wait by itself. HasChar is true with
// code 0, which lets a program tell such a key from having no key at all.
TEST_F(EventQueueFixture, NonCharacterKey_DirectOrQueued_GivesHasCharWithCharacterZero)
{
    wait(WaitNextKey);
    queue().Post(EventPressed, KeyF1);
    EXPECT_EQ(InputWaitSet(), 0);
    EXPECT_TRUE(queue().HasChar());
    EXPECT_EQ(queue().CharCode(), 0);
    EXPECT_EQ(queue().KeyCode(), KeyF1);

    // The first part ended the wait, so these two presses are queued. TakeKeyEvent passes over
    // Shift, which is no key of its own here, and removes it along with F1.
    queue().Post(EventPressed, KeyShift);
    queue().Post(EventPressed, KeyF1);
    TInputEvent e = queue().TakeKeyEvent();
    EXPECT_EQ(e, (TInputEvent{EventPressed, KeyF1}));
    EXPECT_TRUE(queue().HasChar());
    EXPECT_EQ(queue().CharCode(), 0);
    EXPECT_TRUE(queue().IsEmpty());
}

TEST_F(EventQueueFixture, Post_WithAwaitedKeyList_QueuesOtherKeysAndDeliversTheAwaitedOne)
{
    wait(WaitKeyPressed, {201001}); // key constant of A
    queue().Post(EventPressed, KeyB);
    EXPECT_EQ(InputWaitSet(), WaitKeyPressed);
    // B is not on the list, so it waits in the queue and the wait goes on. When A arrives, B is
    // dropped with the rest of the queue.
    EXPECT_EQ(queue().Count(), 1u);
    queue().Post(EventPressed, KeyA);
    EXPECT_EQ(InputWaitSet(), 0);
    EXPECT_EQ(queue().KeyCode(), KeyA);
    EXPECT_TRUE(queue().IsEmpty());
}

TEST_F(EventQueueFixture, Post_TimeWaitCutShort_EndsWaitAndDiscardsTheEvent)
{
    struct Case {
        uint16_t set;
        TInputEvent event;
        bool ends;
    };
    // Keys matter only if WaitKeyCutsShort is in the set; the timer event ends the wait with or
    // without it. Releasing a key does not cut the time short.
    const Case cases[] = {
        {WaitKeyCutsShort | WaitTimer, {EventCharacter, 'q'}, true},
        {WaitKeyCutsShort | WaitTimer, {EventPressed, KeyF1}, true},
        {WaitKeyCutsShort | WaitTimer, {EventPressed, KeyA}, false}, // its character will end it
        {WaitKeyCutsShort | WaitTimer, {EventReleased, KeyF1}, false},
        {WaitKeyCutsShort | WaitTimer, {EventWaitTimer, -1}, true},
        {WaitTimer, {EventCharacter, 'q'}, false}, // a negative time wait ignores keys
        {WaitTimer, {EventWaitTimer, -1}, true},
    };
    // The cases share one queue, so its events and the last event are cleared first; otherwise an
    // event left by a case that did not end would spoil the next.
    for (const Case &c : cases) {
        queue().RemoveUpTo(tMessageQueue::All);
        queue().ClearLastEvent();
        wait(c.set);
        queue().Post(c.event.type, c.event.value);
        SCOPED_TRACE(testing::Message() << "set " << c.set << " type " << int(c.event.type) << " value " << c.event.value);
        EXPECT_EQ(InputWaitSet() == 0, c.ends);
        // An event that ends the wait is discarded, and one that does not stays queued. The last
        // event remains empty either way, because a time wait delivers no key to the program.
        EXPECT_EQ(queue().IsEmpty(), c.ends);
        EXPECT_EQ(queue().LastEvent().type, EventNone);
    }
}

TEST_F(EventQueueFixture, Post_OutsideRun_DoesNothing)
{
    RunFlags().RunActive = false;
    wait(WaitKeyPressed);
    queue().Post(EventPressed, KeyA);
    EXPECT_TRUE(queue().IsEmpty());
    EXPECT_EQ(InputWaitSet(), WaitKeyPressed);
    // The mask has all 16 bits set, so an event of any of these kinds would have been found.
    EXPECT_EQ(queue().TakeEvent(0xFFFF).type, EventNone);
}

TEST_F(EventQueueFixture, Post_FullQueue_BeepsAndKeepsItsEvents)
{
    // A separate queue with room for two. No wait is active, so the posts fill it; the third is
    // refused with a beep, and the two older events stay in order.
    tMessageQueue small(2);
    small.Post(EventPressed, KeyA);
    small.Post(EventPressed, KeyB);
    small.Post(EventPressed, KeyF1);
    EXPECT_EQ(host.beeps(), 1);
    ASSERT_EQ(small.Count(), 2u);
    EXPECT_EQ(small.Events()[0].value, KeyA);
    EXPECT_EQ(small.Events()[1].value, KeyB);
}

TEST_F(EventQueueFixture, RunQueue_ProgramThatNeverReads_StopsGrowingAtTheBound)
{
    // Fills the queue exactly to its bound, which must not beep yet. The next event is the first
    // to be refused.
    for (uint32_t i = 0; i < MaxQueuedEvents; ++i)
        queue().Post(EventReleased, KeyA);
    EXPECT_EQ(host.beeps(), 0);
    queue().Post(EventReleased, KeyB);
    EXPECT_EQ(host.beeps(), 1);
    EXPECT_EQ(queue().Count(), MaxQueuedEvents);
}

TEST_F(EventQueueFixture, TakeEvent_TakesFirstOfTheSetAndDropsTheEventsBeforeIt)
{
    queue().Post(EventPressed, KeyA);
    queue().Post(EventCharacter, 'a');
    queue().Post(EventReleased, KeyA);
    queue().Post(EventPressed, KeyB);
    // The press and the character stand before the release and are dropped with this take. That is
    // why CharCode is 0 below although an 'a' was queued, while B, which came later, remains.
    TInputEvent e = queue().TakeEvent(WaitKeyReleased);
    EXPECT_EQ(e, (TInputEvent{EventReleased, KeyA}));
    ASSERT_EQ(queue().Count(), 1u);
    EXPECT_EQ(queue().Events()[0].value, KeyB);
    EXPECT_EQ(queue().KeyCode(), KeyA);
    EXPECT_EQ(queue().CharCode(), 0);

    // A take that finds nothing still clears the last event, so KeyCode falls back to 0.
    EXPECT_EQ(queue().TakeEvent(WaitCharacter).type, EventNone);
    EXPECT_EQ(queue().Count(), 1u) << "a take that finds nothing leaves the queue";
    EXPECT_EQ(queue().KeyCode(), 0);
}

TEST_F(EventQueueFixture, AcceptsKey_MapsKeysToConstantsAndCharactersToThemselves)
{
    struct Case {
        std::vector<int32_t> keys;
        TInputEvent event;
        bool accepted;
    };
    // An empty list accepts any key. Constants such as 201001 match presses and releases by the
    // low word, whatever the flags, but not the character with the same code. Code 19 belongs to
    // two constants, of which 201054 counts and 201070 does not. Named timers pass whatever the
    // list holds.
    const Case cases[] = {
        {{}, {EventPressed, KeyA}, true},
        {{201001}, {EventPressed, KeyA | (30 << 16)}, true},
        {{201001}, {EventReleased, KeyA}, true},
        {{201001}, {EventPressed, KeyB}, false},
        {{201001}, {EventCharacter, 'A'}, false},
        {{'A'}, {EventCharacter, 'A'}, true},
        {{201076}, {EventPressed, 1 | (1 << 24)}, true}, // the left mouse button
        {{201054}, {EventPressed, 19}, true},            // Pause: the first entry wins
        {{201070}, {EventPressed, 19}, false},
        {{200}, {EventPressed, 200}, true}, // a key outside the table keeps its code
        {{201001}, {EventNamedTimer, 3}, true},
    };
    for (const Case &c : cases) {
        EventQueueState().AwaitedKeys = c.keys;
        EXPECT_EQ(queue().AcceptsKey(c.event.type, c.event.value), c.accepted)
            << "type " << int(c.event.type) << " value " << c.event.value;
    }
}

TEST_F(EventQueueFixture, NamedTimerEvent_DroppedRemovesItsTimer_TakenKeepsItsName)
{
    TProgramTimer *dropped = CreateProgramTimer("first", 10);
    TProgramTimer *taken = CreateProgramTimer("second", 20);
    ASSERT_TRUE(dropped && taken);
    // The ids are copied now because the timers are deleted during the test, and the pointers must
    // not be used after that.
    const int32_t droppedId = dropped->id, takenId = taken->id;
    clock.advance(20);
    FireDueProgramTimers();
    ASSERT_EQ(queue().Count(), 2u);

    // Both timers are due after 20, and "first" stands at the front, so its event is the one
    // taken. The event of "second" is then emptied out and takes its timer along, while the name
    // of the taken one can still be read.
    TInputEvent e = queue().TakeEvent(WaitNamedTimer | WaitKeyPressed);
    EXPECT_EQ(e, (TInputEvent{EventNamedTimer, droppedId}));
    queue().RemoveUpTo(tMessageQueue::All);
    EXPECT_EQ(FindProgramTimer(takenId), nullptr) << "the timer of an event emptied out goes with it";
    EXPECT_EQ(queue().TimerName(), "first");
}

// A taken timer must survive its own take, because the program may still ask for its name. The
// next take, here of a key press, releases it and clears the name.
TEST_F(EventQueueFixture, TakenTimer_IsFreedOnceAnotherEventIsTaken)
{
    TProgramTimer *t = CreateProgramTimer("tick", 5);
    const int32_t id = t->id;
    clock.advance(5);
    FireDueProgramTimers();
    queue().TakeEvent(WaitNamedTimer);
    EXPECT_NE(FindProgramTimer(id), nullptr);
    queue().Post(EventPressed, KeyA);
    queue().TakeEvent(WaitKeyPressed);
    EXPECT_EQ(FindProgramTimer(id), nullptr);
    EXPECT_EQ(queue().TimerName(), "");
}

TEST_F(EventQueueFixture, TimerLoop_TakingEachTimerEvent_KeepsOneTimerAtMost)
{
    for (int i = 0; i < 100; ++i) {
        CreateProgramTimer("t", 1);
        clock.advance(1);
        FireDueProgramTimers();
        ASSERT_EQ(queue().TakeEvent(WaitNamedTimer).type, EventNamedTimer);
    }
    // Each take frees the timer taken in the round before, so after 100 rounds just the latest is
    // left. Without that, the list would grow by one a round.
    EXPECT_EQ(ProgramTimerState().ProgramTimers.size(), 1u);
}

TEST_F(EventQueueFixture, TakeKeyEvent_CharacterWithoutPress_LeavesLastEventEmpty)
{
    queue().Post(EventReleased, KeyA);
    queue().Post(EventCharacter, 'z');
    queue().Post(EventPressed, KeyB);
    // The release is passed over and the character ends the search. With no press before it, there
    // is no event to return, yet HasChar is true, and the press of B stays for the next take.
    TInputEvent e = queue().TakeKeyEvent();
    EXPECT_EQ(e.type, EventNone);
    EXPECT_TRUE(queue().HasChar());
    ASSERT_EQ(queue().Count(), 1u);
    EXPECT_EQ(queue().Events()[0].value, KeyB);
}

TEST_F(EventQueueFixture, IsKeyPressed_AsksTheRunWindowForTheToggleState)
{
    test::TFakeRunHost window;
    window.toggledKeys = {144};
    EXPECT_TRUE(IsKeyPressed(144));
    EXPECT_FALSE(IsKeyPressed(20));
}

// queue(), host, Load and RunPos come from FlowFixture here, not from the fixture above.
class EventArguments : public FlowFixture {};

TEST_F(EventArguments, ReadKeyOrItemArgument_ReadsItemsKeysAndTheLastKey)
{
    // last is the event the key icon falls back on when no number follows it. endPos is the index
    // of the code where reading stops, so it shows how many icons were consumed.
    struct Case {
        const char *name;
        std::vector<TIconCode> codes;
        TInputEvent last;
        TIconCode result;
        int32_t endPos;
    };
    // A number after the key icon is added to the key constants: Digit(7) gives 201007. Without
    // one, the last event decides; for the mouse its low word names the button, and the upper byte
    // does not change the result. A key without a constant gives CmdKey itself, and a command
    // gives 0 with nothing consumed.
    const std::vector<Case> cases = {
        {"an item icon", {5001, CmdStep}, {}, 5001, 1},
        {"a key constant", {201003, CmdStep}, {}, 201003, 1},
        {"the key icon with a number", {CmdKey, Digit(7), CmdStep}, {}, 201007, 2},
        {"the key icon after A", {CmdKey, CmdStep}, {EventPressed, KeyA}, 201001, 1},
        {"the key icon after the left button", {CmdKey, CmdStep}, {EventPressed, 1 | (1 << 24)}, MouseLeftButton, 1},
        {"the key icon after the right button", {CmdKey, CmdStep}, {EventReleased, 2 | (3 << 24)}, MouseRightButton, 1},
        {"the key icon after the middle button", {CmdKey, CmdStep}, {EventPressed, 4 | (2 << 24)}, MouseMiddleButton,
         1},
        {"the key icon after a key the table lacks", {CmdKey, CmdStep}, {EventPressed, 200}, CmdKey, 1},
        {"any item with a number", {AnyObject, Digit(9), CmdStep}, {}, 9, 2},
        {"a command", {CmdStep, CmdLeft}, {}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, also to an empty event, so that the key of one case does not carry
        // over to the next.
        queue().SetLastEvent(c.last);
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        Load(b);
        EXPECT_EQ(ReadKeyOrItemArgument(), c.result);
        EXPECT_EQ(RunPos(), c.endPos);
    }
}

TEST_F(EventArguments, ReadKeyOrItemArgument_AnyItemAheadIsTheFirstItemOrTheEdge)
{
    TSceneRecord &scene = RunSceneRecord();
    // column and row count from 1, but cell takes the column first and counts from 0. Column 3,
    // row 5 is cell(2, 4); looking east, cells 3 and 4 are empty and the item is found at 5.
    scene.column = 3;
    scene.row = 5;
    scene.direction = SceneEast;
    scene.cell(5, 4) = 5003; // two empty cells further on
    Load({AnyObject, TamriesDirection, CmdStep});
    EXPECT_EQ(ReadKeyOrItemArgument(), 5003);
    EXPECT_EQ(RunPos(), 2);
    // In row 1 there is no cell to the north, so the search meets the edge at once.
    scene.direction = SceneNorth;
    scene.row = 1;
    Load({AnyObject, TamriesDirection, CmdStep});
    EXPECT_EQ(ReadKeyOrItemArgument(), 151) << "the edge of the grid counts as an item";
}

TEST_F(EventArguments, ChooseItemDialog_AsksWithTheRunPaused)
{
    test::TFakeRunHost window;
    host.answerItem(3007);
    // The number selects the bank the dialog opens with, so 3 must arrive as StartBank.
    Load({Digit(3), CmdStep});
    EXPECT_EQ(ChooseItemDialog(false), 3007);
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].item.StartBank, 3);
    EXPECT_EQ(host.asked()[0].item.FinishHint, ToQString(GetUiText(3021))) << "the finish button's hint of a run";
    // The pause button is pressed before the question and let go afterwards, and then the mouse
    // buttons are released. The whole list is compared, so the order counts.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"SetPauseButton(true)", "SetPauseButton(false)",
                                                      "ReleaseMouseButtons()"}));
    // Nobody can answer in unattended mode, so the command has to throw instead of asking.
    RunFlags().UnattendedMode = true;
    Load({Digit(3), CmdStep});
    EXPECT_ANY_THROW(ChooseItemDialog(false));
}

TEST_F(EventArguments, EscEnable_SetsWhetherEscStopsTheRun)
{
    // The assignment sign before the number is optional, as the second program shows. Without a
    // number the command returns false and leaves both the position and the setting's icon unread.
    Load({AssignOp, Digit(0), CmdStep});
    EXPECT_TRUE(ExecuteEscEnableCommand());
    EXPECT_EQ(EventQueueState().EscStopsRun, 0);
    Load({Digit(1), CmdStep});
    EXPECT_TRUE(ExecuteEscEnableCommand());
    EXPECT_EQ(EventQueueState().EscStopsRun, 1);
    Load({CmdStep});
    EXPECT_FALSE(ExecuteEscEnableCommand());
    EXPECT_EQ(RunPos(), 0);
}

} // namespace
} // namespace tamrie
