// The dispatch of one statement: a chain over CurrentCommand that walks the statement table
// (interpreter/statement_table.h), whose rows either carry the statement out (and set
// CurrentCommand to -1) or let the later rules see it.
//
// The statement groups that other parts of the program carry out (drawing, text output,
// pictures, files and folders, media players, the launcher, video, the picture editor) are
// reached through one interface each, installed in its service slot by the code that builds
// it. Until then the interface's own methods stop the run with a run error naming the
// statement, so a program that uses such a statement fails clearly instead of doing nothing.
#pragma once

#include <cstdint>
#include <exception>

#include <QPoint>
#include <QRect>

#include "platform/service_slot.h"
#include "core/program_buffer.h"
#include "core/shared_helpers.h"
#include "interpreter/step_loop.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

// Raises the run error of a statement whose group is not available: RunPos at the statement.
[[noreturn]] void RaiseStatementUnavailable();

struct TOutputStyle;

// Which method serves which statement, by the code of the statement's first icon. "Scan" methods
// are the skipper's: they only move RunPos (effects off), the way a statement that is not carried
// out is passed over. Unless said otherwise a method starts with RunPos on the word after the
// statement's command, with that word fetched (TokenCode), and leaves RunPos behind what it read.
// Values the groups give to expressions and conditions (file values, the font value, stack
// values, ...) are reached by the numeric and condition readers, not through these interfaces.

// Drawing on the scene's background.
//   ShapeSpray, ShapeEllipse, ShapeRectangle..ShapeFill
//                                   ExecuteShapeCommand(code mod 1000); scan: SkipShapeCommand
//   Files n (nothing behind it)     ExecuteShowFileCommand(slot): the file's text on the scene
class TDrawingStatements {
public:
    virtual ~TDrawingStatements() = default;
    virtual void ExecuteShapeCommand(int32_t shape) { (void)shape; RaiseStatementUnavailable(); }
    virtual void SkipShapeCommand() { RaiseStatementUnavailable(); }
    // slot 0..199, or 200 for the named file; a negative slot deletes the file of -slot instead.
    virtual void ExecuteShowFileCommand(int32_t slot) { (void)slot; RaiseStatementUnavailable(); }
};

// Text output onto the scene and the output font.
//   a text value as a statement (Num2Str, Events, KbdCode2Char, StrToUpper, StrToLower, text
//   literals and variables, ...)
//                                   ExecuteOutTextCommand: the step loop has given the value back
//                                   (RunPos on it) and placed the output cursor in front of the
//                                   character; scan: the step loop's SkipTextOutputArguments
//   OTFont                          ExecuteFontCommand; scan: SkipFontArguments
//   OutText ... OTFont (position statement of the output cursor, runtime/coordinates)
//                                   ReadFontArguments(style), RunPos on the word after OTFont
class TTextOutputStatements {
public:
    virtual ~TTextOutputStatements() = default;
    virtual void ExecuteOutTextCommand() { RaiseStatementUnavailable(); }
    virtual void ExecuteFontCommand() { RaiseStatementUnavailable(); }
    virtual void SkipFontArguments() { RaiseStatementUnavailable(); }
    virtual void ReadFontArguments(TOutputStyle &style) { (void)style; RaiseStatementUnavailable(); }
};

// Scene, bank and picture statements, and the drawing options of pictures and conjured items.
//   Screen, CmdPicture, BankPicture, BuildScene
//                                   ExecuteScreenCommand(code); scan: SkipScreenCommand (also
//                                   for "-" in front of Screen / CmdPicture)
//   Objects CmdEqual                ExecuteLoadBanksCommand (RunPos behind the CmdEqual);
//                                   scan Objects: SkipLoadBanksCommand
//   CmdXor                          ReadXorModeValue: the step loop keeps it as XorModeValue
//   a conjured item (the step loop's conjure statement, after its item and position)
//                                   ReadDrawModeOptions; scan: SkipDrawModeOptions
//   the animated-item statement's transparency (after CmdTransparent)
//                                   ReadTransparencyArgument
class TPictureStatements {
public:
    virtual ~TPictureStatements() = default;
    virtual void ExecuteScreenCommand(TIconCode code) { (void)code; RaiseStatementUnavailable(); }
    virtual void SkipScreenCommand() { RaiseStatementUnavailable(); }
    virtual void ExecuteLoadBanksCommand() { RaiseStatementUnavailable(); }
    virtual void SkipLoadBanksCommand() { RaiseStatementUnavailable(); }
    // 0..15, default 6.
    virtual int32_t ReadXorModeValue() { RaiseStatementUnavailable(); }
    // The optional xor keyword and transparency around a conjured item or picture. drawMode comes
    // in as the xor value in force and may be changed; transparent is set when the result is -2;
    // point is the reference point of the modes -3 and -4. Gives the transparency mode
    // (defaultTransparency when none is written).
    virtual int32_t ReadDrawModeOptions(int32_t defaultTransparency, int32_t &drawMode, bool &transparent,
                                        QPoint &point)
    {
        (void)defaultTransparency;
        (void)drawMode;
        (void)transparent;
        (void)point;
        RaiseStatementUnavailable();
    }
    virtual void SkipDrawModeOptions() { RaiseStatementUnavailable(); }
    // Only when CmdTransparent follows: sets mode (-1 none, -2 the item's own colour, -3 the colour
    // at point, -4 its bottom-left pixel, or a colour) and point. Gives mode as it came in.
    virtual int32_t ReadTransparencyArgument(int32_t &mode, QPoint &point)
    {
        (void)mode;
        (void)point;
        RaiseStatementUnavailable();
    }
};

