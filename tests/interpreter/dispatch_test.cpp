// The dispatch of whole statements: every statement group's statement reaches its method with
// the arguments the step loop reads for it, a group that is not there stops the run, and the
// statements the step loop carries out itself (conjuring, the stopwatch, the speed, Esc).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/bank_slots.h"
#include "core/ui_text.h"
#include "core/document.h"
#include "interpreter/dispatch.h"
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

std::string Text(int n) { return std::string(GetUiText(n).view()); }

// Every group at once: each method notes its name and arguments and ends the program there,
// so that what the statement left unread does not matter.
class TRecordingGroups : public TDrawingStatements,
                         public TTextOutputStatements,
                         public TPictureStatements,
                         public TFileStatements,
                         public TLauncherStatements,
                         public TVideoStatements,
                         public TPictureEditorStatements {
public:
    std::vector<std::string> log;

    void note(const std::string &what)
    {
        log.push_back(what);
        RunItemsLeft() = 0;
    }
    static std::string n(int32_t v) { return std::to_string(v); }

    void ExecuteShapeCommand(int32_t shape) override { note("shape " + n(shape)); }
    void ExecuteShowFileCommand(int32_t slot) override { note("show " + n(slot)); }
    void ExecuteOutTextCommand() override { note("text"); }
    void ExecuteFontCommand() override { note("font"); }
    void ExecuteScreenCommand(TIconCode code) override { note("screen " + n(code)); }
    void ExecuteLoadBanksCommand() override { note("banks"); }
    int32_t ReadXorModeValue() override { return 9; }
    int32_t ReadDrawModeOptions(int32_t defaultTransparency, int32_t &drawMode, bool &transparent,
                                QPoint &point) override
    {
        (void)transparent;
        (void)point;
        NextToken();
        log.push_back("options " + n(defaultTransparency) + " " + n(drawMode));
        return -2;
    }
    bool IsFileReadAhead(bool advance) override
    {
        (void)advance;
        return false;
    }
    ShortString FileNameOfNumber(int32_t slot) override { return ShortString("f" + n(slot)); }
    void DeleteFileOfNumber(int32_t slot) override { note("delete " + n(slot)); }
    void SetFileAttributes(int32_t slot) override { note("attributes " + n(slot)); }
    void ExecuteFileAssignment(int32_t slot) override { note("assignment " + n(slot)); }
    void ExecuteFileCommand(int32_t slot) override { note("command " + n(slot)); }
    void ExecuteFolderCommand() override { note("folder"); }
    void SetTableCell() override { note("cell at " + n(RunPos())); }
    void SkipTableCellRef() override { NextToken(); }
    void SetFileDate(TIconCode &command) override
    {
        note("date " + n(command));
        command = NoCommand;
    }
    bool ExecuteStackCommand(bool &declined) override
    {
        (void)declined;
        note("stack");
        return true;
    }
    int32_t LaunchTableEntry(const ShortString &entry, bool relative) override
    {
        note("launch " + std::string(entry.view()) + (relative ? " relative" : ""));
        return 0;
    }
    void ExecuteVideoCommand(bool areaGiven, int32_t count, const QRect &area, bool fit) override
    {
        note("video " + n(areaGiven) + " " + n(count) + " " + n(area.isNull()) + " " + n(fit));
    }
    void ExecutePaintObjectCommand() override { note("paint"); }
};

class DispatchTest : public ::testing::Test {
protected:
    TRecordingGroups groups;
    DrawingStatementsSlot::Scoped drawing{groups};
    TextOutputStatementsSlot::Scoped textOutput{groups};
    PictureStatementsSlot::Scoped pictures{groups};
    FileStatementsSlot::Scoped files{groups};
    LauncherStatementsSlot::Scoped launcher{groups};
    VideoStatementsSlot::Scoped video{groups};
    PictureEditorStatementsSlot::Scoped paint{groups};
};

