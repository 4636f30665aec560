/*
 * Checks the About box: its version line, its composed picture, and how its window opens and
 * closes. AboutForm() gives access to one shared form, which serves both as the box and as the
 * splash and is hidden rather than destroyed when closed. It lasts until FreeAboutForm, after
 * which AboutFormIfAny returns null, so the tests that show it free it at the end.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <QAction>
#include <QDir>

#include "core/document.h"
#include "core/item_drawing.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "interpreter/run_messages.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "platform/app_paths.h"
#include "support/temp_dir.h"
#include "support/keep_grab.h"
#include "core/shared_helpers.h"
#include "mainwindow/about_box.h"
#include "mainwindow/about_form.h"
#include "platform/codepage.h"
#include "platform/palette.h"

using namespace tamrie;

namespace {

TEST(AboutBox, VersionLineNamesTheVersion)
{
    EXPECT_EQ(AboutVersionLine(), QStringLiteral("wersja %1 U L08 dla Windows 9x/NT/2000/XP/7/8")
                                      .arg(ToQString(GetExeVersionText())));
}

TEST(AboutBox, WallpaperTiledAndLogoKeyedOnItsCornerColour)
{
    const TRaster wallpaper = LoadPaletteBitmap(ShortString("ABOUT_WALLPAPER_BITMAP"));
    const TRaster logo = LoadPaletteBitmap(ShortString("ABOUT_TAMRIE_BITMAP"));
    // The sizes are asserted because the wallpaper's width is a divisor below and the logo's first
    // pixel is read.
    ASSERT_GT(wallpaper.width(), 0);
    ASSERT_GT(logo.width(), 0);
    const TRaster picture = ComposeAboutPicture();
    EXPECT_EQ(picture.width(), AboutPanelWidth);
    EXPECT_EQ(picture.height(), AboutPanelHeight);
    // Tiles repeat from the top left, row by row (well below the logo).
    for (int y = 300; y < 300 + wallpaper.height(); y += 7)
        for (int x = 0; x < AboutPanelWidth; x += 5)
            ASSERT_EQ(picture.pixel(x, y) & 0xFFFFFF, wallpaper.pixel(x % wallpaper.width(), y % wallpaper.height()) & 0xFFFFFF);
    int keyed = 0, drawn = 0;
    // The logo's top left pixel gives the colour that counts as transparent. The mask drops the
    // alpha byte so that the comparison is by colour alone.
    const QRgb key = logo.pixel(0, 0) & 0xFFFFFF;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) {
            const QRgb shown = picture.pixel(AboutLogoLeft + x, AboutLogoTop + y) & 0xFFFFFF;
            const int px = AboutLogoLeft + x, py = AboutLogoTop + y;
            if ((logo.pixel(x, y) & 0xFFFFFF) == key) {
                ++keyed;
                // The wallpaper is looked up by picture coordinates, not logo coordinates, so the
                // tiling must run on unbroken behind the logo.
                ASSERT_EQ(shown, wallpaper.pixel(px % wallpaper.width(), py % wallpaper.height()) & 0xFFFFFF);
            } else {
                ++drawn;
                ASSERT_EQ(shown, logo.pixel(x, y) & 0xFFFFFF);
            }
        }
    // Both counts must be above zero, or one of the two branches was never tested.
    EXPECT_GT(keyed, 0);
    EXPECT_GT(drawn, 0);
}

TEST(AboutForm, ShowsTheTitleAndClosesOnAnyKeyOrPress)
{
    TAboutForm &about = AboutForm();
    RemoveCaptionBar(about);
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    about.ShowOver(nullptr);
    EXPECT_EQ(about.size(), QSize(AboutClientWidth, AboutClientHeight));
    EXPECT_EQ(about.Title->text(), QStringLiteral("Tamrie 3"));
    EXPECT_EQ(about.TitleShadow->text(), QStringLiteral("Tamrie 3"));
    tamrie::test::KeepGrab(about, QStringLiteral("about_box.png"));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QCoreApplication::sendEvent(&about, &key);
    EXPECT_FALSE(about.isVisible());

    about.ShowOver(nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press goes to a child label rather than to the form, so a click on the text must close
    // the box too.
    QCoreApplication::sendEvent(about.Version, &press);
    EXPECT_FALSE(about.isVisible());

    // As the splash it stands until the main window is up.
    ShowAboutSplash();
    EXPECT_TRUE(about.isVisible());
    CloseAboutSplash();
    EXPECT_FALSE(about.isVisible());
    // From here on the reference above points to a freed form and must not be used.
    FreeAboutForm();
    EXPECT_EQ(AboutFormIfAny(), nullptr);
}

TEST(AboutForm, TheHelpMenusAboutItemShowsIt)
{
    tamrie::test::ScopedUserFolders users;
    // The folder is made inside the scoped user folders, before the main window starts up.
    QDir().mkpath(DataFolder());
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TSceneState>::Scoped scene;
    TCurrent<TRunFlags>::Scoped runFlags;
    TCurrent<TApplicationFlags>::Scoped appFlags;
    TCurrent<TUnattendedState>::Scoped unattended;
    {
        // The inner block destroys the main window before the About form is freed and before the
        // scoped state above ends.
        TMainForm form;
        form.InitializeMainWindow({});
        for (QAction *about : form.Menus().Actions(TMainCommand::About)) {
            ASSERT_TRUE(about->isEnabled());
            // Hiding the form first proves that the action about to be triggered is what shows it.
            CloseAboutSplash();
            about->trigger();
            ASSERT_NE(AboutFormIfAny(), nullptr);
            EXPECT_TRUE(AboutFormIfAny()->isVisible());
        }
        // The count also catches an empty list, which would pass the loop without checking a
        // thing.
        EXPECT_EQ(form.Menus().Actions(TMainCommand::About).size(), 3);
        EXPECT_TRUE(form.Menus().Actions(TMainCommand::Environment).first()->isEnabled());
    }
    FreeAboutForm();
}

} // namespace
