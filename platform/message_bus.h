// Messages between the windows of one process. The picture editor's windows tell each other
// that the paper or a colour changed, that a modal box is open or that a point should be shown
// zoomed, by sending a message to every window at once; a few messages go to one window, sent
// at once or posted for later. A window takes part by deriving from TBusWindow: it joins the
// bus when it is made and leaves it when it is destroyed, so a message never reaches a window
// that is gone, also when it was posted before the window went.
//
// The application's own handlers (activation, the message filter, hints and idle work) live
// here too, because a modal part of the program swaps them for its own and must put the old
// ones back whatever happens.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QObject;

namespace tamrie {

using TMsgParam = intptr_t;

class TMessageBus;

class TBusWindow {
public:
    // Joins the current bus (MessageBus()).
    TBusWindow();
    virtual ~TBusWindow();
    TBusWindow(const TBusWindow &) = delete;
    TBusWindow &operator=(const TBusWindow &) = delete;

    // Windows hear only the messages they care for: every other message gets the answer 0, as an
    // unhandled message does.
    // A message sent or posted to this window; the result goes back to the sender.
    virtual TMsgParam HandleBusMessage(uint32_t msg, TMsgParam wParam, TMsgParam lParam)
    {
        (void)msg;
        (void)wParam;
        (void)lParam;
        return 0;
    }
    // The whole window is to be drawn again.
    virtual void InvalidateWindow() {}

    uint64_t BusId() const { return id_; }

private:
    std::weak_ptr<TMessageBus *> bus_;
    uint64_t id_ = 0;
};

class TMessageBus {
public:
    TMessageBus();
    ~TMessageBus();
    TMessageBus(const TMessageBus &) = delete;
    TMessageBus &operator=(const TMessageBus &) = delete;

    // Sends to one window and returns its answer; 0 for no window.
    TMsgParam Send(TBusWindow *target, uint32_t msg, TMsgParam wParam = 0, TMsgParam lParam = 0);
    // Queues a message for one window; the event loop delivers it after the current handler has
    // returned. A window destroyed meanwhile gets nothing.
    void Post(TBusWindow *target, uint32_t msg, TMsgParam wParam = 0, TMsgParam lParam = 0);
    // Sends to every window, in the order they joined. Windows that leave during the broadcast
    // get nothing more; windows that join during it are left out of it.
    void Broadcast(uint32_t msg, TMsgParam wParam = 0, TMsgParam lParam = 0);
    // Delivers the queued messages now (the event loop calls it); returns how many arrived.
    int DeliverPosted();
    size_t WindowCount() const { return windows_.size(); }
    size_t PostedCount() const { return posted_.size(); }

private:
    friend class TBusWindow;
    struct TPosted {
        uint64_t target;
        uint32_t msg;
        TMsgParam wParam;
        TMsgParam lParam;
    };
    uint64_t Join(TBusWindow *window);
    void Leave(uint64_t id);
    TBusWindow *Find(uint64_t id) const;
    void ScheduleDelivery();

    std::vector<std::pair<uint64_t, TBusWindow *>> windows_;
    std::deque<TPosted> posted_;
    uint64_t nextId_ = 1;
    bool deliveryScheduled_ = false;
    // Windows and queued deliveries hold a weak reference, so a bus that goes first (a test's
    // own bus) leaves nothing dangling.
    std::shared_ptr<TMessageBus *> self_;
};

// The bus of the program (a test installs its own with TCurrent<TMessageBus>::Scoped).
TMessageBus &MessageBus();

TMsgParam SendBusMessage(TBusWindow *target, uint32_t msg, TMsgParam wParam = 0, TMsgParam lParam = 0);
void PostBusMessage(TBusWindow *target, uint32_t msg, TMsgParam wParam = 0, TMsgParam lParam = 0);
void BroadcastToThreadWindows(uint32_t msg, TMsgParam wParam = 0, TMsgParam lParam = 0);

// A pointer carried in a message parameter, and back.
template <class T>
TMsgParam PointerParam(T *p)
{
    return reinterpret_cast<TMsgParam>(p);
}
template <class T>
T *ParamPointer(TMsgParam p)
{
    return reinterpret_cast<T *>(p);
}

// The application's handlers: called on activation, for every event before it is delivered
// (true = handled, not delivered), when a hint changes, and when the event queue is empty
// (done := false asks to be called again).
struct TApplicationEvents {
    std::function<void()> OnActivate;
    std::function<bool(QObject *, QEvent *)> OnMessage;
    std::function<void()> OnHint;
    std::function<void(bool &done)> OnIdle;
};

TApplicationEvents &ApplicationEvents();

// Keeps the application's handlers as they were when it was made and puts them back when it
// goes, also when an exception leaves the scope.
class TSavedApplicationEvents {
public:
    TSavedApplicationEvents();
    ~TSavedApplicationEvents();
    TSavedApplicationEvents(const TSavedApplicationEvents &) = delete;
    TSavedApplicationEvents &operator=(const TSavedApplicationEvents &) = delete;

private:
    TApplicationEvents saved_;
};

} // namespace tamrie