TEST_F(DispatchTest, GroupStatements_ReachTheirMethodsWithTheirArguments)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> codes;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"ellipse", {ShapeEllipse}, {"shape 123"}},
        {"fill", {ShapeFill}, {"shape 128"}},
        {"spray", {ShapeSpray}, {"shape 44"}},
        {"font", {OTFont}, {"font"}},
        // The fake logs the word the statement was given by its code.
        {"scene", {Screen}, {"screen 200029"}},
        {"picture", {CmdPicture}, {"screen 200090"}},
        {"build scene", {BuildScene}, {"screen 200229"}},
        {"load banks", {Objects, CmdEqual}, {"banks"}},
        {"video", {AVIFiles}, {"video 0 0 1 0"}},
        {"picture editor", {PaintObject}, {"paint"}},
        {"folder", {Folders}, {"folder"}},
        {"stack", {Heap}, {"stack"}},
        {"attributes", {FFAtributes, Digit(3), AssignOp}, {"attributes 2"}},
        {"table cell", {MultimediaTable, Digit(1), AssignOp, Digit(2)}, {"cell at 1"}},
        {"file date", {DateOf, Files, Digit(1)}, {"date 200115"}}, // logged by its code too
        {"file shown", {Files, Digit(3)}, {"show 2"}},
        {"file attributes", {Files, Digit(3), FFAtributes}, {"attributes 2"}},
        {"file assigned", {Files, Digit(4), AssignOp}, {"assignment 3"}},
        {"file command", {Files, Digit(1), CommaSeparator}, {"command 0"}},
        {"file deleted without a question", {Files, MinusOp, Digit(5), Freeze}, {"delete 4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        groups.log.clear();
        ProgramBuilder p;
        for (TIconCode code : c.codes)
            p.add(code);
        TRunHarness h;
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(groups.log, c.log);
        EXPECT_FALSE(h.running());
    }
}

TEST_F(DispatchTest, FileWithATableEntry_IsLaunched)
{
    TRunHarness h;
    ProgramBuilder p;
    p.add({Files, Digit(2)});
    h.start(p);
    Document().ResourceTable.cell(ColumnFiles, 1) = ShortString("notes.txt");
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(groups.log, std::vector<std::string>{"launch notes.txt relative"});
}

TEST_F(DispatchTest, BadFileNumber_IsTheFileNumberError)
{
    TRunHarness h;
    ProgramBuilder p;
    p.add(Files).number(202);
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 10);
    EXPECT_TRUE(groups.log.empty());
}

TEST_F(DispatchTest, XorStatement_KeepsTheValueItRead)
{
    TRunHarness h;
    ProgramBuilder p;
    p.add(CmdXor);
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(StepLoopState().XorModeValue, 9);
}

TEST(DispatchWithoutGroups, GroupStatement_StopsTheRunAsUnavailable)
{
    // Groups that offer none of their statements, in place of the run's own.
    TDrawingStatements drawing;
    TTextOutputStatements textOutput;
    TPictureStatements pictures;
    TFileStatements files;
    TVideoStatements video;
    TPictureEditorStatements paint;
    DrawingStatementsSlot::Scoped drawingSlot{drawing};
    TextOutputStatementsSlot::Scoped textOutputSlot{textOutput};
    PictureStatementsSlot::Scoped picturesSlot{pictures};
    FileStatementsSlot::Scoped filesSlot{files};
    VideoStatementsSlot::Scoped videoSlot{video};
    PictureEditorStatementsSlot::Scoped paintSlot{paint};
    for (TIconCode code : {ShapeEllipse, OTFont, Screen, AVIFiles, PaintObject, Folders}) {
        SCOPED_TRACE(code);
        TRunHarness h;
        ProgramBuilder p;
        p.add(code);
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorText(), Text(2180));
        EXPECT_EQ(h.errorPos(), 1);
    }
}

// A bank of items whose pixels are all one colour, so that the scene cell shows what was put.
void InstallBankFive()
{
    test::SceneFixture::InstallBank(5, [](int, int, int) { return test::Palette(4); },
                                    [](int) { return uint8_t{255}; });
}

TEST(DispatchConjure, Item_IsPutInTheCellAhead)
{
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
    p.add(17003);
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorClass(), "EItemError");
}

TEST_F(DispatchTest, ConjureWithDrawingOptions_AsksThePictureStatements)
{
    TCurrent<TBankState>::Scoped banks;
    InstallBankFive();
    TRunHarness h;
    ProgramBuilder p;
    p.add({5003, CmdXor});
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(groups.log, std::vector<std::string>{"options -1 5"});
}

