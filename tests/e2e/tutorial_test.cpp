// The tutorial project that the Help menus open: a first program that walks Tamrie along a path
// through its scene, conjures flowers and says what it does. The files under resources/TUTOR
// are made by the builder below: TAMRIE_WRITE_TUTORIAL=1 writes them anew.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/scene.h"
#include "core/scene_file.h"
#include "core/text_table.h"
#include "platform/codepage.h"
#include "support/program_builder.h"
#include "support/temp_dir.h"
#include "support/unattended_process.h"

using namespace tamrie;
using tamrie::test::TempDir;

namespace {

const QString Binary = QStringLiteral(TAMRIE_BINARY_DIR "/bin/tamrie");
const QString SourceFolder = QStringLiteral(TAMRIE_SOURCE_DIR "/resources/TUTOR/");

// Items of the built-in bank 0.
constexpr TIconCode Grass = 1, Daisies = 2, Path = 6, Cottage = 56, Tree = 61, FirTree = 62, AppleTree = 63,
                    Bush = 68, Tulips = 70, Sunflower = 71, TreasureChest = 90;

// UTF-8 to the code page of the program file.
std::string Cp(const char *utf8) { return EncodeCodePage(QString::fromUtf8(utf8)); }

void BuildTutorialProgram()
{
    ProgramBuilder()
        .comment(Cp("Mój pierwszy program: Tamrie idzie ścieżką do skrzyni ze skarbem."))
        .add(EndOfLine)
        .literal(Cp("\"Cześć! Idę do skrzyni."))
        .add({EndOfLine, CmdWaitTime}).number(1500).add(EndOfLine)
        .add(CmdMrak).add(EndOfLine)
        .number(4).add(CmdStep).add(EndOfLine)
        .add({CmdLeft, EndOfLine, Tulips, EndOfLine, CmdRight, EndOfLine})
        .number(4).add(CmdStep).add(EndOfLine)
        .add({CmdRight, EndOfLine, Sunflower, EndOfLine, CmdLeft, EndOfLine})
        .add({CmdBeep, EndOfLine})
        .literal(Cp("\"Hurra! Skarb!"))
        .add({EndOfLine, CmdWaitTime}).number(1500).add(EndOfLine)
        .install();
}

TSceneRecord TutorialScene()
{
    TSceneRecord scene;
    for (int c = 0; c < SceneColumns; ++c)
        for (int r = 0; r < SceneRows; ++r)
            scene.cell(c, r) = (c * 7 + r * 3) % 5 == 0 ? Daisies : Grass;
    for (int c = 0; c < 11; ++c)
        scene.cell(c, 6) = Path;
    scene.cell(10, 6) = TreasureChest;
    scene.cell(0, 5) = Cottage;
    const TIconCode trees[] = {Tree, FirTree, AppleTree, FirTree, Tree};
    for (int c = 0; c < SceneColumns; ++c)
        scene.cell(c, c % 2) = trees[c % 5];
    scene.cell(12, 6) = Bush;
    scene.cell(13, 8) = Bush;
    scene.column = 2;
    scene.row = 7;
    scene.direction = SceneEast;
    return scene;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the tutorial's two files into the folder.
void WriteTutorial(const QString &folder)
{
    TCurrent<TDocument>::Scoped document;
    TextTableReset();
    BuildTutorialProgram();
    ASSERT_TRUE(WriteProgramFile(ToShortString(folder + "TUTOR.TPR")));
    ASSERT_EQ(WriteSceneFile(EncodeCodePage(folder + "TUTOR.S00"), TutorialScene()), TSceneFileResult::Ok);
}

TEST(Tutorial, ShippedFilesAreTheBuildersProgramAndScene)
{
    if (qEnvironmentVariableIsSet("TAMRIE_WRITE_TUTORIAL")) {
        QDir().mkpath(SourceFolder);
        WriteTutorial(SourceFolder);
    }
    TempDir dir;
    WriteTutorial(dir.path() + "/");
    for (const char *name : {"TUTOR.TPR", "TUTOR.S00"}) {
        const QByteArray shipped = ReadAll(SourceFolder + name);
        ASSERT_FALSE(shipped.isEmpty()) << name;
        EXPECT_EQ(shipped, ReadAll(dir.file(name))) << name;
    }
}

TEST(Tutorial, RunsUnattendedToItsEndWithoutAnError)
{
    ASSERT_TRUE(QFileInfo::exists(Binary)) << "the tamrie executable is not built";
    TempDir dir;
    QDir(dir.path()).mkpath("home");
    QDir(dir.path()).mkpath("share");
    QDir(dir.path()).mkpath("TUTOR");
    for (const char *name : {"TUTOR.TPR", "TUTOR.S00"})
        ASSERT_TRUE(QFile::copy(SourceFolder + name, dir.path() + "/TUTOR/" + name));
    QProcess process;
    process.setProcessEnvironment(tamrie::test::UnattendedEnvironment(dir.path()));
    process.start(Binary, {dir.path() + "/TUTOR/TUTOR.TPR", "/R", "/E", dir.file("err"), dir.file("stamp")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(dir.file("stamp")));
    EXPECT_TRUE(dir.read("err").isEmpty()) << DecodeCodePage(dir.read("err").toStdString()).toStdString();
}

} // namespace
