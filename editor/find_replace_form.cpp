/*
 * Lets the child build a search pattern from icons or a text, runs the search or replacement, and
 * shows its outcome in the same controls. The shared state from FindState() holds the patterns,
 * text, direction and origin: clicks and drops write into it, FindNext and ReplaceAll work on it,
 * and WriteRadios and RefreshButtons bring the controls back in line. RedrawPatterns follows a
 * change of a pattern and also drops the current match, so replacing needs a fresh Find first. A
 * drag reaches AcceptDrop, which finds the strip under the pointer and, on release, hands the icon
 * to DropIntoPattern. Hiding the window does not destroy it; it also ends a pending edit unless
 * CancelOnHide was cleared.
 */
#include "editor/find_replace_form.h"

#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

#include "core/color_literal.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "core/interfaces/editor_state.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "core/interfaces/editor_services.h"
#include "editor/command_palette.h"
#include "editor/element_commands.h"
#include "editor/inplace_edit.h"
#include "editor/program_clipboard.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "platform/codepage.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

constexpr int CellWidth = 39;

// Text ids here are 2000 above the index GetUiText takes, so Ui(6350) reads entry 4350.
QString Ui(int id) { return ToQString(GetUiText(id - 2000)); }

} // namespace

// Lays every control out at fixed pixel places and connects it to the shared state. The last two
// calls fill the radio buttons and strips from that state, so they must come after all the
// controls exist.
TFindReplaceForm::TFindReplaceForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TFindReplaceForm"));
    TAMRIE_USES_TEXTS(6350, 6352);
    TAMRIE_USES_TEXTS(6356, 6356);
    TAMRIE_USES_TEXTS(6358, 6358);
    TAMRIE_USES_TEXTS(6360, 6371);
    TAMRIE_USES_TEXTS(6003, 6003);
    setWindowTitle(Ui(6350));
    setFixedSize(455, 285);
    // A stored place counts only when both coordinates are zero or more; otherwise the window
    // system chooses where the window appears.
    if (const TWindowPlace &place = Settings().FindPlace; place.Left >= 0 && place.Top >= 0)
        move(place.Left, place.Top);
    setAttribute(Qt::WA_ShowWithoutActivating);
    TFindState &state = FindState();

    findLabel_ = new QLabel(Ui(6351), this);
    findLabel_->setGeometry(8, 4, 200, 18);
    stripDrag_.OnSourceChanged = [this] { RedrawPatterns(); };
    // The frame is 4 pixels larger than the strip each way and the strip sits at (2, 2), which
    // leaves a grey border of 2 pixels around it. The press handler captures s by value because
    // the local pointer is gone when a press arrives.
    auto makeStrip = [&](TCodePattern &pattern, int y) {
        auto *frame = new QWidget(this);
        frame->setGeometry(8, y, PatternStripWidth + 4, PatternStripHeight + 4);
        frame->setStyleSheet(QStringLiteral("background: #808080"));
        auto *s = new TPatternStrip(pattern, frame);
        s->move(2, 2);
        s->OnPress = [this, s](int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
            stripDrag_.Run(*s, index, button, modifiers);
        };
        return s;
    };
    findStrip_ = makeStrip(state.FindPattern, 22);
    findScroll_ = new QScrollBar(Qt::Horizontal, this);
    findScroll_->setGeometry(8, 56, PatternStripWidth + 4, 14);
    replaceLabel_ = new QLabel(Ui(6352), this);
    replaceLabel_->setGeometry(8, 92, 200, 18);
    replaceStrip_ = makeStrip(state.ReplacePattern, 110);
    replaceScroll_ = new QScrollBar(Qt::Horizontal, this);
    replaceScroll_->setGeometry(8, 144, PatternStripWidth + 4, 14);
    for (QScrollBar *bar : {findScroll_, replaceScroll_}) {
        bar->hide();
        // RedrawPatterns sets the bar's maximum and value, and both can emit valueChanged;
        // updating_ keeps those changes from coming back here and redrawing again.
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
            if (updating_)
                return;
            TPatternStrip *strip = bar == findScroll_ ? findStrip_ : replaceStrip_;
            strip->SetScrollPosition(value);
            // Scrolling leaves the pattern as it was, so the current match must survive it.
            // RedrawPatterns sets NoCurrentMatch and hides Replace and All, hence the flag is put
            // back and the buttons are refreshed a second time.
            const bool keep = FindState().NoCurrentMatch;
            RedrawPatterns();
            FindState().NoCurrentMatch = keep;
            RefreshButtons();
        });
    }

    auto smallButton = [&](const QString &text, QRect geometry) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(geometry);
        // Without focus on a click, these buttons leave the keyboard where it was, for example in
        // the text field.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    findSweep_ = smallButton(QString::fromUtf8("\u2715"), QRect(410, 24, 37, 29));
    replaceSweep_ = smallButton(QString::fromUtf8("\u2715"), QRect(410, 112, 37, 29));
    swapButton_ = smallButton(QString::fromUtf8("\u21C5"), QRect(410, 64, 37, 40));
    previousButton_ = smallButton(QString::fromUtf8("\u21B6"), QRect(372, 0, 33, 21));
    connect(findSweep_, &QPushButton::clicked, this, [this] {
        // A count of zero is what makes a pattern empty; the redraw then hides this button as
        // well.
        FindState().FindPattern.Count = 0;
        RedrawPatterns();
    });
    connect(replaceSweep_, &QPushButton::clicked, this, [this] {
        FindState().ReplacePattern.Count = 0;
        RedrawPatterns();
    });
    connect(swapButton_, &QPushButton::clicked, this, [this] {
        std::swap(FindState().FindPattern, FindState().ReplacePattern);
        RedrawPatterns();
    });
    connect(previousButton_, &QPushButton::clicked, this, [this] {
        // The two patterns change places, so a second press brings the first one back.
        std::swap(FindState().FindPattern, FindState().PreviousPattern);
        RedrawPatterns();
    });

    textEdit_ = new QLineEdit(this);
    textEdit_->setGeometry(8, 164, 439, 22);
    // textEdited comes only from the user's typing, not from setText or clear. OpenFind can
    // therefore fill the field without emptying the strips, and DropIntoPattern has to clear the
    // state's text itself.
    connect(textEdit_, &QLineEdit::textEdited, this, [this](const QString &text) {
        TFindState &s = FindState();
        // Text and sequence exclude each other: typing into an empty text empties the strips.
        if (s.Text.isEmpty() && !text.isEmpty()) {
            s.FindPattern.Count = 0;
            s.ReplacePattern.Count = 0;
            RedrawPatterns();
        }
        // Stored after the test above, which needs the old text to notice the step from empty to
        // filled. A text that is not empty also hides Replace and All in RefreshButtons.
        s.Text = text;
        RefreshButtons();
    });

    directionBox_ = new QGroupBox(Ui(6364), this);
    directionBox_->setGeometry(8, 192, 130, 88);
    // Index 0 is backwards and 1 is forwards; ReadRadios and WriteRadios rely on this order.
    direction_[0] = new QRadioButton(Ui(6366), directionBox_);
    direction_[1] = new QRadioButton(Ui(6365), directionBox_);
    direction_[0]->move(10, 24);
    direction_[1]->move(10, 50);
    originBox_ = new QGroupBox(Ui(6367), this);
    originBox_->setGeometry(144, 192, 200, 88);
    // The index of each origin button equals its TFindOrigin value, which WriteRadios uses for its
    // cast. Radio buttons exclude each other within one parent, so the two group boxes keep
    // direction and origin independent.
    origin_[0] = new QRadioButton(Ui(6368), originBox_);
    origin_[1] = new QRadioButton(Ui(6370), originBox_);
    origin_[2] = new QRadioButton(Ui(6371), originBox_);
    for (int i = 0; i < 3; ++i)
        origin_[i]->move(10, 20 + i * 22);
    for (QRadioButton *radio : {direction_[0], direction_[1], origin_[0], origin_[1], origin_[2]}) {
        radio->adjustSize();
        // clicked is not emitted by setChecked, so WriteRadios can run inside this handler without
        // calling it again. It is needed here because the label of the first origin depends on the
        // direction just read.
        connect(radio, &QRadioButton::clicked, this, [this] {
            ReadRadios();
            FindState().NoCurrentMatch = true;
            WriteRadios();
            RefreshButtons();
        });
    }

    auto button = [&](int text, int hint, int y) {
        auto *b = new QPushButton(Ui(text), this);
        b->setGeometry(352, y, 95, 25);
        // Only the part of the hint before the first bar character becomes the tooltip; a hint of
        // 0 gives none.
        if (hint)
            b->setToolTip(Ui(hint).section(QLatin1Char('|'), 0, 0));
        return b;
    };
    findButton_ = button(6360, 6361, 188);
    findButton_->setDefault(true);
    replaceButton_ = button(6356, 6358, 212);
    allButton_ = button(6362, 6363, 236);
    cancelButton_ = button(6003, 0, 260);
    connect(findButton_, &QPushButton::clicked, this, [this] { FindClick(false); });
    connect(replaceButton_, &QPushButton::clicked, this, [this] { FindClick(true); });
    connect(allButton_, &QPushButton::clicked, this, [this] { AllClick(); });
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::hide);

    WriteRadios();
    RedrawPatterns();
}

