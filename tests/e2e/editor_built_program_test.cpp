// A program put together through the editor's own commands, the way the palette and the menus
// do it (a prepared insertion buffer put into the program, a block moved, rows indented),
// saved, then run unattended by a fresh copy of the program: its variable file is what the
// edited program computes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <initializer_list>

#include "core/command_codes.h"
#include "core/program_file.h"
#include "core/project_commands.h"
#include "core/run_flags.h"
#include "editor/edit_commands.h"
#include "editor/program_edit.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/unattended_process.h"

using namespace tamrie;

namespace {

const QString Binary = QStringLiteral(TAMRIE_BINARY_DIR "/bin/tamrie");

constexpr TIconCode VarA = 203001, VarB = 203002;

struct EditorBuiltProgram : test::EditorFixture {
    TCurrent<TApplicationFlags>::Scoped flags;
    test::TempDir dir;
    test::ScriptedHost host;
    TScopedHost hostInstalled{host};

    // As a palette drop or a menu command: the words prepared in the buffer, then put in.
    static void Put(int32_t position, std::initializer_list<TIconCode> words)
    {
        InsertBufferCreate(static_cast<int32_t>(words.size()));
        int32_t i = 0;
        for (TIconCode w : words)
            InsertBufferSet(i++, w);
        ASSERT_EQ(InsertBufferIntoProgram(position), static_cast<int32_t>(words.size()));
        RecomputeProgramLayout();
    }

    bool runUnattended(const QString &program)
    {
        QDir(dir.path()).mkpath("home");
        QDir(dir.path()).mkpath("share");
        QProcess process;
        process.setProcessEnvironment(tamrie::test::UnattendedEnvironment(dir.path()));
        process.start(Binary, {program, "/R", "/E", dir.file("err"), dir.file("stamp")});
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit;
    }
};

TEST_F(EditorBuiltProgram, EditedSavedAndRunUnattended_WritesTheVariablesItComputes)
{
    ASSERT_TRUE(QFileInfo::exists(Binary)) << "the tamrie executable is not built: " << Binary.toStdString();
    flags->ApplicationReady = true;
    QDir(dir.path()).mkpath("proj");
    const QString path = dir.path() + "/proj/EDITED.TPR";
    SetProgramPath(ToShortString(path));

    // B = 7, then A = 5 (with a comment), then the stack statement that stores the variables.
    Put(0, {VarA, AssignOp, DigitIcon(5), 300000, EndOfLine});
    Put(0, {VarB, AssignOp, DigitIcon(7), EndOfLine});
    Put(ProgramBuffer().count, {Heap, DigitIcon(3), AssignOp});
    // A = 5 moves above B = 7.
    SetSelection(4, 9);
    ProgramViewControl().InsertPosition = 0;
    ProgramViewControl().InsertOnNewLine = false;
    ASSERT_TRUE(MoveBlockHere());
    // Both assignment rows indented by one empty field, as F8 does.
    SetSelection(0, 9);
    ASSERT_TRUE(IndentSelectedRows(1));
    // A stray word put in and deleted again leaves nothing behind.
    Put(0, {CmdBeep});
    SetSelection(0, 1);
    DeleteSelectedBlock(TDeleteSender::DeleteItem);
    ASSERT_EQ(cells(), (std::vector<TIconCode>{EmptyField, VarA, AssignOp, DigitIcon(5), ProgramBuffer()[4], EndOfLine,
                                               EmptyField, VarB, AssignOp, DigitIcon(7), EndOfLine, Heap,
                                               DigitIcon(3), AssignOp}));

    SaveProgram();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(Document().ProgramModified);
    EXPECT_TRUE(host.asked().empty());

    ASSERT_TRUE(runUnattended(path));
    EXPECT_TRUE(dir.read("err").isEmpty()) << dir.read("err").toStdString();
    test::Bytes want;
    want.i32(20).str("Tamrie's varfile 1.0").u8(0).i32(8);
    for (auto [k, s] : {std::pair{0, 4}, {2, 44}, {4, 8}, {6, 48}, {8, 8}, {12, 16}, {24, 16}, {28, 32}})
        want.i32(k).i32(s);
    want.i32(2).i32(VarA).i32(0).i32(0).i32(5).i32(VarB).i32(0).i32(0).i32(7);
    EXPECT_EQ(dir.read("proj/EDITED.V03"), want.data());
}

} // namespace
