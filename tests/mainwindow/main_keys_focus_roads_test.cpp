// Where the keys go in the main window that main.cpp starts, as a child meets it: the windows
// shown over it take the keyboard and give it back, the toolbars' picture buttons never take it,
// F1 opens the help of the window it is pressed in, and the help window stands beside the main
// window and closes on Esc.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>

#include "core/command_codes.h"
#include "core/help_window.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/ui_text.h"
#include "editor/character_table_dialog.h"
#include "editor/find_replace_form.h"
#include "editor/helpers_form.h"
#include "editor/resource_table_form.h"
#include "interpreter/run_window.h"
#include "interpreter/step_loop.h"
#include "runtime/event_queue.h"
#include "mainwindow/about_form.h"
#include "mainwindow/environment_options_form.h"
#include "mainwindow/item_bank_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "platform/codepage.h"
#include "support/fake_clock.h"
#include "support/keep_grab.h"
#include "support/programming_page_window.h"

using namespace tamrie;

namespace {

class KeysAndFocus : public test::TProgrammingPageWindow {
protected:
    void SetUp() override
    {
        form.resize(760, 560);
        form.move(0, 0);
        form.show();
        ActivateMain();
        form.ChangePage(BuildingPage);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (THelpWindow *help = HelpBinding().Window())
            help->hide();
        FreeRunForm();
    }
    // The child clicks the main window: it is the active window again.
    void ActivateMain()
    {
        form.activateWindow();
        QApplication::processEvents();
    }
    static QWindow *FocusWindow() { return QGuiApplication::focusWindow(); }
    static QWindow *HandleOf(QWidget *w) { return w ? w->window()->windowHandle() : nullptr; }
    // A key as the keyboard sends it: to the widget with the keyboard focus, else the window.
    static void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A window just shown is activated by the window system's next event.
        QApplication::processEvents();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }
    // The keyword the help window was opened at (its page's anchor).
    static QString HelpKeyword()
    {
        THelpWindow *help = HelpBinding().Window();
        return help && help->isVisible() ? help->Browser->source().fragment() : QString();
    }
    static void CloseHelp()
    {
        if (THelpWindow *help = HelpBinding().Window())
            help->hide();
    }
};

