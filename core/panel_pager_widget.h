// Shows one of three panels at a time (the main window's Building, Conjuring and Programming
// pages). Not a window itself: it switches the visibility of the panels it is given.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace tamrie {

class TPanelPager : public QObject {
public:
    explicit TPanelPager(QObject *parent = nullptr) : QObject(parent) {}

    QWidget *Panel0 = nullptr;
    QWidget *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    // Asked before a change: (new page, allow) — setting allow to false refuses it.
    std::function<void(int newPage, bool &allowChange)> OnChange;
    // After a change.
    std::function<void()> OnClick;

    int PageIndex() const { return pageIndex_; }
    // Page 1 and 2 show their panels; any other value shows Panel0 and becomes 0.
    void SetPageIndex(int value);
    QWidget *ActivePanel() const;

private:
    int pageIndex_ = 0;
};

} // namespace tamrie