// Copies the radio buttons into the state. With neither the second nor the third origin checked,
// the origin is Ends.
void TFindReplaceForm::ReadRadios()
{
    TFindState &s = FindState();
    s.Forwards = direction_[1]->isChecked();
    s.Origin = origin_[1]->isChecked()   ? TFindOrigin::LastOccurrence
               : origin_[2]->isChecked() ? TFindOrigin::ThisPage
                                         : TFindOrigin::Ends;
}

// The first origin has one label for a forward search and another for a backward one; the button
// is sized again because their lengths may differ.
void TFindReplaceForm::WriteRadios()
{
    const TFindState &s = FindState();
    direction_[s.Forwards ? 1 : 0]->setChecked(true);
    origin_[static_cast<int>(s.Origin)]->setChecked(true);
    origin_[0]->setText(Ui(s.Forwards ? 6368 : 6369));
    origin_[0]->adjustSize();
}

// Replace and All need replace mode, a current match and an empty text all at once. Nothing here
// changes the state, so it can be called after any change to it.
void TFindReplaceForm::RefreshButtons()
{
    const TFindState &s = FindState();
    const bool replace = s.ReplaceMode && !s.NoCurrentMatch && s.Text.isEmpty();
    replaceButton_->setVisible(replace);
    allButton_->setVisible(replace);
    findSweep_->setVisible(s.FindPattern.Count > 0);
    replaceSweep_->setVisible(s.ReplacePattern.Count > 0);
    previousButton_->setVisible(s.PreviousPattern.Count > 0);
    swapButton_->setVisible(s.FindPattern.Count > 0 || s.ReplacePattern.Count > 0);
    // The button gives way to the find strip's scroll bar from above while its lower edge stays:
    // 79 + 25 and 64 + 40 both end at 104.
    if (findScroll_->isVisible())
        swapButton_->setGeometry(410, 79, 37, 25);
    else
        swapButton_->setGeometry(410, 64, 37, 40);
}

