// The initial-value question entered by the keyboard: the Tab key into the group of choices
// with neither set sets the first, as a click on the group does.
#include "editor/value_conflict_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace tamrie::test {
namespace {

// The form starts with neither choice set and OK disabled. Each case enters the group in its own
// way and must leave exactly one choice set and OK enabled.
TEST(InitialValueConflict, EnteringTheChoicesByTheKeyboardSetsTheFirst_AClickStillChoosesItsOwn)
{
    struct Case {
        const char *name;
        std::function<void(TInitialValueConflictForm &)> enter;
        bool first;
        bool second;
    };
    const Case cases[] = {
        {"Tab from Cancel", [](TInitialValueConflictForm &f) { QTest::keyClick(f.CancelButton, Qt::Key_Tab); }, true,
         false},
        {"Shift+Tab from Cancel",
         [](TInitialValueConflictForm &f) { QTest::keyClick(f.CancelButton, Qt::Key_Backtab, Qt::ShiftModifier); },
         true, false},
        {"a click on the second", [](TInitialValueConflictForm &f) { QTest::mouseClick(f.SecondChoice, Qt::LeftButton); },
         false, true},
    };
    for (const Case &c : cases) {
        TInitialValueConflictForm form;
        // okBefore and okAfter start at the opposite of the expected result, so the test fails if
        // the callback never runs.
        bool okBefore = true, first = false, second = false, okAfter = false;
        form.AnswerForTest = [&](TInitialValueConflictForm &f) {
            // Keyboard focus reaches widgets only in an active window, so the form is activated
            // before Cancel gets the focus from which both Tab cases start.
            f.activateWindow();
            QApplication::setActiveWindow(&f);
            f.CancelButton->setFocus();
            okBefore = f.OkButton->isEnabled();
            c.enter(f);
            first = f.FirstChoice->isChecked();
            second = f.SecondChoice->isChecked();
            okAfter = f.OkButton->isEnabled();
        };
        // Execute runs the callback set above while the form is open, so the captured locals are
        // filled by the time it returns.
        form.Execute(QStringLiteral("5"), QStringLiteral("7"), QImage(), QImage(39, 29, QImage::Format_RGB32));
        EXPECT_FALSE(okBefore) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
        EXPECT_TRUE(okAfter) << c.name;
    }
}

} // namespace
} // namespace tamrie::test
