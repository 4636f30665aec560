/*
 * Runs the project's upload and holds the helpers that encode what it exchanges with the service.
 * UploadProject asks for the program to be saved, makes the handshake, gathers statistics, packs
 * the files and sends the counts with the account form. The scrambled answer passes through
 * UnscrambleUploadReply and ParseUploadAccount to become the FTP target, and a finished transfer
 * is reported through the confirmation page. The statistics are filled in stages, PackageSize and
 * Program last, so both parameter builders must come after that.
 */
#include "mainwindow/upload.h"

#include <QFileInfo>
#include <stdexcept>

#include "core/document.h"
#include "core/project_commands.h"
#include "core/project_package.h"
#include "platform/app_paths.h"
#include "platform/ini_file.h"
#include "platform/url_encode.h"

namespace tamrie {

namespace {

// An account reply is a few short fields; anything longer is not one.
constexpr size_t MaxReplyBytes = 4096;

// Gives an empty vector for an unusable key, which callers test before RunningKey divides by its
// size. fromHex skips characters that are not hex digits, so the text's length is checked besides
// the byte count.
std::vector<uint8_t> KeyBytes(const std::string &hex)
{
    const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(hex));
    if (bytes.size() != 11 || hex.size() != 22)
        return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The running key of byte i: the table's byte, stirred by the position so equal bytes of the
// reply never look alike.
uint8_t RunningKey(const std::vector<uint8_t> &key, size_t i)
{
    return static_cast<uint8_t>(key[i % key.size()] ^ ((i * 31 + 7) & 0xff));
}

} // namespace

// A settings file that cannot be read and a stored key of the wrong form both end in the default
// key, so the caller gets a key in either case.
std::string CurrentUploadReplyKey()
{
    try {
        TIniFile ini(SettingsPath());
        const std::string key = ini.ReadString("Online", "ReplyKey", DefaultUploadReplyKey);
        if (!KeyBytes(key).empty())
            return key;
    } catch (const std::exception &) {
    }
    return DefaultUploadReplyKey;
}

std::string UnscrambleUploadReply(std::string_view text, const std::string &keyHex)
{
    const auto key = KeyBytes(keyHex);
    if (key.empty() || text.size() % 2 != 0 || text.size() > 2 * MaxReplyBytes)
        return {};
    std::string plain;
    for (size_t i = 0; i < text.size() / 2; ++i) {
        // Shifting right by 2 and keeping 4 bits undoes the packing and ignores the other bits:
        // 'h' (0x68) gives 10 and '\' (0x5C) gives 7, together 0xA7 before the mask is taken off.
        const auto hi = static_cast<uint8_t>((static_cast<uint8_t>(text[2 * i]) >> 2) & 15);
        const auto lo = static_cast<uint8_t>((static_cast<uint8_t>(text[2 * i + 1]) >> 2) & 15);
        plain += static_cast<char>(static_cast<uint8_t>((hi << 4) | lo) ^ RunningKey(key, i));
    }
    return plain;
}

std::string ScrambleUploadReply(std::string_view plain, const std::string &keyHex)
{
    const auto key = KeyBytes(keyHex);
    if (key.empty())
        return {};
    std::string text;
    for (size_t i = 0; i < plain.size(); ++i) {
        // The mask goes on before the byte is split. A masked 0xA7 becomes 0x40 | 10 << 2 = 0x68
        // and 0x40 | 7 << 2 = 0x5C.
        const auto b = static_cast<uint8_t>(static_cast<uint8_t>(plain[i]) ^ RunningKey(key, i));
        // Bits 2-5 carry the half; 0x40 keeps every character a printable letter or sign.
        text += static_cast<char>(0x40 | ((b >> 4) << 2));
        text += static_cast<char>(0x40 | ((b & 15) << 2));
    }
    return text;
}

bool SplitAtFirst(const std::string &text, char separator, std::string &before, std::string &after)
{
    const size_t at = text.find(separator);
    if (at == std::string::npos) {
        before.clear();
        after = text;
        return false;
    }
    // ParseUploadAccount passes one string as both text and after, so before must be cut out
    // first; assigning after overwrites the text.
    before = text.substr(0, at);
    after = text.substr(at + 1);
    return true;
}

// Each call takes one field off the front of rest. "u:p:h:2121:a:b" gives port 2121 and the remote
// name "a:b"; "u:p:h:a" has no port field, so port stays empty, the name is "a" and the port
// becomes 21.
TFtpAccount ParseUploadAccount(const std::string &plain)
{
    TFtpAccount a;
    std::string rest = plain, port;
    SplitAtFirst(rest, ':', a.User, rest);
    SplitAtFirst(rest, ':', a.Password, rest);
    SplitAtFirst(rest, ':', a.Host, rest);
    SplitAtFirst(rest, ':', port, rest);
    a.RemoteName = rest;
    bool ok = false;
    const int n = QString::fromStdString(port).toInt(&ok);
    a.Port = ok ? n : 21;
    return a;
}

TUploadStatistics CollectFileStatistics(const std::vector<QString> &files)
{
    TUploadStatistics s;
    for (const QString &f : files) {
        const QFileInfo info(f);
        // A listed folder counts as an entry and holds no bytes of its own.
        if (!info.isDir())
            s.UncompressedSize += static_cast<uint64_t>(info.size());
        ++s.FileCount;
        const QString suffix = info.suffix().toUpper();
        if (suffix == "TPR")
            ++s.TprCount;
        if (suffix == "QEL")
            ++s.QelCount;
        // Folders take part here and in FileCount, though not in the size. The first date is taken
        // without comparing, as MostRecent starts out invalid.
        const QDateTime date = info.lastModified();
        if (!s.MostRecent.isValid() || date > s.MostRecent)
            s.MostRecent = date;
    }
    return s;
}

std::string StatisticsDate(const QDateTime &date)
{
    return date.isValid() ? date.toString("yyyy/MM/dd hh:mm:ss").toStdString() : "0";
}

TParamList UploadAccountParams(const std::string &programName, const std::string &packageName,
                               const TUploadStatistics &s)
{
    return {{"ProgramName", programName},
            {"FileName", packageName},
            {"FileSize", std::to_string(s.PackageSize)},
            {"UncompressedSize", std::to_string(s.UncompressedSize)},
            {"FileCount", std::to_string(s.FileCount)},
            {"DangerFlags", std::to_string(s.Program.DangerFlags)},
            {"Lines", std::to_string(s.Program.Lines)},
            {"HelperCount", std::to_string(s.Program.Helpers)},
            {"TPRCount", std::to_string(s.TprCount)},
            {"QelCount", std::to_string(s.QelCount)},
            {"MostRecentDate", StatisticsDate(s.MostRecent)},
            {"Elements", std::to_string(s.Program.Elements)}};
}

// Values are URL-encoded here, unlike in UploadAccountParams. The text begins with "&", so it can
// only follow an address that already has a query.
std::string UploadDoneParams(const std::string &remoteName, const std::string &programName,
                             const std::string &packageName, const TUploadStatistics &s)
{
    const std::pair<const char *, std::string> params[] = {
        {"UploadedFile", remoteName},
        {"ProgramName", programName},
        {"FileName", packageName},
        {"FileSize", std::to_string(s.PackageSize)},
        {"UncompressedSize", std::to_string(s.UncompressedSize)},
        {"FileCount", std::to_string(s.FileCount)},
        {"Elements", std::to_string(s.Program.Elements)},
        {"DangerFlags", std::to_string(s.Program.DangerFlags)},
        {"Lines", std::to_string(s.Program.Lines)},
        {"HelperCount", std::to_string(s.Program.Helpers)},
        {"TPRCount", std::to_string(s.TprCount)},
        {"QelCount", std::to_string(s.QelCount)},
        {"MostRecentDate", StatisticsDate(s.MostRecent)}};
    std::string out;
    for (const auto &[name, value] : params)
        out += std::string("&") + name + "=" + UrlEncode(std::string_view(value));
    return out;
}

namespace {

// Removes the package with its folder on every way out of the command: the transfer has read it.
struct TSendingFolderGuard {
    ~TSendingFolderGuard() { RemoveSendingFolder(); }
};

} // namespace

// Busy, Minimise, Counts and Ftp may be left unset. The other services are called without a test,
// and an empty std::function throws, so they must be set.
TUploadResult UploadProject(const TUploadServices &sv)
{
    if (!AskSaveProgramEx(true))
        return TUploadResult::NotSaved;
    const std::string programName = Document().ProgramName.str();
    const std::string packageName = programName + ".tzap";

    std::string reply;
    if (!sv.RunForm(1, {{"ProgramName", programName}}, reply)) {
        sv.ShowError();
        return TUploadResult::Failed;
    }
    // Any answer other than "full", in whatever case, ends the run before anything is packed.
    if (QString::fromStdString(reply).compare("full", Qt::CaseInsensitive) != 0) {
        sv.Inform(5423);
        return TUploadResult::StoppedByServer;
    }

    if (sv.Busy)
        sv.Busy(true);
    const std::vector<QString> files = ListProjectFiles();
    TUploadStatistics stats = CollectFileStatistics(files);
    const TSendingPackage package = PackProjectForSending();
    // Stands before the test of package.ok(), so a failed packing is cleaned up too, and lives to
    // the end of the function because Upload still reads the package.
    const TSendingFolderGuard removed;
    if (sv.Busy)
        sv.Busy(false);
    // A broken package is never sent as if it were the project.
    if (!package.ok()) {
        ReportSendingPackFailure(package);
        return TUploadResult::Failed;
    }
    stats.PackageSize = static_cast<uint64_t>(QFileInfo(package.Path).size());
    if (sv.Counts)
        stats.Program = sv.Counts();

    // Doubles as the mark of success: it stays empty when the account form fails, when there is no
    // uploader or when the transfer is not Done, and the run then ends in the error window.
    std::string doneUrl;
    std::string remoteName;
    if (sv.Minimise)
        sv.Minimise(true);
    try {
        std::string account;
        if (sv.RunForm(2, UploadAccountParams(programName, packageName, stats), account)) {
            const TFtpAccount a = ParseUploadAccount(UnscrambleUploadReply(account, sv.ReplyKey));
            remoteName = a.RemoteName;
            if (sv.Ftp && sv.Ftp->Upload(package.Path, a) == TFtpStatus::Done)
                doneUrl = sv.DoneUrl();
        }
    } catch (...) {
        // The window must come back before the exception leaves, or it would stay minimised.
        if (sv.Minimise)
            sv.Minimise(false);
        throw;
    }
    if (sv.Minimise)
        sv.Minimise(false);

    if (!doneUrl.empty()) {
        sv.Inform(5422);
        doneUrl += "&Charset=windows-1250" + UploadDoneParams(remoteName, programName, packageName, stats);
        if (sv.OpenPage(doneUrl))
            return TUploadResult::Done;
    }
    sv.ShowError();
    return TUploadResult::Failed;
}

} // namespace tamrie
