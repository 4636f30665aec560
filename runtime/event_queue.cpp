/*
 * Keeps the events of a running program in a bounded queue and reads the key, item and Esc
 * arguments of statements. Post first tries to end a current wait with the new event and queues it
 * when no wait takes it; TakeEvent and TakeKeyEvent later search the queue, drop what comes before
 * the match and record the result as the last event. KeyCode, KeyFlags, CharCode and TimerName
 * answer from that last event. Named timers are removed along with discarded events, while the
 * taken event's timer stays for its name. Other functions read arguments from the tokens or skip
 * them.
 */
#include "runtime/event_queue.h"

#include <algorithm>

#include "core/bank_slots.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/key_constants.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "core/ui_text.h"
#include "interpreter/run_errors.h"
#include "platform/codepage.h"
#include "interpreter/blocks.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/positions.h"
#include "interpreter/statement_skip.h"
#include "interpreter/switch_statement.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "runtime/coordinates.h"
#include "runtime/text_values.h"
#include "platform/host.h"
#include "runtime/program_timers.h"

namespace tamrie {

namespace {

bool InSet(uint16_t set, uint8_t type) { return type < 16 && (set & (1u << type)) != 0; }

bool IsKeyOrCharType(uint8_t type) { return type >= EventPressed && type <= EventCharacter; }

bool IsNonCharacterPress(uint8_t type, int32_t value)
{
    return type == EventPressed && IsNonCharacterKey(static_cast<uint16_t>(value & 0xFFFF));
}

} // namespace

tMessageQueue::tMessageQueue(uint32_t capacity) : capacity_(std::min(capacity, MaxQueuedEvents)) {}

// The run's release frees the program timers itself.
tMessageQueue::~tMessageQueue() = default;

// Events other than keys and characters pass, and so does everything when no keys are awaited. A
// press or release is compared by its key constant, 201001 plus the table entry, so entry 4 must
// be listed as 201005; a key without a constant is compared by its raw code and a character by its
// value.
bool tMessageQueue::AcceptsKey(uint8_t type, int32_t value) const
{
    if (!IsKeyOrCharType(type))
        return true;
    const std::vector<int32_t> &keys = EventQueueState().AwaitedKeys;
    if (keys.empty())
        return true;
    int32_t wanted = value;
    if (type != EventCharacter) {
        const int key = value & 0xFFFF;
        const int entry = FindKeyConstant(key);
        wanted = entry >= 0 ? 201001 + entry : key;
    }
    return std::find(keys.begin(), keys.end(), wanted) != keys.end();
}

void tMessageQueue::Post(uint8_t type, int32_t value)
{
    if (!RunFlags().RunActive)
        return;
    const uint16_t waiting = InputWaitSet();
    const TInputEvent event{type, value};

    // A time wait that a key may cut short ends, and the key goes nowhere.
    if ((waiting & WaitKeyCutsShort) && (type == EventCharacter || IsNonCharacterPress(type, value)) &&
        AcceptsKey(type, value)) {
        CancelInputWait();
        return;
    }
    if ((waiting & WaitTimer) && type == EventWaitTimer) {
        CancelInputWait();
        return;
    }
    // An awaited event is handed over at once; whatever was queued before it is stale.
    if (InSet(waiting, type) && AcceptsKey(type, value)) {
        SetLastEvent(event);
        RemoveUpTo(All);
        CancelInputWait();
        return;
    }
    // A key that types nothing will not be followed by a character, so it ends the wait at once
    // with character 0.
    if (waiting == WaitNextKey && IsNonCharacterPress(type, value)) {
        SetLastEvent(event, true, 0);
        RemoveUpTo(All);
        CancelInputWait();
        return;
    }

    if (events_.size() >= capacity_) {
        CurrentHost().Beep(0);
        // Nothing can name the timer of an event that was never queued.
        if (type == EventNamedTimer)
            RemoveProgramTimer(value);
    } else {
        events_.push_back(event);
    }

    // A wait for the next key ends with the character, not with the press before it. The press of
    // A finds no stop and stays queued; when its character arrives, TakeKeyEvent takes both, and
    // the last event is the press carrying that character.
    if (InputWaitSet() & WaitNextKey) {
        TInputEvent taken = TakeKeyEvent();
        if (taken.type != EventNone && AcceptsKey(last_.type, last_.value))
            CancelInputWait();
    }
}

// Finds the oldest event whose type is in the set and which the awaited keys allow. Everything
// before it is discarded along with its timers; later events stay. Without a match the queue is
// left alone and the last event becomes empty.
TInputEvent tMessageQueue::TakeEvent(uint16_t typeSet)
{
    if (!RunFlags().RunActive)
        return TInputEvent();
    std::size_t found = events_.size();
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const TInputEvent &e = events_[i];
        if (InSet(typeSet, e.type) && AcceptsKey(e.type, e.value)) {
            found = i;
            break;
        }
    }
    if (found < events_.size()) {
        const TInputEvent taken = events_[found];
        RemoveUpTo(found);
        // The taken event's own timer stays, so that TimerName can still name it.
        PopHead(false);
        SetLastEvent(taken);
    } else {
        SetLastEvent(TInputEvent());
    }
    return last_;
}

