#include "mainwindow/about_form.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <memory>

#include "core/ui_text.h"
#include "mainwindow/about_box.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/state.h"

namespace tamrie {

namespace {

struct TAboutFormHolder {
    std::unique_ptr<TAboutForm> Form;
};

QLabel *TitleLabel(QWidget *parent, const QColor &colour, int x, int y)
{
    auto *l = new QLabel(ToQString(GetUiText(1720)), parent);
    QFont f(SubstituteFontFamily(QStringLiteral("Times New Roman")));
    f.setPixelSize(PointsToPixels(48));
    f.setBold(true);
    f.setItalic(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setGeometry(x, y, 380, PointsToPixels(48) * 3 / 2);
    return l;
}

// Ends the splash at the first key any of Tamrie's windows gets; the key goes on to where it was
// going (a key the splash itself gets ends it there).
class TSplashKeyWatch : public QObject {
public:
    explicit TSplashKeyWatch(QWidget &splash) : splash_(splash) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A shortcut key never reaches a key press; its override query comes first for every key.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            splash_.hide();
        return false;
    }

private:
    QWidget &splash_;
};

} // namespace

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(ToQString(GetUiText(8)));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    QFont arial(SubstituteFontFamily(QStringLiteral("Arial")));
    arial.setPixelSize(PointsToPixels(8));
    setFont(arial);
    setFixedSize(AboutClientWidth, AboutClientHeight);

    Panel = new QFrame(this);
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel->setGeometry(AboutPanelLeft, AboutPanelTop, AboutPanelWidth, AboutPanelHeight);
    Picture = new QLabel(Panel);
    Picture->setGeometry(0, 0, AboutPanelWidth, AboutPanelHeight);
    Picture->setPixmap(QPixmap::fromImage(ComposeAboutPicture().toImage()));
    // The shadow first, so the red title stands over it.
    TitleShadow = TitleLabel(Panel, QColor(128, 128, 128), 10, 292);
    Title = TitleLabel(Panel, QColor(255, 0, 0), 5, 287);
    Version = new QLabel(AboutVersionLine(), Panel);
    Version->setAlignment(Qt::AlignHCenter);
    // Below the title's shadow in our serif font, and light on the dark wallpaper.
    Version->setGeometry(5, 362, 380, 16);
    QPalette light = Version->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    Version->setPalette(light);
    for (QWidget *w : std::initializer_list<QWidget *>{Panel, Picture, Title, TitleShadow, Version})
        w->installEventFilter(this);
}

void TAboutForm::ShowOver(QWidget *window)
{
    QRect r(QPoint(0, 0), frameGeometry().size());
    if (window && window->isVisible())
        r.moveCenter(window->frameGeometry().center());
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
    show();
    raise();
    // Any key ends it, so it takes the keys.
    activateWindow();
}

void TAboutForm::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    hide();
}

void TAboutForm::EndAtFirstKey()
{
    if (!keyWatch_)
        keyWatch_ = std::make_unique<TSplashKeyWatch>(*this);
    QCoreApplication::instance()->installEventFilter(keyWatch_.get());
}

void TAboutForm::hideEvent(QHideEvent *event)
{
    // The watch is kept: this may run inside its own filter.
    if (keyWatch_)
        QCoreApplication::instance()->removeEventFilter(keyWatch_.get());
    QDialog::hideEvent(event);
}

bool TAboutForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        hide();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TAboutForm &AboutForm()
{
    TAboutFormHolder &h = Current<TAboutFormHolder>();
    if (!h.Form)
        h.Form = std::make_unique<TAboutForm>();
    return *h.Form;
}

TAboutForm *AboutFormIfAny() { return Current<TAboutFormHolder>().Form.get(); }

void FreeAboutForm() { Current<TAboutFormHolder>().Form.reset(); }

void ShowAboutSplash(QWidget *mainWindow)
{
    TAboutForm &about = AboutForm();
    RemoveCaptionBar(about);
    if (mainWindow) {
        // The window system reads which window a window belongs to when it is shown, so both
        // native windows are made now, before the main window exists on the screen.
        mainWindow->winId();
        about.winId();
        about.windowHandle()->setTransientParent(mainWindow->windowHandle());
    }
    about.ShowOver(nullptr);
    about.EndAtFirstKey();
    // Painted now: the loading that follows keeps the event loop away for a while.
    about.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void StandAboutSplashOver(QWidget *mainWindow)
{
    TAboutForm *about = AboutFormIfAny();
    if (!about || !about->isVisible())
        return;
    // Shown before the main window, it would end behind it where no window manager keeps the
    // order.
    about->ShowOver(mainWindow);
}

void CloseAboutSplash()
{
    if (TAboutForm *about = AboutFormIfAny(); about && about->isVisible())
        about->hide();
}

void RemoveCaptionBar(QWidget &form)
{
    const bool shown = form.isVisible();
    form.setWindowFlags((form.windowFlags() & ~(Qt::WindowTitleHint | Qt::WindowSystemMenuHint)) |
                        Qt::FramelessWindowHint);
    if (shown)
        form.show();
}

} // namespace tamrie
