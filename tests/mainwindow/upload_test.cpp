/*
 * Tests the upload of a project from packing to the opened result page, against local HTTP and FTP
 * servers. The first tests cover the helpers alone: unscrambling a reply, splitting the account
 * fields and counting the files. The fixture then wires UploadProject to callbacks that fill in
 * the forms and record each message, error and opened page. Its HTTP side first answers directory
 * requests with addresses and then serves the forms found there, and the account it hands out
 * leads to the FTP server. Tests steer a run by changing the handshake, account or openSucceeds
 * members beforehand.
 */
#include "mainwindow/upload.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "core/document.h"
#include "core/run_flags.h"
#include "mainwindow/online_service.h"
#include "mainwindow/server_form_dialog.h"
#include "platform/codepage.h"
#include "platform/state.h"
#include "support/local_ftp_server.h"
#include "support/local_http_server.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

TEST(UploadReplyTest, ScrambledRepliesComeBackWhole)
{
    // The last text is built with an explicit length of 3, because its first byte is 0 and would
    // otherwise end the string.
    for (const std::string &plain : {std::string("user:pw:host:21:file.tzap"), std::string(), std::string("\x00\xff:", 3)})
        EXPECT_EQ(UnscrambleUploadReply(ScrambleUploadReply(plain)), plain);
    // A reply that cannot be unscrambled gives an empty string, not a partial text.
    EXPECT_EQ(UnscrambleUploadReply("abc"), "");
    EXPECT_EQ(UnscrambleUploadReply(ScrambleUploadReply("x"), "00"), "");
    EXPECT_NE(UnscrambleUploadReply(ScrambleUploadReply("user:pw"), "0102030405060708090a0b"), "user:pw");
    // One repeated letter must not give the same pair of characters twice in a row, so the result
    // depends on the position as well as on the letter.
    const std::string scrambled = ScrambleUploadReply("aaaa");
    EXPECT_NE(scrambled.substr(0, 2), scrambled.substr(2, 2));
}

TEST(UploadReplyTest, AccountFieldsSplitAtTheFirstColons)
{
    struct Case {
        std::string reply, user, password, host;
        int port;
        std::string remote;
    };
    // The first four colons separate the fields and later ones belong to the remote name, as in
    // a:b:c. An empty or non-numeric port falls back to 21. With no colon at all, the whole reply
    // becomes the remote name and the other fields stay empty.
    const Case cases[] = {
        {"ala:tajne:ftp.example:2121:up/GRA.tzap", "ala", "tajne", "ftp.example", 2121, "up/GRA.tzap"},
        {"u:p:h::a:b:c", "u", "p", "h", 21, "a:b:c"},
        {"u:p:h:x1:f", "u", "p", "h", 21, "f"},
        {"only", "", "", "", 21, "only"},
    };
    for (const auto &c : cases) {
        const TFtpAccount a = ParseUploadAccount(c.reply);
        EXPECT_EQ(a.User, c.user) << c.reply;
        EXPECT_EQ(a.Password, c.password) << c.reply;
        EXPECT_EQ(a.Host, c.host) << c.reply;
        EXPECT_EQ(a.Port, c.port) << c.reply;
        EXPECT_EQ(a.RemoteName, c.remote) << c.reply;
    }
    // Without the separator, the whole text lands in the second part and the first one is empty.
    std::string before, after;
    EXPECT_FALSE(SplitAtFirst("abc", ':', before, after));
    EXPECT_EQ(before, "");
    EXPECT_EQ(after, "abc");
}

