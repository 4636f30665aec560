// The online service's directory: which address serves a named target (a web page, an upload
// form, the page after an upload), asked of the directories listed in TAMRIE.urllst and then of
// the built-in one; and the client parameters that go with every request.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "mainwindow/http_client.h"

namespace tamrie {

struct TClientParams {
    std::string Cid;     // the installation's version tag
    std::string Version; // the executable's version text and " U"
    std::string Lang;    // UI text 22
};

// The parameters of this installation. The installation value behind the tag is drawn at random
// once and kept in the settings file.
TClientParams CurrentClientParams();

// Where the directory is asked.
struct TServiceDirectory {
    QString UrlListPath;    // one directory address a line; a missing file asks the default alone
    std::string DefaultUrl; // the built-in directory
};

// The installation's directory: TAMRIE.urllst in the program folder and the built-in address
// (the settings file may name another under [Online] Directory).
TServiceDirectory CurrentServiceDirectory();
inline constexpr const char *BuiltInDirectoryUrl = "https://online.tamrie.invalid/directory";

// The body of a request of baseUrl with Lang, Target, CID and Version, as received.
std::string QueryServiceDirectory(IHttpGet &client, const std::string &baseUrl,
                                  std::string_view target, const TClientParams &params);

// The first non-empty answer of the listed directories (a failing one is skipped), else the
// answer of the built-in one, whose failure reaches the caller. Lines that are not http or https
// addresses are not asked.
std::string ResolveServiceUrl(IHttpGet &client, std::string_view target, const TClientParams &params,
                              const TServiceDirectory &directory);

// The target of a web-link menu item by its tag; "tamrwww" for any other tag.
std::string WebLinkTarget(int tag);

// The address of a web link: the directory's answer, with CID and Version when it ends in "?".
// Empty when anything fails.
std::string WebLinkUrl(const THttpClientFactory &factory, std::string_view target,
                       const TClientParams &params, const TServiceDirectory &directory);
// The page after an upload: the address of "uploaddone" with CID and Version. Empty when
// anything fails.
std::string UploadDoneUrl(const THttpClientFactory &factory, const TClientParams &params,
                          const TServiceDirectory &directory);

// Opens an address in the user's browser: only an http or https address is ever opened (the
// address comes from the network). False when it is not one or no browser took it.
bool OpenWebAddress(const std::string &url);

} // namespace tamrie