// The given index goes to the named strip and -1 to the other; with the defaults both get -1. Call
// this after any change of a pattern, since it also updates the scroll bars and buttons.
void TFindReplaceForm::RedrawPatterns(int strip, int index)
{
    updating_ = true;
    for (int k = 1; k <= 2; ++k) {
        TPatternStrip *s = Strip(k);
        QScrollBar *bar = k == 1 ? findScroll_ : replaceScroll_;
        const bool overflow = s->Redraw(k == strip ? index : -1);
        // With 5 codes the bar runs from 0 to 4, so even the last code can be scrolled to the
        // front; an empty pattern gives 0 rather than -1.
        bar->setMaximum(std::max(0, s->Pattern().Count - 1));
        bar->setValue(s->ScrollPosition());
        // A scrolled strip keeps its bar even when the rest of the pattern fits, or there would be
        // no way to scroll back.
        bar->setVisible(overflow || s->ScrollPosition() > 0);
    }
    updating_ = false;
    // The match belonged to the pattern before the change, so it may not be replaced any more. A
    // caller that changed no pattern has to restore the flag itself.
    FindState().NoCurrentMatch = true;
    RefreshButtons();
}

void TFindReplaceForm::RepaintStrips()
{
    findStrip_->Redraw();
    replaceStrip_->Redraw();
}

