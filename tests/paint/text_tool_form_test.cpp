// The text dialog: its rules by table, and the window offscreen with keys, a bad size and the
// style buttons.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "core/glyph_button_widget.h"
#include "paint/text_tool_form.h"
#include "paint/text_tool_model.h"
#include "platform/codepage.h"
#include "platform/key_codes.h"
#include "platform/message_bus.h"
#include "support/scripted_host.h"

using namespace tamrie;

namespace {

TEST(TextToolModel, TheWindowFitsTheFrameButNeverShrinksBelowItsLeast)
{
    // Width 195 grows by 4 to 199 and is raised to the least, 257; height 97 grows by 4 and the 30
    // to 131. In the next case 400 becomes 404, while 20 reaches only 54 and is raised to 100.
    EXPECT_EQ(TextToolClientSize({195, 97}, 2, 2, 30), QSize(257, 131));
    EXPECT_EQ(TextToolClientSize({400, 20}, 2, 2, 30), QSize(404, 100));
    EXPECT_EQ(TextToolClientSize({0, 0}, 0, 0, 0), QSize(257, 100));
}

TEST(TextToolModel, OnlyWholeNumbersAreSizes)
{
    struct Case {
        const char *text;
        std::optional<int> size;
    };
    // Spaces around the number are allowed, a fraction is not. Zero and negative numbers parse as
    // integers but are still refused, so a size that comes back is at least 1.
    const Case cases[] = {{"12", 12}, {" 36 ", 36}, {"abc", std::nullopt}, {"", std::nullopt},
                          {"12.5", std::nullopt}, {"0", std::nullopt}, {"-3", std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(ParseTextSize(QString::fromLatin1(c.text)), c.size) << c.text;
}

TEST(TextToolModel, KeysConfirmApplyCancelOrPass)
{
    struct Case {
        int key;
        bool ctrl, character, sizeBox;
        TTextToolKey action;
    };
    // The same Enter differs by its flags: with Ctrl it confirms, without it applies the size
    // wherever the focus is. As a character it is dropped in the size box but passed on elsewhere.
    const Case cases[] = {
        {VK_RETURN, true, false, false, TTextToolKey::Confirm},
        {VK_RETURN, false, false, false, TTextToolKey::ApplySize},
        {VK_RETURN, false, false, true, TTextToolKey::ApplySize},
        {VK_ESCAPE, false, false, false, TTextToolKey::Cancel},
        {VK_RETURN, false, true, true, TTextToolKey::Drop},
        {VK_RETURN, false, true, false, TTextToolKey::Pass},
        {'A', false, false, false, TTextToolKey::Pass},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextToolKeyAction(c.key, c.ctrl, c.character, c.sizeBox), c.action) << c.key << c.ctrl;
}

TEST(TextToolModel, StylesAndTheResultText)
{
    // One spec goes through all the steps, so the four styles pile up, and clearing italic must
    // leave bold as it was.
    TFontSpec f;
    for (int tag = 0; tag < 4; ++tag) {
        SetTextStyle(f, tag, true);
        EXPECT_TRUE(TextStyleOf(f, tag));
    }
    SetTextStyle(f, StyleItalic, false);
    EXPECT_FALSE(f.italic);
    EXPECT_TRUE(f.bold);
    // The second argument is the most characters kept; the rest is cut from the end.
    EXPECT_EQ(TextToolResult(QString(300, QLatin1Char('x')), 255).size(), 255);
    EXPECT_EQ(TextToolResult(QStringLiteral("abcdef"), 4).str(), "abcd");
}

void Key(QWidget *target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // sendEvent returns after the handlers have run, so a caller can check the result at once. The
    // event carries no text, so it serves for command keys but types nothing into an edit.
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(target, &e);
}

TEST(TextToolForm, ABadSizeIsRefusedAndCtrlEnterGivesTheTextAndFont)
{
    TCurrent<TMessageBus>::Scoped bus;
    test::ScriptedHost host;
    TScopedHost useHost(host);
    // The answer is queued before the dialog opens because the error message is asked for while
    // the Enter key is still being handled.
    host.answer(TMsgAnswer::Ok);

    TTextToolForm form;
    form.Prepare(ToShortString(QStringLiteral("Dzień dobry")), {195, 97}, TFontSpec{QStringLiteral("Arial"), 10});
    form.show();
    EXPECT_EQ(form.MemoText(), QStringLiteral("Dzień dobry"));
    EXPECT_EQ(form.SizeBox()->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(form.StyleButton(StyleBold)->Down());

    // Setting the text alone does not apply it; the Enter after it does. On refusal the box goes
    // back to 10 and the memo's font keeps its size.
    form.SizeBox()->setCurrentText(QStringLiteral("abc"));
    Key(form.SizeBox()->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(host.messageTexts().size(), 1u);
    EXPECT_EQ(host.messageTexts()[0], QStringLiteral("Błędna liczba."));
    EXPECT_EQ(form.SizeBox()->currentText(), QStringLiteral("10"));
    EXPECT_EQ(form.MemoFont().size, 10);

    form.SizeBox()->setCurrentText(QStringLiteral("24"));
    Key(form.SizeBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form.MemoFont().size, 24);
    EXPECT_TRUE(form.isVisible()) << "Enter goes no further";

    // The button's state is set before its handler is called by hand, with no mouse event. Both
    // the stored font spec and the font the memo draws with must turn bold.
    form.StyleButton(StyleBold)->SetDown(true);
    form.StyleButton(StyleBold)->OnClick();
    EXPECT_TRUE(form.MemoFont().bold);
    EXPECT_TRUE(form.Memo()->font().bold());

    // A picture is kept only when the variable names a directory. The result of save is ignored,
    // so a failed write does not fail the test.
    if (const QByteArray out = qgetenv("TAMRIE_PAINT_GRAB_DIR"); !out.isEmpty())
        form.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("/text_tool_form.png"));

    Key(form.Memo(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.result(), 1);
    EXPECT_FALSE(form.isVisible());
}

// A real error box takes the focus from the size box while it is open.
class FocusTakingHost : public test::ScriptedHost {
public:
    TMsgAnswer Message(const TMessageRequest &request) override
    {
        // Clearing the focus here delivers the focus-out to the size box before the message is
        // answered, that is, while its Enter is still being handled. A second check of the same
        // bad text would show up as a second message.
        if (QWidget *w = QApplication::focusWidget())
            w->clearFocus();
        return ScriptedHost::Message(request);
    }
};

TEST(TextToolForm, OneEnterOnABadSizeShowsOneError)
{
    TCurrent<TMessageBus>::Scoped bus;
    FocusTakingHost host;
    TScopedHost useHost(host);
    host.answer(TMsgAnswer::Ok);
    TTextToolForm form;
    form.Prepare(ShortString("x"), {195, 97}, TFontSpec{QStringLiteral("Arial"), 10});
    form.show();
    // focusWidget gives null unless the window is active, and the host would then have no focus to
    // take.
    QApplication::setActiveWindow(&form);
    form.SizeBox()->lineEdit()->setFocus();
    // With the old size selected, the first key typed replaces it, so the box reads x1 and not 10
    // followed by it.
    form.SizeBox()->lineEdit()->selectAll();
    // These events carry their text, which the Key helper leaves out, because a line edit inserts
    // the text of the event and not its key code.
    for (const auto &[key, text] : {std::pair{Qt::Key_X, "x"}, std::pair{Qt::Key_1, "1"}}) {
        QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(form.SizeBox()->lineEdit(), &typed);
    }
    ASSERT_EQ(form.SizeBox()->currentText(), QStringLiteral("x1"));
    Key(form.SizeBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(host.messageTexts(), std::vector<QString>{QStringLiteral("Błędna liczba.")});
    EXPECT_EQ(form.SizeBox()->currentText(), QStringLiteral("10"));
    // Leaving the box afterwards asks nothing more: the size shown is good.
    form.Memo()->setFocus();
    EXPECT_EQ(host.messageTexts().size(), 1u);
}

TEST(TextToolForm, EscapeCancels)
{
    TTextToolForm form;
    form.Prepare(ShortString("x"), {10, 10}, TFontSpec{});
    form.show();
    Key(form.Memo(), Qt::Key_Escape);
    // Escape ends with 2, where Ctrl+Enter ends with 1, so the caller can tell them apart.
    EXPECT_EQ(form.result(), 2);
}

} // namespace
