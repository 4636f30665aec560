#include "editor/program_view_menus_widget.h"

#include <QAction>
#include <QMenu>

#include "core/hint_text.h"
#include "core/ui_text.h"
#include "editor/program_view_widget.h"
#include "platform/codepage.h"

namespace tamrie {

TProgramViewMenus::TProgramViewMenus(TProgramViewWidget *view) : QObject(view), view_(view)
{
    const char *names[] = {"ProgramInsertMenu", "ProgramSelectionMenu", "ProgramBlockHereMenu"};
    for (TViewMenu which : {TViewMenu::Insert, TViewMenu::Selection, TViewMenu::BlockHere}) {
        auto *menu = new QMenu(view);
        menu->setObjectName(QLatin1String(names[static_cast<size_t>(which)]));
        for (const TViewMenuItemInfo &info : ViewMenuItems(which)) {
            if (info.SeparatorBefore)
                menu->addSeparator();
            QAction *action = menu->addAction(ToQString(GetUiText(info.CaptionText)));
            action->setStatusTip(LongHint(ToQString(GetUiText(info.CaptionText + 1))));
            action->setShortcut(QKeySequence(QString::fromLatin1(info.Shortcut)));
            // The Edit menu owns the shortcuts; here they are only shown.
            action->setShortcutContext(Qt::WidgetShortcut);
            action->setData(static_cast<int>(info.Item));
            const TViewMenuItem item = info.Item;
            connect(action, &QAction::triggered, this, [this, item] {
                RunViewMenuItem(item);
                emit view_->editStateChanged();
            });
        }
        connect(menu, &QMenu::aboutToShow, this, [menu] {
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    a->setEnabled(ViewMenuItemEnabled(static_cast<TViewMenuItem>(a->data().toInt())));
        });
        menus_[static_cast<size_t>(which)] = menu;
    }
    connect(view, &TProgramViewWidget::insertMenuRequested, this,
            [this](QPoint global) { Open(TViewMenu::Insert, global); });
    connect(view, &TProgramViewWidget::blockMenuRequested, this, [this](QPoint global, bool inside) {
        Open(inside ? TViewMenu::Selection : TViewMenu::BlockHere, global);
    });
}

void TProgramViewMenus::Open(TViewMenu menu, QPoint globalPoint) { Menu(menu)->popup(globalPoint); }

} // namespace tamrie
