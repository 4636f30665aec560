/*
 * Uploads small packages with the curl uploader to a local FTP server run by the test, then looks
 * at the files and commands that the server recorded. One test covers a complete transfer, the
 * others cover refused or broken uploads and a server that stays silent.
 */
#include "mainwindow/ftp_upload.h"

#include <gtest/gtest.h>

#include "support/local_ftp_server.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

// Since 7 is odd, i * 7 runs through all 256 byte values in each 256 steps, so zero bytes and line
// ends are in the data and a text-mode transfer would show.
QByteArray PackageBytes()
{
    QByteArray b;
    for (int i = 0; i < 70000; ++i)
        b += static_cast<char>((i * 7) & 0xff);
    return b;
}

TEST(FtpUploadTest, ThePackageArrivesByteForByte)
{
    test::TLocalFtpServer server("ala", "tajne");
    test::TempDir dir;
    dir.write("GRA.tzap", PackageBytes());
    TCurlFtpUploader uploader(5, 5);
    // The remote name has a folder and a blank; the server lists the file by its last part.
    EXPECT_EQ(uploader.Upload(dir.file("GRA.tzap"), {"ala", "tajne", "127.0.0.1", server.port(), "up/GRA 1.tzap"}),
              TFtpStatus::Done);
    ASSERT_EQ(server.files.count("GRA 1.tzap"), 1u);
    EXPECT_EQ(server.files["GRA 1.tzap"], PackageBytes());
}

TEST(FtpUploadTest, FailuresAreReportedAsFailed)
{
    test::TLocalFtpServer server("ala", "tajne");
    test::TempDir dir;
    dir.write("GRA.tzap", "x");
    TCurlFtpUploader uploader(2, 2);
    const TFtpAccount good{"ala", "tajne", "127.0.0.1", server.port(), "GRA.tzap"};
    struct Case {
        const char *name;
        TFtpAccount account;
        QString file;
    };
    // Each copy differs from the good account in one field, so a failure points to that field; the
    // last case keeps the good account and lacks the file instead.
    TFtpAccount wrongPassword = good, injected = good, badHost = good, badPort = good;
    wrongPassword.Password = "zle";
    injected.RemoteName = "a.tzap\r\nDELE x";
    badHost.Host = "127.0.0.1/evil@x";
    badPort.Port = 70000;
    const Case cases[] = {
        {"wrong password", wrongPassword, dir.file("GRA.tzap")},
        {"line break in the name", injected, dir.file("GRA.tzap")},
        {"host with a path", badHost, dir.file("GRA.tzap")},
        {"port out of range", badPort, dir.file("GRA.tzap")},
        {"no package", good, dir.file("none.tzap")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(uploader.Upload(c.file, c.account), TFtpStatus::Failed) << c.name;
    EXPECT_TRUE(server.files.empty());
    for (const auto &cmd : server.commands)
        EXPECT_EQ(cmd.find("tajne"), std::string::npos);
}

TEST(FtpUploadTest, AServerThatNeverAnswersTimesOut)
{
    test::TLocalFtpServer server("ala", "tajne");
    server.silent = true;
    test::TempDir dir;
    dir.write("GRA.tzap", "x");
    // Small limits keep the wait for the silent server short.
    TCurlFtpUploader uploader(1, 1);
    EXPECT_EQ(uploader.Upload(dir.file("GRA.tzap"), {"ala", "tajne", "127.0.0.1", server.port(), "GRA.tzap"}),
              TFtpStatus::Failed);
}

} // namespace
} // namespace tamrie
