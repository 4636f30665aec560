// A small FTP responder on 127.0.0.1 for the upload's tests: one account, passive transfers,
// STOR only. It runs in the test's thread, served by the event loop the uploader spins while
// its transfer runs. Received files are kept by name; the commands are recorded.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tamrie::test {

// Each control connection is handled by Qt signals on one thread, so replies go out only while an
// event loop turns. A login is followed by EPSV or PASV, which opens a fresh data listener, and
// then by STOR. The login state, the data listener and the received bytes belong to the server and
// not to a connection, so the class suits one client uploading one file at a time.
class TLocalFtpServer {
public:
    TLocalFtpServer(std::string user, std::string password) : user_(std::move(user)), password_(std::move(password))
    {
        // Port 0 lets the system pick a free port, which port() then reports.
        control_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&control_, &QTcpServer::newConnection, [this] {
            QTcpSocket *s = control_.nextPendingConnection();
            if (!s)
                return;
            s->write("220 ready\r\n");
            // The lambda shares ownership of the buffer, so an unfinished line survives between
            // readyRead signals.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                *buffer += s->readAll();
                int end;
                // TCP keeps no line boundaries: one read may bring several commands or part of
                // one. Complete lines are served in order and the remainder waits for more bytes.
                while ((end = buffer->indexOf("\r\n")) >= 0) {
                    const QByteArray line = buffer->left(end);
                    buffer->remove(0, end + 2);
                    command(s, line);
                }
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        });
    }

    int port() const { return control_.serverPort(); }
    // When true, the server never answers the login: a server that hangs.
    bool silent = false;
    std::vector<std::string> commands;
    // Keyed by the STOR argument exactly as sent; storing the same name again replaces the bytes.
    std::map<std::string, QByteArray> files;

private:
    void command(QTcpSocket *s, const QByteArray &line)
    {
        const int space = line.indexOf(' ');
        const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
        const QByteArray arg = space < 0 ? QByteArray() : line.mid(space + 1);
        // Recording comes before the silent check, so a test can still see what a client sent to a
        // server that never answers. The password itself is masked.
        commands.push_back(verb == "PASS" ? "PASS ***" : line.toStdString());
        if (silent)
            return;
        if (verb == "USER") {
            loginUser_ = arg.toStdString();
            s->write("331 password\r\n");
        } else if (verb == "PASS") {
            loggedIn_ = loginUser_ == user_ && arg.toStdString() == password_;
            s->write(loggedIn_ ? "230 in\r\n" : "530 wrong\r\n");
        } else if (!loggedIn_) {
            s->write("530 not logged in\r\n");
        } else if (verb == "PWD") {
            s->write("257 \"/\"\r\n");
        } else if (verb == "CWD") {
            s->write("250 ok\r\n");
        } else if (verb == "TYPE") {
            s->write("200 ok\r\n");
        } else if (verb == "EPSV") {
            openData();
            s->write("229 passive (|||" + QByteArray::number(data_->serverPort()) + "|)\r\n");
        } else if (verb == "PASV") {
            openData();
            const int p = data_->serverPort();
            // PASV gives the port as two bytes, high one first: port 50000 is sent as 195,80,
            // since 195 * 256 + 80 = 50000.
            s->write("227 passive (127,0,0,1," + QByteArray::number(p / 256) + "," + QByteArray::number(p % 256) + ")\r\n");
        } else if (verb == "STOR" && data_) {
            s->write("150 send\r\n");
            const std::string name = arg.toStdString();
            // The file is complete only when the client closes the data connection, which may be
            // noticed before or after STOR is read. In the first case this runs at once, otherwise
            // it is kept in pendingStore_ for the disconnect handler.
            auto finish = [this, s, name] {
                files[name] = received_;
                s->write("226 stored\r\n");
            };
            if (dataSocket_ && dataSocket_->state() != QAbstractSocket::ConnectedState && dataDone_)
                finish();
            else
                pendingStore_ = finish;
        } else if (verb == "QUIT") {
            s->write("221 bye\r\n");
            s->disconnectFromHost();
        } else {
            s->write("502 no\r\n");
        }
    }
    void openData()
    {
        // Every EPSV or PASV gets its own listener, and the transfer state is cleared so bytes of
        // an earlier file can't end up in the next.
        data_ = std::make_unique<QTcpServer>();
        data_->listen(QHostAddress::LocalHost, 0);
        received_.clear();
        dataDone_ = false;
        pendingStore_ = nullptr;
        QObject::connect(data_.get(), &QTcpServer::newConnection, [this] {
            dataSocket_ = data_->nextPendingConnection();
            QObject::connect(dataSocket_, &QTcpSocket::readyRead, dataSocket_, [this] { received_ += dataSocket_->readAll(); });
            QObject::connect(dataSocket_, &QTcpSocket::disconnected, dataSocket_, [this] {
                // Takes any bytes still unread before the file is stored.
                received_ += dataSocket_->readAll();
                dataDone_ = true;
                if (pendingStore_) {
                    auto f = pendingStore_;
                    pendingStore_ = nullptr;
                    f();
                }
            });
        });
    }

    std::string user_, password_, loginUser_;
    bool loggedIn_ = false;
    QTcpServer control_;
    std::unique_ptr<QTcpServer> data_;
    QTcpSocket *dataSocket_ = nullptr;
    QByteArray received_;
    bool dataDone_ = false;
    std::function<void()> pendingStore_;
};

} // namespace tamrie::test