// OpenFindAt settles the state first and the controls are then filled from it, so the order
// matters.
void TFindReplaceForm::OpenFind(int32_t index)
{
    TFindState &s = FindState();
    OpenFindAt(s, index);
    textEdit_->setText(s.Text);
    WriteRadios();
    HighlightLabel(0);
    RedrawPatterns();
    // The view's top row, or before the first helper, is where Back returns to.
    int32_t lines = 0;
    const TProgramBuffer &p = ProgramBuffer();
    // TopCell is limited to the program's length so the loop stays inside it. Line ends before
    // that cell are counted: with a top cell of 12 and line ends at 4 and 9, the result is 2. A
    // helper header found on the way gives -1 whatever was counted.
    const int32_t top = std::min<int32_t>(ProgramViewState().TopCell, p.count);
    for (int32_t i = 0; i < top; ++i) {
        if (p[i] == HelperHeader) {
            lines = -1;
            break;
        }
        if (IsLineEnd(i))
            ++lines;
    }
    ProgramEditState().BackPosition = lines;
    CancelOnHide = true;
    if (isMinimized())
        showNormal();
    show();
    raise();
    findButton_->setFocus();
}

// The search functions get the state to write to, so the controls are set from it again.
// OnProgramChanged is called after a search that replaced nothing, too.
void TFindReplaceForm::AfterSearch()
{
    WriteRadios();
    RefreshButtons();
    if (OnProgramChanged)
        OnProgramChanged();
}

void TFindReplaceForm::FindClick(bool replace)
{
    ReadRadios();
    // The field is read again because text set by the program does not pass through the textEdited
    // handler.
    FindState().Text = textEdit_->text();
    FindNext(FindState(), false, replace);
    AfterSearch();
}

void TFindReplaceForm::FindAgain(bool reverse)
{
    ReadRadios();
    FindState().Text = textEdit_->text();
    FindNext(FindState(), reverse, false);
    AfterSearch();
}

// The text field is not read here: the All button shows only while the state's text is empty.
void TFindReplaceForm::AllClick()
{
    ReadRadios();
    ReplaceAll(FindState());
    AfterSearch();
}

// Both results are 0 when the point lies on neither strip. Each strip sits inside a frame, so
// mapFrom converts through both levels to the strip's own coordinates.
void TFindReplaceForm::HitTestPattern(QPoint point, int &strip, int &index) const
{
    strip = 0;
    index = 0;
    for (int k = 1; k <= 2; ++k) {
        const TPatternStrip *s = Strip(k);
        const QPoint local = s->mapFrom(this, point);
        if (s->rect().contains(local)) {
            strip = k;
            index = s->IndexAt(local.x());
            return;
        }
    }
}

void TFindReplaceForm::HighlightLabel(int strip)
{
    // Asked at every move of a drag: a style set again would be applied and painted again.
    if (strip == highlighted_)
        return;
    highlighted_ = strip;
    const QString bold = QStringLiteral("font-weight: bold");
    findLabel_->setStyleSheet(strip == 1 ? bold : QString());
    replaceLabel_->setStyleSheet(strip == 2 ? bold : QString());
}

