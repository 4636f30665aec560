// The upload of the project to the service's gallery: the handshake form, the package with its
// statistics, the account form, the FTP transfer and the confirmation page. The steps that meet
// the person or the network are services, so the whole run is tested against local servers.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mainwindow/ftp_upload.h"

namespace tamrie {

// The reply key the service shares with the program, as 22 hex digits; the settings file may
// hold another under [Online] ReplyKey.
inline constexpr const char *DefaultUploadReplyKey = "54616d7269653351656c21";
std::string CurrentUploadReplyKey();

// The account reply as the service scrambles it: one byte in every two characters (bits 2-5,
// high half first), each byte masked with a running key from the 11-byte table. An odd length
// or a key that is not 11 bytes gives an empty text.
std::string UnscrambleUploadReply(std::string_view text, const std::string &keyHex = DefaultUploadReplyKey);
// The service's side of it (the test service uses it).
std::string ScrambleUploadReply(std::string_view plain, const std::string &keyHex = DefaultUploadReplyKey);

// True and the parts around the first separator; else false, before empty, after the text.
bool SplitAtFirst(const std::string &text, char separator, std::string &before, std::string &after);

// user:password:host:port:remote name (the last field may hold ":"); a port that is not a
// number is 21.
TFtpAccount ParseUploadAccount(const std::string &plain);

// What the program in memory holds, for the statistics.
struct TProgramCounts {
    int Elements = 0;
    uint16_t DangerFlags = 0;
    int Lines = 0;
    int Helpers = 0;
};

struct TUploadStatistics {
    uint64_t UncompressedSize = 0;
    uint64_t PackageSize = 0;
    int FileCount = 0, TprCount = 0, QelCount = 0;
    QDateTime MostRecent; // invalid when there are no files
    TProgramCounts Program;
};

TUploadStatistics CollectFileStatistics(const std::vector<QString> &files);
// "yyyy/mm/dd hh:mm:ss", "0" for no date.
std::string StatisticsDate(const QDateTime &date);

using TParamList = std::vector<std::pair<std::string, std::string>>;

// The account form's parameters, in the order the service reads them.
TParamList UploadAccountParams(const std::string &programName, const std::string &packageName,
                               const TUploadStatistics &s);
// The confirmation page's parameters, each "&" name "=" encoded value.
std::string UploadDoneParams(const std::string &remoteName, const std::string &programName,
                             const std::string &packageName, const TUploadStatistics &s);

struct TUploadServices {
    // A server-described form in mode 1 (handshake) or 2 (account); true with its answer.
    std::function<bool(int mode, const TParamList &params, std::string &reply)> RunForm;
    IFtpUploader *Ftp = nullptr;
    std::function<std::string()> DoneUrl;
    std::function<bool(const std::string &url)> OpenPage;
    // An information box captioned "Przesyłanie" with UI text n.
    std::function<void(int uiText)> Inform;
    // The error window of the upload.
    std::function<void()> ShowError;
    // The window minimised (true) and restored (false) around the account form and transfer.
    std::function<void(bool minimise)> Minimise;
    std::function<void(bool busy)> Busy;
    // The counts of the program in memory.
    std::function<TProgramCounts()> Counts;
    // The settings' reply key.
    std::string ReplyKey = DefaultUploadReplyKey;
};

enum class TUploadResult { NotSaved, StoppedByServer, Failed, Done };

// The command. The package is deleted on every path, also when an exception leaves it.
TUploadResult UploadProject(const TUploadServices &services);

} // namespace tamrie
