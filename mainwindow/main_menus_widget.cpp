/*
 * Builds the menus of each page from tables in the constructor and turns a trigger into one
 * handler call that gets the command and the action. Items made by AddItem are filed by page and
 * by command, and the setters work through the command index. A hidden item's key goes through a
 * window shortcut instead, which asks ShownPage at the press which page counts. The recent
 * programs are made apart from the tables and are in neither index, so SetRecentFiles finds them
 * again by their data.
 */
#include "mainwindow/main_menus_widget.h"

#include <algorithm>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QWidget>

#include "core/ui_text.h"
#include "mainwindow/main_form_model.h"
#include "platform/codepage.h"

namespace tamrie {

namespace {

constexpr const char *CommandProperty = "command";
constexpr const char *TagProperty = "tag";

// Number 0 means no text and gives an empty string without a lookup.
QString Text(int n) { return n == 0 ? QString() : ToQString(GetUiText(n)); }

TMainCommand CommandOf(const QAction *action)
{
    return static_cast<TMainCommand>(action->property(CommandProperty).toInt());
}

} // namespace

TMainMenus::TMainMenus(QWidget *owner, TCommandHandler onCommand) : QObject(owner), owner_(owner), onCommand_(std::move(onCommand))
{
    // The page constants index the three-element arrays directly, so they must stay within 0 to 2.
    for (int page = BuildingPage; page <= ProgrammingPage; ++page) {
        for (const TMenuSpec &spec : PageMenus(page)) {
            auto *menu = new QMenu(Text(spec.Caption), owner_);
            menu->setObjectName(QStringLiteral("ui%1").arg(spec.Caption));
            menu->menuAction()->setStatusTip(Text(spec.Hint));
            menu->menuAction()->setVisible(!spec.Hidden);
            // The open menus, innermost last. For Item, SubmenuBegin, Item, SubmenuEnd, Item the
            // middle item lands in the submenu and the other two in the menu itself. The table
            // must balance: one SubmenuEnd too many empties the stack, and back() is then
            // undefined.
            std::vector<QMenu *> stack{menu};
            for (const TMenuItemSpec &item : spec.Items) {
                switch (item.Row) {
                case TMenuRow::Separator: stack.back()->addSeparator(); break;
                case TMenuRow::SubmenuBegin: {
                    QMenu *sub = stack.back()->addMenu(Text(item.Caption));
                    sub->setObjectName(QStringLiteral("ui%1").arg(item.Caption));
                    sub->menuAction()->setStatusTip(Text(item.Hint));
                    sub->menuAction()->setShortcut(QKeySequence(QString::fromLatin1(item.Shortcut)));
                    stack.push_back(sub);
                    break;
                }
                case TMenuRow::SubmenuEnd: stack.pop_back(); break;
                case TMenuRow::Item: AddItem(stack.back(), page, item); break;
                }
            }
            menus_[static_cast<size_t>(page)].append(menu);
        }
    }
}

QAction *TMainMenus::AddItem(QMenu *menu, int page, const TMenuItemSpec &spec)
{
    QAction *action = menu->addAction(Text(spec.Caption));
    action->setObjectName(QStringLiteral("ui%1").arg(spec.Caption));
    action->setStatusTip(Text(spec.Hint));
    // The first key is the one the menu shows; "; " adds keys that do the same (F1 beside
    // Ctrl+F1).
    action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(spec.Shortcut)));
    action->setVisible(!spec.Hidden);
    action->setCheckable(spec.Checkable);
    action->setProperty(CommandProperty, static_cast<int>(spec.Command));
    action->setEnabled(CommandAvailable(spec.Command));
    action->setProperty(TagProperty, spec.Tag);
    // Copied so that the lambda does not depend on the table row outliving this call.
    const TMainCommand command = spec.Command;
    connect(action, &QAction::triggered, this, [this, command, action] { onCommand_(command, action); });
    actions_[static_cast<size_t>(page)].push_back(action);
    byCommand_[command].append(action);
    if (spec.KeyWhenHidden && !action->shortcut().isEmpty()) {
        // Looked up before the push_back, or the action would find itself and no key would be
        // kept. One QShortcut serves all hidden items of a key: two on the same window would be
        // ambiguous, and Qt would not emit activated for either.
        const bool known = std::any_of(hiddenKeyed_.begin(), hiddenKeyed_.end(),
                                       [&](const QAction *a) { return a->shortcut() == action->shortcut(); });
        hiddenKeyed_.push_back(action);
        if (!known)
            KeepHiddenKey(action->shortcut());
    }
    return action;
}

