// The find-sequence window shown and driven: its strip of collected commands, the search down
// and up with the counter and the wrap question, and the main window's input kept while it is
// shown (F3 searches, a click on a command adds it, the named buttons pass through).
#include "editor/find_sequence_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "core/command_codes.h"
#include "core/interfaces/main_window_services.h"
#include "support/helpers_window_fixture.h"
#include "support/keep_grab.h"
#include "support/scripted_host.h"
#include "support/wrap_answers.h"

namespace tamrie::test {
namespace {

struct FindSequenceTest : HelpersWindowFixture {
    WrapAnswers wrap;
    // This member must stay below wrap: members are built in order and destroyed in reverse, so
    // the scripted answers exist before they are installed and outlive the scope that refers to
    // them.
    MainWindowServicesSlot::Scoped wrapInstalled{wrap};
    FindSequenceTest() { wrap.whenEmpty = SaveChangesNo; }
};

TEST_F(FindSequenceTest, TheStripTakesFortyCodes_TheBackButtonRemovesTheLast)
{
    TFindSequenceForm form;
    form.show();
    EXPECT_FALSE(form.BackButton()->isEnabled());
    // Fills the strip exactly to its limit with Left and Step in turn. The ASSERT stops at the
    // first refusal, so the checks below start from a full strip.
    for (int i = 0; i < MaxSequenceCodes; ++i)
        ASSERT_TRUE(form.AddCode(i % 2 ? CmdStep : CmdLeft));
    EXPECT_TRUE(form.StripScroll()->isVisible()) << "forty icons do not fit the strip";
    // The strip has scrolled to its end, so the code added last is the one in view.
    EXPECT_EQ(form.StripScroll()->value(), form.StripScroll()->maximum());
    // The beeps are counted from here: the refused code makes one more and the removal at a
    // missing index the second, which also shows that the click on Back between them is silent.
    const int beeps = host.beeps();
    EXPECT_FALSE(form.AddCode(CmdRight));
    EXPECT_EQ(host.beeps(), beeps + 1);
    EXPECT_EQ(form.Sequence().size(), static_cast<size_t>(MaxSequenceCodes));
    QTest::mouseClick(form.BackButton(), Qt::LeftButton);
    EXPECT_EQ(form.Sequence().size(), static_cast<size_t>(MaxSequenceCodes - 1));
    form.RemoveAt(99);
    EXPECT_EQ(host.beeps(), beeps + 2) << "nothing at that index";
    while (!form.IsEmpty())
        form.RemoveAt(0);
    EXPECT_FALSE(form.StripScroll()->isVisible());
    EXPECT_FALSE(form.BackButton()->isEnabled());
    form.AddCode(CmdStep);
    form.AddCode(CmdLeft);
    QApplication::processEvents();
    KeepGrab(form, QStringLiteral("find_sequence_form.png"));
}

TEST_F(FindSequenceTest, DownAndUpFindTheSequence_TheCounterCounts_AndTheWrapIsAskedOnce)
{
    // Counted from 0, the pair Step, Left stands at cells 0-1 and 3-4. A selection ends one past
    // its last cell, so the two occurrences read as (0, 2) and (3, 5).
    program({CmdStep, CmdLeft, EndOfLine, CmdStep, CmdLeft, EndOfLine, CmdRight});
    TFindSequenceForm form;
    form.show();
    form.AddCode(CmdStep);
    form.AddCode(CmdLeft);
    QTest::mouseClick(form.DownButton(), Qt::LeftButton);
    EXPECT_EQ(selection(), std::make_pair(0, 2));
    // The counter numbers occurrences from zero: the first shows 0 and the second 1.
    EXPECT_EQ(form.CounterLabel()->text(), QStringLiteral("0"));
    QTest::mouseClick(form.DownButton(), Qt::LeftButton);
    EXPECT_EQ(selection(), std::make_pair(3, 5)) << "down goes on after the selected occurrence";
    EXPECT_EQ(form.CounterLabel()->text(), QStringLiteral("1"));
    QTest::mouseClick(form.UpButton(), Qt::LeftButton);
    EXPECT_EQ(selection(), std::make_pair(0, 2)) << "up goes on before its start";
    EXPECT_EQ(form.CounterLabel()->text(), QStringLiteral("0"));

    // Past the end: asked once; Yes goes on from the start, No closes the window.
    select(3, 5);
    wrap.answers = {SaveChangesYes};
    QTest::mouseClick(form.DownButton(), Qt::LeftButton);
    // The count of 1 also proves that the three searches above, which had an occurrence ahead of
    // them, asked nothing.
    EXPECT_EQ(wrap.asked, 1);
    EXPECT_EQ(selection(), std::make_pair(0, 2));
    // Yes has moved the selection to the first occurrence, so it is put back on the last one to
    // make the next search run out again.
    select(3, 5);
    wrap.answers = {SaveChangesNo};
    QTest::mouseClick(form.DownButton(), Qt::LeftButton);
    EXPECT_EQ(wrap.asked, 2);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(selection(), std::make_pair(0, 0)) << "closing empties the selection";

    // A sequence longer than the program: one question, then the not-found box.
    form.show();
    // Ten Rights alone outnumber the seven cells of the program, so no occurrence can exist,
    // whether or not the window kept its earlier codes.
    for (int i = 0; i < 10; ++i)
        form.AddCode(CmdRight);
    wrap.asked = 0;
    wrap.answers = {SaveChangesYes};
    // The answer to the box is queued before the click, because the click returns only after the
    // whole search, message included, has run.
    host.answer(TMsgAnswer::Ok);
    QTest::mouseClick(form.DownButton(), Qt::LeftButton);
    EXPECT_EQ(wrap.asked, 1);
    EXPECT_EQ(host.messageTexts().back(), QString::fromUtf8("Poleceń nie znaleziono."));
    EXPECT_TRUE(form.CounterLabel()->text().isEmpty());
}

TEST_F(FindSequenceTest, WhileShownTheMainWindowKeepsItsInput_UntilTheWindowCloses)
{
    // Step stands at cells 1 and 3, so the first search for it has to select (1, 2).
    program({CmdLeft, CmdStep, EndOfLine, CmdStep});
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("Plik"));
    auto *central = new QWidget(&main);
    auto *edit = new QLineEdit(central);
    auto *palette = new QWidget(central);
    palette->setGeometry(0, 40, 100, 30);
    auto *through = new QPushButton(QStringLiteral("Pomocnicy"), central);
    through->move(0, 80);
    int throughClicks = 0;
    QObject::connect(through, &QPushButton::clicked, [&] { ++throughClicks; });
    main.setCentralWidget(central);
    main.show();
    TFindSequenceForm form(&main);
    // The window learns through this callback which command lies under a click on the main window;
    // 0 stands for a widget that offers none.
    form.CodeAt = [&](QWidget *target, QPoint) { return target == palette ? CmdStep : 0; };
    form.PassThrough = {through};
    form.show();
    EXPECT_TRUE(form.Filtering());
    EXPECT_FALSE(main.menuBar()->isVisible()) << "the menu goes while the window is shown";

    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_TRUE(edit->text().isEmpty()) << "keys of the main window are kept";
    QTest::mouseClick(palette, Qt::LeftButton);
    ASSERT_EQ(form.Sequence(), std::vector<TIconCode>{CmdStep}) << "a click on a command adds it";
    QTest::mouseClick(through, Qt::LeftButton);
    EXPECT_EQ(throughClicks, 1);
    // The key goes to the same line edit whose letters were just swallowed, so F3 is told apart
    // from other keys by the key, not by the widget.
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(selection(), std::make_pair(1, 2)) << "F3 searches";

    QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Filtering());
    EXPECT_TRUE(main.menuBar()->isVisible());
    EXPECT_EQ(selection(), std::make_pair(0, 0));
    // The same typing into the same edit now arrives, which shows that the open window, not the
    // edit, held it back before.
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
}

} // namespace
} // namespace tamrie::test
