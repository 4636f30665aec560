// The main window's menu roads that lead out of the pages, as a child meets them in the window
// that main.cpp starts: the hidden New items' Ctrl+N, the web pages of the Help menus, the
// splash over the window, the platform's dialogs in Polish and the package handed to the mail
// program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <optional>

#include "core/ui_text.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/online_status_dialog.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "support/keep_grab.h"
#include "support/local_http_server.h"
#include "support/programming_page_states.h"
#include "support/programming_page_window.h"
#include "support/temp_dir.h"

using namespace tamrie;

namespace {

QString Ui(int n) { return ToQString(GetUiText(n)); }

// The addresses the window hands to the browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    BrowserStandIn()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~BrowserStandIn() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.push_back(url); }
};

class MenusRoads : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    TCurrent<TAppPaths>::Scoped paths;
    std::optional<TApplicationStart> start{std::in_place, QStringList{}};
    TMainForm &form = *start->MainForm();
    test::TempDir dir;

    void SetUp() override
    {
        form.resize(800, 600);
        form.show();
        form.activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (start)
            form.hide();
    }

    // Opens a menu of the menu bar by a click on its title and clicks its item.
    void ChooseFromMenu(int page, int caption, QAction *item)
    {
        QMenu *menu = form.Menus().TopMenu(page, caption);
        ASSERT_NE(menu, nullptr);
        QMenuBar *bar = form.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QApplication::processEvents();
        ASSERT_TRUE(menu->isVisible());
        ASSERT_TRUE(menu->actions().contains(item)) << item->text().toStdString();
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << item->text().toStdString();
        test::KeepGrab(*menu, QStringLiteral("menu_%1_%2.png").arg(page).arg(caption));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QApplication::processEvents();
    }
    // The item of a page's menu with the caption text n.
    QAction *MenuItem(int page, int menuCaption, int itemCaption)
    {
        if (QMenu *menu = form.Menus().TopMenu(page, menuCaption))
            for (QAction *a : menu->actions())
                if (a->objectName() == QStringLiteral("ui%1").arg(itemCaption))
                    return a;
        return nullptr;
    }
};

// The file dialog that a key or an item opened: its title and its buttons' texts; it is left
// with Cancel.
struct TShownFileDialog {
    QString Title;
    QStringList Buttons;
};

TEST_F(MenusRoads, CtrlNOnEveryPageOpensTheOpenNewDialogOfThePage)
{
    struct TCase {
        int Page;
        int Title;
    };
    // The scene pages' hidden New and the Programming page's hidden New share the key.
    for (const TCase &c : {TCase{BuildingPage, 300}, TCase{ConjuringPage, 300}, TCase{ProgrammingPage, 304}}) {
        ASSERT_TRUE(form.ChangePage(c.Page));
        // The window has the keys again once the last dialog is gone.
        form.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &form);
        std::optional<TShownFileDialog> shown;
        test::AnswerWhenShown<QFileDialog> answer([&](QFileDialog &d) {
            TShownFileDialog s;
            s.Title = d.windowTitle();
            for (QAbstractButton *b : d.findChild<QDialogButtonBox *>()->buttons())
                s.Buttons << b->text();
            shown = s;
            d.reject();
        });
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_TRUE(shown.has_value()) << "page " << c.Page;
        EXPECT_EQ(shown->Title, Ui(c.Title)) << "page " << c.Page;
        // The platform's own dialog speaks Polish.
        EXPECT_TRUE(shown->Buttons.contains(QStringLiteral("Anuluj"))) << shown->Buttons.join('|').toStdString();
    }
}

TEST_F(MenusRoads, TheWebItemsOfTheHelpMenusOpenTheirPages)
{
    std::vector<std::string> asked;
    // The directory names a web page for the main page and no web address for the others.
    test::TLocalHttpServer server([&](const std::string &target) {
        asked.push_back(target);
        if (target.find("Target=tamrwww") != std::string::npos)
            return test::THttpAnswer{200, "http://127.0.0.1:1/tamrie"};
        return test::THttpAnswer{200, "file:///etc/passwd"};
    });
    dir.write("TAMRIE.urllst", QByteArray::fromStdString(server.url("/dir") + "\n"));
    SetProgramFolder(dir.path() + "/");
    BrowserStandIn browser;
    struct TCase {
        int Page, Help, Item;
        const char *Target;
        bool Opens;
    };
    const TCase cases[] = {
        {BuildingPage, 70, 332, "tamrwww", true},       {ConjuringPage, 140, 332, "tamrwww", true},
        {ProgrammingPage, 290, 332, "tamrwww", true},   {BuildingPage, 70, 5508, "supportmainwww", false},
        {ConjuringPage, 140, 5510, "feedbackmainwww", false}, {ProgrammingPage, 290, 5508, "supportmainwww", false},
    };
    for (const TCase &c : cases) {
        ASSERT_TRUE(form.ChangePage(c.Page));
        QApplication::processEvents();
        asked.clear();
        browser.opened.clear();
        QString error;
        test::AnswerWhenShown<TOnlineStatusDialog> answer([&](TOnlineStatusDialog &d) {
            error = d.StatusText();
            d.accept();
        });
        QAction *item = MenuItem(c.Page, c.Help, c.Item);
        ASSERT_NE(item, nullptr) << c.Target;
        ChooseFromMenu(c.Page, c.Help, item);
        ASSERT_EQ(asked.size(), 1u) << c.Target;
        EXPECT_NE(asked[0].find(std::string("Target=") + c.Target), std::string::npos) << asked[0];
        if (c.Opens) {
            ASSERT_EQ(browser.opened.size(), 1u) << c.Target;
            EXPECT_EQ(browser.opened[0].toString(), QStringLiteral("http://127.0.0.1:1/tamrie"));
            EXPECT_TRUE(error.isEmpty());
        } else {
            // Only a web address is ever opened; the child is told the page cannot be reached.
            EXPECT_TRUE(browser.opened.empty());
            EXPECT_EQ(error, Ui(5304));
        }
    }
    // The WWW and News menus stay hidden.
    for (int caption : {330, 5500})
        EXPECT_FALSE(form.Menus().TopMenu(BuildingPage, caption)->menuAction()->isVisible());
}

} // namespace

#include "main_menus_roads_test.moc"
