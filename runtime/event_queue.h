// The input events of a run: every key press and release, typed character, mouse button and
// fired program timer becomes one TInputEvent in the run's first-in first-out queue. The
// program reads them with the keyboard, mouse and event statements; when it waits for input,
// the queue decides at the moment an event is posted whether that event ends the wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/program_buffer.h"
#include "platform/state.h"

namespace tamrie {

// Event types.
enum : uint8_t {
    EventNone = 0,
    EventPressed = 1,
    EventReleased = 2,
    EventCharacter = 3,
    EventNamedTimer = 4,
    EventWaitTimer = 6,
};

struct TInputEvent {
    uint8_t type = EventNone;
    // Types 1-2: virtual key (bits 0-15), scan code (16-23), extended flag (24); for a mouse
    // button its key code 1, 2 or 4 and a source number in bits 24-31. Type 3: the character
    // (0-255). Type 4: the timer's id. Type 6: -1.
    int32_t value = 0;
    bool operator==(const TInputEvent &) const = default;
};

// The members of the input-wait set (bit n is member n).
enum : uint16_t {
    WaitKeyPressed = 1u << 1,
    WaitKeyReleased = 1u << 2,
    WaitCharacter = 1u << 3,
    WaitNamedTimer = 1u << 4,
    WaitNextKey = 1u << 5,     // a press of a key without a character, or a typed character
    WaitKeyCutsShort = 1u << 7, // a key or character ends a time wait at once
    WaitTimer = 1u << 8,        // the unnamed wait timer
};

// The run creates its queue with every bit of the capacity set, which would let a program that
// never reads its input (or posts timers in a loop) grow the queue until memory runs out. The
// queue is bounded here instead: over a million events, more than ten hours of fast typing
// (a press, a release and a character a key) that the program never read, in about 8 MB. Past
// it, as when memory is short, the event is dropped with a beep.
inline constexpr uint32_t MaxQueuedEvents = 1u << 20;

class tMessageQueue {
public:
    // The capacity is bounded by MaxQueuedEvents.
    explicit tMessageQueue(uint32_t capacity);
    ~tMessageQueue();
    tMessageQueue(const tMessageQueue &) = delete;
    tMessageQueue &operator=(const tMessageQueue &) = delete;

    // An input event of the run window or a program timer; see the rules in the source.
    void Post(uint8_t type, int32_t value);
    // The first queued event whose type is in typeSet (key and character events only when
    // AcceptsKey takes them); the events before it are dropped. The empty event when none.
    TInputEvent TakeEvent(uint16_t typeSet);
    // The next key: the first press of a key without a character or the first typed character.
    TInputEvent TakeKeyEvent();
    // Whether a key, release or character event passes the program's list of awaited keys.
    bool AcceptsKey(uint8_t type, int32_t value) const;
    // Frees the events from the head up to, not including, the event at index stop (All, or
    // any index past the end, empties the queue). The timer of a dropped named-timer event is
    // removed with it.
    static constexpr std::size_t All = static_cast<std::size_t>(-1);
    void RemoveUpTo(std::size_t stop);
    bool IsEmpty() const { return events_.empty(); }
    std::size_t Count() const { return events_.size(); }
    const std::deque<TInputEvent> &Events() const { return events_; }

    // The last taken (or directly delivered) event, and what the queries read of it.
    const TInputEvent &LastEvent() const { return last_; }
    uint16_t KeyCode() const;
    uint16_t KeyFlags() const;
    uint8_t CharCode() const;
    bool HasChar() const { return hasChar_; }
    // The name of the program timer of a last event of type 4; empty when the type differs or
    // the timer no longer exists.
    std::string TimerName() const;

    // Replaces the last event (the value box writes the key that closed it; the statement that
    // empties the queue clears it). Only the last event's timer can still be named, so the
    // timer of the event it replaces is freed: timers of events a program takes never pile up.
    void SetLastEvent(const TInputEvent &event, bool hasChar = false, uint8_t character = 0);
    void ClearLastEvent() { SetLastEvent(TInputEvent()); }

private:
    void PopHead(bool removeTimer);

    std::deque<TInputEvent> events_;
    uint32_t capacity_;
    bool hasChar_ = false;
    uint8_t char_ = 0;
    TInputEvent last_;
};

struct TEventQueueState {
    // The queue of the current run; null between runs.
    std::unique_ptr<tMessageQueue> EventQueue;
    // The input-wait set (the wait statements fill it; an awaited event empties it). Empty: the
    // program does not wait.
    uint16_t AwaitedEvents = 0;
    // Key constants (201001 + i) and character codes that end the wait; empty = any key.
    std::vector<int32_t> AwaitedKeys;
    // Esc pressed in the run window stops the run while set.
    uint8_t EscStopsRun = 1;
};

inline TEventQueueState &EventQueueState() { return Current<TEventQueueState>(); }
inline uint16_t &InputWaitSet() { return EventQueueState().AwaitedEvents; }


// Posts into the run's queue; nothing between runs.
void EventQueuePost(uint8_t type, int32_t value);

// The toggle state of a lock key (CapsLock, NumLock, ScrollLock) as the system reports it.
bool IsKeyPressed(int32_t virtualKey);

// Readers of a running program's statements (at RunPos, with the interpreter's token reader).

// A key or item argument: the item in front of the character, a numbered or placed item after
// the any-item icon, the item chooser's choice, an item icon, a key constant, or the key icon
// (with a number the key constant 201000 + n, without it the key of the last event: the
// mouse-button icons for the buttons, the key icon itself for a key the table lacks). 0 for
// anything else, nothing consumed.
TIconCode ReadKeyOrItemArgument();
// Its scan-mode counterpart.
void SkipItemArgument();
// The item chooser shown to the running program (paused meanwhile), on the bank that follows;
// the chosen item code or -1.
TIconCode ChooseItemDialog(bool advance);
// The Esc switch statement after its icon: Esc stops the run while the value read is not 0.
// False when neither "=" nor a value follows (nothing read).
bool ExecuteEscEnableCommand();
void SkipEscEnableCommand();
// The argument of the key-reading statements, skipped.
void SkipReadKeyArguments();

} // namespace tamrie
