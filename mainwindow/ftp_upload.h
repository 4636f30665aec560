// Putting the package onto the service's FTP account (libcurl). The account comes from the
// network, so it is checked before anything is sent, the password goes only to the transfer,
// and the transfer is bounded in time.
#pragma once

#include <QString>
#include <string>

namespace tamrie {

struct TFtpAccount {
    std::string User, Password, Host;
    int Port = 21;
    std::string RemoteName;
};

// 0: nothing yet, 1: the file arrived, 2: the transfer failed.
enum class TFtpStatus { None = 0, Done = 1, Failed = 2 };

class IFtpUploader {
public:
    virtual ~IFtpUploader() = default;
    virtual TFtpStatus Upload(const QString &localFile, const TFtpAccount &account) = 0;
};

// A host name or address without anything that would change the address, and a remote name
// without line breaks or other control characters.
bool IsUsableFtpAccount(const TFtpAccount &account);

class TCurlFtpUploader : public IFtpUploader {
public:
    explicit TCurlFtpUploader(int connectTimeoutSeconds = 20, int stallSeconds = 30)
        : connectTimeout_(connectTimeoutSeconds), stall_(stallSeconds)
    {
    }
    // Runs the transfer beside the window's event loop, which goes on serving while it runs.
    TFtpStatus Upload(const QString &localFile, const TFtpAccount &account) override;

private:
    int connectTimeout_, stall_;
};

} // namespace tamrie