TEST(UploadStatisticsTest, FilesAreCountedAndDatesWritten)
{
    test::TempDir dir;
    dir.write("A.TPR", "12345");
    dir.write("A.qel", "12");
    dir.write("A.S00", "1");
    // The three files hold 5 + 2 + 1 = 8 bytes. All three count as files, but the TPR and qel
    // counters each take just their own kind.
    const auto s = CollectFileStatistics({dir.file("A.TPR"), dir.file("A.qel"), dir.file("A.S00")});
    EXPECT_EQ(s.UncompressedSize, 8u);
    EXPECT_EQ(s.FileCount, 3);
    EXPECT_EQ(s.TprCount, 1);
    EXPECT_EQ(s.QelCount, 1);
    EXPECT_EQ(StatisticsDate(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), "2026/03/04 05:06:07");
    // An invalid date is written as 0 and not as an empty field.
    EXPECT_EQ(StatisticsDate(QDateTime()), "0");
    EXPECT_EQ(CollectFileStatistics({}).FileCount, 0);
    // A listed folder is one more entry and no bytes, whatever the file system says it takes.
    ASSERT_TRUE(QDir(dir.path()).mkdir("A.dir"));
    // The 4 bytes in this file must not be added either: the folder is listed, but its content is
    // not, so the sum stays 8.
    dir.write("A.dir/B.S01", "1234");
    const auto withFolder =
        CollectFileStatistics({dir.file("A.TPR"), dir.file("A.qel"), dir.file("A.S00"), dir.file("A.dir")});
    EXPECT_EQ(withFolder.UncompressedSize, 8u);
    EXPECT_EQ(withFolder.FileCount, 4);
}

// The service: its directory, the handshake and account forms with their results, and an FTP
// account on a local FTP server.
class UploadTest : public ::testing::Test {
public:
    // Points TMPDIR into the test's own folder, so that packages() can find whatever an upload
    // leaves behind. The two project files hold 13 and 5000 bytes, which the page address later
    // reports as 5013.
    void SetUp() override
    {
        QDir(dir.path()).mkpath("project");
        QDir(dir.path()).mkpath("tmp");
        oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", (dir.path() + "/tmp").toUtf8());
        dir.write("project/GRA.TPR", "program bytes");
        dir.write("project/GRA.S00", QByteArray(5000, 's'));
        Document().ProgramFolder = ToShortString(dir.path() + "/project/");
        Document().ProgramName = "GRA";
    }
    void TearDown() override { qputenv("TMPDIR", oldTmp); }

