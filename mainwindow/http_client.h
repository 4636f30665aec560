// Plain GET requests of the online service on Qt Network. Every request is bounded in time and
// in size, so neither a server that never answers nor an endless answer can hang the window.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace tamrie {

class EHttpClientError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// No network layer at all.
class EHttpUnavailable : public EHttpClientError {
public:
    using EHttpClientError::EHttpClientError;
};
// No connection could be made ready.
class EHttpOpenError : public EHttpClientError {
public:
    using EHttpClientError::EHttpClientError;
};
// The address could not be fetched: refused, failed, timed out, an error status, too long.
class EHttpGetError : public EHttpClientError {
public:
    using EHttpClientError::EHttpClientError;
};

// The agent name every online action sends.
inline constexpr const char *OnlineAgentName = "QelRegistration";
inline constexpr int DefaultHttpTimeoutMs = 15000;
inline constexpr size_t MaxHttpBodyBytes = 1 << 20;

// What the online actions need of an HTTP client; tests script one answer by answer.
class IHttpGet {
public:
    virtual ~IHttpGet() = default;
    virtual void Open(const std::string &agent) = 0;
    virtual void Close() = 0;
    // The whole body of the answer, as received.
    virtual std::string Get(const std::string &url) = 0;
};

using THttpClientFactory = std::function<std::unique_ptr<IHttpGet>()>;

class THttpGetClient : public IHttpGet {
public:
    explicit THttpGetClient(int timeoutMs = DefaultHttpTimeoutMs, size_t maxBody = MaxHttpBodyBytes);
    ~THttpGetClient() override;
    void Open(const std::string &agent) override;
    void Close() override;
    // Only http and https addresses are fetched; redirects are followed within those.
    std::string Get(const std::string &url) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The factory of the real client, with the time-out of the settings.
THttpClientFactory RealHttpClientFactory();

} // namespace tamrie
