// The menus of the main window's three pages, built from the menu tables: one QMenu per menu of
// every page, so the menu bar shows one page's menus at a time and only their shortcuts act.
// Every item carries its caption, its hint as the status text and its shortcut; the command of
// the table travels in the action's "command" property, the recent programs' tag in its data.
#pragma once

#include <QList>
#include <QObject>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "mainwindow/main_menu_model.h"

class QAction;
class QKeySequence;
class QMenu;
class QWidget;

namespace tamrie {

class TMainMenus : public QObject {
public:
    using TCommandHandler = std::function<void(TMainCommand command, QAction *action)>;

    // owner: the window the menus belong to.
    TMainMenus(QWidget *owner, TCommandHandler onCommand);

    // The top-level menus of a page, in menu-bar order (hidden ones included).
    const QList<QMenu *> &Menus(int page) const { return menus_[static_cast<size_t>(page)]; }
    // A page's top-level menu by the UI text of its title; null when it has none.
    QMenu *TopMenu(int page, int caption) const;
    // Every action of the command on all pages.
    QList<QAction *> Actions(TMainCommand command) const;
    // All actions built from the tables, page by page.
    const std::vector<QAction *> &PageActions(int page) const { return actions_[static_cast<size_t>(page)]; }

    // Enables every action of the command.
    void SetEnabled(TMainCommand command, bool enabled);
    void SetChecked(TMainCommand command, bool checked);

    // The Program menu's numbered recent programs (tags 1000 + i after a separator of tag 1000).
    void SetRecentFiles(const std::vector<ShortString> &recent, int historyCount);
    QList<QAction *> RecentActions() const;

    // The page whose menus the menu bar shows; -1 when none does.
    int ShownPage() const;

private:
    QAction *AddItem(QMenu *menu, int page, const TMenuItemSpec &spec);
    // A hidden action's shortcut does not act: the window gets the key, which triggers the
    // hidden item of the page shown.
    void KeepHiddenKey(const QKeySequence &key);

    QWidget *owner_;
    TCommandHandler onCommand_;
    std::array<QList<QMenu *>, 3> menus_;
    std::array<std::vector<QAction *>, 3> actions_;
    // The table's actions of each command, in the order of actions_: the window enables and
    // ticks its items by command, many of them at every start and refresh.
    std::map<TMainCommand, QList<QAction *>> byCommand_;
    std::vector<QAction *> hiddenKeyed_;
};

} // namespace tamrie
