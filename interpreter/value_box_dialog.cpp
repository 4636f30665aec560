#include "interpreter/value_box_dialog.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "core/neighbours/shared_flags.h"
#include "platform/codepage.h"

namespace tamrie {

namespace {

QColor ColourOfWord(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

TValueEntryForm::TValueEntryForm(QWidget *runWindow) : QWidget(runWindow), runWindow_(runWindow)
{
    ValueEdit = new QLineEdit(this);
    ValueEdit->setFrame(false);
    ValueEdit->installEventFilter(this);
    QFont f(QStringLiteral("FixedSys"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(15);
    setFont(f);
    ValueEdit->setFont(f);
    hide();
    ValueEntrySlot::install(this);
}

TValueEntryForm::~TValueEntryForm()
{
    if (&ValueEntrySlot::get() == this)
        ValueEntrySlot::install(nullptr);
}

bool TValueEntryForm::Execute(const TValueEntryRequest &request, TValueEntryResult &result)
{
    const QFontMetrics fm(ValueEdit->font());
    const int chars = std::max<int>(request.Width, request.InitialText.length());
    const int w = std::clamp(chars * fm.horizontalAdvance(QLatin1Char('M')), 1, 585);
    const int h = fm.height() + 3;
    ValueEdit->setGeometry(0, 0, w, h);
    resize(w, h);
    ValueEdit->setMaxLength(request.LimitLength && request.Width > 0 ? request.Width : 32767);
    QPalette pal = ValueEdit->palette();
    pal.setColor(QPalette::Base, ColourOfWord(request.BackColour));
    pal.setColor(QPalette::Text, ColourOfWord(request.TextColour));
    ValueEdit->setPalette(pal);
    ValueEdit->setText(ToQString(request.InitialText));

    int x = request.X;
    int y = request.Y;
    if (x > 605 - w && !request.PositionGiven) {
        x = 0;
        y += h;
    }
    x = std::clamp(x, 20, std::max(20, 605 - w));
    y = std::clamp(y, 20, std::max(20, 310 - h));
    place_ = QPoint(x, y);
    move(place_);
    ClosingKey = 13;
    ValueEntryState().Cancelled = false;
    EntryShown = true;
    show();
    raise();
    ValueEdit->setFocus();
    if (request.CaretGiven) {
        ValueEdit->deselect();
        ValueEdit->setCursorPosition(std::max(0, request.CaretPos - 1));
    } else {
        ValueEdit->selectAll();
    }
    QEventLoop loop;
    while (EntryShown && RunFlags().RunActive)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    EntryShown = false;
    hide();
    result.Text = Utf8ToCp1250(ValueEdit->text().toStdString());
    result.ClosingKey = ClosingKey;
    return true;
}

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

bool TValueEntryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ValueEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & Qt::AltModifier)
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Close(13, false);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            ValueEntryState().Cancelled = true;
            Close(27, true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tamrie
