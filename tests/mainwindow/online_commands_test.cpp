/*
 * Runs the web link command end to end against a local HTTP server that plays the service
 * directory, then reads the program counts of an empty document. Scoped paths and temporary
 * folders make the command read the list file written here.
 */
#include "mainwindow/online_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "core/document.h"
#include "mainwindow/online_status_dialog.h"
#include "platform/app_paths.h"
#include "platform/state.h"
#include "support/local_http_server.h"
#include "support/temp_dir.h"
#include "support/keep_grab.h"

namespace tamrie {
namespace {

TEST(OnlineCommandsTest, AWebLinkThatIsNoWebAddressIsNotOpened)
{
    TCurrent<TAppPaths>::Scoped paths;
    test::ScopedUserFolders user;
    test::TempDir program;
    std::vector<std::string> asked;
    test::TLocalHttpServer server([&](const std::string &target) {
        asked.push_back(target);
        // The request itself succeeds, so the error shown can only come from the address in the
        // answer.
        return test::THttpAnswer{200, "file:///etc/passwd"};
    });
    program.write("TAMRIE.urllst", QByteArray::fromStdString(server.url("/dir") + "\n"));
    SetProgramFolder(program.path() + "/");
    QString shown;
    // Queued before the click because the dialog is modal: the timers run while the click is still
    // waiting, and accept() lets it return.
    QTimer::singleShot(0, [&shown] {
        QTimer::singleShot(50, [&shown] {
            if (auto *status = dynamic_cast<TOnlineStatusDialog *>(QApplication::activeModalWidget())) {
                shown = status->StatusText();
                tamrie::test::KeepGrab(*status, QStringLiteral("online_weblink_error.png"));
                status->accept();
            }
        });
    });
    WebLinkClick(nullptr, 2);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Target=tamrienetwww"), std::string::npos);
    EXPECT_EQ(shown.toStdString(), "Nie mogę połączyć się z serwerem WWW");
}

TEST(OnlineCommandsTest, ProgramCountsComeFromTheProgramInMemory)
{
    TCurrent<TDocument>::Scoped document;
    const TProgramCounts empty = CurrentProgramCounts();
    EXPECT_EQ(empty.Elements, 0);
    EXPECT_EQ(empty.Lines, 0);
    EXPECT_EQ(empty.DangerFlags, 0);
}

} // namespace
} // namespace tamrie
