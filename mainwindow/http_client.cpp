/*
 * Fetches a web address with Qt Network while looking synchronous to its caller. Open must come
 * before Get, since it creates the manager and stores the agent name that Get sends. Get turns a
 * local event loop until the reply finishes, and a time-out or an oversized body ends it early by
 * aborting the reply. Failures leave as exceptions derived from EHttpClientError.
 */
#include "mainwindow/http_client.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace tamrie {

struct THttpGetClient::Impl {
    int timeoutMs;
    size_t maxBody;
    std::unique_ptr<QNetworkAccessManager> manager;
    QByteArray agent;
};

THttpGetClient::THttpGetClient(int timeoutMs, size_t maxBody) : d_(std::make_unique<Impl>())
{
    if (!QCoreApplication::instance())
        throw EHttpUnavailable("no application object for the network layer");
    d_->timeoutMs = timeoutMs;
    d_->maxBody = maxBody;
}

THttpGetClient::~THttpGetClient() { Close(); }

void THttpGetClient::Open(const std::string &agent)
{
    Close();
    d_->manager = std::make_unique<QNetworkAccessManager>();
    // Redirects may go from http to https but not back.
    d_->manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    d_->agent = QByteArray::fromStdString(agent);
}

void THttpGetClient::Close() { d_->manager.reset(); }

std::string THttpGetClient::Get(const std::string &url)
{
    if (!d_->manager)
        throw EHttpOpenError("the client is not open");
    const QUrl address = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != "http" && scheme != "https") || address.host().isEmpty())
        throw EHttpGetError("not a web address");

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, d_->agent);
    request.setMaximumRedirectsAllowed(5);
    // Declared before the loop, so it is destroyed after it; the handlers below have the loop as
    // context and are gone before the locals they capture.
    std::unique_ptr<QNetworkReply> reply(d_->manager->get(request));

    QByteArray body;
    bool tooLong = false;
    bool timedOut = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // abort() makes the reply finish, which quits the loop. The single shot covers the whole
    // request, not just a silence.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        body += reply->readAll();
        // Testing at each arrival stops an endless body early. With a limit of 1048576, exactly
        // that many bytes pass and one more fails.
        if (static_cast<size_t>(body.size()) > d_->maxBody) {
            tooLong = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(d_->timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    // Both flags are tested before reply->error(), because abort() leaves a cancel error that
    // would hide the real reason.
    if (timedOut)
        throw EHttpGetError("the server did not answer in time");
    if (tooLong)
        throw EHttpGetError("the answer is too long");
    if (reply->error() != QNetworkReply::NoError)
        throw EHttpGetError(reply->errorString().toStdString());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400)
        throw EHttpGetError("the server answered with status " + std::to_string(status));
    // Takes bytes that readyRead did not deliver, so the limit is tested once more.
    body += reply->readAll();
    if (static_cast<size_t>(body.size()) > d_->maxBody)
        throw EHttpGetError("the answer is too long");
    return body.toStdString();
}

THttpClientFactory RealHttpClientFactory()
{
    return [] { return std::unique_ptr<IHttpGet>(std::make_unique<THttpGetClient>()); };
}

} // namespace tamrie
