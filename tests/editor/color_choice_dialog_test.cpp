// The colour choice dialog, offscreen: opened on a literal it shows its colour, OK gives a new
// literal, an icon button gives its command, and the full colour dialog goes through the host.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QRadioButton>
#include <QPushButton>
#include <QToolButton>
#include <cstdlib>

#include "core/color_literal.h"
#include "core/command_banks.h"
#include "core/command_codes.h"
#include "core/text_table.h"
#include "editor/color_choice_dialog.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"

using namespace tamrie;

namespace {

// The banks are loaded in the constructor body, after the editor fixture's own set-up and before
// any test creates the form.
struct ColorChoiceDialog : test::EditorFixture {
    ColorChoiceDialog() { LoadCommandBanks(-1); }
};

// TAMRIE_GRAB_DIR keeps a picture of the dialog for a person to look at.
void Grab(QWidget &w, const char *name)
{
    if (const char *dir = std::getenv("TAMRIE_GRAB_DIR"))
        w.grab().save(QString::fromLocal8Bit(dir) + "/" + name);
}

TEST_F(ColorChoiceDialog, OpenedOnC5_ShowsCellFiveAndReturnsANewC5)
{
    program(ProgramBuilder().literal("C5"));
    int32_t colour = 0;
    int kind = 0;
    bool background = false;
    // Takes the literal apart into the three values that Execute expects, so the form opens on
    // what the program really contains.
    ASSERT_TRUE(ParseColorLiteral(ProgramBuffer()[0], colour, kind, background));
    TColorChoiceForm form;
    bool lowered = false, foreground = false;
    // The callback stands in for the user while the form is open. Its result plays the part of the
    // closing button: true confirms, false cancels. The form's state is noted here and checked
    // after Execute has returned.
    form.AnswerForTest = [&](TColorChoiceForm &f) {
        lowered = f.ColourCell(5)->isChecked() && !f.ColourCell(4)->isChecked();
        foreground = f.ForegroundRadio()->isChecked();
        f.show();
        Grab(f, "color_choice_c5.png");
        return true;
    };
    const TIconCode code = form.Execute(true, colour, background, kind);
    EXPECT_TRUE(lowered);
    EXPECT_TRUE(foreground);
    // Below 310000 there would be no new text to look up. The remainder by 100000 is the key in
    // the text table: 310007, for example, gives 10007.
    ASSERT_GE(code, 310000);
    EXPECT_EQ(TextTableEntry(code % 100000).text.str(), "C5");
}

TEST_F(ColorChoiceDialog, BackgroundAndACellClicked_GiveALowerCaseLiteral)
{
    TColorChoiceForm form;
    form.AnswerForTest = [](TColorChoiceForm &f) {
        // Choosing the background makes the letter lower case, so cell 2 gives "c2" and not "C2".
        f.BackgroundRadio()->click();
        f.ColourCell(2)->click();
        f.show();
        Grab(f, "color_choice_background.png");
        return true;
    };
    const TIconCode code = form.Execute(false, 0, false, 0);
    ASSERT_GE(code, 0);
    EXPECT_EQ(TextTableEntry(code % 100000).text.str(), "c2");
}

TEST_F(ColorChoiceDialog, AnIconButtonReturnsItsCodeAndAddsNoText)
{
    const size_t texts = CurrentTextTable().size();
    TColorChoiceForm form;
    form.AnswerForTest = [](TColorChoiceForm &f) {
        // The icon's code is the answer even though the callback then returns false, because the
        // click itself has already decided the result.
        f.IconButton(1)->click();
        return false;
    };
    EXPECT_EQ(form.Execute(false, 0, false, 0), TextColourValue);
    // Cancel (or the title bar's close button) answers -1.
    form.AnswerForTest = [](TColorChoiceForm &) { return false; };
    EXPECT_EQ(form.Execute(false, 0, false, 0), -1);
    // Neither the icon nor the cancel may leave an unused literal in the table, so the count is
    // compared after both.
    EXPECT_EQ(CurrentTextTable().size(), texts);
}

TEST_F(ColorChoiceDialog, MoreAsksTheHostForATrueColour)
{
    test::ScriptedHost host;
    TScopedHost scoped(host);
    host.answerColor(0x336699);
    TColorChoiceForm form;
    bool trueKind = false;
    form.AnswerForTest = [&](TColorChoiceForm &f) {
        // The colour comes from the scripted host, so no real colour dialog opens. Taking it also
        // switches the kind to true colour, and the literal carries the value in decimal: 0x336699
        // gives "T3368601".
        f.MoreButton()->click();
        trueKind = f.TrueColourRadio()->isChecked();
        return true;
    };
    const TIconCode code = form.Execute(false, 0, false, 0);
    EXPECT_TRUE(trueKind);
    EXPECT_EQ(TextTableEntry(code % 100000).text.str(), "T" + std::to_string(0x336699));
}

} // namespace