TEST_F(KeysAndFocus, TheAboutBoxTakesTheKeys_EscClosesItAndTheMainWindowHasThemBack)
{
    form.Menus().Actions(TMainCommand::About).first()->trigger();
    QApplication::processEvents();
    TAboutForm *about = AboutFormIfAny();
    ASSERT_TRUE(about && about->isVisible());
    EXPECT_EQ(FocusWindow(), HandleOf(about));
    Type(Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(FocusWindow(), HandleOf(&form)) << (FocusWindow() ? FocusWindow()->objectName().toStdString() : "none");
}

TEST_F(KeysAndFocus, ARunWaitingForAKeyHasTheKeyboard_SpaceEndsTheWait)
{
    test::FakeClock clock;
    ShowProgram(ProgramBuilder().add({CmdWaitKeyTime, EndOfLine, CmdLeft}));
    form.ChangePage(ProgrammingPage);
    bool runShown = false, keysWithRun = false, waited = false, ended = false;
    // The run's slices, the clock moved on to each step's time, while the step is not waiting.
    const auto slices = [&clock](const std::function<bool()> &until) {
        for (int i = 0; i < 200 && RunFlags().RunActive && !until(); ++i) {
            const int32_t ahead = StepLoopState().NextStepTime - ReadRunClock();
            if (ahead > 0)
                clock.advance(ahead);
            RunFormIfAny()->StepNow();
        }
    };
    QTimer::singleShot(0, [&] {
        TRunForm *run = RunFormIfAny();
        runShown = run && run->isVisible();
        if (!runShown)
            return;
        slices([] { return InputWaitSet() != 0; });
        waited = InputWaitSet() != 0;
        // The child clicks the main window meanwhile; the next housekeeping tick hands the keys
        // back to the run.
        ActivateMain();
        form.HousekeepingTimerTick();
        QApplication::processEvents();
        keysWithRun = FocusWindow() == HandleOf(run);
        Type(Qt::Key_Space);
        slices([] { return false; });
        ended = !RunFlags().RunActive;
        if (!ended)
            run->CloseRunWindow();
    });
    QTest::mouseClick(form.PageWidget(ProgrammingPage).Buttons(TMainCommand::Start).front(), Qt::LeftButton);
    EXPECT_TRUE(runShown);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(keysWithRun);
    EXPECT_TRUE(ended) << "Space answered the wait";
    QApplication::processEvents();
    EXPECT_EQ(FocusWindow(), HandleOf(&form)) << "the keys are the main window's after the run";
}

TEST_F(KeysAndFocus, TheHousekeepingTickGivesTheKeysToTheShownWindowOnlyWhileTheMainWindowIsActive)
{
    // The run window stands shown (a run that waits); the child clicks the main window, and the
    // main window's own housekeeping timer gives the keys back to the run window at its next tick
    // (which may come before the click's events are all handled on a slow machine).
    TRunForm &run = RunForm();
    run.show();
    ActivateMain();
    EXPECT_TRUE(QTest::qWaitFor([&] { return FocusWindow() == HandleOf(&run); }, 5000));
    // With another window active the ticks leave the keys where they are.
    form.Menus().Actions(TMainCommand::About).first()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FocusWindow() == HandleOf(AboutFormIfAny()); }, 5000));
    const int ticks = form.HousekeepingTimer().interval() * 3;
    QTest::qWait(ticks);
    EXPECT_EQ(FocusWindow(), HandleOf(AboutFormIfAny()));
    AboutFormIfAny()->hide();
    run.hide();
}

TEST_F(KeysAndFocus, TheToolWindowsOfTheProgrammingPageTakeTheKeysAndGiveThemBack)
{
    form.ChangePage(ProgrammingPage);
    ActivateMain();
    struct TCase {
        const char *Window;
        std::function<void()> Open;
        std::function<QWidget *()> Shown;
    };
    const TCase cases[] = {
        {"find", [this] { form.Menus().Actions(TMainCommand::Find).first()->trigger(); },
         [this]() -> QWidget * { return form.FindReplaceForm(); }},
        {"helpers", [this] { QTest::mouseClick(Button(TMainCommand::HelpersList), Qt::LeftButton); },
         [this]() -> QWidget * { return form.HelpersForm(); }},
        {"character table", [this] { form.Menus().Actions(TMainCommand::CharacterTable).first()->trigger(); },
         []() -> QWidget * { return &CharacterTableForm(); }},
    };
    for (const TCase &c : cases) {
        c.Open();
        QApplication::processEvents();
        QWidget *window = c.Shown();
        ASSERT_TRUE(window && window->isVisible()) << c.Window;
        EXPECT_EQ(FocusWindow(), HandleOf(window)) << c.Window;
        window->close();
        // The window system takes the keys from the closed window, then gives them back.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(FocusWindow(), HandleOf(&form)) << c.Window << " gave the keys back";
        ActivateMain();
    }
}

TEST_F(KeysAndFocus, AModalQuestionHasTheKeyboard)
{
    QWindow *focused = nullptr;
    QTimer::singleShot(0, [&] {
        QApplication::processEvents();
        QWidget *modal = QApplication::activeModalWidget();
        focused = FocusWindow();
        if (modal)
            QTest::keyClick(modal, Qt::Key_Escape);
        EXPECT_EQ(focused, HandleOf(modal));
    });
    form.Menus().Actions(TMainCommand::Environment).first()->trigger();
    EXPECT_NE(focused, nullptr);
}

