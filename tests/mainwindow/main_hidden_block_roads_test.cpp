// A block that lies out of sight is not removed without a question, as a child meets it in the
// main window that main.cpp starts: Del, Ctrl+Del and Ctrl+X on a selection scrolled away ask
// first (Del and Ctrl+Del as a delete, Ctrl+X as a cut), and No keeps every cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <vector>

#include "core/command_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/ui_text.h"
#include "editor/program_edit.h"
#include "editor/program_view_widget.h"
#include "platform/codepage.h"
#include "support/program_builder.h"
#include "support/programming_page_window.h"
#include "support/scripted_host.h"

using namespace tamrie;

namespace {

class HiddenBlockRoads : public test::TProgrammingPageWindow {
protected:
    void SetUp() override
    {
        TProgrammingPageWindow::SetUp();
        form.resize(800, 600);
        form.show();
        form.activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override { form.hide(); }
    test::ScriptedHost host;
    TScopedHost hostInstalled{host};
};

TEST_F(HiddenBlockRoads, DelCtrlDelAndCtrlXOnABlockOutOfSightAskFirst_NoKeepsIt_YesRemovesIt)
{
    struct TCase {
        const char *What;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Question;
    };
    const TCase cases[] = {
        {"Del", Qt::Key_Delete, Qt::NoModifier, 3073},
        {"Ctrl+Del", Qt::Key_Delete, Qt::ControlModifier, 3073},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, 3106},
    };
    for (const TCase &c : cases) {
        for (TMsgAnswer answer : {TMsgAnswer::No, TMsgAnswer::Yes}) {
            SCOPED_TRACE(std::string(c.What) + (answer == TMsgAnswer::Yes ? " yes" : " no"));
            ProgramBuilder builder;
            for (int row = 0; row < 80; ++row)
                builder.add({CmdStep, EndOfLine});
            ShowProgram(builder);
            const std::vector<TIconCode> before = test::ProgramCells();
            // The first two rows selected, the view scrolled far below them.
            SetSelection(0, 4);
            EditorServices().ScrollProgramToLine(60);
            EditorServices().RepaintProgramView();
            host.answer(answer);
            const size_t asked = host.messageTexts().size();
            QTest::keyClick(View()->Canvas(), c.Key, c.Modifiers);
            QApplication::processEvents();
            const std::vector<QString> texts = host.messageTexts();
            ASSERT_EQ(texts.size(), asked + 1) << "one question";
            EXPECT_EQ(texts.back(), ToQString(GetUiText(c.Question)));
            EXPECT_EQ(host.asked().back().message.Caption, ToQString(GetUiText(3072)));
            if (answer == TMsgAnswer::No) {
                EXPECT_EQ(test::ProgramCells(), before);
            } else {
                EXPECT_EQ(test::ProgramCells().size(), before.size() - 4);
            }
        }
    }
    EXPECT_TRUE(host.scriptDone());
}

// A block in sight goes at once.
TEST_F(HiddenBlockRoads, ABlockInSightIsDeletedWithoutAQuestion)
{
    ProgramBuilder builder;
    for (int row = 0; row < 80; ++row)
        builder.add({CmdStep, EndOfLine});
    ShowProgram(builder);
    SetSelection(0, 4);
    EditorServices().RepaintProgramView();
    QTest::keyClick(View()->Canvas(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_TRUE(host.messageTexts().empty());
    EXPECT_EQ(test::ProgramCells().size(), 160u - 4);
}

} // namespace