TEST(DispatchStatements, StopwatchSpeedAndEsc_SetTheirState)
{
    {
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
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(RunSceneRecord().column, 5);
    EXPECT_EQ(RunSceneRecord().row, 3);
    EXPECT_EQ(RunSceneRecord().direction, 2);
}

constexpr TIconCode Global1 = 203001;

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
        p.add({Digit(3), AssignOp, PixelsPrefix, Digit(5), CommaSeparator, Digit(6), PixelsPrefix, Digit(7), Digit(0),
               CommaSeparator, Digit(8), Digit(0), CmdStep});
        TRunHarness h;
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorText(), "");
        // The statement after it ran too.
        EXPECT_EQ(RunSceneRecord().column, 2);
        const TAreaRecord set{1, 5, 6, 70, 80};
        EXPECT_EQ(Document().Areas[2], set);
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
        h.run(20);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_FALSE(h.running());
        EXPECT_EQ(RunSceneRecord().column, 4);
        // The test that ends the loop has stepped past the end.
        EXPECT_EQ(h.number(Global1), 4);
    }
}

TEST_F(DispatchTest, InfinityBeforeAnAssignment_IsTheStackStatement)
{
    TRunHarness h;
    ProgramBuilder p;
    p.add({CmdInfinity, AssignOp, Digit(1)});
    h.start(p);
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(groups.log, std::vector<std::string>{"stack"});
}

TEST_F(DispatchTest, TextAsAStatement_IsWrittenInFrontOfTheCharacter)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
    };
    const std::vector<Case> cases = {
        {"a literal", ProgramBuilder().literal("\"Ala")},
        {"a text variable", ProgramBuilder().add(208001)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        groups.log.clear();
        TRunHarness h;
        h.start(c.program);
        RunState().OutputCursor.X = 300;
        RunState().OutputCursor.Y = 100;
        h.run(10);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(groups.log, std::vector<std::string>{"text"});
        // The character stands in column 1 of row 10 facing east.
        EXPECT_EQ(RunState().OutputCursor.X, 39);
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
        groups.log.clear();
        TCurrent<TDocument>::Scoped document;
        // if 0 { statement } marker = 7
        ProgramBuilder p;
        p.add({CmdIf, Digit(0), BlockOpen});
        c.statement(p);
        p.add({BlockClose, EndOfLine, Global1, AssignOp, Digit(7)});
        TRunHarness h;
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_TRUE(groups.log.empty());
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
    EXPECT_EQ(h.host.count("MovePointerTo"), 1);
    EXPECT_NE(std::find(h.host.calls.begin(), h.host.calls.end(), "MovePointerTo(100, 50)"), h.host.calls.end());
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
    p.add({KbdChar, PixelsPrefix}).number(117).add(CommaSeparator).number(29);
    h.start(p);
    EventQueueState().EventQueue->SetLastEvent(TInputEvent{EventCharacter, 'B'});
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(RunSceneRecord().cell(1, 9), 5066);
    EXPECT_EQ(RunSceneRecord().cell(3, 1), 5067);
    EXPECT_EQ(TextOutputState().ItemFontTable[1].base, 6001);
}

TEST(DispatchTypedCharacter, MappingForms_SetTheirHalves)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> words;
        TItemFontEntry first, second;
    };
    const std::vector<Case> cases = {
        {"both halves", {Digit(0), 5001}, {5001, 1}, {6001, 1}},
        {"the first half", {Digit(1), 5001}, {5001, 1}, {0, 0}},
        {"the second half from any item with a number", {Digit(2), AnyObject, Digit(7)}, {0, 0}, {7, 1}},
        {"no item turns it off", {Digit(1)}, {0, 0}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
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
        p.add({KbdChar, AssignOp, Digit(0), 17001, EndOfLine, KbdChar}).number(65);
        h.start(p);
        h.run(10);
        EXPECT_EQ(h.errorClass(), "EItemError");
    }
}

TEST(DispatchTypedCharacter, UnmappedCharacter_IsWrittenAsText)
{
    TCurrent<TTextOutputState>::Scoped text;
    TRunHarness h;
    ProgramBuilder p;
    p.add({KbdChar}).number(65);
    h.start(p);
    InitTextOutputRunState();
    h.run(10);
    EXPECT_EQ(h.errorText(), "");
    // Something of the letter lies in the cell in front of the character; the scene was empty.
    const TRaster &scene = RunSceneState().SceneBackground;
    int lit = 0;
    for (int y = 9 * 29; y < 10 * 29; ++y)
        for (int x = 39; x < 78; ++x)
            lit += (scene.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(lit, 0);
    EXPECT_EQ(RunSceneRecord().cell(1, 9), RunSceneRecord().cell(2, 9));
}

} // namespace
} // namespace tamrie