int TFindReplaceForm::RemoveDragSource(int index) { return stripDrag_.RemoveSource(index); }

TDragLook TFindReplaceForm::AcceptDrop(QPoint globalPoint, int32_t tag, bool drop)
{
    if (!isVisible())
        return {};
    if (!DragPictureInside(this, globalPoint)) {
        HighlightLabel(0); // the picture went off this window
        return {};
    }
    const QPoint point = mapFromGlobal(globalPoint);
    int strip = 0, index = 0;
    HitTestPattern(point, strip, index);
    // A new element has no name to look for: no strip takes it.
    const bool takes = strip != 0 && tag != Properties;
    HighlightLabel(takes ? strip : 0);
    // A drop is passed on even when no strip takes it: a cell dragged out of a strip and let go
    // beside the strips still has to leave its strip.
    if (drop) {
        HighlightLabel(0);
        DropIntoPattern(tag, point);
    }
    TDragLook look;
    look.Droppable = takes;
    look.ShowOn = this;
    return look;
}

// Settles what the dropped tag stands for, from one icon to a whole block, and inserts the result
// with one PatternInsert at the end. The returns on the way leave without that insertion, and then
// no closing end is dragged either.
void TFindReplaceForm::DropIntoPattern(int32_t code, QPoint point)
{
    TFindState &s = FindState();
    textEdit_->clear();
    s.Text.clear();
    int strip = 0, index = 0;
    HitTestPattern(point, strip, index);
    TIconCode closing = 0;
    code = SplitPairedIcon(code, closing);
    // A drag out of the same strip: the cell leaves first, so the index moves with it.
    const bool sameStrip = strip != 0 && stripDrag_.Source() == Strip(strip);
    // Dragging cell 2 to index 5 of its own strip gives a shift of 1, so it goes in at 4. Between
    // two strips the target's indexes do not move and the shift is ignored.
    const int shift = RemoveDragSource(index);
    if (sameStrip)
        index -= shift;
    if (code == Properties || strip == 0) {
        RedrawPatterns();
        return;
    }
    TCodePattern &pattern = Strip(strip)->Pattern();
    // Counted after the dragged cell has left, so a full strip still has one place for a cell
    // moved within it.
    const int32_t room = MaxPatternCodes - pattern.Count;
    std::vector<TIconCode> codes;
    bool editText = false;
    if (code == HelperCallTag) {
        codes = HelperCallCodes(s.HelperNameFirst, s.HelperNameEnd, room);
    } else if (code == PreparedDragTag) {
        const std::vector<TIconCode> &buffer = ProgramEditState().InsertBuffer;
        codes.assign(buffer.begin(), buffer.begin() + std::min<size_t>(buffer.size(), static_cast<size_t>(room)));
    } else if (code == SelectedBlockTag) {
        codes = DroppedBlockCodes(room);
    } else {
        // The picker opens only when there is room, so the child is not asked for a command that
        // could not go in.
        if (const int group = PickerGroupOfCode(code); group >= 0 && room > 0) {
            // The coordinate and inverse-function commands keep their own icon in front.
            if (group == 0 || group == 2) {
                PatternInsert(pattern, index, &code, 1);
                ++index;
                RedrawPatterns(strip, index - 1);
            }
            const QPoint cell = Strip(strip)->mapToGlobal(QPoint(index * CellWidth, 14));
            // With no picker connected the result is the same as picking nothing. An icon already
            // put in front stays in the strip in that case.
            code = ChooseFromPicker ? ChooseFromPicker(group, cell) : -1;
            if (code < 0) {
                RedrawPatterns(strip, std::max(0, index - 1));
                return;
            }
        }
        // This test and those below see the code the picker returned as well as one dropped
        // directly. A negative colour choice ends the drop without inserting a code.
        if (code == TextPaletteColour) {
            int32_t colour = 0;
            int kind = 0;
            bool background = false;
            const bool hasColour = ParseColorLiteral(code, colour, kind, background);
            code = ElementCommandHooks().ChooseColour ? ElementCommandHooks().ChooseColour(hasColour, colour, background, kind)
                                                      : -1;
            if (code < 0) {
                RedrawPatterns();
                return;
            }
        }
        // The code is allocated before the insertion, so the cell in the strip and the later
        // EditText call use the same one.
        if (code == LiteralIcon || code == CommentIcon) {
            AllocateTextCode(code);
            editText = true;
        } else if (code == SignIcon) {
            code = UnaryMinus;
        }
        codes.push_back(code);
    }
    PatternInsert(pattern, index, codes.data(), static_cast<int32_t>(codes.size()));
    // This comes before EditText because the redraw can scroll the strip, and the edit field is
    // placed by the cell's left edge afterwards.
    RedrawPatterns(strip, index);
    if (editText && room > 0 && EditText) {
        // The new element is written in its own cell of the strip.
        TPatternStrip *target = Strip(strip);
        EditText(codes.front(), target->mapToGlobal(QPoint(target->CellLeft(index), 0)));
    }
    if (closing && stripDrag_.StartCommandDrag) {
        // The closing end follows the pointer so the child places it too.
        QTimer::singleShot(0, this, [this, closing] { stripDrag_.StartCommandDrag(closing, true); });
    }
}

