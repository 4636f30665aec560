/*
 * Searches the windows in creation order by object name; the list keeps owning them, so a pointer
 * from Find must not be deleted.
 */
#include "mainwindow/startup_windows.h"

namespace tamrie {

QWidget *TStartupWindows::Find(const QString &name) const
{
    for (const auto &w : windows_)
        if (w->objectName() == name)
            return w.get();
    return nullptr;
}

std::vector<QString> TStartupWindows::Names() const
{
    std::vector<QString> names;
    for (const auto &w : windows_)
        names.push_back(w->objectName());
    return names;
}

} // namespace tamrie