TInputEvent tMessageQueue::TakeKeyEvent()
{
    if (!RunFlags().RunActive)
        return TInputEvent();
    // The last event is emptied up front, so a search without a hit returns an empty one and
    // leaves the queue as it is.
    SetLastEvent(TInputEvent());
    TInputEvent passedPress;
    std::size_t found = events_.size();
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const TInputEvent &e = events_[i];
        if (e.type == EventPressed) {
            // A later press replaces an earlier one, so the press nearest before the character is
            // reported. A press of a non-character key is also the stop itself.
            passedPress = e;
            if (IsNonCharacterKey(static_cast<uint16_t>(e.value & 0xFFFF)) && AcceptsKey(e.type, e.value)) {
                found = i;
                break;
            }
        } else if (e.type == EventCharacter && AcceptsKey(e.type, e.value)) {
            found = i;
            break;
        }
    }
    if (found < events_.size()) {
        const TInputEvent stop = events_[found];
        const uint8_t character = stop.type == EventCharacter ? static_cast<uint8_t>(stop.value & 0xFF) : 0;
        RemoveUpTo(found + 1);
        // The last event is the press passed on the way (usually the key that typed the
        // character), or empty when there was none.
        SetLastEvent(passedPress, true, character);
    }
    return last_;
}

void tMessageQueue::PopHead(bool removeTimer)
{
    const TInputEvent head = events_.front();
    events_.pop_front();
    if (removeTimer && head.type == EventNamedTimer)
        RemoveProgramTimer(head.value);
}

void tMessageQueue::RemoveUpTo(std::size_t stop)
{
    std::size_t n = std::min(stop, events_.size());
    while (n-- > 0)
        PopHead(true);
}

// The low half of a key event's value is the key code and the high half its flags: 0x00020041
// gives code 0x41 and flags 2.
uint16_t tMessageQueue::KeyCode() const
{
    if (last_.type == EventPressed || last_.type == EventReleased)
        return static_cast<uint16_t>(last_.value & 0xFFFF);
    return 0;
}

uint16_t tMessageQueue::KeyFlags() const
{
    if (last_.type == EventPressed || last_.type == EventReleased)
        return static_cast<uint16_t>((static_cast<uint32_t>(last_.value) >> 16) & 0xFFFF);
    return 0;
}

// A press answers with the character that TakeKeyEvent stored beside it; one taken by TakeEvent
// has none and gives 0.
uint8_t tMessageQueue::CharCode() const
{
    if (last_.type == EventCharacter)
        return static_cast<uint8_t>(last_.value & 0xFF);
    if (last_.type == EventPressed && hasChar_)
        return char_;
    return 0;
}

std::string tMessageQueue::TimerName() const
{
    if (last_.type != EventNamedTimer)
        return {};
    const TProgramTimer *t = FindProgramTimer(last_.value);
    return t ? t->name : std::string();
}

void tMessageQueue::SetLastEvent(const TInputEvent &event, bool hasChar, uint8_t character)
{
    // The old event is still in last_ here, so its timer has to be dealt with before the
    // assignment below. The same timer firing again keeps it, and so does one that is still
    // enabled.
    if (last_.type == EventNamedTimer && !(event.type == EventNamedTimer && event.value == last_.value)) {
        // A fired timer whose event was taken is named by nothing once another event is the
        // last one; it goes, so that a program taking timer events in a loop keeps no garbage.
        const TProgramTimer *t = FindProgramTimer(last_.value);
        if (t && !t->enabled)
            RemoveProgramTimer(last_.value);
    }
    last_ = event;
    hasChar_ = hasChar;
    char_ = character;
}

void EventQueuePost(uint8_t type, int32_t value)
{
    if (tMessageQueue *q = EventQueueState().EventQueue.get())
        q->Post(type, value);
}

bool IsKeyPressed(int32_t virtualKey) { return RunHost().IsKeyToggled(virtualKey); }

