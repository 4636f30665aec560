// The splash as a child meets it when Tamrie starts: the about box stands in front of the main
// window once that is shown, and goes at the first key or when the main window is activated.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWindow>
#include <functional>
#include <optional>

#include "mainwindow/about_box.h"
#include "mainwindow/about_form.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "support/keep_grab.h"
#include "support/main_window_states.h"

namespace tamrie {
namespace {

class Splash : public ::testing::Test, protected test::TMainWindowStates {
protected:
    // The application's own start; the event loop has not turned since the main window was
    // shown, as when the message loop is about to run.
    std::optional<TApplicationStart> start{std::in_place, QStringList{}};
    TMainForm &form = *start->MainForm();
};

TEST_F(Splash, AfterTheStartItStandsInFrontOfTheMainWindow)
{
    ASSERT_TRUE(form.isVisible());
    TAboutForm *splash = AboutFormIfAny();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    // A window of the main window's: every window manager keeps it above that one, and where
    // none keeps an order it was raised after the main window came.
    ASSERT_NE(splash->windowHandle(), nullptr);
    EXPECT_EQ(splash->windowHandle()->transientParent(), form.windowHandle());
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    // Centred over the main window.
    EXPECT_LE((splash->frameGeometry().center() - form.frameGeometry().center()).manhattanLength(), 1);
    EXPECT_EQ(splash->size(), QSize(AboutClientWidth, AboutClientHeight));
    test::KeepGrab(*splash, QStringLiteral("splash.png"));
    test::KeepGrab(form, QStringLiteral("splash_main_window.png"));
}

TEST_F(Splash, TheFirstKeyOrTheMainWindowsActivationEndsIt)
{
    struct Case {
        const char *name;
        std::function<void(TMainForm &, TAboutForm &)> act;
    };
    const Case cases[] = {
        {"a key in the main window", [](TMainForm &f, TAboutForm &) { QTest::keyClick(&f, Qt::Key_A); }},
        {"a key in the splash", [](TMainForm &, TAboutForm &s) { QTest::keyClick(&s, Qt::Key_Space); }},
        {"the main window activated",
         [](TMainForm &f, TAboutForm &) {
             f.activateWindow();
             QApplication::processEvents();
             EXPECT_TRUE(f.isActiveWindow());
         }},
    };
    for (const Case &c : cases) {
        start.reset();
        start.emplace(QStringList{});
        TMainForm &main = *start->MainForm();
        TAboutForm *splash = AboutFormIfAny();
        ASSERT_NE(splash, nullptr) << c.name;
        ASSERT_TRUE(splash->isVisible()) << c.name;
        c.act(main, *splash);
        EXPECT_FALSE(splash->isVisible()) << c.name;
        EXPECT_TRUE(main.isVisible()) << c.name;
    }
}

} // namespace
} // namespace tamrie
