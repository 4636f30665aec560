// Small things the main window that main.cpp starts says, as a child meets them: the status
// line's hints, the file dialogs' columns in Polish, one recent entry per program, and Paste
// following the clipboard.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLocale>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/settings.h"
#include "core/ui_text.h"
#include "editor/program_clipboard.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "support/programming_page_window.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace tamrie;

namespace {

class SmallTruths : public test::TProgrammingPageWindow {
protected:
    test::TempDir folder;
};

TEST_F(SmallTruths, TheStatusLineShowsTheHintAfterItsBar)
{
    struct TCase {
        QString Hint, Status, Position;
    };
    const TCase cases[] = {
        {QStringLiteral("Zapisz|Zapisz program na dysku"), QStringLiteral(" Zapisz program na dysku"), QString()},
        {QStringLiteral("| przedmiot 61"), QStringLiteral("  przedmiot 61"), QString()},
        {QStringLiteral("3,5\tidź jedno pole"), QStringLiteral(" idź jedno pole"), QStringLiteral("3,5")},
        {QStringLiteral("Krok|3,5\tidź"), QStringLiteral(" idź"), QStringLiteral("3,5")},
    };
    for (const TCase &c : cases) {
        form.ShowHint(c.Hint);
        EXPECT_EQ(form.statusBar()->currentMessage(), c.Status) << c.Hint.toStdString();
        EXPECT_EQ(form.PositionPanel()->text(), c.Position) << c.Hint.toStdString();
    }
    // The panel round the palette, as the pointer passes over it.
    QWidget *panel = form.PageWidget(ProgrammingPage).PalettePanel();
    QMouseEvent move(QEvent::MouseMove, QPointF(1, panel->height() - 2), QPointF(panel->mapToGlobal(QPoint(1, panel->height() - 2))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
    EXPECT_EQ(form.statusBar()->currentMessage(),
              QStringLiteral(" Wybierz przedmiot, klawisz, stałą lub zmienną i wstaw do programu"));
}

// The open dialog of the Program menu, as Qt shows it: size, date and type of a file in Polish.
TEST_F(SmallTruths, TheFileDialogsListSizesDatesAndTypesInPolish)
{
    folder.write("ogrod.S00", QByteArray(619, 'x'));
    const QDateTime date(QDate(2026, 12, 17), QTime(9, 30));
    {
        QFile f(folder.file("ogrod.S00"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
    }
    Document().ProgramFolder = ToShortString(folder.path() + QStringLiteral("/"));
    QString size, when, type;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        dialog->setNameFilter(QStringLiteral("*"));
        QAbstractProxyModel *model = dialog->proxyModel();
        ASSERT_NE(model, nullptr);
        auto *files = qobject_cast<QFileSystemModel *>(model->sourceModel());
        ASSERT_NE(files, nullptr);
        // The file list is read in the background, as the dialog shows it.
        const QModelIndex source = files->index(folder.file("ogrod.S00"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return files->index(folder.file("ogrod.S00")).isValid() && !files->type(source).isEmpty(); }));
        const QModelIndex row = model->mapFromSource(files->index(folder.file("ogrod.S00")));
        size = model->index(row.row(), 1, row.parent()).data().toString();
        when = model->index(row.row(), 3, row.parent()).data().toString();
        type = model->index(row.row(), 2, row.parent()).data().toString();
        dialog->reject();
    });
    form.Menus().Actions(TMainCommand::OpenProgram).first()->trigger();
    ASSERT_TRUE(shown);
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    EXPECT_EQ(size, polish.formattedDataSize(619));
    EXPECT_NE(size, QStringLiteral("619 bytes"));
    EXPECT_EQ(when, polish.toString(date, QLocale::ShortFormat));
    EXPECT_TRUE(when.startsWith(QStringLiteral("17.12.2026"))) << when.toStdString();
    // A file of letters is a text file to the type database.
    EXPECT_EQ(type, QStringLiteral("Zwykły dokument tekstowy"));
}

// Opened by its full name and by its name alone in the Program menu's open dialog, a program is
// listed once, by its file; a program never saved stays listed under its name.
TEST_F(SmallTruths, TheRecentListHoldsOneEntryPerProgramFile)
{
    {
        TCurrent<TDocument>::Scoped scratch;
        ProgramBuilder().add({CmdLeft}).install();
        ASSERT_TRUE(WriteProgramFile(ToShortString(folder.file("czary.TPR"))));
    }
    test::ScriptedHost host;
    TScopedHost scoped(host);
    host.answerFile(folder.file("czary.TPR")).answerFile(folder.file("czary"));
    QAction *open = form.Menus().Actions(TMainCommand::OpenProgram).first();
    open->trigger();
    open->trigger();
    ASSERT_TRUE(host.scriptDone());
    const std::vector<ShortString> &recent = Settings().RecentFiles;
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(ToQString(recent[0]), folder.file("czary.TPR"));
    const auto count = std::count_if(recent.begin(), recent.end(), [&](const ShortString &p) {
        return ToQString(p).startsWith(folder.file("czary"), Qt::CaseInsensitive);
    });
    EXPECT_EQ(count, 1);
    form.AddRecentFile(ToShortString(folder.file("nowy")));
    EXPECT_EQ(ToQString(Settings().RecentFiles[0]), folder.file("nowy"));
}

TEST_F(SmallTruths, PasteFollowsTheClipboardWithoutATick)
{
    ShowProgram(ProgramBuilder().add({CmdLeft, CmdStep}));
    form.HousekeepingTimer().stop();
    QAction *paste = form.Menus().Actions(TMainCommand::Paste).first();
    QGuiApplication::clipboard()->clear();
    QApplication::processEvents();
    EXPECT_FALSE(paste->isEnabled());
    SetSelection(0, 2);
    ASSERT_TRUE(CopySelectedBlock());
    QApplication::processEvents();
    EXPECT_TRUE(paste->isEnabled());
    QGuiApplication::clipboard()->clear();
    QApplication::processEvents();
    EXPECT_FALSE(paste->isEnabled());
    // Nor does the tick bring it back while the clipboard holds no block.
    form.HousekeepingTimerTick();
    EXPECT_FALSE(paste->isEnabled());
}

} // namespace
