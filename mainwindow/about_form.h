// The about box: the program's title over its picture and the version line. It serves as the
// splash while the main window loads, and closes on any key or mouse press.
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

class QFrame;
class QLabel;

namespace tamrie {

class TAboutForm : public QDialog {
public:
    explicit TAboutForm(QWidget *parent = nullptr);
    // Shown without waiting, centred over the window (the screen when none).
    void ShowOver(QWidget *window);

    QFrame *Panel = nullptr;
    QLabel *Picture = nullptr;
    QLabel *Title = nullptr;
    QLabel *TitleShadow = nullptr;
    QLabel *Version = nullptr;

    // While it serves as the splash, the first key pressed in any of Tamrie's windows ends it,
    // also one that goes to the main window.
    void EndAtFirstKey();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<QObject> keyWatch_;
    QPointer<QWidget> opener_;
};

// The one about box, made on first use.
TAboutForm &AboutForm();
TAboutForm *AboutFormIfAny();
void FreeAboutForm();

// The start-up's splash: the about box shown and painted before the main window loads. Given the
// main window, it is made a window of the main window's, so the window system keeps it above
// the main window once that is shown.
void ShowAboutSplash(QWidget *mainWindow = nullptr);
// The main window is shown: the splash comes to stand centred in front of it, until the main
// window is activated or a key is pressed.
void StandAboutSplashOver(QWidget *mainWindow);
// Ends it (the main window is up, or a run at start needs no splash).
void CloseAboutSplash();

// Takes the caption bar off a window: the window keeps a thin frame and loses the caption's
// height.
void RemoveCaptionBar(QWidget &form);

} // namespace tamrie
