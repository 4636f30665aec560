// The about box: the program's title over its picture and the version line. It serves as the
// splash while the main window loads, and closes on any key or mouse press.
#pragma once

#include <QDialog>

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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The one about box, made on first use.
TAboutForm &AboutForm();
TAboutForm *AboutFormIfAny();
void FreeAboutForm();

// The start-up's splash: the about box shown and painted before the main window loads.
void ShowAboutSplash();
// Ends it (the main window is up, or a run at start needs no splash).
void CloseAboutSplash();

// Takes the caption bar off a window: the window keeps a thin frame and loses the caption's
// height.
void RemoveCaptionBar(QWidget &form);

} // namespace tamrie
