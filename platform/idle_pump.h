// The application's idle time. Each time the event loop has emptied its queue, the idle handler
// of ApplicationEvents() runs once. It leaves done as it found it (true) to wait for the next
// message, so a loop with nothing to do sleeps; it clears done to be called again at once,
// which keeps the processor busy for as long as it does so. The program makes one pump for its
// whole life, right after the application object; a test makes its own.
#pragma once

#include <QObject>
#include <QTimer>

namespace tamrie {

class TIdlePump final : public QObject {
public:
    TIdlePump();
    ~TIdlePump() override;
    TIdlePump(const TIdlePump &) = delete;
    TIdlePump &operator=(const TIdlePump &) = delete;

    // True while the pump waits for the next message before it calls the handler again.
    bool Waiting() const { return !timer_.isActive(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runIdle();

    // Zero interval: it fires once the events already queued have been handled.
    QTimer timer_;
    bool running_ = false;
};

} // namespace tamrie
