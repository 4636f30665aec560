// A program file that the program buffer cannot hold whole, opened from the main window: the
// child is told at once what was cut, and the program is open under no name, so that Ctrl+S goes
// to Save as and never writes the part over the whole file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/ui_text.h"
#include "editor/program_view_widget.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "support/program_builder.h"
#include "support/programming_page_states.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace tamrie;

namespace {

// A program file whose head gives `words` words, all CmdStep, with empty sections.
QByteArray LongProgramFile(const QString &path, int words)
{
    ProgramBuilder().add(CmdStep).install();
    EXPECT_TRUE(WriteProgramFile(ToShortString(path)));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    bytes[4] = static_cast<char>(words & 0xFF);
    bytes[5] = static_cast<char>((words >> 8) & 0xFF);
    bytes.insert(10, bytes.mid(6, 4).repeated(words - 1));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return bytes;
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The main window as main.cpp starts it, on the Advanced Programming page, its questions
// answered from the script.
class CutProgram : public ::testing::Test, protected test::TProgrammingPageStates {
protected:
    void SetUp() override
    {
        QDir().mkpath(DataFolder());
        ProgramBuilder().install();
        form.ProgrammingModeClick(1);
        form.show();
        QApplication::processEvents();
    }
    // Program > Open, the file chosen in the dialog (and a message after it answered OK).
    void openThroughTheMenu(const QString &path, bool toldSomething = false)
    {
        host.answerFile(path);
        if (toldSomething)
            host.answer(TMsgAnswer::Ok);
        form.Menus().Actions(TMainCommand::OpenProgram).first()->trigger();
        QApplication::processEvents();
    }

    test::TempDir dir;
    TApplicationStart start{{}};
    test::ScriptedHost host;
    TScopedHost scripted{host};
    TMainForm &form = *start.MainForm();
};

TEST_F(CutProgram, OpenedFromTheMenu_IsToldAndCtrlSThenCancelLeavesTheFileAsItWas)
{
    const QString path = dir.file("LONG.TPR");
    const QByteArray whole = LongProgramFile(path, 32010);
    openThroughTheMenu(path, true);
    ASSERT_EQ(ProgramBuffer().count, 32000);
    TProgramLoadNotes notes;
    notes.CountCut = true;
    notes.StoredCount = 32010;
    ASSERT_EQ(host.messageTexts(), std::vector<QString>{ProgramCutText(notes, "LONG.TPR") + "\n" +
                                                        DecodeCodePage(GetUiTextLong(3176))});
    EXPECT_TRUE(host.messageTexts().front().contains("32010"));
    EXPECT_TRUE(Document().ProgramName.empty());
    EXPECT_TRUE(Document().ProgramModified);

    // Ctrl+S on the Programming page, and the Save as dialog it opens cancelled.
    host.cancelFile();
    auto *view = form.findChild<TProgramViewWidget *>(QStringLiteral("ProgramView"));
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(host.scriptDone()) << "Ctrl+S opened the Save as dialog";
    EXPECT_TRUE(host.asked().back().file.Save);
    EXPECT_EQ(Read(path), whole) << "the file on disk is byte for byte as it was";
    EXPECT_TRUE(Document().ProgramModified);
}

TEST_F(CutProgram, AWholeProgramOpensUnderItsNameWithoutAWord)
{
    const QString path = dir.file("FULL.TPR");
    LongProgramFile(path, 32000);
    openThroughTheMenu(path);
    EXPECT_EQ(ProgramBuffer().count, 32000);
    EXPECT_TRUE(host.messageTexts().empty());
    EXPECT_EQ(Document().ProgramName.str(), "FULL");
    EXPECT_FALSE(Document().ProgramModified);
}

} // namespace
