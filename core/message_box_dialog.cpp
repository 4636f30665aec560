/*
 * Breaks a message into lines that fit the window, lays them out as labels, sizes the dialog
 * around them and waits for an answer. The constructor makes the two buttons once; Execute then
 * arranges them for the question at hand. The labels live for one call, so the same form can be
 * shown again with another text.
 */
#include "core/message_box_dialog.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <vector>

#include "core/ui_text.h"
#include "platform/codepage.h"

namespace tamrie {

namespace {

constexpr int MaxLines = 20;

QString Text(int n)
{
    // A caption that cannot be read becomes empty text, so the failure does not keep the box from
    // opening.
    try {
        return ToQString(GetUiText(n));
    } catch (...) {
        return {};
    }
}

} // namespace

bool SplitMessageLine(QChar ch) { return ch == u' ' || ch == u'-' || ch == u'/' || ch == u'\\'; }

QStringList SplitMessageLines(const QString &text, int maxWidth, const std::function<int(const QString &)> &width)
{
    QStringList lines;
    QString line;
    qsizetype breakAt = -1;
    for (QChar ch : text) {
        if (lines.size() >= MaxLines)
            break;
        if (ch == u' ' && line.isEmpty())
            continue;
        line += ch;
        if (width(line) <= maxWidth) {
            if (SplitMessageLine(ch) && line.size() > 1)
                breakAt = line.size();
            continue;
        }
        QString rest;
        // With room for five equal characters, "ab cdef" overflows at e: breakAt is 3, so "ab "
        // becomes a line and "cde" starts the next.
        if (breakAt > 0) {
            rest = line.mid(breakAt);
            line.truncate(breakAt);
        } else {
            rest = line.right(1);
            line.chop(1);
        }
        lines << line;
        line.clear();
        breakAt = -1;
        // The carried text is a lone space when that was the character that did not fit; it is
        // dropped as at the start of the text.
        for (QChar r : rest)
            if (!(r == u' ' && line.isEmpty()))
                line += r;
    }
    if (!line.isEmpty() && lines.size() < MaxLines)
        lines << line;
    return lines;
}

TMessageBoxForm::TMessageBoxForm(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    setFont(f);
    resize(304, 174);
    OkButton = new QPushButton(this);
    OkButton->setGeometry(24, 133, 92, 25);
    CancelButton = new QPushButton(this);
    CancelButton->setGeometry(194, 133, 92, 25);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TMessageBoxForm::Execute(const QString &text, const QString &caption, bool yesNo, const QRect &blinkRect)
{
    setWindowTitle(caption);
    const QFontMetrics fm(font());
    LastLines = SplitMessageLines(text, width() - 20, [&](const QString &s) { return fm.horizontalAdvance(s); });
    std::vector<QLabel *> labels;
    const int lineHeight = std::max(11, fm.height());
    int bottom = 10;
    for (qsizetype i = 0; i < LastLines.size(); ++i) {
        auto *l = new QLabel(LastLines[i], this);
        l->move(10, 10 + static_cast<int>(i) * lineHeight);
        l->adjustSize();
        l->show();
        bottom = l->geometry().bottom() + 1;
        labels.push_back(l);
    }
    // This leaves 10 pixels above the buttons and 5 below. Empty text keeps bottom at 10, which
    // gives a height of 50 and buttons at 20.
    const int h = bottom + OkButton->height() + 15;
    resize(width(), h);
    const int by = h - 5 - OkButton->height();
    if (yesNo) {
        OkButton->setText(Text(4000));
        CancelButton->setText(Text(4001));
        OkButton->move(width() / 4 - OkButton->width() / 2, by);
        CancelButton->move(3 * width() / 4 - CancelButton->width() / 2, by);
        // An earlier call with a single OK may have hidden this button.
        CancelButton->show();
    } else {
        OkButton->setText(Text(4002));
        OkButton->move((width() - OkButton->width()) / 2, by);
        CancelButton->hide();
    }
    OkButton->setDefault(true);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        // Out of the way of the blinking icon: the bottom edge 20 pixels above it.
        if (!blinkRect.isEmpty() && r.intersects(blinkRect))
            r.moveBottom(blinkRect.top() - 20);
        move(r.topLeft());
    }
    // Closing the window counts as a rejection, so even the single OK box returns false then. The
    // labels are deleted only after the answer.
    const bool result = AnswerForTest ? AnswerForTest(*this) : exec() == QDialog::Accepted;
    for (QLabel *l : labels)
        delete l;
    return result;
}

} // namespace tamrie
