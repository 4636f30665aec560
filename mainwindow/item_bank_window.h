// The item bank window: the modal chooser of items. It shows one bank page of 15 x 10 items
// with a tab for every bank there is, hints and a green frame under the mouse, and hands the
// chosen code back through its tag: NothingChosen, bank * 1000 + item, or PreparedDragTag when
// the bank button prepared a bank command in the program editor's insertion buffer.
#pragma once

#include <QDialog>
#include <functional>

#include "mainwindow/item_bank_model.h"
#include "platform/raster.h"

class QLabel;
class QTabBar;
class QToolButton;

namespace tamrie {

class TRasterImageWidget;

class TItemBankForm : public QDialog {
public:
    explicit TItemBankForm(QWidget *parent = nullptr);

    // The caller's protocol: Tag := start bank + 1 (plus SpecialBanksFlag), 0 for the tab shown
    // last; programTable chooses the bank table shown. Shows the window modally and returns the
    // tag it was closed with.
    // bankCommand: the bank button hands a bank command to the program editor; without it the
    // button only closes the window (the caller takes items alone).
    // finishHint: the finish button's hint while the window shows (empty: its own), put back
    // afterwards.
    int Choose(int tag, bool programTable, bool bankCommand = true, const QString &finishHint = QString());
    // What Choose does before and after the modal loop, for callers that run it themselves.
    void Prepare(int tag, bool programTable, bool bankCommand = true);
    int Tag() const { return tag_; }
    // The button that chose the item: left moves it, right copies it.
    Qt::MouseButton ChosenButton() const { return chosenButton_; }
    // The bank shown last (the close button's tag).
    int LastBank() const { return lastBank_; }

    const TItemBankModel &Model() const { return model_; }
    TRasterImageWidget &Page() { return *page_; }
    QTabBar &Tabs() { return *tabs_; }
    QLabel &StatusPanel() { return *status_; }
    QToolButton &BankButton() { return *bankButton_; }
    QToolButton &DrawButton() { return *drawButton_; }
    QToolButton &FinishButton() { return *closeButton_; }

    // The page's mouse, in page pixels.
    void PageMouseMove(int x, int y);
    void PageMouseDown(Qt::MouseButton button, int x, int y);
    void BankButtonClick();

    // A right click on a value icon: opens the definition dialog of the (negative) code. Set by
    // the value icon dialog when it exists.
    static std::function<void(int negativeCode)> &EditVariableDefinition();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void TabClick(int index);
    void RefreshPage();
    void RefreshBankButton();
    void Highlight(int index);
    void ShowStatus(const ShortString &hint);
    void HelpClick();
    void DrawClick();
    void Finish(int tag);

    TItemBankModel model_;
    bool programTable_ = true;
    bool bankCommand_ = true;
    int tag_ = NothingChosen;
    int lastBank_ = 0;
    Qt::MouseButton chosenButton_ = Qt::LeftButton;
    TRaster scratch_{ItemCellWidth, ItemCellHeight};
    bool filling_ = false;

    TRasterImageWidget *page_ = nullptr;
    QTabBar *tabs_ = nullptr;
    QToolButton *bankButton_ = nullptr;
    QToolButton *previousButton_ = nullptr;
    QToolButton *nextButton_ = nullptr;
    QToolButton *drawButton_ = nullptr;
    QToolButton *helpButton_ = nullptr;
    QToolButton *closeButton_ = nullptr;
    QLabel *status_ = nullptr;
};

// The one item bank window of the program, created on first use.
TItemBankForm &ItemBankForm();

} // namespace tamrie
