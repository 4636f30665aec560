// The program view's pop-up menus on screen: the element and text menus and the toolbar
// buttons' menu, built as QActions from the tables of element_menu_model.h, the items these
// commands add to the block menus, and their handlers at the insert position. F2, F4 and Space
// run the element's edit and show items for the cell under the pointer. Windows of other
// parts are reached through the hooks below; an item whose hook is unset stays disabled.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <map>

#include "editor/element_menu_model.h"
#include "editor/program_drag_widget.h"

class QAction;
class QMenu;
class QWidget;

namespace tamrie {

class TProgramDragger;
class TProgramViewWidget;

class TElementMenusWidget final : public QObject {
public:
    TElementMenusWidget(TProgramViewWidget *view, TProgramDragger *dragger, QWidget *parent);
    ~TElementMenusWidget() override;

    // Windows and commands of other parts.
    std::function<void()> PickCommand;      // the palette's pick mode
    std::function<void(int32_t index)> InsertHelper;
    std::function<void(int32_t index)> DrawElement;
    std::function<void(int32_t code)> ShowBank;
    std::function<void(int32_t code)> ShowHelp;
    std::function<void(int32_t index)> FindElement;
    std::function<void(int32_t index)> ShowElement;
    std::function<void(int32_t index)> HelperProperties;
    std::function<void()> PrintBlock;
    std::function<void()> RunBlock;
    std::function<void(int32_t tag)> GrabButton;

    // The insert, selection and block-here menus of program_view_menus.h get this part's
    // items (the "Wprowadź" submenu, find, print and run the block).
    void AttachTo(TElementMenu which, QMenu *blockMenu);
    // Opens a menu at a global point (not blocking).
    QMenu *Popup(TElementMenu menu, QPoint globalPoint);
    // The menu as it is after its last refresh (tests read it).
    QMenu *Menu(TElementMenu menu);
    // Refreshes visibility and enabling for the element at the insert position.
    void Refresh(TElementMenu menu);
    // The action of an item in a menu.
    QAction *Action(TElementMenu menu, TElementAction action);
    // Runs an item's handler as a click does.
    void Run(const TElementMenuItem &item);
    // A toolbar button (Draw, Items, Table) whose right press opens the button menu for tag.
    void AttachButton(QWidget *button, int32_t tag);
    // "polecenie" follows the Commands button of the toolbar.
    void SetPickCommandEnabled(bool enabled) { pickEnabled_ = enabled; }
    // The toolbar button menu takes the button's tag before it opens.
    void SetButtonTag(int32_t tag) { buttonTag_ = tag; }
    int32_t ButtonTag() const { return buttonTag_; }
    // F2 / F4 / Space over the view (the main window's key preview passes them on): true when
    // the key was taken.
    bool HandleKey(int key, QPoint viewPoint);
    // A right click without a move on cell index of the view, at a global point.
    void RightClickOnCell(int32_t index, QPoint globalPoint);

    TElementMenuContext Context() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenu *build(TElementMenu menu, QMenu *into = nullptr);
    int32_t chooseFromBank(int tag);

    TProgramViewWidget *view_;
    QPointer<TProgramDragger> dragger_;
    QWidget *parent_;
    std::map<TElementMenu, QMenu *> menus_;
    std::map<TElementMenu, std::map<TElementAction, QAction *>> actions_;
    std::map<TElementMenu, QMenu *> submenus_;
    int32_t buttonTag_ = 0;
    std::map<QObject *, int32_t> buttons_;
    // The banks the item window showed last, per kind: items, values.
    int lastItemBank_ = 0;
    int lastValueBank_ = 202;
    bool pickEnabled_ = true;
};

} // namespace tamrie
