/*
 * Checks how a second start of the program hands its command line to the copy already running.
 * Strings are cut into packets of 8 bytes and closed by an end mark, a receiver joins them into
 * slots again, and a local socket carries them across. The codec and receiver tests feed packets
 * by hand, while the server tests listen on a real socket whose name is derived from a temporary
 * folder. Both ends live in one process there, so the test processes events until the packets have
 * arrived.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <vector>

#include "mainwindow/single_instance.h"
#include "platform/codepage.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::TempDir;

namespace {

THandOverPacket Packet(const char *eight)
{
    // The packet starts as zeros, so a text shorter than 8 characters keeps zeros behind it.
    THandOverPacket p{};
    for (int i = 0; i < 8 && eight[i]; ++i)
        p[static_cast<size_t>(i)] = static_cast<uint8_t>(eight[i]);
    return p;
}

TEST(HandOverCodec, StringTakesLengthDivEightPlusOnePackets)
{
    struct Case {
        size_t length;
        size_t packets;
    } cases[] = {{0, 1}, {7, 1}, {8, 2}, {9, 2}, {255, 32}, {300, 32}};
    // 7 div 8 + 1 gives 1 packet and 8 div 8 + 1 gives 2. A text of 300 is cut to 255 characters,
    // hence 255 div 8 + 1 = 32.
    for (const Case &c : cases) {
        const std::string text(c.length, 'a');
        const auto packets = EncodeHandOverString(text);
        EXPECT_EQ(packets.size(), c.packets) << c.length;
        // The bytes after the text are all 0.
        const size_t kept = std::min<size_t>(c.length, 255);
        for (size_t k = kept; k < packets.size() * 8; ++k)
            EXPECT_EQ(packets[k / 8][k % 8], 0) << c.length << " byte " << k;
    }
    // A text that fills its packet exactly is followed by a packet of zeros, so there is still a 0
    // after the last letter.
    const auto eight = EncodeHandOverString("ABCDEFGH");
    EXPECT_EQ(eight[0], Packet("ABCDEFGH"));
    EXPECT_EQ(eight[1], THandOverPacket{});
}

TEST(HandOverCodec, FirstArgumentEmptyOrCSendsOnlyTheEndMark)
{
    for (const QStringList &args : {QStringList{}, QStringList{"/C", "/R"}, QStringList{"/c"}}) {
        const auto packets = CommandLinePackets(args, "/tmp");
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_TRUE(IsHandOverEndMark(packets[0]));
    }
}

TEST(HandOverCodec, RelativeFileIsSentAbsolute)
{
    TempDir dir;
    dir.write("Prog.TPR", "x");
    THandOverReceiver receiver;
    bool done = false;
    // Feed has to stand before the ||: with done first, the packets after completion would no
    // longer reach the receiver.
    for (const THandOverPacket &p : CommandLinePackets({"prog.tpr", "/r"}, dir.path()))
        done = receiver.Feed(p) || done;
    ASSERT_TRUE(done);
    EXPECT_EQ(ToQString(receiver.Slots[0]), dir.path());
    // Made absolute against the sender's folder and spelled as the disk has it.
    EXPECT_EQ(ToQString(receiver.Slots[1]), dir.path() + "/Prog.TPR");
    EXPECT_TRUE(HandOverRunsAtStart(receiver));
}

TEST(HandOverReceiver, ReceiverJoinsThePacketsIntoThreeStrings)
{
    THandOverReceiver receiver;
    std::vector<THandOverPacket> packets;
    for (const char *s : {"/home/ala", "game.tpr", ""}) {
        auto part = EncodeHandOverString(s);
        packets.insert(packets.end(), part.begin(), part.end());
    }
    packets.push_back(HandOverEndMark());
    int completed = 0;
    // The strings take 2, 2 and 1 packets, and the end mark makes 6. Feed may report completion
    // for just one of them.
    for (const auto &p : packets)
        completed += receiver.Feed(p) ? 1 : 0;
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(receiver.SlotIndex, -1);
    EXPECT_EQ(receiver.Slots[0].str(), "/home/ala");
    EXPECT_EQ(receiver.Slots[1].str(), "game.tpr");
    EXPECT_EQ(receiver.Slots[2].str(), "");
    EXPECT_FALSE(HandOverRunsAtStart(receiver));
    // A relative name that still arrives is taken in the sender's folder, not the receiver's.
    EXPECT_EQ(HandOverFile(receiver), QStringLiteral("/home/ala/game.tpr"));
}

TEST(HandOverServer, SecondCopyReachesTheFirstOverTheUsersSocket)
{
    TempDir dir;
    const QString name = HandOverServerName(dir.path());
    std::vector<THandOverPacket> received;
    TSingleInstanceServer server([&](const THandOverPacket &p) { received.push_back(p); });
    ASSERT_TRUE(server.Listen(name));

    // Only the user may connect.
    const QFileInfo socketFile(server.ServerName());
    ASSERT_TRUE(socketFile.exists());
    EXPECT_EQ(socketFile.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    const auto packets = CommandLinePackets({dir.file("a.tpr"), "/R"}, dir.path());
    // False means that a running copy took the packets; true, as for the other folder below, means
    // that this copy is the first.
    EXPECT_FALSE(ActivateRunningInstance(name, packets));
    // The loop is bounded, so a lost packet fails the comparison below instead of hanging the
    // test.
    for (int i = 0; i < 1000 && received.size() < packets.size(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(received, packets);

    // Another data folder is another copy: nobody listens there.
    TempDir other;
    EXPECT_NE(HandOverServerName(other.path()), name);
    EXPECT_TRUE(ActivateRunningInstance(HandOverServerName(other.path()), packets));
}

TEST(HandOverServer, SocketLeftBehindIsTakenOver)
{
    TempDir dir;
    const QString name = HandOverServerName(dir.path() + "/stale");
    {
        // The inner block destroys the first server before the second one asks for the same name.
        TSingleInstanceServer first([](const THandOverPacket &) {});
        ASSERT_TRUE(first.Listen(name));
    }
    TSingleInstanceServer second([](const THandOverPacket &) {});
    EXPECT_TRUE(second.Listen(name));
}

} // namespace