TEST_F(KeysAndFocus, TheToolbarButtonsNeverTakeTheKeyboard)
{
    int pressed = 0;
    for (int page = BuildingPage; page <= ProgrammingPage; ++page)
        for (QToolButton *b : form.PageWidget(page).Toolbar()->findChildren<QToolButton *>()) {
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
            QObject::connect(b, &QAbstractButton::pressed, [&] { ++pressed; });
        }
    struct TCase {
        int Page;
        Qt::Key Key;
    };
    const TCase cases[] = {
        {BuildingPage, Qt::Key_Space},   {BuildingPage, Qt::Key_Return}, {BuildingPage, Qt::Key_Up},
        {ConjuringPage, Qt::Key_Space},  {ConjuringPage, Qt::Key_Left},  {ConjuringPage, Qt::Key_Right},
        {ProgrammingPage, Qt::Key_Space}, {ProgrammingPage, Qt::Key_Return}, {ProgrammingPage, Qt::Key_Down},
    };
    for (const TCase &c : cases) {
        // Turning the character changes the scene: no question at the page change.
        SetSceneModified(false);
        ASSERT_TRUE(form.ChangePage(c.Page));
        // A button the child clicked with the mouse first.
        QTest::mouseClick(form.PageWidget(c.Page).Buttons(TMainCommand::ContextHelp).front(), Qt::LeftButton);
        CloseHelp();
        ActivateMain();
        pressed = 0;
        ASSERT_FALSE(qobject_cast<QToolButton *>(QApplication::focusWidget())) << c.Page;
        Type(c.Key);
        QApplication::processEvents();
        EXPECT_EQ(pressed, 0) << "page " << c.Page << " key " << c.Key;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "page " << c.Page << " key " << c.Key;
    }
}

TEST_F(KeysAndFocus, TheSceneNumberKeepsItsOwnKeysWhileItHasTheFocus)
{
    QLineEdit *number = form.PageWidget(BuildingPage).NumberEdit();
    ASSERT_NE(number, nullptr);
    number->setFocus();
    number->setCursorPosition(1);
    struct TCase {
        Qt::Key Key;
        int Cursor;
    };
    for (const TCase &c : {TCase{Qt::Key_Home, 0}, TCase{Qt::Key_End, 2}, TCase{Qt::Key_Left, 1}, TCase{Qt::Key_Right, 2}}) {
        Type(c.Key);
        EXPECT_EQ(number->cursorPosition(), c.Cursor) << c.Key;
    }
    // The number typed and Enter open that scene number.
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("07"));
    Type(Qt::Key_Return);
    EXPECT_EQ(SceneState().SceneNumber, 7);
}

