// The dispatch of whole statements: every statement group's statement reaches its routine with
// the arguments the step loop reads for it, seen in what the routine does, and the statements
// the step loop carries out itself (conjuring, the stopwatch, the speed, Esc).
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <functional>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/bank_slots.h"
#include "core/ui_text.h"
#include "core/document.h"
#include "core/bank_file.h"
#include "core/resource_table.h"
#include "interpreter/dispatch.h"
#include "interpreter/file_tree.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/palette.h"
#include "runtime/data_files.h"
#include "runtime/text_output_state.h"
#include "support/fake_media_device.h"
#include "support/fake_paint_services.h"
#include "support/recording_shell.h"
#include "support/temp_dir.h"
#include "interpreter/positions.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/host.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"
#include "runtime/text_output_state.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scripted_host.h"
#include "support/scene_fixture.h"

namespace tamrie {
namespace {

using test::TRunHarness;

constexpr TIconCode Global1 = 203001;

// Lets a test compare with the interface text by its number, so it does not depend on the wording.
std::string Text(int n) { return std::string(GetUiText(n).view()); }

// Whole runs in a program folder of their own, over a black scene, with a desktop, a media
// device and a picture editor that record what they are asked, so that every statement group's
// statement shows that it reached its routine with the arguments the step loop read for it.
class DispatchTest : public ::testing::Test {
public:
    DispatchTest()
    {
        // The folder ends in a slash because file names are appended to it. With the name "hra"
        // the files of a run are called hra.B03 or hra.V01 and land in the temporary folder.
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = "hra";
        saved = QDir::currentPath();
        QDir::setCurrent(dir.path());
        test::SceneFixture::InstallBank(5, [](int, int, int) { return test::Palette(4); },
                                        [](int) { return uint8_t{255}; });
    }
    ~DispatchTest() override
    {
        // The working folder belongs to the whole process. The destructor body runs before the
        // members are destroyed, so the process has left the temporary folder by the time dir goes
        // away.
        QDir::setCurrent(saved);
        SetCurrentFolder({});
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        // ASSERT_TRUE needs a function that returns void and leaves just this function when it
        // fails; the calling test goes on with the failure recorded.
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void run(const ProgramBuilder &program)
    {
        h.start(program);
        // Put in after start and before the first step, so that SceneColour and Lit see what the
        // program drew and nothing else.
        RunSceneState().SceneBackground = TRaster(SceneWidth, SceneHeight, PalettePixel(0));
        h.run(100);
    }
    // Palette index of a scene pixel.
    static int SceneColour(int x, int y) { return NearestPaletteIndex(RunSceneState().SceneBackground.pixel(x, y)); }
    // Pixels of the scene rectangle that are not black.
    static int Lit(int x, int y, int width, int height)
    {
        // The far edges are not included: a box of 41 by 41 from (10, 10) covers the pixels 10 to
        // 50 both ways.
        int lit = 0;
        for (int j = y; j < y + height; ++j)
            for (int i = x; i < x + width; ++i)
                lit += SceneColour(i, j) != 0 ? 1 : 0;
        return lit;
    }
    static bool Has(const std::vector<std::string> &calls, const std::string &call)
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // The order of the members is their lifetime. The harness is last, so it is destroyed first,
    // while the document, the banks and the recording fakes it works with still exist; the folder
    // is first and outlives them all.
    test::TempDir dir;
    QString saved;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TDataFileState>::Scoped files;
    TCurrent<TTextOutputState>::Scoped text;
    test::TRecordingShell shell;
    test::TFakeMediaDevice media;
    test::TFakePaintServices paint;
    TRunHarness h;
};

// Names the file of table row `row` (from 1).
std::function<void(DispatchTest &)> FileCell(int row, const char *entry)
{
    // Rows count from 1 in a program and from 0 in the table, so row 3 fills cell 2. The returned
    // function keeps the pointer and not the characters, so entry must outlive it; a string
    // literal does.
    return [row, entry](DispatchTest &) { Document().ResourceTable.cell(ColumnFiles, row - 1) = ShortString(entry); };
}

TEST_F(DispatchTest, GroupStatements_ReachTheirRoutinesWithTheirArguments)
{
    // The steps run in this order: before prepares files and table cells, program adds the words,
    // the run follows, and check looks at what it left.
    struct Case {
        const char *name;
        std::function<void(DispatchTest &)> before;
        std::function<void(ProgramBuilder &)> program;
        std::function<void(DispatchTest &)> check;
    };
    const auto none = [](DispatchTest &) {};
    // Joins several code lists into one program, so that a list made by PixelPoint can stand
    // beside plain codes. The lists are captured by value because the inner function is called
    // long after the arguments are gone.
    const auto icons = [](std::vector<std::vector<TIconCode>> parts) {
        return [parts](ProgramBuilder &p) {
            for (const auto &part : parts)
                for (TIconCode code : part)
                    p.add(code);
        };
    };
    // The cases share one fixture and one folder, so files and table cells written by one are
    // still there for the next. A new case should write what it relies on itself.
    const std::vector<Case> cases = {
        // The shape number reaches the drawing: a filled rectangle covers its inside, an
        // ellipse leaves the corners of its box, a spray lights some of it.
        {"filled rectangle", none, icons({{ShapeRectangle, ShapeFill, TextPaletteColour, Digit(9)}, PixelPoint(3, 4),
                                          PixelPoint(6, 8)}),
         [](DispatchTest &) { EXPECT_EQ(SceneColour(4, 6), 9); }},
        {"ellipse", none, icons({{ShapeEllipse, TextPaletteColour, Digit(9)}, PixelPoint(10, 10), PixelPoint(50, 50)}),
         [](DispatchTest &) {
             // The box includes both given points. Its corner lies outside the ellipse, so a
             // rectangle drawn by mistake would pass the first check and fail the second.
             EXPECT_GT(Lit(10, 10, 41, 41), 0);
             EXPECT_EQ(SceneColour(10, 10), 0);
         }},
        {"spray", none, icons({{ShapeSpray, ShapeRectangle, Digit(2), TextPaletteColour, Digit(1), Digit(4)},
                               PixelPoint(10, 10), PixelPoint(60, 60)}),
         [](DispatchTest &) { EXPECT_GT(Lit(0, 0, 100, 100), 0); }},
        {"font", none, icons({{OTFont, TextPaletteColour, Digit(1), Digit(4)}}),
         [](DispatchTest &) { EXPECT_NE(TextOutputState().OutputFont.color, TOutputFont{}.color); }},
        // Bank 5 is one colour throughout: the built scene is that colour, the plain scene
        // statement clears it, the picture statement saves it.
        {"build scene", none, [](ProgramBuilder &p) { p.add(BuildScene).number(1005); },
         [](DispatchTest &) { EXPECT_EQ(SceneColour(100, 100), 4); }},
        {"scene", none, [](ProgramBuilder &p) { p.add(BuildScene).number(1005).add({EndOfLine, Screen}); },
         [](DispatchTest &) { EXPECT_EQ(Lit(0, 0, 100, 100), 0); }},
        {"picture", none,
         [](ProgramBuilder &p) {
             p.add(BuildScene).number(1005).add({EndOfLine, CmdPicture}).literal("\"out.bmp").add({AssignOp, Screen});
         },
         [](DispatchTest &t) { EXPECT_TRUE(QFile::exists(t.dir.file("out.bmp"))); }},
        {"load banks",
         [](DispatchTest &t) {
             // The bank file must lie in the program folder before the run, because the statement
             // names it by its number alone: 3 becomes hra.B03. Its 585 by 290 pixels are 15 by 10
             // cells of 39 by 29.
             TTransColorTable plain;
             plain.fill(NoTransparency);
             SaveBankBitmapFile(TRaster(585, 290, test::Palette(4)), &plain, nullptr, true,
                                ToShortString(t.dir.file("hra.B03")));
         },
         icons({{Objects, CmdEqual, Digit(3)}}), [](DispatchTest &) { EXPECT_TRUE(ProgramBanks()[3].Picture); }},
        {"video",
         [](DispatchTest &t) {
             // The file holds just four bytes; its length comes from the fake device. 4000 frames
             // count from 0, so playing the whole clip has to ask for 0 to 3999.
             t.write("clip.avi", "RIFF");
             t.media.playable[t.dir.file("clip.avi")] = 4000;
             Document().ResourceTable.cell(ColumnVideos, 0) = ShortString("clip.avi");
         },
         icons({{AVIFiles, Digit(1)}}), [](DispatchTest &t) { EXPECT_TRUE(Has(t.media.calls, "Play(1, 0, 3999)")); }},
        {"picture editor", none, icons({{PaintObject, Digit(5)}}),
         [](DispatchTest &t) {
             // The whole list is compared, so a second call to the editor would fail as well as a
             // wrong bank number.
             EXPECT_EQ(t.paint.calls, std::vector<std::string>{"OpenPictureEditorOnBank(0, 5, 0, false)"});
         }},
        {"folder", none, [](ProgramBuilder &p) { p.add(Folders).literal("\"made").add({AssignOp, CmdStep}); },
         [](DispatchTest &t) { EXPECT_TRUE(QDir(t.dir.file("made")).exists()); }},
        {"stack", none, icons({{203001, AssignOp, Digit(5), Heap, Digit(3), AssignOp}}),
         [](DispatchTest &t) { EXPECT_TRUE(QFile::exists(t.dir.file("hra.V03"))); }},
        {"attributes",
         [](DispatchTest &t) {
             // The statement names the file by its number 3, so the table row and the file on disk
             // have to be set up together.
             FileCell(3, "f.txt")(t);
             t.write("f.txt", "x");
         },
         [](ProgramBuilder &p) { p.add({FFAtributes, Digit(3), AssignOp}).literal("\"hs").add(CmdStep); },
         [](DispatchTest &t) { EXPECT_EQ(FileAttributesText(ToShortString(t.dir.file("f.txt"))).str(), ".HS.."); }},
        {"table cell", none,
         [](ProgramBuilder &p) {
             p.add({MultimediaTable, Files, CommaSeparator, Digit(2), AssignOp}).literal("\"x.txt").add(CmdStep);
         },
         [](DispatchTest &) { EXPECT_EQ(Document().ResourceTable.cell(ColumnFiles, 1).str(), "x.txt"); }},
        {"file date",
         [](DispatchTest &t) {
             // The file gets a date in 2020 first, so the check cannot pass on an unchanged file.
             // The number assigned counts days from 30 December 1899: 45000 is 15 March 2023.
             t.write("d.txt", "x");
             ASSERT_TRUE(SetFileDate(t.dir.file("d.txt"), QDateTime(QDate(2020, 1, 2), QTime(10, 20, 30))));
         },
         [](ProgramBuilder &p) { p.add({DateOf, Files}).literal("\"d.txt").add(AssignOp).number(45000).add(CmdStep); },
         [](DispatchTest &t) { EXPECT_EQ(GetFileDate(t.dir.file("d.txt")).date(), QDate(2023, 3, 15)); }},
        // A missing file draws nothing and leaves its error number for the error value.
        {"file shown", none, icons({{Files, Digit(7)}}),
         [](DispatchTest &) {
             // The error is kept as a number and does not stop the program, which is why the
             // common check for an empty error text holds for this case too.
             EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, -103);
             EXPECT_EQ(Lit(0, 0, 100, 100), 0);
         }},
        {"file attributes",
         [](DispatchTest &t) {
             // The same file as in the attributes case, with the attribute word behind the file
             // number instead of in front of it. The different letter shows that this form sets
             // its own value.
             FileCell(3, "f.txt")(t);
             t.write("f.txt", "x");
         },
         [](ProgramBuilder &p) { p.add({Files, Digit(3), FFAtributes, AssignOp}).literal("\"r").add(CmdStep); },
         [](DispatchTest &t) { EXPECT_EQ(FileAttributesText(ToShortString(t.dir.file("f.txt"))).str(), "R...."); }},
        {"file assigned",
         [](DispatchTest &t) {
             FileCell(4, "one.txt")(t);
             t.write("one.txt", "first");
         },
         [](ProgramBuilder &p) { p.add({Files, Digit(4), AssignOp}).literal("\"two.txt").add({Freeze, CmdStep}); },
         [](DispatchTest &t) {
             // Both names are checked, because a copy would create two.txt as well but leave
             // one.txt behind.
             EXPECT_FALSE(QFile::exists(t.dir.file("one.txt")));
             EXPECT_TRUE(QFile::exists(t.dir.file("two.txt")));
         }},
        {"file command", FileCell(1, "out.bin B"),
         [](ProgramBuilder &p) {
             p.add({Files, Digit(1), CommaSeparator, Digit(1), CommaSeparator, Digit(1), AssignOp}).number(200);
         },
         [](DispatchTest &t) {
             // The value 200 must be stored as a single byte, as the B behind the name in the
             // table entry asks. Comparing the complete contents also catches a wider number or a
             // wrong offset, since either would make the file longer.
             QFile f(t.dir.file("out.bin"));
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             EXPECT_EQ(f.readAll(), QByteArray(1, char(200)));
         }},
        {"file deleted without a question",
         [](DispatchTest &t) {
             FileCell(5, "gone.txt")(t);
             t.write("gone.txt", "x");
         },
         icons({{Files, MinusOp, Digit(5), Freeze}}),
         [](DispatchTest &t) { EXPECT_FALSE(QFile::exists(t.dir.file("gone.txt"))); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before(*this);
        ProgramBuilder p;
        c.program(p);
        run(p);
        EXPECT_EQ(h.errorText(), "");
        // The program must have come to its own end within the steps allowed, not merely be free
        // of errors so far.
        EXPECT_FALSE(h.running());
        c.check(*this);
    }
}

TEST_F(DispatchTest, FileWithATableEntry_IsLaunched)
{
    write("notes.txt", "x");
    ProgramBuilder p;
    p.add({Files, Digit(2)});
    h.start(p);
    // Filled after start and before the first step; program row 2 is cell 1.
    Document().ResourceTable.cell(ColumnFiles, 1) = ShortString("notes.txt");
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    // ASSERT and not EXPECT, because the lines below read the first call and must not run on an
    // empty list.
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_NE(shell.calls[0].find("OpenDocument("), std::string::npos) << shell.calls[0];
    EXPECT_NE(shell.calls[0].find(dir.file("notes.txt").toStdString()), std::string::npos) << shell.calls[0];
}

TEST_F(DispatchTest, BadFileNumber_IsTheFileNumberError)
{
    ProgramBuilder p;
    p.add(Files).number(202);
    run(p);
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 10);
    // The number is refused before anything is opened, so the shell must not have been asked at
    // all.
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(DispatchTest, XorStatement_KeepsTheValueItRead)
{
    ProgramBuilder p;
    p.add({CmdXor, Digit(9)});
    run(p);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(StepLoopState().XorModeValue, 9);
}

// A bank of items whose pixels are all one colour, so that the scene cell shows what was put.
void InstallBankFive()
{
    test::SceneFixture::InstallBank(5, [](int, int, int) { return test::Palette(4); },
                                    [](int) { return uint8_t{255}; });
}

TEST(DispatchConjure, Item_IsPutInTheCellAhead)
{
    // Has to come before InstallBankFive, which fills the bank state that is current at that
    // moment; when the test ends the scope takes the bank away with it.
    TCurrent<TBankState>::Scoped banks;
    InstallBankFive();
    TRunHarness h;
    ProgramBuilder p;
    p.add(5003);
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    // The character stands in column 1 of row 10 facing east: the cell ahead is (1, 9).
    EXPECT_EQ(RunSceneRecord().cell(1, 9), 5003);
}

TEST(DispatchConjure, ItemAtAPosition_IsPutThere)
{
    TCurrent<TBankState>::Scoped banks;
    InstallBankFive();
    TRunHarness h;
    ProgramBuilder p;
    // A position in cells, column 4 and row 2 counted from 0.
    p.add({5007, CellX, Digit(4), CellY, Digit(2)});
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(RunSceneRecord().cell(4, 2), 5007);
}

TEST(DispatchConjure, ItemOfABankThatCannotBeLoaded_IsTheItemError)
{
    TCurrent<TBankState>::Scoped banks;
    test::ScopedUserFolders folders;
    TRunHarness h;
    ProgramBuilder p;
    // Code 17003 is item 3 of bank 17. That bank is not installed here, so the item cannot be put
    // and the run stops with the item error.
    p.add(17003);
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorClass(), "EItemError");
}

TEST_F(DispatchTest, ConjureWithDrawingOptions_DrawsTheItemWithThem)
{
    // Bank 5 is colour 4 throughout: with colour 4 transparent the item is put but not seen.
    ProgramBuilder p;
    p.add({5003, CmdTransparent, TextPaletteColour, Digit(4)});
    run(p);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(RunSceneRecord().cell(1, 9), 5003);
    // Cell (1, 9) starts at pixel x = 39 and y = 9 * 29 = 261. The item is in the cell although
    // none of its pixels show.
    EXPECT_EQ(Lit(39, 9 * 29, 39, 29), 0);
    // The counterpart without options: the same item now shows in colour 4, which proves that the
    // transparency, and not a failed drawing, kept the cell black before.
    run(ProgramBuilder().add(5003));
    EXPECT_EQ(SceneColour(39 + 10, 9 * 29 + 10), 4);
}

TEST(DispatchStatements, StopwatchSpeedAndEsc_SetTheirState)
{
    {
        // Each block has a harness of its own, so that no run depends on what the statement before
        // it has set.
        TRunHarness h;
        ProgramBuilder p;
        p.add({CmdPressed, Stopwatch});
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_TRUE(ProgramTimerState().ProgramStopwatch.running);
    }
    {
        TRunHarness h;
        ProgramBuilder p;
        p.add({CmdSpeed, Digit(3)});
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(StepLoopState().EffectiveSpeed, 3);
    }
    {
        TRunHarness h;
        ProgramBuilder p;
        p.add({KbdEsc, AssignOp, Digit(0)});
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(EventQueueState().EscStopsRun, 0);
    }
}

TEST(DispatchStatements, PackedCharacterState_PlacesAndTurnsTheCharacter)
{
    TRunHarness h;
    ProgramBuilder p;
    // Shown, facing south (direction 2), column 5, row 3.
    p.add(CmdTamrie).number(1 | (1 << 3) | (4 << 5) | (2 << 9));
    // The number is 1 + 8 + 128 + 1024 = 1161. Its fields are 1, 4 and 2, and each comes back one
    // higher: direction 2, column 5 and row 3.
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(RunSceneRecord().column, 5);
    EXPECT_EQ(RunSceneRecord().row, 3);
    EXPECT_EQ(RunSceneRecord().direction, 2);
}

TEST(DispatchAreas, AreaStatement_ChangesTheAreaForTheRun_TheFilesFormKeepsIt)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> head;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"area", {Area}, false},
        {"files area", {Files, Area}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCurrent<TDocument>::Scoped document;
        ProgramBuilder p;
        for (TIconCode code : c.head)
            p.add(code);
        // Area 3 gets the point (5, 6) and the size 70 by 80 in pixels, written digit by digit.
        // The step word behind them shows whether the statement stopped reading at the right word.
        p.add({Digit(3), AssignOp, PixelsPrefix, Digit(5), CommaSeparator, Digit(6), PixelsPrefix, Digit(7), Digit(0),
               CommaSeparator, Digit(8), Digit(0), CmdStep});
        TRunHarness h;
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorText(), "");
        // The statement after it ran too.
        EXPECT_EQ(RunSceneRecord().column, 2);
        const TAreaRecord set{1, 5, 6, 70, 80};
        // Areas count from 1 in a program and from 0 in the document, so area 3 is entry 2.
        EXPECT_EQ(Document().Areas[2], set);
        // Until here both forms look the same. Ending the run takes back the plain form, while the
        // files form stays and marks the program as modified.
        h.finish();
        EXPECT_EQ(Document().Areas[2].defined, c.kept ? 1 : 0);
        EXPECT_EQ(Document().ProgramModified, c.kept);
    }
}

