/*
 * Shows a one-line edit over the run window and waits for a value, and also handles typing when
 * the editor uses the box for comments and literals. Execute prepares and shows the box, then
 * processes events until Close clears EntryShown or the run stops, and reads the result from the
 * edit and ClosingKey. Keys arrive through eventFilter, which splits on EntryMode: a run-time
 * entry closes at once, an editor entry only becomes read-only. EntryReady keeps ValueEditChange
 * from reacting to text that the code itself sets.
 */
#include "interpreter/value_box_dialog.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <algorithm>

#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/interfaces/main_window_services.h"
#include "core/run_flags.h"
#include "core/program_layout.h"
#include "core/ui_text.h"
#include "platform/codepage.h"
#include "platform/palette.h"

namespace tamrie {

TAMRIE_USES_TEXTS(4975, 4977)

namespace {

// Only the starting place; ValueEditChange moves the selectors to the right edge of the edit as
// the text grows.
constexpr int SelectorLeft = 112;
constexpr int SelectorWidth = 15;
// The selectors' hints, by kind.
constexpr int FirstSelectorHint = 2975;
// What a literal's kind selectors take beside the edit.
constexpr int SelectorRoom = 15;

QColor ColourOfWord(int32_t c)
{
    // The button face (a system colour) is the only negative word the box is given.
    if (IsNoColorWord(c))
        return QColor(192, 192, 192);
    return QColor::fromRgb(ColorWordToPixel(c));
}

// Keeps the part before the bar: "short|long" gives "short", and a hint without a bar stays whole.
QString ShortHint(const ShortString &hint)
{
    const QString text = ToQString(hint);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.left(bar);
}

} // namespace

TValueEntryForm::TValueEntryForm(QWidget *runWindow) : QWidget(runWindow), runWindow_(runWindow)
{
    ValueEdit = new QLineEdit(this);
    ValueEdit->setFrame(false);
    // The filter lets the form see the keys before the edit does.
    ValueEdit->installEventFilter(this);
    QObject::connect(ValueEdit, &QLineEdit::textChanged, this, [this] { ValueEditChange(); });

    struct Selector {
        // Points to the form's member, so the loop can store each label it creates there.
        QLabel **image;
        int top;
        int height;
        int32_t colour;
    };
    const Selector selectors[3] = {{&IntegerKindImage, 0, 8, IntegerKindColour},
                                   {&RealKindImage, 8, 8, RealKindColour},
                                   {&TextKindImage, 16, 9, TextKindColour}};
    for (int i = 0; i < 3; ++i) {
        const Selector &s = selectors[i];
        auto *image = new QLabel(this);
        image->setGeometry(SelectorLeft, s.top, SelectorWidth, s.height);
        QPixmap picture(SelectorWidth - 1, s.height);
        picture.fill(ColourOfWord(s.colour));
        image->setPixmap(picture);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Kept on the label so that eventFilter can read the kind from whichever selector was
        // pressed.
        image->setProperty("kindColour", s.colour);
        image->setToolTip(ShortHint(GetUiText(FirstSelectorHint + i)));
        image->installEventFilter(this);
        image->hide();
        *s.image = image;
    }
    hide();
    ValueEntrySlot::install(this);
}

TValueEntryForm::~TValueEntryForm()
{
    // Only the form that is still installed clears the slot, so one installed later stays
    // registered.
    if (&ValueEntrySlot::get() == this)
        ValueEntrySlot::install(nullptr);
}

bool TValueEntryForm::Execute(const TValueEntryRequest &request, TValueEntryResult &result)
{
    EntryKindColour = ButtonFaceColour;
    // Cleared before setText below, because EntryMode may still be EditorEntry from the last use
    // and ValueEditChange would then resize the box.
    EntryReady = false;
    ShowKindSelectors(false);
    // The editor may have left its own font and a read-only edit behind.
    QFont f(QStringLiteral("FixedSys"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(15);
    setFont(f);
    ValueEdit->setFont(f);
    ValueEdit->setReadOnly(false);
    const QFontMetrics fm(ValueEdit->font());
    // The longer of the requested width and the initial text counts. With an M 8 pixels wide,
    // width 10 and a text of 12 characters give 96 pixels.
    const int chars = std::max<int>(request.Width, request.InitialText.length());
    const int w = std::clamp(chars * fm.horizontalAdvance(QLatin1Char('M')), 1, 585);
    const int h = fm.height() + 3;
    ValueEdit->setGeometry(0, 0, w, h);
    resize(w, h);
    // A limit never cuts the initial text: the box holds as many characters as it is wide.
    ValueEdit->setMaxLength(request.LimitLength && chars > 0 ? chars : 32767);
    SetEditColours(request.BackColour, request.TextColour);
    // Must follow setMaxLength, since a smaller limit left by an earlier box would cut the text.
    ValueEdit->setText(ToQString(request.InitialText));
    EntryReady = true;

    int x = request.X;
    int y = request.Y;
    // A box that does not fit on its line wraps to the next one unless its position was given. For
    // w = 200 the limit is 405: X = 450 wraps to 0 and is then clamped to 20, while a given X =
    // 450 becomes 405.
    if (x > 605 - w && !request.PositionGiven) {
        x = 0;
        y += h;
    }
    x = std::clamp(x, 20, std::max(20, 605 - w));
    y = std::clamp(y, 20, std::max(20, 310 - h));
    // Remembered so that PlaceOverRunWindow can put the box back here.
    place_ = QPoint(x, y);
    move(place_);
    EntryMode = RunTimeEntry;
    // This value stays when the run stops before any key or mouse button closes the box.
    ClosingKey = 13;
    ValueEntryState().Cancelled = false;
    EntryShown = true;
    show();
    raise();
    ValueEdit->setFocus();
    if (request.CaretGiven) {
        ValueEdit->deselect();
        // CaretPos counts from 1 and the edit from 0, so 3 becomes 2; 0 and below go to the start.
        ValueEdit->setCursorPosition(std::max(0, request.CaretPos - 1));
    } else {
        SelectAll();
    }
    // Close runs inside the events processed here. The loop sleeps between events, so a change of
    // RunActive is noticed only once another event has been handled.
    QEventLoop loop;
    while (EntryShown && RunFlags().RunActive)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    EntryShown = false;
    hide();
    // Read after the loop, so an entry closed with Esc, which clears the edit, returns an empty
    // text. The text is handed over in code page 1250.
    result.Text = Utf8ToCp1250(ValueEdit->text().toStdString());
    result.ClosingKey = ClosingKey;
    return true;
}

void TValueEntryForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    MainWindowServices().ShowHintInStatusBar();
}

void TValueEntryForm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    MainWindowServices().ShowHintInStatusBar();
}

void TValueEntryForm::SelectAll() { ValueEdit->selectAll(); }

void TValueEntryForm::SetEditColours(int32_t backColour, int32_t textColour)
{
    editColour_ = backColour;
    textColour_ = textColour;
    QPalette pal = ValueEdit->palette();
    pal.setColor(QPalette::Base, ColourOfWord(backColour));
    pal.setColor(QPalette::Text, ColourOfWord(textColour));
    ValueEdit->setPalette(pal);
}

// KindColourOfText settles the back colour from the text, the wanted kind and the last chosen
// kind, so the result may differ from kindColour. The text colour stays.
void TValueEntryForm::SetKindColour(int32_t kindColour)
{
    const int32_t colour = KindColourOfText(ToShortString(ValueEdit->text()), kindColour, ChosenKindColour);
    SetEditColours(colour, textColour_);
}

void TValueEntryForm::ShowKindSelectors(bool shown)
{
    for (QLabel *image : {IntegerKindImage, RealKindImage, TextKindImage})
        image->setVisible(shown);
}

// Fits the box to the text after each change of a comment or literal in the editor, keeps it
// inside its parent and sets a literal's kind colour again.
void TValueEntryForm::ValueEditChange()
{
    if (!EntryReady || EntryMode != EditorEntry)
        return;
    if (EntryKindColour != CommentEntryColour && EntryKindColour != LiteralEntryColour)
        return;
    // Blocks re-entry while the box is rearranged. There must be no return between here and the
    // end, or later changes would be ignored.
    EntryReady = false;
    const bool literal = EntryKindColour == LiteralEntryColour;
    // selectionStart is -1 without a selection, so the length decides below whether the selection
    // or the caret is restored.
    const int selStart = ValueEdit->selectionStart();
    const int selLength = static_cast<int>(ValueEdit->selectedText().size());
    const int caret = ValueEdit->cursorPosition();

    TProgramViewState &view = ProgramViewState();
    QWidget *area = parentWidget();
    // The extra M leaves room for the next character.
    const int textWidth = ProgramTextWidth(ToShortString(ValueEdit->text() + QLatin1Char('M')));
    // Example with cells 20 wide: a literal 50 pixels long needs (50 + 15 + 1) / 20 + 1 = 4 cells,
    // and the box becomes 4 * 20 - 3 = 77 wide. One visible column is left free, but the box has
    // at least one cell.
    const int cells = std::max(
        1, std::min((textWidth + (literal ? SelectorRoom : 0) + 1) / IconCellWidth + 1, view.VisibleColumns - 1));
    const int areaWidth = area ? area->width() : cells * IconCellWidth;
    const int clientWidth =
        std::max(1, std::min(cells * IconCellWidth - 3, areaWidth / IconCellWidth * IconCellWidth - 3));
    resize(clientWidth, height());
    ValueEdit->resize(std::max(1, literal ? clientWidth - SelectorRoom : clientWidth), ValueEdit->height());

    // Leaving the view moves the box back by whole cells and scrolls the program the other way,
    // so the box stays over its element.
    TEditorServices &editor = EditorServices();
    if (area) {
        int left = x();
        if (left + width() > area->width()) {
            // Rounds up to whole cells: with cells 20 wide, 25 pixels too many give (25 + 19) / 20
            // = 2 cells.
            const int shift = (left + width() - area->width() + IconCellWidth - 1) / IconCellWidth;
            left -= shift * IconCellWidth;
            move(left, y());
            editor.ScrollProgramToColumn(view.LeftColumn + shift);
            editor.PreviewLiteralWidth(cells);
        } else if (left < 0) {
            const int shift = (-left + IconCellWidth - 1) / IconCellWidth;
            left += shift * IconCellWidth;
            move(left, y());
            editor.ScrollProgramToColumn(view.LeftColumn - shift);
            editor.PreviewLiteralWidth(cells);
        }
    }
    editor.PreviewLiteralWidth(cells);

    // right() is the edit's last pixel, so adding 2 leaves one pixel free before the selectors.
    const int selectorLeft = ValueEdit->geometry().right() + 2;
    for (QLabel *image : {IntegerKindImage, RealKindImage, TextKindImage})
        image->move(selectorLeft, image->y());
    if (selLength > 0)
        ValueEdit->setSelection(selStart, selLength);
    else
        ValueEdit->setCursorPosition(caret);
    if (literal)
        SetKindColour(IntegerKindColour);
    EntryReady = true;
}

// Ends the wait in Execute, which goes on once the current events are handled. With clear set, the
// result text is empty.
void TValueEntryForm::Close(int32_t key, bool clear)
{
    ClosingKey = key;
    if (clear)
        ValueEdit->clear();
    EntryShown = false;
    hide();
}

bool TValueEntryForm::TakeMousePress(int32_t eventValue)
{
    // False tells the caller that no entry was waiting and the press was not used.
    if (!EntryShown)
        return false;
    // The button's code closes the entry as Enter would.
    Close(eventValue, false);
    return true;
}

void TValueEntryForm::PlaceOverRunWindow()
{
    if (EntryShown)
        move(place_);
}

// Keys of an edit in the editor: Enter accepts and Esc cancels by making the edit read-only
// (the housekeeping timer commits it and hides the box); Up and Down change a literal's kind.
bool TValueEntryForm::EditorKeyPress(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ClosingKey = 13;
        ValueEdit->setReadOnly(true);
        return true;
    case Qt::Key_Escape:
        EntryCancelled = true;
        ClosingKey = 27;
        ValueEdit->setReadOnly(true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // False leaves the key to the edit, as a comment has no kinds to step through.
        if (EntryKindColour != LiteralEntryColour)
            return false;
        // The earlier choice is dropped first, so that it does not enter into SetKindColour; the
        // colour that results then becomes the new choice.
        ChosenKindColour = IntegerKindColour;
        SetKindColour(NextKindColour(GetEditColor(), key == Qt::Key_Down));
        ChosenKindColour = GetEditColor();
        return true;
    default:
        return false;
    }
}

bool TValueEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ValueEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys pressed with Alt are swallowed in both modes and never reach the edit.
        if (key->modifiers() & Qt::AltModifier)
            return true;
        // A key finds the edit writable again (an accepted edit not yet committed goes on).
        ValueEdit->setReadOnly(false);
        // Keys that EditorKeyPress does not use go to the base filter, which lets the edit handle
        // them.
        if (EntryMode == EditorEntry)
            return EditorKeyPress(key->key()) || QWidget::eventFilter(watched, event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Close(13, false);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Set besides code 27, so that a cancelled entry can be told from one confirmed with
            // an empty text.
            ValueEntryState().Cancelled = true;
            Close(27, true);
            return true;
        }
    }
    if (watched == ValueEdit && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt)
        return true;
    if (event->type() == QEvent::MouseButtonPress
        && (watched == IntegerKindImage || watched == RealKindImage || watched == TextKindImage)) {
        const int32_t colour = watched->property("kindColour").toInt();
        // Stored before SetKindColour, which passes the chosen kind on to KindColourOfText.
        ChosenKindColour = colour;
        SetKindColour(colour);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tamrie
