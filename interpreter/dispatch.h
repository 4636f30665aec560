// The dispatch of one statement: a chain of tests on CurrentCommand, each of which either
// carries the statement out (and sets CurrentCommand to -1) or lets the later tests see it.
//
// The statement groups that other parts of the program carry out (drawing, text output,
// pictures, files and folders, media players, the launcher, video, the picture editor) are
// reached through one interface each, installed in its service slot by the code that builds
// it. Until then the interface's own methods stop the run with a run error naming the
// statement, so a program that uses such a statement fails clearly instead of doing nothing.
#pragma once

#include <cstdint>
#include <exception>

#include "core/neighbours/service_slot.h"
#include "core/program_buffer.h"
#include "core/shared_helpers.h"
#include "interpreter/step_loop.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

// Raises the run error of a statement whose group is not available: RunPos at the statement.
[[noreturn]] void RaiseStatementUnavailable();

// Drawing: xor mode, shapes and points, fonts of text output.
class TDrawingStatements {
public:
    virtual ~TDrawingStatements() = default;
    // The value of the xor-mode statement 200058.
    virtual int32_t ReadXorModeValue() { RaiseStatementUnavailable(); }
    // The shape statements (code mod 1000: 44, 123, 125..128).
    virtual void ExecuteShapeCommand(int32_t shape) { (void)shape; RaiseStatementUnavailable(); }
    // The font statement 200130.
    virtual void ExecuteFontCommand() { RaiseStatementUnavailable(); }
    virtual void SkipShapeCommand() { RaiseStatementUnavailable(); }
    virtual void SkipFontArguments() { RaiseStatementUnavailable(); }
};

// Text output onto the scene: a text as a statement, the output cursor.
class TTextOutputStatements {
public:
    virtual ~TTextOutputStatements() = default;
    virtual void ExecuteOutTextCommand() { RaiseStatementUnavailable(); }
    // 200237: places the output cursor.
    virtual void ExecuteSetPositionCommand(TIconCode code) { (void)code; RaiseStatementUnavailable(); }
    virtual void SkipTextOutputArguments() { RaiseStatementUnavailable(); }
};

// Scene, bank and picture statements.
class TPictureStatements {
public:
    virtual ~TPictureStatements() = default;
    // 200029, 200090, 200228, 200229.
    virtual void ExecuteScreenCommand(TIconCode code) { (void)code; RaiseStatementUnavailable(); }
    // 200209 followed by "=".
    virtual void ExecuteLoadBanksCommand() { RaiseStatementUnavailable(); }
    virtual void SkipScreenCommand() { RaiseStatementUnavailable(); }
    virtual void SkipLoadBanksCommand() { RaiseStatementUnavailable(); }
};

// Files and folders of a running program.
class TFileStatements {
public:
    virtual ~TFileStatements() = default;
    // The files statement 200116 (its reader stands behind the icon).
    virtual void ExecuteFilesStatement(const TStepContext &ctx) { (void)ctx; RaiseStatementUnavailable(); }
    // 200120.
    virtual void ExecuteFolderCommand() { RaiseStatementUnavailable(); }
    // 200118: true when the statement changed a table cell.
    virtual bool ExecuteTableCellStatement() { RaiseStatementUnavailable(); }
    // 200113, 200115, 200149 followed by a file: true when a file's date was set.
    virtual bool SetFileDate() { return false; }
    // 200122 followed by an assignment.
    virtual void ExecuteFileAttributeStatement() { RaiseStatementUnavailable(); }
    virtual void SkipFileStatement() { RaiseStatementUnavailable(); }
    virtual void SkipFileAttributeStatement() { RaiseStatementUnavailable(); }
    virtual void SkipTableCellRef() { RaiseStatementUnavailable(); }
};

// The media players' statements beyond the channels: none reach the dispatch until the media
// players are built; the channels themselves answer "no device".
class TMediaStatements {
public:
    virtual ~TMediaStatements() = default;
    // The WAVE, MIDI and CD statements (channel 0, 1, 2); repetitions MaxInt for endless.
    virtual void ExecuteMediaStatement(int32_t channel, int32_t repetitions)
    {
        (void)channel;
        (void)repetitions;
        RaiseStatementUnavailable();
    }
    virtual void SkipMediaStatement() { RaiseStatementUnavailable(); }
};

// The launcher: opening resource-table entries with their default application.
class TLauncherStatements {
public:
    virtual ~TLauncherStatements() = default;
    virtual void LaunchTableEntry() { RaiseStatementUnavailable(); }
};

