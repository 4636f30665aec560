// The shared controls of the windows and their tool bars: the glyph button's groups and
// clicks, the slider's values, the panel pager and the message box's lines.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include "core/glyph_button_widget.h"
#include "core/message_box_dialog.h"
#include "core/panel_pager_widget.h"
#include "core/slider_widget.h"

namespace tamrie {
namespace {

// Sends the event straight to the widget, so its handler has finished when this returns and no
// event loop is needed. A release reports no buttons as still held, while a press or move reports
// the given one.
void Mouse(QWidget &w, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(type, at, w.mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

void Click(QWidget &w, Qt::MouseButton button = Qt::LeftButton)
{
    Mouse(w, QEvent::MouseButtonPress, QPointF(5, 5), button);
    Mouse(w, QEvent::MouseButtonRelease, QPointF(5, 5), button);
}

// A button outside a group cannot stay down, so SetDown(true) is ignored.
TEST(GlyphButton, DownWithoutAGroup_DoesNothing)
{
    TGlyphButton b;
    b.SetDown(true);
    EXPECT_FALSE(b.Down());
}

// The buttons share a parent and a GroupIndex, and at most one of them is down. A second click on
// the down button does not raise it but still calls OnClick, giving 2 clicks before b takes over.
TEST(GlyphButton, GroupOfThree_ClickingTheDownButtonKeepsItDownButStillClicks)
{
    QWidget parent;
    TGlyphButton a(&parent), b(&parent), c(&parent);
    int clicks = 0;
    for (TGlyphButton *x : {&a, &b, &c}) {
        x->GroupIndex = 1;
        x->OnClick = [&] { ++clicks; };
    }
    Click(a);
    EXPECT_TRUE(a.Down());
    Click(a);
    EXPECT_TRUE(a.Down());
    EXPECT_EQ(clicks, 2);
    Click(b);
    EXPECT_TRUE(b.Down());
    EXPECT_FALSE(a.Down());
    EXPECT_FALSE(c.Down());
}

// The click is decided by where the button is released. The point (100, 100) must lie outside the
// button's default size for this test to hold.
TEST(GlyphButton, PressReleasedOutside_FiresNothing)
{
    TGlyphButton b;
    int clicks = 0;
    b.OnClick = [&] { ++clicks; };
    Mouse(b, QEvent::MouseButtonPress, QPointF(5, 5));
    Mouse(b, QEvent::MouseMove, QPointF(100, 100));
    Mouse(b, QEvent::MouseButtonRelease, QPointF(100, 100));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b.Held());
}

TEST(GlyphButton, RightClick_OnlyWithTheOption)
{
    TGlyphButton b;
    int left = 0, right = 0;
    b.OnClick = [&] { ++left; };
    b.OnRightClick = [&] { ++right; };
    Click(b, Qt::RightButton);
    EXPECT_EQ(right, 0);
    b.Options = boRightClicks;
    Click(b, Qt::RightButton);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
}

// Only one button is hot at a time, even among buttons without a common parent. MakeHot returns
// true only when the hot button changes, and the former one gets its OnHoverEnd call.
TEST(GlyphButton, NextButtonHot_EndsTheFirstOnesHover)
{
    TGlyphButton a, b;
    std::vector<std::string> ended;
    a.OnHoverEnd = [&](const char *) { ended.push_back("a"); };
    EXPECT_TRUE(a.MakeHot());
    EXPECT_FALSE(a.MakeHot());
    EXPECT_TRUE(b.MakeHot());
    EXPECT_EQ(ended, std::vector<std::string>{"a"});
    EXPECT_TRUE(b.IsHot());
    EXPECT_FALSE(a.IsHot());
}

TEST(GlyphButton, StateGlyphs_DownPictureAddedAndDisabledPicture)
{
    TGlyphButton b;
    QImage glyph(20, 8, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    b.SetGlyph(glyph, 2);
    // The glyph holds 2 pictures of 10 pixels each, and SetGlyph appends a third for the down
    // state, which makes 30.
    EXPECT_EQ(b.Glyph().width(), 30);
    EXPECT_EQ(b.StateGlyphRect(), QRect(0, 0, 10, 8));
    b.setEnabled(false);
    // The disabled picture is the second one, so it starts at x = 10.
    EXPECT_EQ(b.StateGlyphRect(), QRect(10, 0, 10, 8));
}

TEST(Slider, DragAndClamp)
{
    TSlider s;
    s.resize(20, 77);
    int changes = 0;
    s.OnChange = [&] { ++changes; };
    // A value above the default maximum of 10 is clamped, and OnChange is called once for it.
    s.SetValue(15);
    EXPECT_EQ(s.Value(), 10);
    EXPECT_EQ(changes, 1);
    s.SetValue(0);
    // The thumb is at the top; a press on it starts a drag.
    Mouse(s, QEvent::MouseButtonPress, QPointF(5, 2));
    ASSERT_TRUE(s.Dragging());
    // The value follows the distance from the press at y = 2: 40 pixels give 6, and moving back to
    // 36 pixels gives 5.
    Mouse(s, QEvent::MouseMove, QPointF(5, 42));
    EXPECT_EQ(s.Value(), 6);
    Mouse(s, QEvent::MouseMove, QPointF(5, 38));
    EXPECT_EQ(s.Value(), 5);
    Mouse(s, QEvent::MouseButtonRelease, QPointF(5, 38));
    EXPECT_FALSE(s.Dragging());
}

// The limit set last wins: a maximum of 2 pulls the minimum down from 4, and the value follows
// into the range that is left.
TEST(Slider, MaxBelowMin_MovesMinAndValueDown)
{
    TSlider s;
    s.SetMinValue(4);
    s.SetMaxValue(2);
    EXPECT_EQ(s.MinValue(), 2);
    EXPECT_EQ(s.MaxValue(), 2);
    EXPECT_EQ(s.Value(), 2);
}

TEST(PanelPager, PagesAndRefusals)
{
    QWidget p0, p1, p2;
    TPanelPager pager;
    pager.Panel0 = &p0;
    pager.Panel1 = &p1;
    pager.Panel2 = &p2;
    int clicks = 0;
    bool allow = true;
    pager.OnClick = [&] { ++clicks; };
    // The handler can refuse a page change by clearing its second argument.
    pager.OnChange = [&](int, bool &a) { a = allow; };
    pager.SetPageIndex(2);
    EXPECT_EQ(pager.PageIndex(), 2);
    EXPECT_EQ(pager.ActivePanel(), &p2);
    // An index without a panel falls back to page 0, which still counts as a change and a click.
    pager.SetPageIndex(7);
    EXPECT_EQ(pager.PageIndex(), 0);
    EXPECT_EQ(pager.ActivePanel(), &p0);
    EXPECT_EQ(clicks, 2);
    // Setting the current page again does nothing, and the refused change below leaves both page
    // and click count alone.
    pager.SetPageIndex(0);
    EXPECT_EQ(clicks, 2);
    allow = false;
    pager.SetPageIndex(1);
    EXPECT_EQ(pager.PageIndex(), 0);
    EXPECT_EQ(clicks, 2);
}

TEST(MessageBox, Lines_BreakAtBreakCharactersAndCutLongWords)
{
    // Every character 1 pixel wide: a line holds 10 characters.
    const auto width = [](const QString &s) { return static_cast<int>(s.size()); };
    struct Case {
        const char *name;
        QString text;
        QStringList lines;
    };
    // A blank or dash stays at the end of the line it breaks, so "hello " keeps its blank. Blanks
    // that would start the next line are dropped, as both are before "k".
    const std::vector<Case> cases = {
        {"fits", "short", {"short"}},
        {"breaks after a blank", "hello world again", {"hello ", "world ", "again"}},
        {"a word longer than a line is cut", "abcdefghijklmno", {"abcdefghij", "klmno"}},
        {"a blank never starts a line", "abcdefghij  k", {"abcdefghij", "k"}},
        {"breaks after a dash", "abc-defghijk", {"abc-", "defghijk"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitMessageLines(c.text, 10, width), c.lines);
    }
    const QStringList many = SplitMessageLines(QString(300, QChar(u'x')), 10, width);
    // 300 characters would need 30 lines of 10, but the result is capped at 20 lines.
    EXPECT_EQ(many.size(), 20);
}

TEST(MessageBox, YesNo_ShowsTakAndNie)
{
    TMessageBoxForm box;
    // AnswerForTest stands in for the user: it inspects the prepared box, and its return value
    // becomes the result of Execute.
    box.AnswerForTest = [](TMessageBoxForm &b) {
        EXPECT_EQ(b.OkButton->text(), QStringLiteral("&Tak"));
        EXPECT_EQ(b.CancelButton->text(), QStringLiteral("&Nie"));
        return true;
    };
    EXPECT_TRUE(box.Execute("Pytanie?", "Plik", true));
    box.AnswerForTest = [](TMessageBoxForm &b) {
        EXPECT_EQ(b.OkButton->text(), QStringLiteral("&OK"));
        EXPECT_TRUE(b.CancelButton->isHidden());
        return false;
    };
    // With false as the last argument the box has a single OK button, and the same form is reused,
    // so the labels of the question must be replaced.
    EXPECT_FALSE(box.Execute("Koniec", "Plik", false));
}

} // namespace
} // namespace tamrie
