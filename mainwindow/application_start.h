// Everything a start of Tamrie does between making the application object and running its
// message loop, in its fixed order: paths and settings, the hand-over to a copy already running,
// the devices, the host of the questions, the main window and its start-up. main.cpp and the
// start-up test go through this one road, so the test sees the window a child sees.
#pragma once

#include <QStringList>
#include <memory>

class QLocale;
class QTranslator;

namespace tamrie {

class TMainForm;
class THost;
class TQtHost;
class TSingleInstanceServer;

class TApplicationStart {
public:
    // arguments: the command line after the program's name.
    explicit TApplicationStart(const QStringList &arguments);
    // Windows that live beyond the main window are freed while the application still exists.
    ~TApplicationStart();
    TApplicationStart(const TApplicationStart &) = delete;
    TApplicationStart &operator=(const TApplicationStart &) = delete;

    // A copy already running took the command line over: this one ends at once.
    bool HandedOver() const { return !mainForm_; }
    // The started main window (null when handed over).
    TMainForm *MainForm() const { return mainForm_.get(); }

private:
    // Qt's own Polish texts: the file, print, colour and font dialogs of the platform speak
    // the child's language.
    std::unique_ptr<QTranslator> qtTexts_;
    // The default locale before the start made it Polish, given back at the end.
    std::unique_ptr<QLocale> previousLocale_;
    std::unique_ptr<TQtHost> qtHost_;
    THost *previousHost_ = nullptr;
    std::unique_ptr<TMainForm> mainForm_;
    std::unique_ptr<TSingleInstanceServer> server_;
};

} // namespace tamrie
