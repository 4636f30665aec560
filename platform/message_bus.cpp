/*
 * Keeps a list of the live windows and carries messages to them, either by a direct call or
 * through a queue emptied from the Qt event loop. Windows are listed under ids, and queued
 * messages and broadcasts look the id up just before each call, so handlers may create or destroy
 * windows freely in between.
 */
#include "platform/message_bus.h"

#include "platform/state.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>

namespace tamrie {

TBusWindow::TBusWindow()
{
    TMessageBus &bus = MessageBus();
    // The window remembers the bus it joined, because a different one may be current when it is
    // destroyed.
    bus_ = bus.self_;
    id_ = bus.Join(this);
}

TBusWindow::~TBusWindow()
{
    if (auto bus = bus_.lock())
        (*bus)->Leave(id_);
}

// The shared object is only a pointer to the bus and does not own it; it dies with the bus, and
// from then on every weak reference fails to lock.
TMessageBus::TMessageBus() : self_(std::make_shared<TMessageBus *>(this)) {}

TMessageBus::~TMessageBus() = default;

uint64_t TMessageBus::Join(TBusWindow *window)
{
    // Ids only count up and are not reused, so an old message cannot reach a newer window.
    const uint64_t id = nextId_++;
    windows_.emplace_back(id, window);
    return id;
}

void TMessageBus::Leave(uint64_t id)
{
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [id](const auto &w) { return w.first == id; }),
                   windows_.end());
}

TBusWindow *TMessageBus::Find(uint64_t id) const
{
    for (const auto &w : windows_)
        if (w.first == id)
            return w.second;
    return nullptr;
}

TMsgParam TMessageBus::Send(TBusWindow *target, uint32_t msg, TMsgParam wParam, TMsgParam lParam)
{
    if (!target)
        return 0;
    return target->HandleBusMessage(msg, wParam, lParam);
}

void TMessageBus::Post(TBusWindow *target, uint32_t msg, TMsgParam wParam, TMsgParam lParam)
{
    if (!target)
        return;
    posted_.push_back({target->BusId(), msg, wParam, lParam});
    ScheduleDelivery();
}

void TMessageBus::ScheduleDelivery()
{
    // One queued call serves any number of posts. Without an application object the messages stay
    // in posted_ until a later call delivers them.
    if (deliveryScheduled_ || !QCoreApplication::instance())
        return;
    deliveryScheduled_ = true;
    std::weak_ptr<TMessageBus *> weak = self_;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak] {
            // The flag is cleared before delivery, so that a handler's own post can schedule the
            // next round.
            if (auto bus = weak.lock()) {
                (*bus)->deliveryScheduled_ = false;
                (*bus)->DeliverPosted();
            }
        },
        Qt::QueuedConnection);
}

int TMessageBus::DeliverPosted()
{
    int delivered = 0;
    // Messages posted by a handler wait for the next round, as they would in a message queue.
    std::deque<TPosted> now;
    now.swap(posted_);
    for (const TPosted &p : now) {
        if (TBusWindow *w = Find(p.target)) {
            w->HandleBusMessage(p.msg, p.wParam, p.lParam);
            ++delivered;
        }
    }
    if (!posted_.empty())
        ScheduleDelivery();
    return delivered;
}

void TMessageBus::Broadcast(uint32_t msg, TMsgParam wParam, TMsgParam lParam)
{
    // Handlers may change windows_, which would invalidate an iterator over it, so the loop runs
    // over a copy of the ids.
    std::vector<uint64_t> ids;
    ids.reserve(windows_.size());
    for (const auto &w : windows_)
        ids.push_back(w.first);
    for (uint64_t id : ids)
        if (TBusWindow *w = Find(id))
            w->HandleBusMessage(msg, wParam, lParam);
}

TMessageBus &MessageBus() { return Current<TMessageBus>(); }

TMsgParam SendBusMessage(TBusWindow *target, uint32_t msg, TMsgParam wParam, TMsgParam lParam)
{
    return MessageBus().Send(target, msg, wParam, lParam);
}

void PostBusMessage(TBusWindow *target, uint32_t msg, TMsgParam wParam, TMsgParam lParam)
{
    MessageBus().Post(target, msg, wParam, lParam);
}

void BroadcastToThreadWindows(uint32_t msg, TMsgParam wParam, TMsgParam lParam)
{
    MessageBus().Broadcast(msg, wParam, lParam);
}

TApplicationEvents &ApplicationEvents() { return Current<TApplicationEvents>(); }

TSavedApplicationEvents::TSavedApplicationEvents() : saved_(ApplicationEvents()) {}

TSavedApplicationEvents::~TSavedApplicationEvents() { ApplicationEvents() = std::move(saved_); }

} // namespace tamrie
