// The command picker offscreen: a click on a member puts it into the program, the area brings
// its number along, any other click or Esc closes it with nothing chosen. (The area's editor
// that opens next is reached through the main window: main_drop_roads_test.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/text_table.h"
#include "editor/command_palette.h"
#include "editor/command_picker_form.h"
#include "support/editor_fixture.h"

using namespace tamrie;

namespace {

struct CommandPicker : test::EditorFixture {
    QWidget parent;
    TCommandPickerForm picker{&parent};
    int32_t closedWith = -2;
    CommandPicker()
    {
        parent.resize(400, 300);
        parent.show();
        picker.OnClosed = [this](int32_t code) { closedWith = code; };
    }
    // The centre of member m.
    static QPoint member(int m) { return QPoint((m / 4) * 39 + 2 + 19, (m % 4) * 29 + 2 + 14); }
};

TEST_F(CommandPicker, AMemberGoesIntoTheProgramAtThePickersPlace)
{
    program({ObjectCellX, EndOfLine});
    picker.ShowGroup(&parent, 1, 0, parent.mapToGlobal(QPoint(100, 100)));
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.size(), PickerClientSize(0));
    EXPECT_EQ(picker.pos(), QPoint(98, 84));
    picker.HandleMouseDown(member(0));
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(cells(), (std::vector<TIconCode>{ObjectCellX, CmdTamrie, EndOfLine}));
    EXPECT_EQ(picker.Tag(), CmdTamrie);
    EXPECT_EQ(closedWith, CmdTamrie);
}

TEST_F(CommandPicker, TheAreaBringsTheLiteralOfAreaOne)
{
    program({ObjectCellX});
    picker.ShowGroup(&parent, 1, 0, parent.mapToGlobal(QPoint(50, 50)));
    picker.HandleMouseDown(member(9));
    ASSERT_EQ(cells().size(), 3u);
    EXPECT_EQ(cells()[1], Area);
    EXPECT_TRUE(IsLiteralCode(cells()[2]));
    EXPECT_EQ(TextTableEntry(TextKeyOf(cells()[2])).text, ShortString("01"));
    EXPECT_EQ(ProgramViewControl().InsertPosition, 1);
}

TEST_F(CommandPicker, AClickBesideTheMembersOrEsc_ChoosesNothing)
{
    program({WhileCycle});
    picker.ShowGroup(&parent, 0, 4, parent.mapToGlobal(QPoint(50, 50)));
    EXPECT_EQ(picker.size(), QSize(43, 62));
    picker.HandleMouseDown(QPoint(200, 200));
    EXPECT_EQ(closedWith, -1);
    EXPECT_EQ(picker.Tag(), -1);
    EXPECT_EQ(cells(), std::vector<TIconCode>{WhileCycle});

    // A picker with nowhere to put its choice only reports it.
    picker.ShowGroup(&parent, -1, 1, parent.mapToGlobal(QPoint(50, 50)));
    picker.HandleMouseDown(member(2));
    EXPECT_EQ(picker.Tag(), BitXor);
    EXPECT_EQ(cells(), std::vector<TIconCode>{WhileCycle});

    picker.ShowGroup(&parent, 0, 2, parent.mapToGlobal(QPoint(50, 50)));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&picker, &esc);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(closedWith, -1);
}

} // namespace
