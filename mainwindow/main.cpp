// Tamrie's executable: the start in its fixed order, then the message loop.
#include <QApplication>

#include "mainwindow/application_start.h"
#include "platform/idle_pump.h"

int main(int argc, char **argv)
{
    using namespace tamrie;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamrie"));
    // The application's idle handler runs whenever the message loop has nothing left to do.
    const TIdlePump idlePump;
    const TApplicationStart start(QApplication::arguments().mid(1));
    if (start.HandedOver())
        return 0;
    return QApplication::exec();
}
