/*
 * Lends the run window's value entry form to the in-place edit and gives it back afterwards. Place
 * moves the form onto the view or a host window and holds back its change handling, the setters
 * fill it, and Show releases the handling and takes the focus. Hide undoes the loan. Place must
 * therefore come before the setters and Show, and the parent remembered in homeParent_ has to last
 * until Hide.
 */
#include "editor/inplace_edit_box.h"

#include <QLineEdit>

#include "interpreter/run_window.h"
#include "interpreter/value_box_dialog.h"
#include "platform/codepage.h"
#include "platform/fonts.h"

namespace tamrie {

namespace {

constexpr int BoxClientHeight = 26;
constexpr int EditLeft = 3;
constexpr int EditTop = 4;
constexpr int EditHeight = 20;

bool IsKindColour(int32_t c) { return c == IntegerKindColour || c == RealKindColour || c == TextKindColour; }

} // namespace

TValueBoxInlineEditor::TValueBoxInlineEditor(QWidget *view, TValueEntryForm *box) : view_(view), box_(box) {}

TValueBoxInlineEditor::~TValueBoxInlineEditor()
{
    // An edit still open would otherwise leave the form under the view instead of its own parent.
    if (shown_)
        Hide();
}

// May return null, so the callers test it. The const getters read box_ directly and report empty
// or false values until a form has been found.
TValueEntryForm *TValueBoxInlineEditor::Box()
{
    if (!box_)
        box_ = RunForm().ValueEntryForm;
    return box_;
}

void TValueBoxInlineEditor::Place(int left, int top, int editWidth, int clientWidth)
{
    TValueEntryForm *box = Box();
    if (!box)
        return;
    QWidget *over = host_ ? host_.data() : view_.data();
    if (over && box->parentWidget() != over) {
        // Remembered once per loan, so a second Place before Hide does not mistake the view or
        // host for the home parent.
        if (!homeParent_)
            homeParent_ = box->parentWidget();
        box->setParent(over);
    }
    // The box is being laid out: its change handler waits until it is shown.
    box->EntryMode = EditorEntry;
    box->EntryReady = false;
    box->ValueEdit->setFont(MakeFont(TFontSpec{}));
    // A run may have left its length limit on the edit; the element's text must not be cut by it.
    box->ValueEdit->setMaxLength(32767);
    box->setGeometry(left, top, clientWidth, BoxClientHeight);
    box->ValueEdit->setGeometry(EditLeft, EditTop, editWidth, EditHeight);
}

void TValueBoxInlineEditor::SetColours(int32_t editColour, int32_t textColour)
{
    if (TValueEntryForm *box = Box())
        box->SetEditColours(editColour, textColour);
}

void TValueBoxInlineEditor::ShowKindButtons(bool shown)
{
    kindButtons_ = shown;
    if (TValueEntryForm *box = Box())
        box->ShowKindSelectors(shown);
}

void TValueBoxInlineEditor::SetText(const ShortString &text)
{
    if (TValueEntryForm *box = Box())
        box->ValueEdit->setText(ToQString(text));
}

ShortString TValueBoxInlineEditor::Text() const
{
    return box_ ? ToShortString(box_->ValueEdit->text()) : ShortString();
}

int32_t TValueBoxInlineEditor::EditColour() const { return box_ ? box_->GetEditColor() : 0; }

void TValueBoxInlineEditor::Show(int caret)
{
    // Without a form shown_ stays false, and CommitFinishedTextEdit then sees no visible box.
    TValueEntryForm *box = Box();
    if (!box)
        return;
    shown_ = true;
    box->EntryKindColour = InlineEditState().EntryKindColour;
    // The literal keeps the kind it had until the person chooses another.
    const int32_t start = box->GetEditColor();
    // A colour that names no kind, such as a comment's background, falls back to the integer kind.
    box->ChosenKindColour = IsKindColour(start) ? start : IntegerKindColour;
    // Must be set before the explicit ValueEditChange call, which catches up on the text set while
    // the form was not ready.
    box->EntryReady = true;
    box->ValueEditChange();
    box->show();
    box->raise();
    // On a tool window that was shown without the focus, the typing must go to the box.
    if (host_)
        box->activateWindow();
    box->ValueEdit->setFocus();
    if (caret >= 0) {
        box->ValueEdit->deselect();
        box->ValueEdit->setCursorPosition(caret);
    } else {
        box->SelectAll();
    }
}

// Takes effect at the next Place and lasts for one edit, because Hide clears it.
void TValueBoxInlineEditor::PlaceNextOn(QWidget *host) { host_ = host; }

void TValueBoxInlineEditor::Hide()
{
    shown_ = false;
    host_ = nullptr;
    if (!box_)
        return;
    box_->EntryReady = false;
    // Accepting or cancelling left the edit read-only, and the run window uses the same one.
    box_->ValueEdit->setReadOnly(false);
    box_->ShowKindSelectors(false);
    box_->hide();
    if (homeParent_ && box_->parentWidget() != homeParent_) {
        box_->setParent(homeParent_);
        box_->hide();
    }
    homeParent_ = nullptr;
}

bool TValueBoxInlineEditor::ReadOnly() const { return box_ && box_->ValueEdit->isReadOnly(); }

void TValueBoxInlineEditor::SetReadOnly(bool readOnly)
{
    if (TValueEntryForm *box = Box())
        box->ValueEdit->setReadOnly(readOnly);
}

bool TValueBoxInlineEditor::Cancelled() const { return box_ && box_->EntryCancelled; }

void TValueBoxInlineEditor::ClearCancelled()
{
    if (TValueEntryForm *box = Box())
        box->EntryCancelled = false;
}

// Hide leaves EntryReady false, so without the shown_ test an idle box would count as busy and
// CancelPendingEdit would refuse to act.
bool TValueBoxInlineEditor::Busy() const { return shown_ && box_ && !box_->EntryReady; }

} // namespace tamrie
