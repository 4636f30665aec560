#include "core/panel_pager_widget.h"

#include <QWidget>

namespace tamrie {

QWidget *TPanelPager::ActivePanel() const
{
    switch (pageIndex_) {
    case 1:
        return Panel1;
    case 2:
        return Panel2;
    default:
        return Panel0;
    }
}

void TPanelPager::SetPageIndex(int value)
{
    if (value == pageIndex_)
        return;
    bool allow = true;
    if (OnChange)
        OnChange(value, allow);
    if (!allow)
        return;
    if (QWidget *current = ActivePanel())
        current->hide();
    if (value != 1 && value != 2)
        value = 0;
    pageIndex_ = value;
    if (QWidget *next = ActivePanel())
        next->show();
    if (OnClick)
        OnClick();
}

} // namespace tamrie
