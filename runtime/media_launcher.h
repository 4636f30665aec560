// The launcher: a program opens a file, starts an application or opens a web address named
// by an entry of its resource table. Nothing goes through a shell: an address or a document
// opens with the desktop's default application, a program starts with its own argument list.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/service_slot.h"
#include "platform/short_string.h"

namespace tamrie {

// What an entry asks for.
struct TLaunchRequest {
    enum TKind { Address, Program, Document };
    TKind Kind = Document;
    // The address as written, or the absolute local path of the program or document.
    QString Target;
    // A program's arguments, split as a command line is (quotes group, nothing is expanded).
    QStringList Arguments;
};

// The desktop's ways of opening things. The default does nothing and answers false; the
// program installs the real one (InstallDesktopShell), tests a recording one.
class TDesktopShell {
public:
    virtual ~TDesktopShell() = default;
    virtual bool OpenAddress(const QString &address)
    {
        (void)address;
        return false;
    }
    virtual bool OpenDocument(const QString &path)
    {
        (void)path;
        return false;
    }
    virtual bool StartProgram(const QString &program, const QStringList &arguments)
    {
        (void)program;
        (void)arguments;
        return false;
    }
};

using DesktopShellSlot = TServiceSlot<TDesktopShell>;
inline TDesktopShell &DesktopShell() { return DesktopShellSlot::get(); }

// Installs the shell that opens through QDesktopServices and starts through QProcess (for the
// life of the program).
void InstallDesktopShell();

// Longest parameter text after its placeholders are expanded.
inline constexpr std::size_t MaxLaunchParameters = 1510;

// An entry in double quotes names the file up to the next quote; otherwise the file is the text
// up to the first blank. The rest are the parameters. A file whose "://" follows only letters
// and digits is an address; any other is expanded as a statement's path (relative to the
// program's folder when asked, else to the current folder). The parameters get their path
// placeholders expanded. A file that is an executable program is a program (parameters as its
// arguments), any other a document.
TLaunchRequest ParseLaunchEntry(const ShortString &entry, bool relativeToProgramFolder);

// Opens what the entry names. A failure raises ERuntimeError with "Nie można uruchomić
// aplikacji.". Gives 0.
int32_t LaunchTableEntry(const ShortString &entry, bool relativeToProgramFolder);

// Run start. The launcher keeps nothing between launches, so nothing is left to clear.
void ResetLauncherState();

} // namespace tamrie
