// The environment in which the end-to-end tests start the program: offscreen, with its home and
// data folders inside the test's own folder, so no run meets the user's settings or a running
// copy of Tamrie.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace tamrie::test {

inline QProcessEnvironment UnattendedEnvironment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", root + "/home");
    env.insert("XDG_DATA_HOME", root + "/share");
    return env;
}

} // namespace tamrie::test
