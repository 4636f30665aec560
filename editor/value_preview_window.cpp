/*
 * Shows the content made by BuildPreview in a dialog that is either modal or a small tool window
 * that takes no focus. ShowValue builds the picture, sizes and places the window, and sets the
 * window flags last, just before showing it. Closing runs through closeEvent, which ends the modal
 * state and tells the table. The callbacks are optional and each is tested before it is called.
 */
#include "editor/value_preview_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <exception>

namespace tamrie {

namespace {

QSize ScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The available size leaves out task bars and docks; the fixed size stands in when there is no
    // primary screen.
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

} // namespace

TValuePreviewForm::TValuePreviewForm(QWidget *parent) : QDialog(parent), image_(new QLabel(this))
{
    setObjectName(QStringLiteral("ValuePreviewForm"));
    image_->setObjectName(QStringLiteral("PreviewImage"));
    image_->move(0, 0);
    // Presses on the picture go straight to the form, whose mousePressEvent decides what they do.
    image_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumSize(SmallPreviewSize);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
}

void TValuePreviewForm::ShowValue(const ShortString &text, int areaNumber, const TAreaRecord &area)
{
    if (text.empty() && areaNumber < 1)
        return;
    try {
        // A modal preview is shown in its own size whatever the table asks for.
        const bool realSize = ModalPreview || (RealSizeWanted && RealSizeWanted());
        TPreviewContent content = BuildPreview(text, areaNumber, area, realSize);
        if (!content.Show) {
            ClosePreview();
            return;
        }
        picture_ = std::move(content.Picture);
        image_->setPixmap(QPixmap::fromImage(picture_.toImage()));
        image_->resize(picture_.width(), picture_.height());
        setWindowTitle(content.Caption);
        const QSize screen = ScreenSize();
        const QSize client = PreviewClientSize(QSize(picture_.width(), picture_.height()), screen);
        // The minimum drops below 100 x 70 for a smaller picture: a 40 x 30 one gets a 40 x 30
        // minimum. Otherwise the minimum would exceed the maximum set next.
        setMinimumSize(std::min(client.width(), SmallPreviewSize.width()),
                       std::min(client.height(), SmallPreviewSize.height()));
        setMaximumSize(client);
        resize(client);
        if (realSize) {
            move(CentredOnScreen(client, screen));
        } else if (SmallAnchor) {
            const QPoint bottomLeft = SmallAnchor();
            // The anchor is the bottom left corner but move takes the top left, so an anchor at y
            // 500 with a window 70 high gives y 430.
            move(bottomLeft.x(), bottomLeft.y() - client.height());
        }
        if (ModalPreview) {
            setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            // Blocks until the dialog is closed; by then closeEvent has cleared ModalPreview.
            exec();
        } else {
            setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint);
            setAttribute(Qt::WA_ShowWithoutActivating);
            show();
        }
    } catch (const std::exception &) {
        ClosePreview();
    }
}

void TValuePreviewForm::ClosePreview()
{
    // A window that is already hidden is not closed again, so OnClosed is not called for it.
    if (isVisible())
        close();
    picture_ = TRaster();
    image_->clear();
}

void TValuePreviewForm::SetTopmost(bool topmost)
{
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost)
        return;
    // Read before the flag changes, because the change hides the window and isVisible would then
    // be false.
    const bool shown = isVisible();
    // A new window flag hides the window on the way; that hide is not the end of the preview.
    restyling_ = true;
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (shown)
        show();
    restyling_ = false;
}

void TValuePreviewForm::mousePressEvent(QMouseEvent *event)
{
    if (ModalPreview) {
        close();
    } else if (event->button() == Qt::RightButton) {
        if (OnToggleSize)
            OnToggleSize();
    } else if (event->button() == Qt::LeftButton) {
        if (OnEdit)
            OnEdit();
    }
    event->accept();
}

void TValuePreviewForm::keyPressEvent(QKeyEvent *event)
{
    if (ModalPreview && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Space)) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TValuePreviewForm::closeEvent(QCloseEvent *event)
{
    // Cleared before the callback, so OnClosed already finds the form out of its modal state.
    ModalPreview = false;
    if (OnClosed)
        OnClosed();
    QDialog::closeEvent(event);
}

void TValuePreviewForm::hideEvent(QHideEvent *event)
{
    // The picture is dropped whenever the window ends up hidden.
    if (!restyling_)
        picture_ = TRaster();
    QDialog::hideEvent(event);
}

} // namespace tamrie
