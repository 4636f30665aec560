// Scripted mouse input for the drag window's nested event loop: the steps run one per turn of
// whichever event loop runs, so they reach the loop the drag window runs; each step usually
// sends the drag window one mouse event.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "editor/icon_drag_form.h"

namespace tamrie::test {

class DragScript {
public:
    // EveryTurn: from the next turn of the event loop on; WhileDragging: only while a drag
    // window runs (a drag that starts after other windows have come and gone).
    enum TWhen { EveryTurn, WhileDragging };
    explicit DragScript(std::vector<std::function<void()>> steps, TWhen when = EveryTurn)
        : steps_(steps.begin(), steps.end())
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, when] {
            if (when == WhileDragging && !TIconDragForm::Active())
                return;
            if (steps_.empty()) {
                timer_.stop();
                return;
            }
            auto step = steps_.front();
            steps_.pop_front();
            step();
        });
        timer_.start(0);
    }
    bool done() const { return steps_.empty(); }

private:
    std::deque<std::function<void()>> steps_;
    QTimer timer_;
};

// A mouse event at a global point, sent to the running drag window.
inline void SendToDragWindow(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
{
    TIconDragForm *drag = TIconDragForm::Active();
    ASSERT_NE(drag, nullptr);
    QMouseEvent event(type, QPointF(drag->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(drag, &event);
}

} // namespace tamrie::test
