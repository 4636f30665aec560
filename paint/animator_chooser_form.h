// The animator's drop-down chooser window: a borderless pop-up below the button that opened it,
// showing what its model (animator_choosers.h) renders. It holds the mouse while it is open and
// ends with OK after the model's last accepted click, or with Cancel on a click outside it or
// when another window takes the mouse away.
#pragma once

#include <QRect>
#include <QWidget>

#include "paint/animator_choosers.h"

class QEventLoop;

namespace tamrie {

class TAnimatorChooserForm final : public QWidget {
public:
    TAnimatorChooserForm(TComboPaperModel &model, QWidget *owner);
    ~TAnimatorChooserForm() override;

    // The chooser that is open (tests send it their mouse events), nullptr when none.
    static TAnimatorChooserForm *Active();

    // Opens below anchor (global rectangle of the calling button) and waits for the picks;
    // true on OK. Without a person to answer, nothing opens and the result is Cancel.
    bool Execute(const QRect &anchor);

    // Where the window opens for an anchor on a screen: below the anchor, kept on the screen.
    static QPoint PlaceBelow(const QRect &anchor, QSize window, const QRect &screen);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void finish(bool ok);
    void showCursor();

    TComboPaperModel &model_;
    TRaster shown_;
    QEventLoop *loop_ = nullptr;
    bool ok_ = false;
};

} // namespace tamrie
