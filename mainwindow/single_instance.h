// Two copies of the program: the second hands its command line to the first over a local socket
// of the user's own, named from the user and the data folder, and ends. The command line
// travels as the 8-byte packets the program has always used: three strings (the sender's
// current folder, the file argument, the second argument), each ended by a 0 byte and padded
// with 0 bytes to a multiple of 8, then an end mark of eight 0xFF bytes.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/short_string.h"

namespace tamrie {

using THandOverPacket = std::array<uint8_t, 8>;

// The end mark: wParam = lParam = -1.
THandOverPacket HandOverEndMark();
bool IsHandOverEndMark(const THandOverPacket &packet);

// One string (code page 1250, at most 255 bytes) as packets: length div 8 + 1 of them.
std::vector<THandOverPacket> EncodeHandOverString(std::string_view text);

// The packets a second copy sends for its command line (arguments without the program name):
// nothing but the end mark when the first argument is empty or "/C"; else the current folder,
// the file argument made absolute against that folder and spelled as on disk, and the second
// argument, then the end mark.
std::vector<THandOverPacket> CommandLinePackets(const QStringList &arguments, const QString &currentFolder);

// The receiving side: three slots filled packet by packet.
struct THandOverReceiver {
    int SlotIndex = -1; // -1: the next packet starts a transfer; 0..2: the string being received
    std::array<ShortString, 3> Slots;
    // Takes one packet; true when it completed the third string (the slots then hold the
    // transfer and SlotIndex is -1 again). The end mark is taken and ignored.
    bool Feed(const THandOverPacket &packet);
};

// The file a completed transfer names: the second slot, made absolute against the sender's
// folder (the first slot) when it came relative.
QString HandOverFile(const THandOverReceiver &receiver);
// Whether the third slot asks for the run at start ("/R", any case).
bool HandOverRunsAtStart(const THandOverReceiver &receiver);

// The socket's name for this user and data folder.
QString HandOverServerName(const QString &dataFolder);

// The running copy's end of the socket: every packet that arrives is handed to onPacket in
// the order of arrival.
class TSingleInstanceServer : public QObject {
public:
    explicit TSingleInstanceServer(std::function<void(const THandOverPacket &)> onPacket, QObject *parent = nullptr);
    // Listens under name; a socket left behind by a copy that ended is taken over. False when
    // another copy listens there.
    bool Listen(const QString &name);
    QString ServerName() const { return server_.fullServerName(); }

private:
    void Accept();
    QLocalServer server_;
    std::function<void(const THandOverPacket &)> onPacket_;
};

// True when no other copy listens under name. Else sends it the packets and gives false.
bool ActivateRunningInstance(const QString &name, const std::vector<THandOverPacket> &packets);

} // namespace tamrie
