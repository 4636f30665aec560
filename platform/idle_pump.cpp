#include "platform/idle_pump.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/message_bus.h"

namespace tamrie {

TIdlePump::TIdlePump()
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { runIdle(); });
    // Every event of the program's thread passes the application's filters, so the pump sees
    // each message arrive.
    QCoreApplication::instance()->installEventFilter(this);
    timer_.start();
}

TIdlePump::~TIdlePump()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool TIdlePump::eventFilter(QObject *watched, QEvent *)
{
    // The pump's own tick is no message; without a handler there is nothing to wake for. A
    // handler that opens a loop of its own is not called again from inside it.
    if (!running_ && !timer_.isActive() && watched != &timer_ && ApplicationEvents().OnIdle)
        timer_.start();
    return false;
}

void TIdlePump::runIdle()
{
    timer_.stop();
    // A copy: the handler may replace itself.
    const std::function<void(bool &)> onIdle = ApplicationEvents().OnIdle;
    if (!onIdle)
        return;
    bool done = true;
    running_ = true;
    try {
        onIdle(done);
    } catch (...) {
        // No exception leaves the event loop; a failing handler waits for the next message
        // instead of failing again at once.
        done = true;
    }
    running_ = false;
    if (!done)
        timer_.start();
}

} // namespace tamrie