TEST(DispatchAreas, BadAreaNumber_IsTheAreaError)
{
    TCurrent<TDocument>::Scoped document;
    test::ScriptedHost host;
    TScopedHost installed{host};
    // The user stops the program, and is told it was stopped.
    host.answer(TMsgAnswer::Yes).answer(TMsgAnswer::Ok);
    TRunHarness h;
    ProgramBuilder p;
    p.add(Area).number(201).add({AssignOp, PixelsPrefix, Digit(1), CommaSeparator, Digit(2)});
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorClass(), "EAreaError");
    EXPECT_FALSE(h.running());
    ASSERT_GE(host.messageTexts().size(), 1u);
    EXPECT_TRUE(host.messageTexts()[0].startsWith(QStringLiteral("Obszar nr201 ")));
    h.finish();
    // The first message came during the run and this one comes from finish, so both answers
    // scripted above are needed, in that order.
    EXPECT_EQ(host.messageTexts().size(), 2u);
    EXPECT_TRUE(host.scriptDone());
}

TEST(DispatchLoops, ForLoop_StepsItsVariableUpToTheEnd)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> body;
    };
    const std::vector<Case> cases = {
        {"a block", {BlockOpen, CmdStep, BlockClose}},
        {"one statement", {CmdStep}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h;
        ProgramBuilder p;
        p.add({ForCycle, Global1, AssignOp, Digit(1), CommaSeparator, Digit(3)});
        for (TIconCode code : c.body)
            p.add(code);
        h.start(p);
        // The limit leaves room for all three rounds and the last test; the check for running
        // below would fail if the program were cut off.
        h.run(20);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_FALSE(h.running());
        // The character starts in column 1 and steps once for each of the values 1, 2 and 3.
        EXPECT_EQ(RunSceneRecord().column, 4);
        // The test that ends the loop has stepped past the end.
        EXPECT_EQ(h.number(Global1), 4);
    }
}

