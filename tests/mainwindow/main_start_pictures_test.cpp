// What the main window that main.cpp starts shows of the pictures it makes once and shares: the
// toolbar pictures the pages have in common, the move-scene buttons' captioned pictures kept
// while their caption stays, and the menu items found by their command. Each is compared with
// the picture or the list made the general way, at start and after the scene or page changes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QTest>
#include <algorithm>

#include "core/item_drawing.h"
#include "core/scene_file.h"
#include "editor/command_palette.h"
#include "editor/command_palette_widget.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menu_model.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/raster_image_widget.h"
#include "support/keep_grab.h"
#include "support/programming_page_states.h"

using namespace tamrie;

namespace {

class StartPictures : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    TApplicationStart start{{}};
    TMainForm &form = *start.MainForm();
};

// One state of a two-state toolbar glyph as the general rule makes it: the left or right half,
// every pixel of the colour of its bottom-left pixel made transparent, and the disabled half's
// black lines in the button shadow's grey.
QImage GlyphState(const QImage &glyph, int state)
{
    const int w = glyph.width() / 2;
    const QRgb key = glyph.pixel(state * w, glyph.height() - 1) & 0xFFFFFF;
    QImage image = glyph.copy(state * w, 0, w, glyph.height()).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == key)
                image.setPixel(x, y, 0);
            else if (state == 1 && (image.pixel(x, y) & 0xFFFFFF) == 0)
                image.setPixel(x, y, qRgb(128, 128, 128));
    return image;
}

QImage IconImage(const QIcon &icon, QSize size, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(StartPictures, ToolbarButtons_ShowTheirGlyphCutByTheGeneralRuleOnEveryPage)
{
    for (int page = BuildingPage; page <= ProgrammingPage; ++page) {
        for (const TToolButtonSpec &spec : PageToolbar(page)) {
            SCOPED_TRACE(testing::Message() << "page " << page << " button " << spec.Hint);
            const char *name = ToolbarGlyphName(spec.Command);
            for (QAbstractButton *b : form.PageWidget(page).Buttons(spec.Command)) {
                // The move-scene and conjure buttons get their own pictures later.
                if (spec.Command == TMainCommand::MoveSceneToProgram || spec.Command == TMainCommand::Conjure)
                    continue;
                if (!name) {
                    EXPECT_TRUE(b->icon().isNull());
                    continue;
                }
                const QImage glyph = LoadPaletteBitmap(ShortString(name)).toImage();
                ASSERT_FALSE(glyph.isNull());
                const QSize size(glyph.width() / 2, glyph.height());
                EXPECT_EQ(IconImage(b->icon(), size, QIcon::Normal), GlyphState(glyph, 0));
                EXPECT_EQ(IconImage(b->icon(), size, QIcon::Disabled), GlyphState(glyph, 1));
            }
        }
    }
}

TEST_F(StartPictures, MenuActionsOfACommand_AreTheTablesItemsOfThatCommandInPageOrder)
{
    std::vector<TMainCommand> commands;
    for (int page = BuildingPage; page <= ProgrammingPage; ++page)
        for (QAction *action : form.Menus().PageActions(page))
            if (const auto c = static_cast<TMainCommand>(action->property("command").toInt());
                std::find(commands.begin(), commands.end(), c) == commands.end())
                commands.push_back(c);
    ASSERT_GT(commands.size(), 40u);
    for (TMainCommand command : commands) {
        SCOPED_TRACE(static_cast<int>(command));
        QList<QAction *> expected;
        for (int page = BuildingPage; page <= ProgrammingPage; ++page)
            for (QAction *action : form.Menus().PageActions(page))
                if (static_cast<TMainCommand>(action->property("command").toInt()) == command)
                    expected.append(action);
        EXPECT_EQ(form.Menus().Actions(command), expected);
        // Enabling and ticking by command reach those items and no other.
        std::vector<bool> before;
        for (int page = BuildingPage; page <= ProgrammingPage; ++page)
            for (QAction *action : form.Menus().PageActions(page))
                before.push_back(action->isEnabled());
        form.Menus().SetEnabled(command, false);
        size_t i = 0;
        for (int page = BuildingPage; page <= ProgrammingPage; ++page)
            for (QAction *action : form.Menus().PageActions(page)) {
                const bool was = before[i++];
                EXPECT_EQ(action->isEnabled(), expected.contains(action) ? false : was);
            }
        form.Menus().SetEnabled(command, true);
        // (A hidden item reads as disabled.)
        for (QAction *action : expected)
            EXPECT_EQ(action->isEnabled(), action->isVisible());
    }
}

// The move-scene buttons' pictures, as made afresh for the captions the scene has now.
void ExpectSceneButtonsShowTheirCaptions(TMainForm &form)
{
    ShortString caption;
    SceneFileCaption(false, SceneState().SceneNumber, caption);
    const ShortString shortName = caption.mid(0, std::max(0, caption.length() - 2));
    const QSize size(125, 33);
    for (QAbstractButton *b : form.PageWidget(BuildingPage).Buttons(TMainCommand::MoveSceneToProgram)) {
        EXPECT_EQ(b->text().toStdString(), shortName.str());
        EXPECT_EQ(IconImage(b->icon(), size), IconImage(GlyphWithCaption("BTNSCENE2BITMAP", 121, 21, shortName), size));
    }
    for (QAbstractButton *b : form.PageWidget(ConjuringPage).Buttons(TMainCommand::MoveSceneToProgram)) {
        EXPECT_EQ(b->text().toStdString(), caption.str());
        EXPECT_EQ(IconImage(b->icon(), size), IconImage(GlyphWithCaption("BTNSCENEBITMAP", 120, 21, caption), size));
    }
}

TEST_F(StartPictures, MoveSceneButtons_ShowTheCaptionOfTheSceneShownAfterEveryChange)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.ChangePage(ConjuringPage));
    ExpectSceneButtonsShowTheirCaptions(form);
    const QImage first =
        IconImage(form.PageWidget(ConjuringPage).Buttons(TMainCommand::MoveSceneToProgram).at(0)->icon(), QSize(125, 33));
    // The next scene has another number in its caption; going back brings the first picture back.
    const int number = SceneState().SceneNumber;
    for (TMainCommand step : {TMainCommand::NextScene, TMainCommand::PreviousScene}) {
        SCOPED_TRACE(static_cast<int>(step));
        ASSERT_TRUE(form.ChangePage(BuildingPage));
        const std::vector<QAbstractButton *> buttons = form.PageWidget(BuildingPage).Buttons(step);
        ASSERT_EQ(buttons.size(), 1u);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(form.ChangePage(ConjuringPage));
        ExpectSceneButtonsShowTheirCaptions(form);
        const QImage shown =
            IconImage(form.PageWidget(ConjuringPage).Buttons(TMainCommand::MoveSceneToProgram).at(0)->icon(), QSize(125, 33));
        EXPECT_EQ(shown == first, SceneState().SceneNumber == number);
    }
    EXPECT_EQ(SceneState().SceneNumber, number);
}

