/*
 * Sends one local file to an FTP server through libcurl and reports Done or Failed. Upload checks
 * the account, opens the file, builds the address and hands them to RunTransfer on a worker
 * thread, while the calling thread turns a Qt event loop until an atomic flag is set. The worker
 * uses Upload's locals by reference, so it is joined before the file is closed and the result
 * read.
 */
#include "mainwindow/ftp_upload.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <curl/curl.h>
#include <thread>

#include "platform/on_demand_library.h"

namespace tamrie {

bool IsUsableFtpAccount(const TFtpAccount &a)
{
    if (a.Host.empty() || a.Host.size() > 253 || a.Port <= 0 || a.Port > 65535)
        return false;
    for (char c : a.Host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    if (a.RemoteName.empty() || a.RemoteName.size() > 1024)
        return false;
    // FTP commands end at a line break, so control characters are refused in all three texts. The
    // cast keeps bytes from 128 up, as in UTF-8 names, from counting as negative where char is
    // signed. An empty user or password passes.
    for (const std::string *s : {&a.RemoteName, &a.User, &a.Password})
        for (char c : *s)
            if (static_cast<unsigned char>(c) < 32 || c == 127)
                return false;
    return true;
}

namespace {

size_t ReadFromFile(char *buffer, size_t size, size_t count, void *file)
{
    return std::fread(buffer, size, count, static_cast<FILE *>(file));
}

// The transfer library's functions, bound at the first upload.
struct TCurlFunctions {
    CURL *(*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL *, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL *) = nullptr;
    void (*easy_cleanup)(CURL *) = nullptr;
};

// Null when the library is not installed: the upload then fails like any other.
const TCurlFunctions *Curl()
{
    // Binding is tried once per process and a failure is remembered too. The library object is
    // static as well, so it lives as long as the pointers taken from it.
    static const TCurlFunctions *const functions = []() -> const TCurlFunctions * {
        static TOnDemandLibrary library(TAMRIE_CURL_LIBRARY);
        static TCurlFunctions f;
        const bool bound = library.Bind(f.easy_init, "curl_easy_init") &&
                           library.Bind(f.easy_setopt, "curl_easy_setopt") &&
                           library.Bind(f.easy_perform, "curl_easy_perform") &&
                           library.Bind(f.easy_cleanup, "curl_easy_cleanup");
        return bound ? &f : nullptr;
    }();
    return functions;
}

bool RunTransfer(const TCurlFunctions &c, const std::string &url, const TFtpAccount &account, FILE *file,
                 curl_off_t length, int connectTimeout, int stall)
{
    CURL *curl = c.easy_init();
    if (!curl)
        return false;
    // easy_setopt is variadic and reads each value by the option's kind, hence the 1L constants
    // and the casts to long.
    c.easy_setopt(curl, CURLOPT_URL, url.c_str());
    c.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    // The account's password travels only to the server; it is never part of the address.
    c.easy_setopt(curl, CURLOPT_USERNAME, account.User.c_str());
    c.easy_setopt(curl, CURLOPT_PASSWORD, account.Password.c_str());
    c.easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    c.easy_setopt(curl, CURLOPT_READFUNCTION, ReadFromFile);
    c.easy_setopt(curl, CURLOPT_READDATA, file);
    c.easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, length);
    // Keeps libcurl from using signals for its time-outs, which do not suit a worker thread.
    c.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout));
    c.easy_setopt(curl, CURLOPT_FTP_RESPONSE_TIMEOUT, static_cast<long>(stall));
    // Less than 1 byte per second for stall seconds ends the transfer; a slow one that keeps
    // moving has no total limit.
    c.easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    c.easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stall));
    c.easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    const CURLcode result = c.easy_perform(curl);
    c.easy_cleanup(curl);
    return result == CURLE_OK;
}

} // namespace

TFtpStatus TCurlFtpUploader::Upload(const QString &localFile, const TFtpAccount &account)
{
    const TCurlFunctions *curl = Curl();
    if (!IsUsableFtpAccount(account) || !curl)
        return TFtpStatus::Failed;
    FILE *file = std::fopen(QFile::encodeName(localFile).constData(), "rb");
    if (!file)
        return TFtpStatus::Failed;
    // The length is the offset of the end; without the seek back, reading would start there and
    // send nothing.
    std::fseek(file, 0, SEEK_END);
    const curl_off_t length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // The remote name is a path on the server; every byte that is not plain is escaped so it
    // stays one name in the transfer's address.
    const QByteArray remote = QUrl::toPercentEncoding(QByteArray::fromStdString(account.RemoteName), "/");
    // One leading slash is dropped because the address brings its own: "/pub/a b.zip" on port 21
    // ends as ":21/pub/a%20b.zip".
    const std::string url = "ftp://" + account.Host + ":" + std::to_string(account.Port) + "/" +
                            (remote.startsWith('/') ? remote.mid(1) : remote).toStdString();

    std::atomic<bool> finished{false};
    bool ok = false;
    std::thread worker([&] {
        // The result is stored before the flag is raised, and read only after the join.
        ok = RunTransfer(*curl, url, account, file, length, connectTimeout_, stall_);
        finished = true;
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (finished)
            loop.quit();
    });
    // If the worker ends between the test below and exec, the next 10 ms tick still quits the
    // loop.
    poll.start(10);
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    std::fclose(file);
    return ok ? TFtpStatus::Done : TFtpStatus::Failed;
}

} // namespace tamrie