void TFindReplaceForm::SetDragCopyMode(bool copy) { stripDrag_.SetCopyMode(copy); }

void TFindReplaceForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // swallowed: a child pressing Enter in the text does not search by surprise
    // The keys of the main window's search items work here too.
    if (event->key() == Qt::Key_F3) {
        FindAgain(event->modifiers() & Qt::ShiftModifier);
        return;
    }
    // One press either cancels a running drag or hides the window; hiding takes a second press
    // when a drag was active.
    if (event->key() == Qt::Key_Escape) {
        EditorServices().HideCommandPalette();
        if (TIconDragForm *drag = TIconDragForm::Active())
            drag->Cancel();
        else
            hide();
        return;
    }
    // The text being typed keeps its own Delete, paste and undo.
    if (OnEditKey && !textEdit_->hasFocus()) {
        const TProgramEditState &edit = ProgramEditState();
        // The mask leaves out other modifiers, such as the one Qt sets for the numeric keypad. The
        // comparisons below are exact, so Ctrl+Shift+Z is not taken as undo.
        const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        // The key is used up even with no selection to delete; paste and undo below do the same
        // when they have nothing to act on.
        if (event->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
            if (ProgramViewState().hasSelection())
                OnEditKey(TFindEditKey::Delete);
            return;
        }
        if (event->key() == Qt::Key_V && mods == Qt::ControlModifier) {
            if (ProgramClipboardHasBlock())
                OnEditKey(TFindEditKey::Paste);
            return;
        }
        if (event->key() == Qt::Key_Z && mods == Qt::ControlModifier) {
            if (edit.UndeleteCount > 0 || edit.UninsertCount > 0)
                OnEditKey(TFindEditKey::Undo);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TFindReplaceForm::showEvent(QShowEvent *event)
{
    // Shown again after the palette's drop-down hid it, its hiding ends pending edits again.
    CancelOnHide = true;
    // The position is noted on showing and on hiding, and the constructor reads it when the window
    // is next built.
    Settings().FindPlace.Keep(x(), y(), -1, -1);
    QWidget::showEvent(event);
}

void TFindReplaceForm::hideEvent(QHideEvent *event)
{
    Settings().FindPlace.Keep(x(), y(), -1, -1);
    HighlightLabel(0);
    // A spontaneous hide comes from the window system, for example on minimising, and leaves a
    // pending edit alone.
    if (CancelOnHide && !event->spontaneous())
        CancelPendingEdit();
    // Clearing the flag holds for one hide only; the next one cancels again unless it is cleared
    // anew.
    CancelOnHide = true;
    QWidget::hideEvent(event);
}

} // namespace tamrie
