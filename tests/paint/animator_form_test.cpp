#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <optional>

#include "core/paper.h"
#include "paint/animator_form.h"
#include "paint/animator_preview_widget.h"
#include "platform/palette.h"
#include "support/keep_grab.h"

namespace tamrie::test {
namespace {

using P = TAnimatorParam;

void Type(QLineEdit *box, const QString &text)
{
    box->setText(text);
    emit box->textEdited(text);
    emit box->editingFinished();
}

TEST(AnimatorForm, TheButtonsAndBoxesComposeTheSequenceThatUseHandsOver)
{
    TAnimatorForm form;
    std::optional<TSequence> used;
    EXPECT_FALSE(form.UseButton()->isEnabled());
    form.SetUseCallback([&](const TSequence &s) { used = s; });
    EXPECT_TRUE(form.UseButton()->isEnabled());
    form.FirstItemBox()->setValue(4);
    form.LastItemBox()->setValue(9);
    Type(form.Box(P::Duration), QStringLiteral("1500"));
    form.TransferButton(1)->click();
    form.PingPongButton()->click();
    form.TransferButton(3)->click();
    form.UnitButton(0, true)->click();
    Type(form.Box(P::StartX), QStringLiteral("2"));
    Type(form.Box(P::PlaySteps), QStringLiteral("-12"));
    form.TransferButton(5)->click();
    form.resize(form.sizeHint());
    tamrie::test::KeepGrab(form, QStringLiteral("anim_animator.png"));
    form.UseButton()->click();
    ASSERT_TRUE(used.has_value());
    EXPECT_EQ(used->FirstItem, 3);
    EXPECT_EQ(used->LastItem, 8);
    EXPECT_EQ(used->Duration, 1500);
    EXPECT_TRUE(used->PingPong);
    EXPECT_EQ(used->StartX, 78);
    EXPECT_TRUE(used->StartXInCells);
    EXPECT_EQ(used->PlaySteps, 12);
    EXPECT_TRUE(used->Backwards);
    EXPECT_EQ(used->Transfer, 1u | 2 | 8 | 32 | 0x400);
}

TEST(AnimatorForm, AValueForBothEndsWithoutABlockTurnsRedAndUseWaits)
{
    TAnimatorForm form;
    int uses = 0;
    form.SetUseCallback([&](const TSequence &) { ++uses; });
    form.TransferButton(7)->click();
    form.TransferButton(13)->click();
    EXPECT_EQ(form.Highlighted(), ConflictVisibility);
    form.UseButton()->click();
    EXPECT_EQ(uses, 0);
    form.TransferButton(12)->click();
    form.UseButton()->click();
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(form.Highlighted(), 0);
}

TEST(AnimatorForm, ALoadedSequenceIsShown)
{
    TSequence s;
    s.FirstItem = 10;
    s.LastItem = 12;
    s.Repetitions = 3;
    s.Transfer = 1 | 4;
    TAnimatorForm form;
    form.LoadSequence(s);
    EXPECT_EQ(form.FirstItemBox()->value(), 11);
    EXPECT_EQ(form.Box(P::Repetitions)->text(), QStringLiteral("3"));
    EXPECT_TRUE(form.TransferButton(2)->isChecked());
    EXPECT_EQ(form.Box(P::Frame)->text(), QStringLiteral("1"));
}

TEST(AnimatorForm, ThePreviewShowsTheChosenItemsInBothPanesAndPlays)
{
    TPaper paper;
    paper.Picture.fill(PalettePixel(0));
    // Item 1 (second of the first row) is red.
    for (int y = 0; y < 29; ++y)
        for (int x = 39; x < 78; ++x)
            paper.Picture.setPixel(x, y, PalettePixel(12));
    TAnimatorForm form;
    form.Preview()->LivePaper = [&paper]() -> const TPaper * { return &paper; };
    TSequence s;
    s.FirstItem = 1;
    s.LastItem = 2;
    form.LoadSequence(s);
    form.PlayButton()->click();
    EXPECT_TRUE(form.Preview()->Playing());
    const TRaster &shown = form.Preview()->Display();
    EXPECT_EQ(shown.pixel(17 + 5, 13 + 5), PalettePixel(12));
    EXPECT_EQ(shown.pixel(74 + 17 + 5, 13 + 5), PalettePixel(12));
    EXPECT_EQ(shown.pixel(2, 2), PalettePixel(0));
    for (int i = 0; i < 40; ++i)
        form.Preview()->Tick();
    form.resize(form.sizeHint());
    tamrie::test::KeepGrab(form, QStringLiteral("anim_animator2.png"));
}

} // namespace
} // namespace tamrie::test