TEST_F(DispatchTest, InfinityBeforeAnAssignment_IsTheStackStatement)
{
    // A = 7, stack 1 =, A = 5, then infinity = stack 1: the live variables from stack 1 again.
    ProgramBuilder p;
    p.add({Global1, AssignOp, Digit(7), EndOfLine, Heap, Digit(1), AssignOp, EndOfLine, Global1, AssignOp, Digit(5),
           EndOfLine, CmdInfinity, AssignOp, Heap, Digit(1)});
    run(p);
    EXPECT_EQ(h.errorText(), "");
    // The file shows that the first stack statement saved the variables. The 7 below shows that
    // the second read them back, since without it the variable would still be 5.
    EXPECT_TRUE(QFile::exists(dir.file("hra.V01")));
    EXPECT_EQ(h.number(Global1), 7);
}

TEST_F(DispatchTest, TextAsAStatement_IsWrittenInFrontOfTheCharacter)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"a literal", ProgramBuilder().literal("\"Ala"), true},
        // A text variable with nothing in it writes nothing, from the same place.
        {"a text variable", ProgramBuilder().add(208001), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        h.start(c.program);
        RunSceneState().SceneBackground = TRaster(SceneWidth, SceneHeight, PalettePixel(0));
        // The cursor is put far from the character on purpose. A text written at the old cursor
        // would light pixels at (300, 100), which the check below would catch.
        RunState().OutputCursor.X = 300;
        RunState().OutputCursor.Y = 100;
        h.run(10);
        EXPECT_EQ(h.errorText(), "");
        // The character stands in column 1 of row 10 facing east: the output starts in that
        // cell and the cursor ends behind what was written.
        EXPECT_EQ(Lit(39, 9 * 29, 39, 29) > 0, c.drawn);
        EXPECT_EQ(Lit(300, 100, 39, 29), 0);
        EXPECT_EQ(RunState().OutputCursor.X > 39, c.drawn);
        EXPECT_GE(RunState().OutputCursor.X, 39);
        EXPECT_EQ(RunState().OutputCursor.Y, 9 * 29);
        EXPECT_EQ(RunState().OutputCursor.Shown, 0);
    }
}