// Files and folders of a running program, the resource table's cells and the variable stacks.
// The files statement (Files) itself is the step loop's: it reads the slot and calls these.
//   Files (look-ahead)              IsFileReadAhead(advance): the file is read as a value
//   Files (scan)                    IsFileOperandAhead with RunPos on the Files word; then
//                                   SkipFileSlotArgument, or SkipFileAttributeStatement
//   Files -n                        FileNameOfNumber(slot) for the question, DeleteFileOfNumber(slot)
//   Files n FFAtributes ...         SetFileAttributes(slot), RunPos behind the FFAtributes
//   Files n =, <, position, Area    ExecuteFileAssignment(slot)
//   Files n, value or separator     ExecuteFileCommand(slot)
//   FFAtributes n =/+=/-= text      SetFileAttributes(slot) after the step loop's ReadFileSlotArgument;
//                                   scan: SkipFileSlotArgument, then the operator and SkipTextExpression
//   Folders                         ExecuteFolderCommand; scan: SkipFileAttributeStatement
//   MultimediaTable cell = text     SetTableCell, RunPos on the word after MultimediaTable;
//                                   scan and look-ahead: SkipTableCellRef
//   TimeOf, DateOf, DateTime Files  SetFileDate(command): sets command to -1 when it set a date
//   Heap                            ExecuteStackCommand(declined)
//   FileLength, FileCount (scan)    SkipAssignmentTail
//   scan helpers of many statements SkipFileSlotArgument, SkipNumberArgument, SkipTextExpression
class TFileStatements {
public:
    virtual ~TFileStatements() = default;
    // advance: RunPos is on the Files word; otherwise on the word after it. Nothing is moved.
    virtual bool IsFileReadAhead(bool advance) { (void)advance; RaiseStatementUnavailable(); }
    // RunPos on the Files word; nothing is moved.
    virtual bool IsFileOperandAhead() { RaiseStatementUnavailable(); }
    virtual ShortString FileNameOfNumber(int32_t slot) { (void)slot; RaiseStatementUnavailable(); }
    virtual void DeleteFileOfNumber(int32_t slot) { (void)slot; RaiseStatementUnavailable(); }
    virtual void SetFileAttributes(int32_t slot) { (void)slot; RaiseStatementUnavailable(); }
    virtual void ExecuteFileAssignment(int32_t slot) { (void)slot; RaiseStatementUnavailable(); }
    virtual void ExecuteFileCommand(int32_t slot) { (void)slot; RaiseStatementUnavailable(); }
    virtual void ExecuteFolderCommand() { RaiseStatementUnavailable(); }
    virtual void SetTableCell() { RaiseStatementUnavailable(); }
    virtual void SetFileDate(TIconCode &command) { (void)command; RaiseStatementUnavailable(); }
    // True when it handled the statement; declined when the stack icon stands for a value.
    virtual bool ExecuteStackCommand(bool &declined) { (void)declined; RaiseStatementUnavailable(); }
    virtual void SkipTableCellRef() { RaiseStatementUnavailable(); }
    virtual void SkipFileAttributeStatement() { RaiseStatementUnavailable(); }
    virtual void SkipFileSlotArgument() { RaiseStatementUnavailable(); }
    virtual void SkipNumberArgument() { RaiseStatementUnavailable(); }
    virtual void SkipTextExpression() { RaiseStatementUnavailable(); }
    virtual void SkipAssignmentTail() { RaiseStatementUnavailable(); }
};

// The media players. The WAVE, MIDI and CD statements (MediaWave..CDSong) are the step loop's and
// reach the players through the media channels (interpreter/media_channels.h); what is left here
// is the hook the step loop consults at every step.
class TMediaStatements {
public:
    virtual ~TMediaStatements() = default;
    // A player may hold the next step back; none does.
    virtual bool IsStepHeld() { return false; }
};

// The launcher: a file, application or address entry opened with its default application.
//   Files n with nothing behind it, when the file's table cell (or the named file) is not empty
class TLauncherStatements {
public:
    virtual ~TLauncherStatements() = default;
    virtual int32_t LaunchTableEntry(const ShortString &entry, bool relativeToProgramFolder)
    {
        (void)entry;
        (void)relativeToProgramFolder;
        RaiseStatementUnavailable();
    }
};

// Video.
//   AVIFiles                        ExecuteVideoCommand(false, 0, empty, false); scan: SkipVideoCommand
//   a video as the target of a Screen statement: the picture statements call it with their area
class TVideoStatements {
public:
    virtual ~TVideoStatements() = default;
    // areaGiven: area holds the area (count coordinates) and none is read; fitToArea stretches it.
    virtual void ExecuteVideoCommand(bool areaGiven, int32_t count, const QRect &area, bool fitToArea)
    {
        (void)areaGiven;
        (void)count;
        (void)area;
        (void)fitToArea;
        RaiseStatementUnavailable();
    }
    virtual void SkipVideoCommand() { RaiseStatementUnavailable(); }
};

// The picture editor opened by a running program.
//   PaintObject                     ExecutePaintObjectCommand; scan: the step loop's one argument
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

// Carries out CurrentCommand. synthesized: the command is a block end the fetch made up.
void DispatchStatement(TStepContext &ctx, bool synthesized);

// Whether a fetched value code starts a repeat count.
bool StartsRepeatCount(TIconCode code);

} // namespace tamrie
