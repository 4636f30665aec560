/*
 * Runs the macro definition dialog without a person at it. Each test puts a callback in
 * AnswerForTest that works the form by clicks and buttons, and what it returns comes back from
 * EditMacro. The tests then read the shared Macros() to see whether the composed strip was stored.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "editor/macro_definition_dialog.h"
#include "editor/macros.h"
#include "support/editor_fixture.h"
#include "support/keep_grab.h"

namespace tamrie::test {
namespace {

void ClickAt(QWidget *w, QPoint p)
{
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

using MacroDefinitionDialog = EditorFixture;

TEST_F(MacroDefinitionDialog, ClicksOnTheOfferedStripComposeTheMacroThatOkDefines)
{
    TMacroDefinitionForm form;
    form.AnswerForTest = [](TMacroDefinitionForm &f) {
        // Offered cell n starts at x = 2 + 39n and the 5 lands inside it, so cell 2 is hit at x =
        // 85.
        ClickAt(f.OfferedStrip(), QPoint(2 + 2 * 39 + 5, 10)); // block open
        ClickAt(f.OfferedStrip(), QPoint(2 + 7 * 39 + 5, 10)); // any item
        ClickAt(f.OfferedStrip(), QPoint(2 + 5 * 39 + 5, 10)); // a literal
        f.BackButton()->click();
        f.AlwaysCompleteBox()->setChecked(true);
        f.resize(488, 216);
        tamrie::test::KeepGrab(f, QStringLiteral("anim_macro_dialog.png"));
        return true;
    };
    EXPECT_TRUE(form.EditMacro(CmdStep, 0));
    const TMacroNode *node = Macros().Find(CmdStep, 0);
    ASSERT_NE(node, nullptr);
    // Three icons were clicked and Back took the literal off again, which leaves two codes; the
    // any-item placeholder is stored as 0.
    ASSERT_EQ(node->Count, 2);
    EXPECT_EQ(node->Codes[0], BlockOpen);
    EXPECT_EQ(node->Codes[1], 0);
    EXPECT_EQ(node->Options, 1);
}

TEST_F(MacroDefinitionDialog, CancelLeavesTheMacroAsItWas)
{
    const TIconCode codes[] = {KeyConstantBank * 1000};
    Macros().Define(CmdStep, 0, codes, 1, 0);
    TMacroDefinitionForm form;
    form.AnswerForTest = [](TMacroDefinitionForm &f) {
        EXPECT_EQ(f.Model().Strip(), (std::vector<TIconCode>{CmdStep, KeyPlaceholder}));
        f.BackButton()->click();
        return false;
    };
    EXPECT_FALSE(form.EditMacro(CmdStep, 0));
    // Back had already shortened the strip in the form, but with a false answer the stored macro
    // keeps its one code.
    EXPECT_EQ(Macros().Find(CmdStep, 0)->Count, 1);
}

} // namespace
} // namespace tamrie::test