// Video: 200226.
class TVideoStatements {
public:
    virtual ~TVideoStatements() = default;
    virtual void ExecuteVideoCommand() { RaiseStatementUnavailable(); }
    virtual void SkipVideoCommand() { RaiseStatementUnavailable(); }
};

// The picture editor opened by a running program: 200210.
class TPictureEditorStatements {
public:
    virtual ~TPictureEditorStatements() = default;
    virtual void ExecutePaintObjectCommand() { RaiseStatementUnavailable(); }
};

// The variables panel below the scene. Not a statement: without it nothing is refreshed.
class TWatchPanelService {
public:
    virtual ~TWatchPanelService() = default;
    // index -1: the whole panel.
    virtual void RefreshWatchPanel(int32_t index) { (void)index; }
    // The panel is being painted: slices wait.
    virtual bool BeingPainted() const { return false; }
};

using DrawingStatementsSlot = TServiceSlot<TDrawingStatements>;
using TextOutputStatementsSlot = TServiceSlot<TTextOutputStatements>;
using PictureStatementsSlot = TServiceSlot<TPictureStatements>;
using FileStatementsSlot = TServiceSlot<TFileStatements>;
using MediaStatementsSlot = TServiceSlot<TMediaStatements>;
using LauncherStatementsSlot = TServiceSlot<TLauncherStatements>;
using VideoStatementsSlot = TServiceSlot<TVideoStatements>;
using PictureEditorStatementsSlot = TServiceSlot<TPictureEditorStatements>;
using WatchPanelServiceSlot = TServiceSlot<TWatchPanelService>;

inline TDrawingStatements &DrawingStatements() { return DrawingStatementsSlot::get(); }
inline TTextOutputStatements &TextOutputStatements() { return TextOutputStatementsSlot::get(); }
inline TPictureStatements &PictureStatements() { return PictureStatementsSlot::get(); }
inline TFileStatements &FileStatements() { return FileStatementsSlot::get(); }
inline TMediaStatements &MediaStatements() { return MediaStatementsSlot::get(); }
inline TLauncherStatements &LauncherStatements() { return LauncherStatementsSlot::get(); }
inline TVideoStatements &VideoStatements() { return VideoStatementsSlot::get(); }
inline TPictureEditorStatements &PictureEditorStatements() { return PictureEditorStatementsSlot::get(); }
inline TWatchPanelService &WatchPanel() { return WatchPanelServiceSlot::get(); }

// The routines of the other parts of the interpreter and of the run-time library that the step
// loop, the block machinery and the skipper call, gathered in one place: each calls the routine
// of its name, or, where that routine is not part of the program yet, stops the run as an
// unavailable statement (a query answers as if its statement form were absent).
namespace links {
bool ConditionHolds();
bool ForLoopTest();
// The for loop's start flag is cleared when a for loop goes round again.
void ClearForStart();
bool ExecuteSwitch();
void SkipCaseValues();
void SkipSwitch();
TValueKind ReadComparisonOperand(double &value);
bool IsAssignmentAhead();
void ExecuteAssignment();
void BindHelperArguments();
int SkipVariableReference(bool stopOnKindChange);
int ReadAssignmentOperator();
void DimensionArray(TIconCode code);
void EndHelperCallWait();
void ReadMediaRangeArgs(THeapShortString &cell, bool &owned);
int32_t StartMediaChannel(int32_t channel, const ShortString &cell, int32_t repeats);
ShortString CdTrackCell(int32_t track);
void MediaChannelCommand(int32_t channel, int32_t op);
void ReadOptionalIntArg(uint8_t mode, int32_t &value, int32_t defaultValue);
bool ReadIntArgument(uint8_t mode, int32_t &value);
uint8_t ReadNumberArgument(uint8_t mode, bool allowTimes, double &value);
bool CanFollowRepeatCount();
uint8_t SkipIntegerExpression(uint8_t mode);
void ExecuteWaitForInput(bool withTime);
void ExecuteWaitKeyTime();
void ExecuteBreak();
void ExecuteExit();
void SetCharacterDirection(TIconCode &command);
void SetMousePointer();
// The error handler of the run: shows the error, and ends the run unless it may go on.
void RunErrorHandler(std::exception_ptr error);
} // namespace links

// Carries out CurrentCommand. synthesized: the command is a block end the fetch made up.
void DispatchStatement(TStepContext &ctx, bool synthesized);

// Whether a fetched value code starts a repeat count.
bool StartsRepeatCount(TIconCode code);

} // namespace tamrie
