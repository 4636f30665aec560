#include "editor/inplace_edit_box.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "interpreter/run_window.h"
#include "interpreter/value_box_dialog.h"
#include "platform/codepage.h"
#include "platform/fonts.h"

namespace tamrie {

namespace {

QColor ColourOfWord(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

constexpr int BoxClientHeight = 26;
constexpr int EditLeft = 3;
constexpr int EditTop = 4;
constexpr int EditHeight = 20;

} // namespace

TValueBoxInlineEditor::TValueBoxInlineEditor(QWidget *view, TValueEntryForm *box) : view_(view), box_(box) {}

TValueBoxInlineEditor::~TValueBoxInlineEditor()
{
    if (shown_)
        Hide();
}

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
    if (view_ && box->parentWidget() != view_) {
        homeParent_ = box->parentWidget();
        box->setParent(view_);
    }
    box->ValueEdit->setFont(MakeFont(TFontSpec{}));
    box->setGeometry(left, top, clientWidth, BoxClientHeight);
    box->ValueEdit->setGeometry(EditLeft, EditTop, editWidth, EditHeight);
}

void TValueBoxInlineEditor::SetColours(int32_t editColour, int32_t textColour)
{
    editColour_ = editColour;
    TValueEntryForm *box = Box();
    if (!box)
        return;
    QPalette pal = box->ValueEdit->palette();
    pal.setColor(QPalette::Base, ColourOfWord(editColour));
    pal.setColor(QPalette::Text, ColourOfWord(textColour));
    box->ValueEdit->setPalette(pal);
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

void TValueBoxInlineEditor::Show(int caret)
{
    TValueEntryForm *box = Box();
    if (!box)
        return;
    box->ValueEdit->installEventFilter(this);
    shown_ = true;
    box->show();
    box->raise();
    box->ValueEdit->setFocus();
    if (caret >= 0) {
        box->ValueEdit->deselect();
        box->ValueEdit->setCursorPosition(caret);
    } else {
        box->ValueEdit->selectAll();
    }
}

void TValueBoxInlineEditor::Hide()
{
    shown_ = false;
    if (!box_)
        return;
    box_->ValueEdit->removeEventFilter(this);
    box_->ValueEdit->setReadOnly(false);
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

// Filters installed later run first, so the run-time handling of Enter and Esc never sees the
// keys of an in-place edit.
bool TValueBoxInlineEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (shown_ && box_ && watched == box_->ValueEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            box_->ValueEdit->setReadOnly(true);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancelled_ = true;
            box_->ValueEdit->setReadOnly(true);
            return true;
        }
        // Any other key finds the edit writable again.
        box_->ValueEdit->setReadOnly(false);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tamrie
