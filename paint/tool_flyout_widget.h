// A fly-out panel of tool buttons: it pops out beside the button that opens it, floats over
// the editor, and closes when a button in it is let go or when the mouse is pressed anywhere
// else. A press elsewhere is first offered to the control under it (PM_FLYOUTCLICK): the canvas
// takes it, so closing a fly-out never starts a drawing; other controls get the press after the
// fly-out has closed. At most one fly-out is open.
#pragma once

#include <QFrame>

namespace tamrie {

class TToolFlyout : public QFrame {
public:
    explicit TToolFlyout(QWidget *parent = nullptr);
    ~TToolFlyout() override;

    // Shows the fly-out with its top-left at a point of the parent.
    void PopOut(QPoint pointInParent);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    class TFilter;
    TFilter *filter_;
};

// The fly-out that is open; null when none.
TToolFlyout *OpenFlyout();

// The handling of one event of the application while a fly-out is open; true = taken. The
// fly-out runs it for every event while it is shown.
bool FlyoutMessageFilter(QObject *target, QEvent *event);

} // namespace tamrie
