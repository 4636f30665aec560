// A small HTTP responder on 127.0.0.1 for tests of the online service: each request's path and
// query are recorded, and the answer is chosen by a handler (status and body), or withheld to
// play a server that never answers. It runs in the test's own thread, served by whatever event
// loop the client under test spins.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <string>
#include <vector>

namespace tamrie::test {

struct THttpAnswer {
    int Status = 200;
    std::string Body;
    bool Silent = false; // read the request, never answer
};

class TLocalHttpServer {
public:
    // The handler sees the request target (path and query, as sent).
    using Handler = std::function<THttpAnswer(const std::string &target)>;

    explicit TLocalHttpServer(Handler handler) : handler_(std::move(handler))
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server_.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
                    delete buffer;
                    s->deleteLater();
                });
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    const int end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QByteArray line = buffer->left(buffer->indexOf("\r\n"));
                    const QList<QByteArray> parts = line.split(' ');
                    const std::string target = parts.size() >= 2 ? parts[1].toStdString() : "";
                    const QByteArray headers = buffer->left(end);
                    for (const QByteArray &h : headers.split('\n'))
                        if (h.toLower().startsWith("user-agent:"))
                            agents.push_back(h.mid(11).trimmed().toStdString());
                    buffer->clear();
                    requests.push_back(target);
                    const THttpAnswer a = handler_(target);
                    if (a.Silent)
                        return;
                    QByteArray reply = "HTTP/1.1 " + QByteArray::number(a.Status) + " X\r\n";
                    reply += "Content-Length: " + QByteArray::number(qsizetype(a.Body.size())) + "\r\n";
                    reply += "Connection: close\r\n\r\n";
                    reply += QByteArray::fromStdString(a.Body);
                    s->write(reply);
                    s->disconnectFromHost();
                });
            }
        });
    }

    std::string url(const std::string &path = "/") const
    {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }

    std::vector<std::string> requests;
    std::vector<std::string> agents;

private:
    Handler handler_;
    QTcpServer server_;
};

} // namespace tamrie::test
