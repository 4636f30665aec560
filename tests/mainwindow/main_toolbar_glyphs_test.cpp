// The toolbars of the three pages as a child who cannot read meets them in the main window that
// main.cpp starts, at the window's first size: every button shows a picture, its short hint is
// the tool tip, and no button is cut off, also with the most buttons a page ever shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QToolButton>

#include "core/hint_text.h"
#include "core/interfaces/editor_state.h"
#include "core/ui_text.h"
#include "editor/program_edit.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menu_model.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/scene_pages.h"
#include "platform/codepage.h"
#include "support/keep_grab.h"
#include "support/programming_page_states.h"

using namespace tamrie;

namespace {

class ToolbarGlyphs : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    TApplicationStart start{{}};
    TMainForm &form = *start.MainForm();

    // The level as the Tryby menu sets it; it also shows the Programming page.
    void ChooseLevel(TMainCommand level) { form.Menus().Actions(level).first()->trigger(); }
};

// What a page shows at most: the Building page while it edits a scene command of the program
// (Use and Cancel in place of Exit), the Conjuring page with an item to conjure, the Programming
// page with a place to go back to.
enum class TFullest { Plain, EditingSceneCommand, ItemToConjure, BackPlace };

TEST_F(ToolbarGlyphs, EveryButtonShowsItsPictureAndFitsTheWindowAtItsFirstSize)
{
    ASSERT_EQ(form.size(), QSize(642, 453));
    struct TCase {
        int Page;
        TMainCommand Level;
        TFullest State;
        const char *Grab;
    };
    const TCase cases[] = {
        {BuildingPage, TMainCommand::Beginner, TFullest::Plain, "building"},
        {BuildingPage, TMainCommand::Advanced, TFullest::EditingSceneCommand, "building_use_cancel"},
        {BuildingPage, TMainCommand::Beginner, TFullest::EditingSceneCommand, "building_use_cancel_beginner"},
        {ConjuringPage, TMainCommand::Beginner, TFullest::Plain, "conjuring"},
        {ConjuringPage, TMainCommand::Advanced, TFullest::ItemToConjure, "conjuring_item"},
        {ConjuringPage, TMainCommand::Beginner, TFullest::ItemToConjure, "conjuring_item_beginner"},
        {ProgrammingPage, TMainCommand::Beginner, TFullest::Plain, "programming_beginner"},
        {ProgrammingPage, TMainCommand::Advanced, TFullest::Plain, "programming_advanced"},
        {ProgrammingPage, TMainCommand::Beginner, TFullest::BackPlace, "programming_back_beginner"},
        {ProgrammingPage, TMainCommand::Advanced, TFullest::BackPlace, "programming_back_advanced"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Grab);
        ProgramEditState().BackPosition = c.State == TFullest::BackPlace ? 0 : -1;
        ChooseLevel(c.Level);
        if (c.State == TFullest::EditingSceneCommand)
            form.SetSceneEditingMode(0, 0);
        form.ScenePages().SetCurrentItemGlyph(c.State == TFullest::ItemToConjure ? 1 : -1);
        if (c.Page != ProgrammingPage) {
            ASSERT_TRUE(form.ChangePage(c.Page));
        }
        QApplication::processEvents();
        // Choosing the level does not widen the window.
        ASSERT_EQ(form.width(), 642);
        TMainPageWidget &page = form.PageWidget(c.Page);
        const QImage shown = test::GrabImage(form);
        int visible = 0;
        for (const TToolButtonSpec &spec : PageToolbar(c.Page)) {
            for (QAbstractButton *b : page.Buttons(spec.Command)) {
                if (!b->isVisibleTo(&form))
                    continue;
                SCOPED_TRACE(spec.Hint);
                ++visible;
                EXPECT_TRUE(test::ShownWhole(form, *b));
                EXPECT_FALSE(b->icon().isNull());
                auto *tool = qobject_cast<QToolButton *>(b);
                ASSERT_NE(tool, nullptr);
                EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonIconOnly);
                EXPECT_EQ(b->toolTip(), ShortHint(ToQString(GetUiText(spec.Hint))));
                // The picture on the screen, not the button face alone: a face, an outline and
                // at least one colour of its own (black and white when the button is disabled).
                const QRect at(b->mapTo(&form, QPoint(0, 0)), b->size());
                EXPECT_GE(test::DistinctColours(shown, at), 3);
            }
        }
        const int expected = c.Page == BuildingPage    ? (c.State == TFullest::Plain ? 10 : 11)
                             : c.Page == ConjuringPage ? (c.State == TFullest::Plain ? 11 : 12)
                                                       : (c.State == TFullest::Plain ? 13 : 14);
        EXPECT_EQ(visible, expected);
        EXPECT_TRUE(test::ShownWhole(form, *page.Toolbar()));
        test::KeepGrab(*page.Toolbar(), QStringLiteral("toolbar_%1.png").arg(QLatin1String(c.Grab)));
        test::KeepGrab(form, QStringLiteral("window_%1.png").arg(QLatin1String(c.Grab)));
    }
}

} // namespace
