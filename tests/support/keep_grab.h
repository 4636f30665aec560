// Pictures of windows for a person to look at: kept only when TAMRIE_GRAB_DIR names a folder, so
// an ordinary test run writes nothing outside its own temporary folders.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

namespace tamrie::test {

inline void KeepGrab(QWidget &widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("TAMRIE_GRAB_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QDir(dir).filePath(name));
}

} // namespace tamrie::test