TEST_F(DispatchTest, SkippedTextOutputsAndTypedCharacters_PassTheirArguments)
{
    struct Case {
        const char *name;
        std::function<void(ProgramBuilder &)> statement;
    };
    const std::vector<Case> cases = {
        {"a text at a position with a font",
         [](ProgramBuilder &p) { p.literal("\"Ala").add({PixelsPrefix, Digit(1), CommaSeparator, Digit(2), OTFont}); }},
        {"a text variable",
         [](ProgramBuilder &p) { p.add({208001, PixelsPrefix, Digit(1), CommaSeparator, Digit(2)}); }},
        {"a typed character at a position",
         [](ProgramBuilder &p) {
             p.add({KbdChar, Digit(6), Digit(5), PixelsPrefix, Digit(1), CommaSeparator, Digit(2)});
         }},
        {"a mapping", [](ProgramBuilder &p) { p.add({KbdChar, AssignOp, Digit(0), 5001}); }},
        {"an area",
         [](ProgramBuilder &p) { p.add({Area, Digit(2), AssignOp, PixelsPrefix, Digit(1), CommaSeparator,
                                        Digit(2)}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TCurrent<TDocument>::Scoped document;
        // if 0 { statement } marker = 7
        ProgramBuilder p;
        // The block is not run, but its words still have to be passed over correctly. If a
        // statement took too few or too many of them, the block end would be missed and the marker
        // behind it would not become 7.
        p.add({CmdIf, Digit(0), BlockOpen});
        c.statement(p);
        p.add({BlockClose, EndOfLine, Global1, AssignOp, Digit(7)});
        run(p);
        EXPECT_EQ(h.errorText(), "");
        // Nothing was written or put on the scene.
        EXPECT_EQ(Lit(0, 0, SceneWidth, SceneHeight), 0);
        // The two neighbouring cells start out alike, so an item put in front of the character
        // would make them differ.
        EXPECT_EQ(RunSceneRecord().cell(1, 9), RunSceneRecord().cell(2, 9));
        EXPECT_EQ(h.number(Global1), 7);
        EXPECT_FALSE(Document().Areas[1].defined);
    }
}

TEST(DispatchPointer, MousePointerStatement_MovesThePointerToAPoint)
{
    TRunHarness h;
    ProgramBuilder p;
    p.add({MousePointer, PixelsPrefix}).number(100).add(CommaSeparator).number(50);
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    // Exactly one move is allowed; the search below then proves its coordinates.
    EXPECT_EQ(h.host.count("MovePointerTo"), 1);
    EXPECT_NE(std::find(h.host.calls.begin(), h.host.calls.end(), "MovePointerTo(100, 50)"), h.host.calls.end());
    // The pointer record has to follow as well. One coordinate is taken from the Down pair and one
    // from the Up pair, so both pairs must have been written.
    EXPECT_EQ(RunState().MousePositions[MousePointerRecord].DownX, 100);
    EXPECT_EQ(RunState().MousePositions[MousePointerRecord].UpY, 50);
}

TEST(DispatchTypedCharacter, MappedCharacter_IsPutAsItsItemInFrontOfTheCharacter)
{
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TTextOutputState>::Scoped text;
    InstallBankFive();
    TRunHarness h;
    ProgramBuilder p;
    // Half 0 from item 5001: "A" (65) is item 5066, "B" typed is 5067.
    p.add({KbdChar, AssignOp, Digit(0), 5001, EndOfLine, KbdChar}).number(65).add(EndOfLine);
    // No character number is given, so the last typed one is used. The point (117, 29) lies in
    // cell (3, 1), because 117 / 39 = 3 and 29 / 29 = 1.
    p.add({KbdChar, PixelsPrefix}).number(117).add(CommaSeparator).number(29);
    h.start(p);
    // Has to be set after start and before the run, so that it is the last event when the
    // statement asks for it. "B" is 66, and 5001 + 66 gives item 5067.
    EventQueueState().EventQueue->SetLastEvent(TInputEvent{EventCharacter, 'B'});
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(RunSceneRecord().cell(1, 9), 5066);
    EXPECT_EQ(RunSceneRecord().cell(3, 1), 5067);
    // Half 0 fills both halves, the second from the item 1000 further on: 5001 + 1000 = 6001.
    EXPECT_EQ(TextOutputState().ItemFontTable[1].base, 6001);
}

TEST(DispatchTypedCharacter, MappingForms_SetTheirHalves)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> words;
        TItemFontEntry first, second;
    };
    // Half 1 or 2 must leave the other entry untouched, which is why both are checked in every
    // case. A half without an item has to end switched off, with base 0.
    const std::vector<Case> cases = {
        {"both halves", {Digit(0), 5001}, {5001, 1}, {6001, 1}},
        {"the first half", {Digit(1), 5001}, {5001, 1}, {0, 0}},
        {"the second half from any item with a number", {Digit(2), AnyObject, Digit(7)}, {0, 0}, {7, 1}},
        {"no item turns it off", {Digit(1)}, {0, 0}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh map for each case; otherwise a half set by one case would still be there in the
        // next.
        TCurrent<TTextOutputState>::Scoped text;
        TRunHarness h;
        ProgramBuilder p;
        p.add({KbdChar, AssignOp});
        for (TIconCode code : c.words)
            p.add(code);
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorText(), "");
        const auto &map = TextOutputState().ItemFontTable;
        EXPECT_EQ(map[0].base, c.first.base);
        EXPECT_EQ(map[0].enabled, c.first.enabled);
        EXPECT_EQ(map[1].base, c.second.base);
        EXPECT_EQ(map[1].enabled, c.second.enabled);
    }
}

TEST(DispatchTypedCharacter, BadHalfOrUnloadableItem_StopTheRun)
{
    {
        TRunHarness h;
        ProgramBuilder p;
        // The halves are 0 for both, 1 and 2, so 3 is the first number that has no meaning.
        p.add({KbdChar, AssignOp, Digit(3), 5001});
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorClass(), "ESyntaxError");
        EXPECT_EQ(h.errorText(), Text(2120));
    }
    {
        TCurrent<TBankState>::Scoped banks;
        TCurrent<TTextOutputState>::Scoped text;
        test::ScopedUserFolders folders;
        TRunHarness h;
        ProgramBuilder p;
        // Character 65 would become item 17001 + 65 = 17066 of bank 17, which is not installed in
        // this scope, so the run must end with the item error.
        p.add({KbdChar, AssignOp, Digit(0), 17001, EndOfLine, KbdChar}).number(65);
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorClass(), "EItemError");
    }
}

TEST(DispatchTypedCharacter, UnmappedCharacter_IsWrittenAsText)
{
    TRunHarness h;
    ProgramBuilder p;
    p.add({KbdChar}).number(65);
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    // Something of the letter lies in the cell in front of the character; the scene was empty.
    const TRaster &scene = RunSceneState().SceneBackground;
    int lit = 0;
    // The bounds are those of cell (1, 9): x from 39 to 77 and y from 261 to 289. The mask leaves
    // out the top byte of a pixel, so just its colour decides.
    for (int y = 9 * 29; y < 10 * 29; ++y)
        for (int x = 39; x < 78; ++x)
            lit += (scene.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(lit, 0);
    // The character must be drawn as pixels only: the cell in the scene record stays like its
    // neighbour, with no item put into it.
    EXPECT_EQ(RunSceneRecord().cell(1, 9), RunSceneRecord().cell(2, 9));
}

} // namespace
} // namespace tamrie
