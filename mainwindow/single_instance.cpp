/*
 * Carries a command line from a second copy to the running one and unpacks it there. The sender
 * turns its arguments into packets with CommandLinePackets and passes them to
 * ActivateRunningInstance, whose true result means that no copy answered. On the other end Accept
 * cuts the byte stream back into packets for onPacket_, and a THandOverReceiver fed with them in
 * order rebuilds the strings. HandOverFile and HandOverRunsAtStart read its slots, so they belong
 * after a Feed that gave true and before the next transfer clears them.
 */
#include "mainwindow/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/file_system.h"

namespace tamrie {

namespace {

// Waiting for a copy that is about to answer; never for a person.
constexpr int ConnectWaitMs = 1000;

QString UserName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QString::number(getuid());
    return user;
}

} // namespace

THandOverPacket HandOverEndMark()
{
    THandOverPacket p;
    p.fill(0xFF);
    return p;
}

bool IsHandOverEndMark(const THandOverPacket &packet)
{
    for (uint8_t b : packet)
        if (b != 0xFF)
            return false;
    return true;
}

// The text must hold no 0 byte, since the receiver ends the string there. The extra packet leaves
// room for the ending 0: 8 bytes of text give 8 / 8 + 1 = 2 packets, the second all zeros, and an
// empty text still gives one.
std::vector<THandOverPacket> EncodeHandOverString(std::string_view text)
{
    if (text.size() > ShortString::MaxLength)
        text = text.substr(0, ShortString::MaxLength);
    const size_t count = text.size() / 8 + 1;
    std::vector<THandOverPacket> packets(count);
    for (size_t k = 0; k < count * 8; ++k)
        packets[k / 8][k % 8] = k < text.size() ? static_cast<uint8_t>(text[k]) : 0;
    return packets;
}

std::vector<THandOverPacket> CommandLinePackets(const QStringList &arguments, const QString &currentFolder)
{
    std::vector<THandOverPacket> packets;
    const QString first = arguments.value(0);
    if (!first.isEmpty() && first.toUpper() != QLatin1String("/C")) {
        // The running copy has its own current folder: a relative name must not reach it as
        // such.
        QString file = MapStoredPath(first);
        if (QFileInfo(file).isRelative())
            file = QDir(currentFolder).absoluteFilePath(file);
        file = QDir::cleanPath(file);
        const ShortString real = RealFileName(ToShortString(file));
        // All three strings go out even when the second argument is missing: the receiver counts
        // ending 0 bytes, and with one string fewer it would go on waiting.
        for (const std::string &s : {EncodeCodePage(currentFolder), std::string(real.view()),
                                     EncodeCodePage(arguments.value(1))}) {
            auto part = EncodeHandOverString(s);
            packets.insert(packets.end(), part.begin(), part.end());
        }
    }
    packets.push_back(HandOverEndMark());
    return packets;
}

bool THandOverReceiver::Feed(const THandOverPacket &packet)
{
    // Tested before SlotIndex is touched, so an end mark neither starts a transfer nor clears the
    // slots of a completed one.
    if (IsHandOverEndMark(packet))
        return false;
    if (SlotIndex < 0) {
        for (ShortString &s : Slots)
            s.clear();
        SlotIndex = 0;
    }
    // A packet without a 0 leaves SlotIndex alone, so the next one continues the same string. Ten
    // bytes of text take 8 from the first packet and 2 from the second, whose first 0 moves to the
    // next slot; the padding after it is dropped.
    for (uint8_t b : packet) {
        if (b == 0) {
            ++SlotIndex;
            break;
        }
        Slots[static_cast<size_t>(SlotIndex)].append(static_cast<char>(b));
    }
    if (SlotIndex >= 3) {
        SlotIndex = -1;
        return true;
    }
    return false;
}

QString HandOverFile(const THandOverReceiver &receiver)
{
    QString file = MapStoredPath(ToQString(receiver.Slots[1]));
    if (!file.isEmpty() && QFileInfo(file).isRelative()) {
        const QString folder = ToQString(receiver.Slots[0]);
        if (!folder.isEmpty())
            file = QDir::cleanPath(QDir(folder).absoluteFilePath(file));
    }
    return file;
}

// Only the first two characters count, so "/run" asks for it as well as "/R".
bool HandOverRunsAtStart(const THandOverReceiver &receiver)
{
    return ToQString(receiver.Slots[2]).left(2).toUpper() == QLatin1String("/R");
}

QString HandOverServerName(const QString &dataFolder)
{
    // Cleaning the path makes "/a/b/" and "/a/b" give one name. The 16 hex digits keep the
    // folder's slashes and length out of the socket's name.
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(dataFolder).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("tamrie-%1-%2").arg(UserName(), QString::fromLatin1(hash));
}

TSingleInstanceServer::TSingleInstanceServer(std::function<void(const THandOverPacket &)> onPacket, QObject *parent)
    : QObject(parent), onPacket_(std::move(onPacket))
{
    // Only the user's own processes may hand a command line over: it can open and run programs.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &TSingleInstanceServer::Accept);
}

bool TSingleInstanceServer::Listen(const QString &name)
{
    if (server_.listen(name))
        return true;
    if (server_.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // The name is taken, either by a live copy or by a leftover socket. Only a connection tells
    // them apart, and it must be tried before removeServer, which would cut a live copy off from
    // later ones.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(ConnectWaitMs))
        return false;
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

void TSingleInstanceServer::Accept()
{
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A stream keeps no packet borders: with 20 bytes waiting, two packets are read and 4
            // bytes stay buffered until readyRead comes again.
            while (socket->bytesAvailable() >= 8) {
                THandOverPacket packet;
                socket->read(reinterpret_cast<char *>(packet.data()), 8);
                onPacket_(packet);
            }
        });
        // Bytes that came before the connect above have already had their signal; without this one
        // they would lie unread until more arrived.
        if (socket->bytesAvailable() > 0)
            QMetaObject::invokeMethod(socket, "readyRead", Qt::QueuedConnection);
    }
}

bool ActivateRunningInstance(const QString &name, const std::vector<THandOverPacket> &packets)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(ConnectWaitMs))
        return true;
    for (const THandOverPacket &p : packets)
        socket.write(reinterpret_cast<const char *>(p.data()), 8);
    socket.flush();
    // Ends when everything is written or when one wait fails, so a copy that stops reading cannot
    // hold this one for good.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(ConnectWaitMs)) {
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectWaitMs);
    return false;
}

} // namespace tamrie
