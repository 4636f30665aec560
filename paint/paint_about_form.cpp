/*
 * Shows one picture in a framed popup in the middle of the primary screen until a mouse release or
 * a key press accepts it.
 */
#include "paint/paint_about_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace tamrie {

TPaintAboutForm::TPaintAboutForm(QWidget *parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The picture keeps its own colours (the reader of the resource keeps the file's palette).
    picture_.load(QStringLiteral(":/resources/bitmaps/ABOUT_BMP.bmp"));
    // Without a picture the window still gets a size to click on; the 2 added below is the frame's
    // pixel on each side.
    const QSize size = picture_.isNull() ? QSize(32, 32) : picture_.size();
    setFixedSize(size.width() + 2, size.height() + 2);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TPaintAboutForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::black);
    // QPainter draws an outline one pixel past the given size, hence the -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!picture_.isNull())
        p.drawImage(1, 1, picture_);
}

void TPaintAboutForm::mouseReleaseEvent(QMouseEvent *) { accept(); }

void TPaintAboutForm::keyPressEvent(QKeyEvent *) { accept(); }

void TPaintAboutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Override cursors form a stack, so hideEvent must take this one off again.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

void TPaintAboutForm::hideEvent(QHideEvent *event)
{
    QApplication::restoreOverrideCursor();
    QDialog::hideEvent(event);
}

} // namespace tamrie
