/*
 * Finds the address behind a named online target by asking directory servers over HTTP, and opens
 * such addresses in the browser. The client parameters and the directory settings are gathered
 * first, then passed to WebLinkUrl or UploadDoneUrl, which open a client, try the listed
 * directories and then the default one, and add the client suffix where it applies. Those two turn
 * standard exceptions into an empty string, while the lookup functions beneath them let failures
 * through. Addresses are checked as http or https both before a directory is asked and before the
 * browser is started.
 */
#include "mainwindow/online_service.h"

#include <QDesktopServices>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include "core/shared_helpers.h"
#include "core/ui_text.h"
#include "platform/app_paths.h"
#include "platform/ini_file.h"
#include "platform/url_encode.h"

namespace tamrie {

namespace {

// A directory line or a built-in address is asked only when it is a web address.
bool IsWebAddress(const std::string &url)
{
    // Strict mode makes a malformed address invalid instead of letting Qt repair it.
    const QUrl u = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == "http" || scheme == "https") && !u.host().isEmpty();
}

// Enough for every real directory; a longer file is not a list of addresses.
constexpr qint64 MaxUrlListBytes = 64 * 1024;

} // namespace

TClientParams CurrentClientParams()
{
    TClientParams p;
    // Zero marks "no value yet" for the handler below. If the write fails after a number was
    // drawn, that number is kept; if opening or reading the settings fails, it is still 0 and one
    // is drawn there.
    uint64_t value = 0;
    try {
        TIniFile ini(SettingsPath());
        const std::string kept = ini.ReadString("Online", "Installation", "");
        bool ok = false;
        value = QString::fromStdString(kept).toULongLong(&ok, 16);
        // The value is kept as hexadecimal text, so "ff" reads as 255. Text that is empty, not
        // hexadecimal or too large for 64 bits is replaced by a new random value.
        if (!ok || kept.empty()) {
            value = QRandomGenerator::system()->generate64();
            ini.WriteString("Online", "Installation", QString::number(value, 16).toStdString());
        }
    } catch (const std::exception &) {
        // A settings file that cannot be written still gives a tag for this session.
        if (value == 0)
            value = QRandomGenerator::system()->generate64();
    }
    p.Cid = ProgramVersionTag(value).str();
    p.Version = GetExeVersionText().str() + " U";
    p.Lang = GetUiText(22).str();
    return p;
}

TServiceDirectory CurrentServiceDirectory()
{
    TServiceDirectory d;
    d.UrlListPath = ProgramFolder() + "TAMRIE.urllst";
    d.DefaultUrl = BuiltInDirectoryUrl;
    // A settings file that cannot be read, or an empty entry, leaves the built-in address in
    // place.
    try {
        TIniFile ini(SettingsPath());
        const std::string configured = ini.ReadString("Online", "Directory", "");
        if (!configured.empty())
            d.DefaultUrl = configured;
    } catch (const std::exception &) {
    }
    return d;
}

std::string QueryServiceDirectory(IHttpGet &client, const std::string &baseUrl,
                                  std::string_view target, const TClientParams &params)
{
    std::string query;
    query = AddQueryParam(query, "Lang", params.Lang);
    query = AddQueryParam(query, "Target", target);
    query = AddQueryParam(query, "CID", params.Cid);
    query = AddQueryParam(query, "Version", params.Version);
    return client.Get(AppendQuery(baseUrl, query));
}

std::string ResolveServiceUrl(IHttpGet &client, std::string_view target, const TClientParams &params,
                              const TServiceDirectory &directory)
{
    QFile list(directory.UrlListPath);
    // A list that is missing, unreadable or over 65536 bytes is passed over as a whole, and the
    // lookup goes on to the default address.
    if (!directory.UrlListPath.isEmpty() && list.open(QIODevice::ReadOnly) &&
        list.size() <= MaxUrlListBytes) {
        const QList<QByteArray> lines = list.readAll().split('\n');
        for (QByteArray line : lines) {
            // Trimming also removes the carriage return that a Windows line ending leaves after
            // the split at the newline.
            const std::string base = line.trimmed().toStdString();
            if (!IsWebAddress(base))
                continue;
            // Only EHttpClientError moves the search on to the next line; any other exception ends
            // the lookup. An empty answer also counts as no answer and lets the next directory
            // try.
            try {
                std::string answer = QueryServiceDirectory(client, base, target, params);
                if (!answer.empty())
                    return answer;
            } catch (const EHttpClientError &) {
            }
        }
    }
    // The settings file can replace this address, so it gets the same check as the listed ones.
    // Throwing keeps an unusable address distinct from an empty answer.
    if (!IsWebAddress(directory.DefaultUrl))
        throw EHttpGetError("the built-in directory is not a web address");
    return QueryServiceDirectory(client, directory.DefaultUrl, target, params);
}

std::string WebLinkTarget(int tag)
{
    switch (tag) {
    case 1: return "mywww";
    case 2: return "tamrienetwww";
    case 3: return "passportwww";
    case 10: return "newsmainwww";
    case 11: return "contestsmainwww";
    case 12: return "projectsmainwww";
    case 13: return "supportmainwww";
    case 14: return "feedbackmainwww";
    default: return "tamrwww";
    }
}

namespace {

std::string ClientSuffix(const TClientParams &params)
{
    return "&CID=" + UrlEncode(std::string_view(params.Cid)) +
           "&Version=" + UrlEncode(std::string_view(params.Version));
}

std::string AskDirectory(const THttpClientFactory &factory, std::string_view target,
                         const TClientParams &params, const TServiceDirectory &directory)
{
    auto client = factory();
    client->Open(OnlineAgentName);
    std::string url = ResolveServiceUrl(*client, target, params, directory);
    client->Close();
    return url;
}

} // namespace

std::string WebLinkUrl(const THttpClientFactory &factory, std::string_view target,
                       const TClientParams &params, const TServiceDirectory &directory)
{
    try {
        std::string url = AskDirectory(factory, target, params, directory);
        // A final "?" is the directory's sign that the page wants the client parameters; an
        // address without it is returned unchanged.
        if (!url.empty() && url.back() == '?')
            url += ClientSuffix(params);
        return url;
    } catch (const std::exception &) {
        return {};
    }
}

std::string UploadDoneUrl(const THttpClientFactory &factory, const TClientParams &params,
                          const TServiceDirectory &directory)
{
    try {
        std::string url = AskDirectory(factory, "uploaddone", params, directory);
        // The suffix is added without looking for a final "?", unlike in WebLinkUrl. An empty
        // address stays empty, so that callers can still recognise the failure.
        return url.empty() ? url : url + ClientSuffix(params);
    } catch (const std::exception &) {
        return {};
    }
}

bool OpenWebAddress(const std::string &url)
{
    if (!IsWebAddress(url))
        return false;
    // Parsed in the same way as in the check, so the address opened is the one that was accepted.
    return QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode));
}

} // namespace tamrie