// The palette and its drop-down show the table as the general routine draws it now, at start
// and after each level change, on the screen as in their pictures.
TEST_F(StartPictures, PaletteAndDropDown_ShowTheTableAsDrawnAfresh)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (TMainCommand level : {TMainCommand::Beginner, TMainCommand::Advanced, TMainCommand::Beginner}) {
        SCOPED_TRACE(static_cast<int>(level));
        form.Menus().Actions(level).first()->trigger();
        QApplication::processEvents();
        TRaster fresh;
        DrawCommandPalette(fresh);
        TCommandPaletteWidget &palette = *form.Palette();
        const QImage shown = test::GrabImage(palette);
        EXPECT_EQ(shown, fresh.toImage().copy(QRect(QPoint(0, 0), shown.size())).convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(palette.Image().Raster(), fresh);
        EXPECT_EQ(form.PaletteDropDown()->Image().Raster(), fresh);
    }
}

// Every page looks the same when it is shown again, after the others were shown meanwhile.
TEST_F(StartPictures, Pages_LookTheSameWhenShownAgain)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    std::array<QImage, 3> first;
    for (int round = 0; round < 2; ++round) {
        for (int page : {ProgrammingPage, BuildingPage, ConjuringPage}) {
            SCOPED_TRACE(testing::Message() << "round " << round << " page " << page);
            ASSERT_TRUE(form.ChangePage(page));
            QApplication::processEvents();
            const QImage shown = test::GrabImage(form.PageWidget(page));
            if (round == 0) {
                first[static_cast<size_t>(page)] = shown;
                test::KeepGrab(form, QStringLiteral("start_page_%1.png").arg(page));
            } else {
                EXPECT_EQ(shown, first[static_cast<size_t>(page)]);
            }
        }
    }
}

} // namespace