TEST_F(KeysAndFocus, F1OpensTheHelpOfTheWindowItIsPressedIn)
{
    struct TCase {
        const char *Window;
        std::function<void(std::function<void()> pressF1)> Open;
        const char *Keyword;
    };
    const auto onPage = [this](int page) {
        return [this, page](const std::function<void()> &pressF1) {
            ASSERT_TRUE(form.ChangePage(page));
            ActivateMain();
            pressF1();
        };
    };
    // A modal window of the main window, opened by its item or button: F1 pressed in it.
    const auto inModal = [](std::function<void()> open) {
        return [open](const std::function<void()> &pressF1) {
            QTimer::singleShot(0, [pressF1] {
                QWidget *modal = QApplication::activeModalWidget();
                ASSERT_NE(modal, nullptr);
                pressF1();
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            open();
        };
    };
    const TCase cases[] = {
        {"Building page", onPage(BuildingPage), "buildscene"},
        {"Conjuring page", onPage(ConjuringPage), "conjurescene"},
        {"Programming page", onPage(ProgrammingPage), "programming"},
        {"environment options", inModal([this] { form.Menus().Actions(TMainCommand::Environment).first()->trigger(); }),
         "environment"},
        {"item window", inModal([this] {
             form.ChangePage(BuildingPage);
             QTest::mouseClick(form.PageWidget(BuildingPage).Buttons(TMainCommand::Items).front(), Qt::LeftButton);
         }),
         "objects"},
        {"resource table", inModal([this] {
             form.ChangePage(ProgrammingPage);
             ChooseLevel(TMainCommand::Advanced);
             QTest::mouseClick(form.PageWidget(ProgrammingPage).Buttons(TMainCommand::ResourceTable).front(),
                               Qt::LeftButton);
         }),
         "multimediatable"},
    };
    for (const TCase &c : cases) {
        CloseHelp();
        QString keyword;
        c.Open([&] {
            Type(Qt::Key_F1);
            QApplication::processEvents();
            keyword = HelpKeyword();
            CloseHelp();
        });
        EXPECT_EQ(keyword.toStdString(), c.Keyword) << c.Window;
    }
}

TEST_F(KeysAndFocus, F1DuringARunOpensNoHelp)
{
    form.ChangePage(ProgrammingPage);
    RunFlags().RunActive = true;
    Type(Qt::Key_F1);
    RunFlags().RunActive = false;
    EXPECT_TRUE(HelpKeyword().isEmpty());
}

TEST(HelpWindowPlace, BesideTheMainWindowWhereThereIsRoom_ElseOverItsLowerPartBelowTheToolbar)
{
    const QRect screen(0, 0, 1600, 900);
    struct TCase {
        const char *Name;
        QRect Main;
        int KeepClear;
        QSize Size;
        QRect Place;
    };
    const TCase cases[] = {
        {"room on the right", {0, 0, 800, 600}, 100, {760, 520}, {800, 0, 760, 520}},
        {"room on the left only", {820, 50, 700, 600}, 150, {760, 520}, {60, 50, 760, 520}},
        {"beside, kept on the screen", {0, 600, 800, 300}, 700, {760, 520}, {800, 380, 760, 520}},
        {"no room: over the lower part", {300, 100, 1000, 700}, 200, {760, 520}, {420, 280, 760, 520}},
        {"too tall: cut below the toolbar", {300, 100, 1000, 790}, 500, {760, 520}, {420, 501, 760, 399}},
    };
    for (const TCase &c : cases) {
        const QRect place = PlaceHelpWindow(screen, c.Main, c.KeepClear, c.Size);
        EXPECT_EQ(place, c.Place) << c.Name;
        EXPECT_TRUE(screen.contains(place)) << c.Name;
        if (!c.Main.intersects(place))
            continue;
        EXPECT_GT(place.top(), c.KeepClear) << c.Name;
    }
}

TEST_F(KeysAndFocus, TheHelpWindowLeavesTheToolbarInSight_KeepsItsPlace_AndClosesOnEscOrItsButton)
{
    // A main window as wide as the screen: the help has no room beside it.
    const QRect screen = form.screen()->availableGeometry();
    form.setGeometry(screen.adjusted(0, 30, 0, -10));
    QApplication::processEvents();
    Type(Qt::Key_F1);
    THelpWindow *help = HelpBinding().Window();
    ASSERT_TRUE(help && help->isVisible());
    EXPECT_EQ(FocusWindow(), HandleOf(help));
    QWidget *toolbar = form.PageWidget(BuildingPage).Toolbar();
    const int toolbarBottom = toolbar->mapToGlobal(QPoint(0, toolbar->height())).y();
    EXPECT_GE(help->frameGeometry().top(), toolbarBottom);
    test::KeepGrab(*help, QStringLiteral("help_window.png"));
    // Esc closes it; the keys are the main window's again.
    Type(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(FocusWindow(), HandleOf(&form));
    // Moved and sized by the child, it comes back there.
    help->setGeometry(QRect(40, 300, 500, 400));
    Type(Qt::Key_F1);
    EXPECT_EQ(help->geometry(), QRect(40, 300, 500, 400));
    ASSERT_NE(help->CloseButton, nullptr);
    EXPECT_EQ(help->CloseButton->text(), ToQString(GetUiText(5605)));
    QTest::mouseClick(help->CloseButton, Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
}

} // namespace
