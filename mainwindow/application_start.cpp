#include "mainwindow/application_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
#include "platform/ini_file.h"
#include "runtime/picture_print_dialog.h"

namespace tamrie {

namespace {

// Qt's Polish catalogue as the system's Qt translations hold it; none when they are not
// installed, and the dialogs keep Qt's English.
std::unique_ptr<QTranslator> LoadQtPolishTexts()
{
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    if (!translator->load(polish, QStringLiteral("qt"), QStringLiteral("_"), folder) &&
        !translator->load(polish, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

TApplicationStart::TApplicationStart(const QStringList &arguments)
{
    qtTexts_ = LoadQtPolishTexts();
    InitPaths();
    // The settings file is read once for the whole start: the settings, the main window's
    // recent list and its placement all come from this reading.
    const TIniFile settingsFile(SettingsPath());
    LoadSettings(&settingsFile);

    // A copy started to run unattended runs itself; any other hands its command line to a
    // copy already running and ends.
    const TCommandLine line = ParseCommandLine(arguments);
    const QString serverName = HandOverServerName(DataFolder());
    if (!Settings().AllowMultipleInstances && !line.Unattended &&
        !ActivateRunningInstance(serverName, CommandLinePackets(arguments, QDir::currentPath())))
        return;

    // The devices behind the run's sound, video, printing and joystick statements.
    InstallMediaServices();
    InstallPrinterProvider();
    InstallJoystickDevice();
    InstallLockKeyLeds();

    if (!line.Unattended) {
        qtHost_ = std::make_unique<TQtHost>();
        previousHost_ = HostSlot::current();
        HostSlot::install(qtHost_.get());
    }

    mainForm_ = std::make_unique<TMainForm>(nullptr, &settingsFile);
    // The about box stands as the splash while the main window loads, and in front of it once
    // it is shown (nobody sees an unattended run).
    if (!line.Unattended)
        ShowAboutSplash(mainForm_.get());
    mainForm_->InitializeMainWindow(arguments, &settingsFile);

    TMainForm *form = mainForm_.get();
    server_ = std::make_unique<TSingleInstanceServer>([form](const THandOverPacket &p) { form->ApplicationMessage(p); });
    if (!line.Unattended)
        server_->Listen(serverName);

    ApplicationFlags().ApplicationReady = true;
    mainForm_->show();
    StandAboutSplashOver(mainForm_.get());
}

TApplicationStart::~TApplicationStart()
{
    server_.reset();
    FreeMediaServices();
    FreeRunForm();
    FreeAboutForm();
    if (qtHost_ && HostSlot::current() == qtHost_.get())
        HostSlot::install(previousHost_);
    mainForm_.reset();
    if (qtTexts_)
        QCoreApplication::removeTranslator(qtTexts_.get());
}

} // namespace tamrie
