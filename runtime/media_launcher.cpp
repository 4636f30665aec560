/*
 * Turns one resource-table entry into an address, a program or a document and hands it to the
 * installed desktop shell. LaunchTableEntry parses the entry first, then calls the shell method
 * for the parsed kind, and a false answer becomes a runtime error. The shell is reached through
 * DesktopShell(), so InstallDesktopShell has to run before a launch can open anything.
 */
#include "runtime/media_launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "core/document.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_start.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/media_paths.h"

namespace tamrie {

namespace {

class TQtDesktopShell : public TDesktopShell {
public:
    bool OpenAddress(const QString &address) override { return QDesktopServices::openUrl(QUrl(address)); }
    bool OpenDocument(const QString &path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    bool StartProgram(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

// Compares plain ASCII ranges, so the answer does not depend on the locale and accented letters of
// a code page are refused.
bool IsAlphaNumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// "scheme://..." with a scheme of letters and digits only.
bool IsAddress(std::string_view file)
{
    const std::size_t at = file.find("://");
    if (at == std::string_view::npos || at == 0)
        return false;
    for (std::size_t i = 0; i < at; ++i) {
        if (!IsAlphaNumeric(file[i]))
            return false;
    }
    return true;
}

} // namespace

void InstallDesktopShell()
{
    // Static because the slot is given only its address and the object must outlive this call.
    static TQtDesktopShell shell;
    DesktopShellSlot::install(&shell);
}

TLaunchRequest ParseLaunchEntry(const ShortString &entry, bool relativeToProgramFolder)
{
    const std::string_view text = entry.view();
    std::string_view file;
    std::string_view parameters;
    if (!text.empty() && text[0] == '"') {
        const std::size_t close = text.find('"', 1);
        // For "a b.exe" -x in an entry, the closing quote is at 8, so 7 characters name the file
        // and " -x" is left as parameters. Without a closing quote the whole rest is the file.
        file = text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        if (close != std::string_view::npos)
            parameters = text.substr(close + 1);
    } else {
        const std::size_t blank = text.find(' ');
        file = text.substr(0, blank);
        if (blank != std::string_view::npos)
            parameters = text.substr(blank);
    }

    TLaunchRequest request;
    if (IsAddress(file)) {
        request.Kind = TLaunchRequest::Address;
        request.Target = DecodeCodePage(file);
        return request;
    }
    ShortString path;
    StripQuotes(ExpandPathArgument(ShortString(file), relativeToProgramFolder), path);
    request.Target = ResolvePath(path);
    const QFileInfo info(request.Target);
    // A directory can also count as executable, so isFile is needed to keep folders among the
    // documents.
    if (info.isFile() && info.isExecutable()) {
        request.Kind = TLaunchRequest::Program;
        // Expansion and its length limit come before the split, so an expanded folder with blanks
        // stays one argument only inside quotes.
        const std::string expanded =
            ExpandPathPlaceholders(parameters, MaxLaunchParameters, Document().ProgramFolder.view());
        request.Arguments = QProcess::splitCommand(DecodeCodePage(expanded));
    } else {
        // A document opens in its own application, which takes no parameters from us.
        request.Kind = TLaunchRequest::Document;
    }
    return request;
}

int32_t LaunchTableEntry(const ShortString &entry, bool relativeToProgramFolder)
{
    const TLaunchRequest request = ParseLaunchEntry(entry, relativeToProgramFolder);
    bool started = false;
    switch (request.Kind) {
    case TLaunchRequest::Address:
        started = DesktopShell().OpenAddress(request.Target);
        break;
    case TLaunchRequest::Program:
        started = DesktopShell().StartProgram(request.Target, request.Arguments);
        break;
    case TLaunchRequest::Document:
        // Existence is tested first, so a missing file fails here whatever the desktop would
        // answer.
        started = QFileInfo::exists(request.Target) && DesktopShell().OpenDocument(request.Target);
        break;
    }
    if (!started)
        throw ERuntimeError(TUiText{2139});
    return 0;
}

void ResetLauncherState() {}

} // namespace tamrie