void TMainMenus::KeepHiddenKey(const QKeySequence &key)
{
    auto *shortcut = new QShortcut(key, owner_);
    connect(shortcut, &QShortcut::activated, this, [this, key] {
        const int page = ShownPage();
        if (page < 0)
            return;
        const auto &pageActions = actions_[static_cast<size_t>(page)];
        for (QAction *action : hiddenKeyed_) {
            if (action->shortcut() != key || action->isVisible() ||
                std::find(pageActions.begin(), pageActions.end(), action) == pageActions.end())
                continue;
            // A menu a running program disables takes its hidden items' keys with it. (A hidden
            // action reads as disabled, so the table says whether the command is carried out.)
            const auto *menu = qobject_cast<const QMenu *>(action->parent());
            const TMainCommand command = CommandOf(action);
            // The parent is the menu the item was added to, so for an item in a submenu it is the
            // submenu that must be enabled.
            if (CommandAvailable(command) && (!menu || menu->menuAction()->isEnabled()))
                onCommand_(command, action);
            // The first match ends the search even when its command was refused, so a key press
            // runs one command at most.
            return;
        }
    });
}

int TMainMenus::ShownPage() const
{
    for (int page = BuildingPage; page <= ProgrammingPage; ++page) {
        const QList<QMenu *> &menus = Menus(page);
        if (menus.isEmpty())
            continue;
        // The first menu stands for its whole page, so it has to be in the bar whenever the page
        // is shown. The cast passes over other objects that hold the action.
        for (QObject *o : menus.first()->menuAction()->associatedObjects())
            if (qobject_cast<QMenuBar *>(o))
                return page;
    }
    return -1;
}

QMenu *TMainMenus::TopMenu(int page, int caption) const
{
    for (QMenu *menu : Menus(page))
        if (menu->objectName() == QStringLiteral("ui%1").arg(caption))
            return menu;
    return nullptr;
}

QList<QAction *> TMainMenus::Actions(TMainCommand command) const
{
    // find leaves the map as it is, where operator[] would add an empty entry and could not be
    // used in a const method.
    const auto it = byCommand_.find(command);
    return it == byCommand_.end() ? QList<QAction *>() : it->second;
}

// Sets the state outright, without asking CommandAvailable again as AddItem did.
void TMainMenus::SetEnabled(TMainCommand command, bool enabled)
{
    if (const auto it = byCommand_.find(command); it != byCommand_.end())
        for (QAction *action : it->second)
            action->setEnabled(enabled);
}

void TMainMenus::SetChecked(TMainCommand command, bool checked)
{
    // setChecked does not emit triggered, so ticking an item from code never runs its command.
    if (const auto it = byCommand_.find(command); it != byCommand_.end())
        for (QAction *action : it->second)
            action->setChecked(checked);
}

QList<QAction *> TMainMenus::RecentActions() const
{
    QList<QAction *> found;
    if (QMenu *program = TopMenu(ProgrammingPage, 150))
        for (QAction *action : program->actions())
            if (action->data().toInt() >= RecentTagBase)
                found.append(action);
    return found;
}

void TMainMenus::SetRecentFiles(const std::vector<ShortString> &recent, int historyCount)
{
    QMenu *program = TopMenu(ProgrammingPage, 150);
    if (!program)
        return;
    // RecentActions returns a list of its own, so removing actions from the menu does not disturb
    // the loop.
    for (QAction *action : RecentActions()) {
        program->removeAction(action);
        delete action;
    }
    // Tested after the removal, so an empty list also clears the old entries and their separator.
    if (recent.empty())
        return;
    program->addSeparator()->setData(RecentTagBase);
    int i = 0;
    for (const ShortString &caption : RecentMenuCaptions(recent, historyCount)) {
        // Counted up before use: with a base of 1000 the separator has 1000 and the first program
        // 1001.
        ++i;
        QAction *action = program->addAction(ToQString(caption));
        action->setData(RecentTagBase + i);
        action->setProperty(CommandProperty, static_cast<int>(TMainCommand::RecentFile));
        connect(action, &QAction::triggered, this, [this, action] { onCommand_(TMainCommand::RecentFile, action); });
    }
}

} // namespace tamrie
