// The one-line box in which a running program asks for a value: borderless, over the run window
// at the output cursor, closed by Enter, Esc, a click on the run window or the end of the run.
// The program editor borrows the same box to edit comments and literals in place (EntryMode
// EditorEntry): there it grows in whole cells as the text grows, shows a literal's kind by the
// edit's colour, offers three kind selectors, and Enter or Esc only make the edit read-only, so
// the main window's housekeeping timer commits it.
#pragma once

#include <QWidget>

#include "interpreter/value_box_entry.h"

class QLabel;
class QLineEdit;

namespace tamrie {

class TValueEntryForm : public QWidget, public TValueEntryService {
public:
    explicit TValueEntryForm(QWidget *runWindow);
    ~TValueEntryForm() override;

    bool Execute(const TValueEntryRequest &request, TValueEntryResult &result) override;
    bool Shown() const override { return EntryShown; }
    bool TakeMousePress(int32_t eventValue) override;
    void PlaceOverRunWindow() override;

    void SelectAll();
    // The colour word of the edit's background now.
    int32_t GetEditColor() const { return editColour_; }
    // Colours the edit's background and text (colour words).
    void SetEditColours(int32_t backColour, int32_t textColour);
    // Colours the edit by the kind its text will have when kindColour is asked for (see
    // KindColourOfText); ChosenKindColour follows a choice of real or text.
    void SetKindColour(int32_t kindColour);
    // The change handler: in the editor, for a comment or literal, the box grows over its parent
    // (the program view) in whole 39-pixel cells, scrolling the view when it would leave it.
    void ValueEditChange();
    // The three kind selectors right of the edit; shown only while a literal is edited.
    void ShowKindSelectors(bool shown);

    QLineEdit *ValueEdit = nullptr;
    QLabel *IntegerKindImage = nullptr;
    QLabel *RealKindImage = nullptr;
    QLabel *TextKindImage = nullptr;

    uint8_t EntryMode = RunTimeEntry;
    int32_t EntryKindColour = ButtonFaceColour;
    int32_t ChosenKindColour = IntegerKindColour;
    // The change handler may act (cleared while the box is laid out).
    bool EntryReady = false;
    // Shown for a running program (the editor's use does not set it).
    bool EntryShown = false;
    // Esc ended an edit in the editor (a run's Esc is ValueEntryState().Cancelled).
    bool EntryCancelled = false;
    int32_t ClosingKey = 13;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The main window's status line tells what the box is editing while it is shown.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Close(int32_t key, bool clear);
    bool EditorKeyPress(int key);
    QWidget *runWindow_;
    QPoint place_;
    int32_t editColour_ = ButtonFaceColour;
    int32_t textColour_ = 0;
};

} // namespace tamrie