    TUploadServices services()
    {
        TUploadServices sv;
        // Runs the real form code, with a callback in place of the user. An input dialog gets the
        // login, if it has such a field, and a click on OK; its own result is returned, so a form
        // that refuses the click is not taken as accepted. Other dialogs are counted as status
        // windows and accepted.
        sv.RunForm = [this](int mode, const TParamList &params, std::string &reply) {
            return RunOnlineForm(nullptr, mode, params, reply, client, factory(), directory(), [this](QDialog &d) {
                if (auto *form = dynamic_cast<TOnlineInputDialog *>(&d)) {
                    if (auto *e = dynamic_cast<QLineEdit *>(form->Control("login")))
                        e->setText("ala");
                    form->OkButton()->click();
                    return form->result();
                }
                ++statusWindows;
                return int(QDialog::Accepted);
            });
        };
        sv.Ftp = &ftp;
        sv.DoneUrl = [this] { return UploadDoneUrl(factory(), client, directory()); };
        // Records the packages at the moment the page opens. They are gone once UploadProject
        // returns, so this is the one place where the tests can see them.
        sv.OpenPage = [this](const std::string &url) {
            opened.push_back(url);
            packagesWhileOpening = packages();
            for (const QString &p : packagesWhileOpening)
                packageSizesWhileOpening.push_back(QFileInfo(p).size());
            return openSucceeds;
        };
        sv.Inform = [this](int n) { informed.push_back(n); };
        sv.ShowError = [this] { ++errors; };
        sv.Minimise = [this](bool m) { minimised.push_back(m); };
        sv.Counts = [] { return TProgramCounts{40, 3, 7, 2}; };
        return sv;
    }
    THttpClientFactory factory()
    {
        return [] { return std::unique_ptr<IHttpGet>(new THttpGetClient(1000)); };
    }
    // The first value names a file that the tests do not create; the second leads to the /dir
    // branch of serve.
    TServiceDirectory directory() { return {dir.file("none"), http.url("/dir")}; }
    // The packages the sends left in the temporary folder, each in a folder of its own.
    QStringList packages() const
    {
        QStringList out;
        const QDir tmp(dir.path() + "/tmp");
        // Looks exactly one folder down and includes hidden entries, so a leftover cannot escape
        // the check by its name.
        for (const QString &folder : tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            for (const QString &file : QDir(tmp.filePath(folder)).entryList(QDir::Files | QDir::Hidden))
                out << tmp.filePath(folder) + "/" + file;
        return out;
    }

    test::THttpAnswer serve(const std::string &target)
    {
        requests.push_back(target);
        // True when the request starts with the given text, whatever parameters follow.
        auto is = [&](const char *p) { return target.rfind(p, 0) == 0; };
        if (is("/dir")) {
            if (target.find("Target=uploaddone&") != std::string::npos)
                return {200, "http://gallery/done?ok=1"};
            // The trailing & makes the match exact: uploadform& is not found in a request for
            // uploadformresult&, so the order of this list does not matter.
            for (const char *t : {"uploadfuncform", "uploadfuncresult", "uploadformresult", "uploadform"})
                if (target.find(std::string("Target=") + t + "&") != std::string::npos)
                    return {200, http.url(std::string("/") + t)};
            return {404, ""};
        }
        // Here only the beginning is compared, so the order does matter: /uploadform is also the
        // start of /uploadformresult and has to be tested after it.
        if (is("/uploadfuncform"))
            return {200, "{}"};
        if (is("/uploadfuncresult"))
            return {200, handshake};
        if (is("/uploadformresult")) {
            // Kept so that tests can check what the account request carried, or that it was not
            // made at all when this stays empty.
            accountQuery = target;
            return {200, ScrambleUploadReply(account)};
        }
        // A request without a sender gets a form with a login field; one with a sender gets an
        // empty form.
        if (is("/uploadform"))
            return {200, target.find("sender=") == std::string::npos
                             ? "{edit(name=\"login\", caption=\"Login\")} konto"
                             : "{}"};
        return {404, ""};
    }

    // The members are public because the failure cases change them through an UploadTest
    // reference, which the derived test classes could not do with protected members.
    test::TempDir dir;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TApplicationFlags>::Scoped flags;
    QByteArray oldTmp;
    test::TLocalHttpServer http{[this](const std::string &t) { return serve(t); }};
    // Must be declared before account, whose initializer asks this server for its port.
    test::TLocalFtpServer ftpServer{"ala", "tajne"};
    TCurlFtpUploader ftp{3, 3};
    const TClientParams client{"T-315", "3.1.5.0 U", "L08"};
    std::string handshake = "FULL";
    std::string account = "ala:tajne:127.0.0.1:" + std::to_string(ftpServer.port()) + ":gallery/GRA-17.tzap";
    bool openSucceeds = true;
    std::vector<std::string> requests, opened;
    std::string accountQuery;
    std::vector<int> informed;
    std::vector<bool> minimised;
    int errors = 0, statusWindows = 0;
    QStringList packagesWhileOpening;
    std::vector<qint64> packageSizesWhileOpening;
};

TEST_F(UploadTest, AWholeUploadPutsThePackageOnTheServerAndOpensThePage)
{
    EXPECT_EQ(UploadProject(services()), TUploadResult::Done);
    // The account names gallery/GRA-17.tzap, while the local server files the upload under its
    // last part.
    ASSERT_EQ(ftpServer.files.count("GRA-17.tzap"), 1u);
    const QByteArray sent = ftpServer.files["GRA-17.tzap"];
    EXPECT_GT(sent.size(), 0);
    // PK is the signature that zip archives begin with.
    EXPECT_TRUE(sent.startsWith("PK"));
    EXPECT_EQ(informed, std::vector<int>{5422});
    EXPECT_EQ(errors, 0);
    // The window is minimised once and then restored.
    EXPECT_EQ(minimised, (std::vector<bool>{true, false}));
    ASSERT_EQ(opened.size(), 1u);
    // The four program counts 40, 3, 7 and 2 come from the Counts callback, and the 13 + 5000
    // bytes of the two files give 5013. The text stops at MostRecentDate= because the date depends
    // on when the test runs.
    const std::string expected = "http://gallery/done?ok=1&CID=T-315&Version=3.1.5.0+U&Charset=windows-1250"
                                 "&UploadedFile=gallery%2fGRA-17.tzap&ProgramName=GRA&FileName=GRA.tzap&FileSize=" +
                                 std::to_string(sent.size()) +
                                 "&UncompressedSize=5013&FileCount=2&Elements=40&DangerFlags=3&Lines=7"
                                 "&HelperCount=2&TPRCount=1&QelCount=0&MostRecentDate=";
    EXPECT_EQ(opened[0].substr(0, expected.size()), expected);
    EXPECT_NE(accountQuery.find("&login=ala"), std::string::npos);
    // The account request already carries the size of the finished package, so packing has to come
    // before the account form.
    EXPECT_NE(accountQuery.find("&FileSize=" + std::to_string(sent.size())), std::string::npos);
    EXPECT_EQ(packages(), QStringList{});
    // Named after the program, the one package the transfer read stood until the upload ended.
    ASSERT_EQ(packagesWhileOpening.size(), 1);
    EXPECT_EQ(QFileInfo(packagesWhileOpening[0]).fileName(), "GRA.tzap");
    EXPECT_EQ(packageSizesWhileOpening, std::vector<qint64>{sent.size()});
}

TEST_F(UploadTest, EveryFailureEndsInTheErrorWindowAndLeavesNoPackage)
{
    struct Case {
        const char *name;
        std::function<void(UploadTest &)> arrange;
        TUploadResult result;
        int errors;
        std::vector<int> informed;
    };
    // A server that stops the upload gives a message and no error window, while the other cases
    // open exactly one. In the last case 5422 is still reported, because the transfer itself
    // succeeded and just the page failed. The garbled account has no colon, so no host can be
    // split from it.
    const Case cases[] = {
        {"server stops it", [](UploadTest &t) { t.handshake = "partial"; }, TUploadResult::StoppedByServer, 0, {5423}},
        {"handshake fails", [](UploadTest &t) { t.handshake = "#:Serwer zajęty"; }, TUploadResult::Failed, 1, {}},
        {"wrong FTP password", [](UploadTest &t) { t.account = "ala:zle:127.0.0.1:" + std::to_string(t.ftpServer.port()) + ":x.tzap"; },
         TUploadResult::Failed, 1, {}},
        {"garbled account", [](UploadTest &t) { t.account = "\r\n"; }, TUploadResult::Failed, 1, {}},
        {"page not opened", [](UploadTest &t) { t.openSucceeds = false; }, TUploadResult::Failed, 1, {5422}},
    };
    for (const auto &c : cases) {
        // The cases share one fixture, so whatever an earlier case changed or recorded is reset
        // before the next one is arranged.
        handshake = "FULL";
        account = "ala:tajne:127.0.0.1:" + std::to_string(ftpServer.port()) + ":gallery/GRA-17.tzap";
        openSucceeds = true;
        errors = 0;
        informed.clear();
        c.arrange(*this);
        EXPECT_EQ(UploadProject(services()), c.result) << c.name;
        EXPECT_EQ(errors, c.errors) << c.name;
        EXPECT_EQ(informed, c.informed) << c.name;
        EXPECT_EQ(packages(), QStringList{}) << c.name;
    }
}

TEST_F(UploadTest, APackageThatCannotBeMadeIsReportedAndNothingIsUploaded)
{
    // A project file that opens but cannot be read (even by root): the first bytes of a
    // process's memory are never mapped.
    ASSERT_TRUE(QFile::link("/proc/self/mem", dir.file("project/GRAobraz.bmp")));
    // The packing error goes through this host as a message, and the scripted Ok answers it.
    test::ScriptedHost host;
    host.answer(TMsgAnswer::Ok);
    TScopedHost scoped(host);
    EXPECT_EQ(UploadProject(services()), TUploadResult::Failed);
    EXPECT_EQ(host.messageTexts(),
              std::vector<QString>{"Nie udało się spakować projektu do pliku 'GRA.tzap'.\n"
                                   "Nie można odczytać pliku 'GRAobraz.bmp'."});
    // ShowError stays unused, since the message above has already told the user. The run ends
    // before the account request, so nothing reaches the FTP server and no page opens.
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(ftpServer.files.empty());
    EXPECT_EQ(accountQuery, "");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(packages(), QStringList{});
}

} // namespace
} // namespace tamrie
