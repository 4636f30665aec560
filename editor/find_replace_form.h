// The find and replace window: a tool window over the Programming page with two strips of
// icons (what to find, what to put in its place), a text to look for in comments and
// literals, the direction and the origin of the search, and the Find, Replace, All and Cancel
// buttons. The rules are in find_model.h; this window draws them and takes the icons dropped
// into its strips.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "editor/find_model.h"
#include "editor/icon_drag_form.h"
#include "editor/pattern_strip_widget.h"
#include "platform/raster.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QGroupBox;

namespace tamrie {

// The main window's edit keys that also work while this window has the focus.
enum class TFindEditKey { Delete, Paste, Undo };

class TFindReplaceForm final : public QWidget {
public:
    explicit TFindReplaceForm(QWidget *parent = nullptr);

    // The Find commands: -1 from the menu and Ctrl+F, else the element or block start.
    void OpenFind(int32_t index);
    // F3 (reverse false) and Shift+F3 (reverse true).
    void FindAgain(bool reverse);
    // The drag window with its pointer at a global point: over this window (the whole drag
    // picture inside it) the picture shows on it and the strip under the pointer takes the
    // icon; with drop set the icon goes in.
    TDragLook AcceptDrop(QPoint globalPoint, int32_t tag, bool drop);
    // A drop at a point in window coordinates.
    void DropIntoPattern(int32_t code, QPoint point);
    // Strip 1 (find), 2 (replacement) or 0 and the index under a window point.
    void HitTestPattern(QPoint point, int &strip, int &index) const;
    void HighlightLabel(int strip);
    // Called by every drop target before it inserts: a cell dragged out of a strip (not
    // copied) leaves it; 1 when index lay after it (the caller moves left by one).
    int RemoveDragSource(int index);
    void RedrawPatterns(int strip = 0, int index = -1);
    // The strips drawn again after a text of theirs changed; the search state stays.
    void RepaintStrips();
    // Ctrl during a drag out of a strip: pressed it copies, released it gives back the mode
    // the drag started with. The drag's cursor, the status line and the source cell's mark
    // follow.
    void SetDragCopyMode(bool copy);
    // The cell being dragged out of a strip is copied (not moved) when dropped.
    bool DragCopies() const { return stripDrag_.Copies(); }

    // The Programming page gives the drags (an icon following the pointer, started as a copy
    // or as a move of a strip's cell) and shows their mode on the status line.
    TStripDrag &StripDrag() { return stripDrag_; }
    // Hiding the window ends a pending pick or in-place edit of the main window, except when
    // the command palette hides it for a pick of its own (it clears this first).
    bool CancelOnHide = true;
    // The command picker of a group at a global point, opened over this window: the code
    // chosen, -1 for none.
    std::function<int32_t(int group, QPoint globalPoint)> ChooseFromPicker;
    // The in-place edit of a new literal or comment that was just put into a strip, over its
    // cell (the global top-left).
    std::function<void(TIconCode code, QPoint globalCell)> EditText;
    // Delete, Ctrl+V or Ctrl+Z when its command has something to do; the main window runs it
    // while it shows the Programming page.
    std::function<void(TFindEditKey)> OnEditKey;
    // Where the replaced cells changed the program (the main window repaints and marks).
    std::function<void()> OnProgramChanged;

    QLineEdit *TextEdit() const { return textEdit_; }
    QLabel *FindLabel() const { return findLabel_; }
    QLabel *ReplaceLabel() const { return replaceLabel_; }
    TPatternStrip *FindStrip() const { return findStrip_; }
    TPatternStrip *ReplaceStrip() const { return replaceStrip_; }
    QScrollBar *FindScroll() const { return findScroll_; }
    QScrollBar *ReplaceScroll() const { return replaceScroll_; }
    QPushButton *FindButton() const { return findButton_; }
    QPushButton *ReplaceButton() const { return replaceButton_; }
    QPushButton *AllButton() const { return allButton_; }
    QPushButton *CancelButton() const { return cancelButton_; }
    QPushButton *SwapButton() const { return swapButton_; }
    QPushButton *PreviousButton() const { return previousButton_; }
    QPushButton *FindSweepButton() const { return findSweep_; }
    QPushButton *ReplaceSweepButton() const { return replaceSweep_; }
    QRadioButton *DirectionButton(int item) const { return direction_[item]; }
    QRadioButton *OriginButton(int item) const { return origin_[item]; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void ReadRadios();
    void WriteRadios();
    void RefreshButtons();
    void AfterSearch();
    void FindClick(bool replace);
    void AllClick();
    TPatternStrip *Strip(int strip) const { return strip == 1 ? findStrip_ : strip == 2 ? replaceStrip_ : nullptr; }

    QLineEdit *textEdit_ = nullptr;
    QLabel *findLabel_ = nullptr;
    QLabel *replaceLabel_ = nullptr;
    // The strip whose label is bold, 0 for none.
    int highlighted_ = 0;
    TPatternStrip *findStrip_ = nullptr;
    TPatternStrip *replaceStrip_ = nullptr;
    QScrollBar *findScroll_ = nullptr;
    QScrollBar *replaceScroll_ = nullptr;
    QPushButton *findSweep_ = nullptr;
    QPushButton *replaceSweep_ = nullptr;
    QPushButton *previousButton_ = nullptr;
    QPushButton *swapButton_ = nullptr;
    QGroupBox *directionBox_ = nullptr;
    QGroupBox *originBox_ = nullptr;
    QRadioButton *direction_[2]{};
    QRadioButton *origin_[3]{};
    QPushButton *findButton_ = nullptr;
    QPushButton *replaceButton_ = nullptr;
    QPushButton *allButton_ = nullptr;
    QPushButton *cancelButton_ = nullptr;

    TStripDrag stripDrag_;
    bool updating_ = false;
};

} // namespace tamrie
