// The program view's block menus as pop-ups: built from the model (program_view_menus.h),
// opened by the view's right clicks, their items enabled as the model says at every opening.
#pragma once

#include <QObject>
#include <array>

#include "editor/program_view_menus.h"

class QMenu;

namespace tamrie {

class TProgramViewWidget;

class TProgramViewMenus final : public QObject {
public:
    explicit TProgramViewMenus(TProgramViewWidget *view);

    QMenu *Menu(TViewMenu menu) const { return menus_[static_cast<size_t>(menu)]; }
    // Opens a menu at a global point (popup: it does not wait).
    void Open(TViewMenu menu, QPoint globalPoint);

private:
    TProgramViewWidget *view_;
    std::array<QMenu *, 3> menus_{};
};

} // namespace tamrie
