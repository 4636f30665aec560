// The find-sequence window: a small stay-on-top window that collects up to 40 commands clicked
// on the Programming page into a strip and searches the program down or up for them, with a
// counter of the hits met. While it is shown the main window takes no keys and no clicks
// except those that add a command, scroll the view or the strip, or pass through the buttons
// named for it; F3 and Shift+F3 search. The window is made hidden at start-up and nothing in
// the system opens it.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/program_buffer.h"
#include "platform/raster.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace tamrie {

inline constexpr int MaxSequenceCodes = 40;

// The search of the window without the window: where a sequence stands in the program.
// start: where the walk begins; up: towards the start. -1 when it is not met before the end.
int32_t FindSequenceFrom(const TProgramBuffer &program, const std::vector<TIconCode> &sequence, int32_t start, bool up);

class TFindSequenceForm final : public QWidget {
public:
    explicit TFindSequenceForm(QWidget *parent = nullptr);
    ~TFindSequenceForm() override;

    // A command clicked while the window is shown; at 40 codes a beep and nothing more.
    bool AddCode(TIconCode code);
    // Removes code index (a beep when there is none there).
    void RemoveAt(int index);
    bool IsEmpty() const { return sequence_.empty(); }
    const std::vector<TIconCode> &Sequence() const { return sequence_; }
    // The down (up false) and up buttons, F3 and Shift+F3.
    void SearchClick(bool up);
    // The cancel button (and No at the wrap question): the window closes.
    void CloseSequence();

    // A left press in the main window while the window is shown, at a global point: the main
    // window gives the code of the palette command or program cell under it (0: none there).
    std::function<TIconCode(QWidget *target, QPoint globalPoint)> CodeAt;
    // Widgets of the main window whose presses pass through unchanged (the Programming page's
    // bank buttons, the view's scrollbars, the palette's handle).
    std::vector<QWidget *> PassThrough;
    // Whether the filter that keeps the main window's input is installed.
    bool Filtering() const { return filtering_; }

    QWidget *Strip() const { return strip_; }
    QScrollBar *StripScroll() const { return scroll_; }
    QLabel *CounterLabel() const { return counter_; }
    QPushButton *DownButton() const { return down_; }
    QPushButton *UpButton() const { return up_; }
    QPushButton *BackButton() const { return back_; }
    QPushButton *CancelButton() const { return cancel_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Changed();
    void DrawStrip();
    void ResetCounter();
    void CountHit(int32_t start, bool up);
    void NotFound();
    bool InMainWindow(QObject *watched) const;

    std::vector<TIconCode> sequence_;
    int32_t firstHit_ = -1;
    int32_t count_ = 0;
    bool filtering_ = false;
    bool menuWasShown_ = false;
    QPoint dragFrom_;
    TRaster picture_;
    QWidget *strip_ = nullptr;
    QScrollBar *scroll_ = nullptr;
    QLabel *title_ = nullptr;
    QLabel *counter_ = nullptr;
    QPushButton *down_ = nullptr;
    QPushButton *up_ = nullptr;
    QPushButton *back_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace tamrie
