// Tamrie's executable: the start in its fixed order, then the message loop.
#include <QApplication>
#include <QDir>

#include "core/run_flags.h"
#include "core/settings.h"
#include "devices/joystick_device.h"
#include "devices/lock_key_leds.h"
#include "devices/media_devices.h"
#include "interpreter/run_window.h"
#include "mainwindow/about_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/qt_host.h"
#include "mainwindow/single_instance.h"
#include "mainwindow/startup_paths.h"
#include "platform/app_paths.h"
#include "platform/host.h"
#include "platform/idle_pump.h"
#include "runtime/picture_print_dialog.h"

int main(int argc, char **argv)
{
    using namespace tamrie;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tamrie"));
    // The application's idle handler runs whenever the message loop has nothing left to do.
    const TIdlePump idlePump;
    const QStringList arguments = QApplication::arguments().mid(1);

    InitPaths();
    LoadSettings();

    // A copy started to run unattended runs itself; any other hands its command line to a
    // copy already running and ends.
    const TCommandLine line = ParseCommandLine(arguments);
    const QString serverName = HandOverServerName(DataFolder());
    if (!Settings().AllowMultipleInstances && !line.Unattended &&
        !ActivateRunningInstance(serverName, CommandLinePackets(arguments, QDir::currentPath())))
        return 0;

    // The devices behind the run's sound, video, printing and joystick statements.
    InstallMediaServices();
    InstallPrinterProvider();
    InstallJoystickDevice();
    InstallLockKeyLeds();

    TQtHost qtHost;
    if (!line.Unattended)
        HostSlot::install(&qtHost);

    TMainForm mainForm;
    // The about box stands as the splash while the main window loads (nobody sees an
    // unattended run).
    if (!line.Unattended)
        ShowAboutSplash();
    mainForm.InitializeMainWindow(arguments);

    TSingleInstanceServer server([&mainForm](const THandOverPacket &p) { mainForm.ApplicationMessage(p); });
    if (!line.Unattended)
        server.Listen(serverName);

    ApplicationFlags().ApplicationReady = true;
    mainForm.show();
    const int result = QApplication::exec();
    // Windows that live beyond main are freed while the application still exists.
    FreeRunForm();
    FreeAboutForm();
    HostSlot::install(nullptr);
    return result;
}