namespace {

// The item of the cell at the position expression that follows (default the cell in front of
// the character).
TIconCode ItemAtFollowingPosition()
{
    int32_t item = 0;
    ReadItemAtPosition(item, false);
    return item;
}

// The item in front of the character, the edge counting as 151.
TIconCode ItemAhead()
{
    return FirstItemAhead(false);
}

void SkipPositionExpression()
{
    MeasurePositionExpression();
}

} // namespace

TIconCode ReadKeyOrItemArgument()
{
    FetchToken();
    const TIconCode code = TokenState().TokenCode;
    if (code == AnyObject) {
        NextToken();
        if (TokenState().TokenCode == TamriesDirection) {
            NextToken();
            return ItemAhead();
        }
        int32_t n = 0;
        if (ReadIntArgument(0, n))
            return n;
        return ItemAtFollowingPosition();
    }
    if (code == Objects)
        return ChooseItemDialog(true);
    if (code / 1000 < 200 && TokenState().TokenClass != TokenEnd) {
        NextToken();
        return code;
    }
    if (code == CmdKey) {
        NextToken();
        int32_t n = 0;
        if (ReadIntArgument(0, n))
            return 201000 + n;
        // Without a number the key of the last event is meant. Written numbers count from 1 and
        // table entries from 0, so key 5 and entry 4 both give 201005; entries 75 to 77 are
        // returned as the mouse buttons' own codes.
        tMessageQueue *q = EventQueueState().EventQueue.get();
        const int entry = FindKeyConstant(q ? q->KeyCode() : 0);
        if (entry == 75)
            return MouseLeftButton;
        if (entry == 76)
            return MouseMiddleButton;
        if (entry == 77)
            return MouseRightButton;
        return entry >= 0 ? 201001 + entry : CmdKey;
    }
    if (code / 1000 == 201) {
        NextToken();
        return code;
    }
    return 0;
}

// Passes the argument without opening the item dialog: after Objects, just the expression for the
// starting bank is skipped.
void SkipItemArgument()
{
    FetchToken();
    const TIconCode code = TokenState().TokenCode;
    if (code == AnyObject) {
        NextToken();
        int32_t n = 0;
        if (!ReadIntArgument(0, n))
            SkipPositionExpression();
    } else if (code == Objects) {
        NextToken();
        SkipIntegerExpression(0);
    } else if (TokenState().TokenClass == TokenItem) {
        NextToken();
    }
}

TIconCode ChooseItemDialog(bool advance)
{
    if (advance)
        NextToken();
    else
        FetchToken();
    // An item names its bank: 5012 starts the dialog at bank 5. These tokens are read before the
    // effects test so that scanning moves past them too.
    int32_t bank = 0;
    if (TokenState().TokenClass == TokenItem)
        bank = ReadKeyOrItemArgument() / 1000;
    else
        ReadOptionalIntArg(0, bank, 0);
    if (!EvaluationErrors().EffectsEnabled)
        return 0;
    if (RunFlags().UnattendedMode)
        RaiseNeedsPerson();
    TItemChooserRequest request;
    request.StartBank = bank;
    request.BankFileBase = ToQString(GetProgramBaseName());
    request.BankFolder = ToQString(Document().ProgramFolder);
    request.FinishHint = ToQString(GetUiText(3021));
    SetRunPaused(true);
    int chosen = -1;
    try {
        chosen = CurrentHost().ChooseItem(request);
    } catch (...) {
        SetRunPaused(false);
        throw;
    }
    SetRunPaused(false);
    RunHost().ReleaseMouseButtons();
    return chosen;
}

// Returns false without reading further when neither an assignment nor a value follows. The value
// loses its fraction before the test, so 0.5 sets EscStopsRun to 0 just as 0 does.
bool ExecuteEscEnableCommand()
{
    FetchToken();
    if (TokenState().TokenCode != AssignOp && !IsValueStart(false))
        return false;
    AcceptToken(AssignOp);
    double value = 0;
    ReadComparisonOperand(value);
    EventQueueState().EscStopsRun = static_cast<int64_t>(value) != 0 ? 1 : 0;
    return true;
}

void SkipEscEnableCommand()
{
    FetchToken();
    if (TokenState().TokenCode == AssignOp || IsValueStart(false)) {
        AcceptToken(AssignOp);
        SkipIntegerExpression(0);
        SkipStatements();
    } else {
        SkipIntegerExpression(0);
    }
}

// KbdChar, CmdKey and CmdInfinity are complete arguments of one token; anything else is read as a
// text expression and its value dropped.
void SkipReadKeyArguments()
{
    FetchToken();
    const TIconCode code = TokenState().TokenCode;
    if (code == KbdChar || code == CmdKey || code == CmdInfinity) {
        NextToken();
        return;
    }
    TStringValue skipped;
    ReadTextExpression(skipped);
}

} // namespace tamrie
