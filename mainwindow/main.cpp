// Tamrie's executable: it only hands the command line to the start-up code.
#include <QApplication>
#include <QLabel>

#include "core/ui_text.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamrie"));
    QLabel label(QStringLiteral("Tamrie"));
    label.setMinimumSize(585, 290);
    label.show();
    return QApplication::exec();
}
