// The statement table. The rows stand in the chain's order (statement_dispatch.cpp walks it);
// the few words whose rows decline (and so overlap with the chain's general rules or with later
// rows) are read by the chain in that order, which is what decides between them.
#include "interpreter/statement_table.h"

#include <array>
#include <vector>

#include <QRect>

#include "interpreter/statement_routines.h"
#include "interpreter/dispatch.h"
#include <climits>
#include "core/document.h"
#include "core/program_file.h"
#include "core/icon_codes.h"
#include "core/ui_text.h"
#include "core/resource_table.h"
#include "core/shared_helpers.h"
#include "core/interfaces/run_host.h"
#include "interpreter/blocks.h"
#include "core/bank_slots.h"
#include "core/file_confirm.h"
#include "interpreter/character.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/animated_items.h"
#include "interpreter/positions.h"
#include "runtime/argument_readers.h"
#include "runtime/assignment.h"
#include "runtime/coordinates.h"
#include "interpreter/file_arguments.h"
#include "interpreter/file_commands.h"
#include "interpreter/file_selection.h"
#include "interpreter/helper_calls.h"
#include "interpreter/lookups.h"
#include "interpreter/media_channels.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "interpreter/program_walk.h"
#include "interpreter/numbers.h"
#include "interpreter/statement_skip.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "core/token_state.h"
#include "platform/host.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"
#include "runtime/text_values.h"
#include "interpreter/conditions.h"
#include "interpreter/switch_statement.h"
#include "runtime/arrays.h"
#include "interpreter/character.h"
#include "interpreter/statement_routines.h"
#include "interpreter/statement_skip.h"
#include "runtime/variables.h"
#include "language/evaluation_errors.h"
#include "runtime/text_output.h"
#include "runtime/picture_options.h"
#include "runtime/picture_commands.h"
#include "runtime/media_video.h"
#include "runtime/drawing_shapes.h"
#include "runtime/drawing_fonts.h"

namespace tamrie {

namespace {

using enum TStatementOutcome;
using enum TChainStage;

// Pairs the words that can begin a statement with the code that runs them and the code that passes
// over them. The chain hands an execute routine a TStatementCall and acts on the outcome it
// returns; a skip routine starts behind the word and only has to leave the reader where the
// statement ends. Both kinds work on shared state instead of passing results: CurrentCommand in
// the step loop state, the token last read, and the run position with its count of items left. The
// small routines serve several rows at once, while statements with a form of their own have
// lambdas in the table. At the end the table is turned into an index by code, in which the first
// of two equal codes wins.
TStepLoopState &Loop() { return StepLoopState(); }

// Whether the routine that may set CurrentCommand to NoCommand did so.
TStatementOutcome KeptIfUsedUp() { return Loop().CurrentCommand == NoCommand ? Kept : Declined; }

TStatementOutcome Character(TStatementCall &c)
{
    ExecuteCharacterCommand(c.Code);
    return Done;
}
TStatementOutcome Nothing(TStatementCall &) { return Done; }
TStatementOutcome Shape(TStatementCall &c)
{
    FetchToken();
    // The shape routine takes the number within the bank, not the full code: a code ending in 012
    // arrives as 12. The token behind the word has to be fetched first, as the routine starts from
    // it.
    ExecuteShapeCommand(c.Code % 1000);
    return Done;
}
TStatementOutcome LoopStatement(TStatementCall &c)
{
    LoopEntry(c.Ctx, c.Code);
    return Done;
}
// Assigns the result of the running helper. Outside a call frame, or in one whose CallKind is 0,
// the look-ahead is not even tried and the word goes on through the chain, as it does when no
// assignment follows.
TStatementOutcome HelperResult(TStatementCall &c)
{
    const TCallFrame *frame = TopCallFrame();
    if (frame && frame->CallKind != 0 && IsResultAssignmentAhead()) {
        SetHelperResult(c.Code);
        return Done;
    }
    return Declined;
}
// A minus sign or the transparency icon in front of an item word.
TStatementOutcome Prefix(TStatementCall &c)
{
    // TransparencyPrefix works on a copy, so that its answer can be compared with the word that
    // came in: NoCommand means the whole statement was carried out, an unchanged code means there
    // was no prefix here, and anything else is the item word found behind it.
    TIconCode code = c.Code;
    TransparencyPrefix(code);
    if (code == NoCommand)
        return Done;
    if (code == c.Code)
        return Declined;
    c.Prefixed = true;
    // Has to be noted before c.Code is overwritten below, since the item word no longer tells
    // which prefix stood in front of it.
    c.MinusPrefix = c.Code == MinusOp;
    // CurrentCommand and c.Code must change together: some routines read the one and some the
    // other, and Again makes the chain look the new word up.
    Loop().CurrentCommand = code;
    c.Code = code;
    return Again;
}
// A comparison sign is a case mark only directly inside the innermost switch. The top of
// SwitchStack holds the repeat depth that belongs to that switch: with SwitchDepth 2 the entry
// read is SwitchStack[1], and if it is 3 while RepeatDepth is already 4, a block is open inside
// the switch and the sign is declined. The test for a depth above zero comes first because it
// guards the index.
TStatementOutcome CaseMark(TStatementCall &)
{
    TStepLoopState &s = Loop();
    if (s.InSwitch && s.SwitchDepth > 0 &&
        s.SwitchStack[static_cast<size_t>(s.SwitchDepth - 1)] == BlockState().RepeatDepth) {
        CaseMarkStatement();
        return Done;
    }
    return Declined;
}
// Takes the word only when the files icon follows and SetFileDate has used the command up by
// setting CurrentCommand to NoCommand. In both other cases the chain goes on with the word.
TStatementOutcome FileDate(TStatementCall &)
{
    FetchToken();
    if (TokenState().TokenCode == Files) {
        SetFileDate(Loop().CurrentCommand);
        if (Loop().CurrentCommand == NoCommand)
            return Kept;
    }
    return Declined;
}
// The assignment routine decides by its result: false means that no such assignment stands here,
// and the word is left to the later rules, for instance as a plain value.
TStatementOutcome FileSize(TStatementCall &c)
{
    FetchToken();
    return FileSizeAssignment(c.Code) ? Done : Declined;
}
TStatementOutcome Media(TStatementCall &c)
{
    MediaStatement(c.Code);
    return Done;
}
// Shared by four words, so the code is passed on to tell them apart.
TStatementOutcome ScreenStatement(TStatementCall &c)
{
    FetchToken();
    ExecuteScreenCommand(c.Code);
    return Done;
}
TStatementOutcome TypedCharacter(TStatementCall &)
{
    ShowTypedCharacter();
    return Done;
}

void SkipNothing(TIconCode) {}
void SkipInteger(TIconCode) { SkipIntegerExpression(0); }
void SkipPosition(TIconCode) { MeasurePositionExpression(); }
void SkipShape(TIconCode) { SkipShapeCommand(); }
void SkipScreen(TIconCode) { SkipScreenCommand(); }
// For words that stand alone or take a value. Without the assignment operator nothing more belongs
// to the statement, and what follows must be left for the next one.
void SkipOptionalAssignment(TIconCode)
{
    if (AcceptToken(AssignOp))
        SkipArguments(1);
}
// For words that merely introduce another statement: skipping only the word would leave the
// governed statement to be run.
void SkipAllFollowing(TIconCode) { SkipStatements(); }
void SkipTextStatement(TIconCode)
{
    // Skip routines start behind their word, but here the word is itself the beginning of the text
    // value, and SkipTextOutputArguments expects to stand on it.
    StepBack();
    SkipTextOutputArguments();
}
void SkipHelperResult(TIconCode word)
{
    // A helper's result statement (a then-branch not taken, say): the value it would assign.
    FetchToken();
    // A negative result means there is no assignment operator; the word is then an ordinary value,
    // which may be a repeat count with a statement behind it.
    if (ReadAssignmentOperator() >= 0) {
        SkipArguments(1);
        return;
    }
    SkipValueStatement(word);
}
// What a minus sign governs depends on the word after it, so that word is looked at before it is
// passed. The branches for items and for the screen step over it with NextToken; the other two
// leave it to be read as part of an argument or of the count.
void SkipMinus(TIconCode)
{
    FetchToken();
    const TIconCode next = TokenState().TokenCode;
    if (next == AnyObject) {
        SkipArguments(1);
        return;
    }
    // Codes of the banks below the command bank are items to conjure. The test for a negative code
    // is needed because integer division rounds towards zero: -500 / 1000 is 0 and would pass for
    // bank 0.
    if (next >= 0 && next / 1000 < CommandBank) {
        NextToken();
        SkipConjuring();
        return;
    }
    if (next == Screen || next == CmdPicture) {
        NextToken();
        SkipScreenCommand();
        return;
    }
    SkipRepeatCount();
}
// Passes over the condition, the then-branch and the else-branch, any of which may be separated by
// line ends. Two if words in a row are a switch and go to its own routine.
void SkipIf(TIconCode)
{
    TTokenState &t = TokenState();
    FetchToken();
    if (t.TokenCode == CmdIf) {
        SkipSwitch();
        return;
    }
    // Called only to move the reader over the condition; its answer does not matter, because both
    // branches are skipped.
    ConditionHolds();
    SkipLineEnds();
    // An else right behind the condition means the then-branch is empty. Skipping a statement here
    // would swallow the else together with its branch. The reference t sees the token as
    // SkipLineEnds left it.
    if (t.TokenCode != CmdElse)
        SkipStatements();
    SkipLineEnds();
    if (AcceptToken(CmdElse))
        SkipStatements();
}
// Passes over an optional minus sign, the file and two numbers. The separators are taken if they
// are there, so the order of these calls is the order of the words.
void SkipMedia(TIconCode)
{
    AcceptToken(MinusOp);
    SkipFileSlotArgument();
    AcceptSeparator();
    SkipNumberArgument();
    AcceptSeparator();
    SkipNumberArgument();
}
// With an assignment only an integer follows. Otherwise the mouse word is the first word of a
// position expression, so the reader goes back onto it before measuring.
void SkipMouse(TIconCode)
{
    if (AcceptToken(AssignOp)) {
        SkipIntegerExpression(0);
    } else {
        StepBack();
        MeasurePositionExpression();
    }
}

// The order of rows matters where a code stands twice, since a lookup finds the first. The lambdas
// capture nothing, which is what lets them be stored as plain function pointers; whatever they
// need comes from the call or from the shared state.
const TStatementRow Rows[] = {
    {SystemError, BeforeValues,
     [](TStatementCall &) {
         int32_t v = 1;
         ReadOptionalIntArg(0, v, 1);
         SetErrorTrappingTo(v);
         return Done;
     },
     [](TIconCode) { SkipNumberArgument(); }},
    {KbdNoKey, BeforeValues,
     [](TStatementCall &) {
         int32_t v = 1;
         ReadOptionalIntArg(0, v, 1);
         // The stored flag is the opposite of the argument: 0 gives 1 and lets input through, any
         // other value gives 0.
         RunState().InputEnabled = v == 0 ? 1 : 0;
         return Done;
     },
     SkipInteger},
    {CmdXor, BeforeValues,
     [](TStatementCall &) {
         FetchToken();
         Loop().XorModeValue = ReadXorModeValue();
         return Done;
     },
     nullptr},
    {HelperResultInteger, BeforeValues, HelperResult, SkipHelperResult},
    {HelperResultReal, BeforeValues, HelperResult, SkipHelperResult},
    {HelperResultText, BeforeValues, HelperResult, SkipHelperResult},
    {OTFont, BeforeValues,
     [](TStatementCall &) {
         FetchToken();
         ExecuteFontCommand();
         return Done;
     },
     [](TIconCode) { SkipFontArguments(); }},
    {CmdStep, BeforeValues, Character, SkipOptionalAssignment},
    {MinusOp, BeforeValues, Prefix, SkipMinus},
    {CmdTransparent, BeforeValues, Prefix, [](TIconCode) { SkipTransparencyArgument(); }},
    {CmdLeft, BeforeValues, Character, SkipNothing},
    {CmdRight, BeforeValues, Character, SkipNothing},
    {CmdTurnEast, BeforeValues, Character, SkipOptionalAssignment},
    {CmdTurnSouth, BeforeValues, Character, SkipNothing},
    {CmdTurnWest, BeforeValues, Character, SkipNothing},
    {CmdTurnNorth, BeforeValues, Character, SkipNothing},
    {EndOfLine, BeforeValues, Nothing, SkipNothing},
    {LineSplit, BeforeValues, Nothing, nullptr},
    {EmptyField, BeforeValues, Nothing, nullptr},
    {CmdNeMrak, BeforeValues, Character, SkipNothing},
    {CmdMrak, BeforeValues, Character, SkipOptionalAssignment},
    {CmdUnhide, BeforeValues, Character, SkipNothing},
    {CmdHide, BeforeValues, Character, SkipNothing},
    {CmdWaitKeyTime, BeforeValues,
     [](TStatementCall &) {
         if (AcceptToken(Stopwatch))
             StartWaitStopwatch();
         else
             ExecuteWaitKeyTime();
         return Done;
     },
     nullptr},
    {KbdInputChar, BeforeValues,
     [](TStatementCall &) {
         ExecuteWaitForInput(true);
         return Done;
     },
     [](TIconCode) { SkipReadKeyArguments(); }},
    {KbdReadChar, BeforeValues,
     [](TStatementCall &) {
         ExecuteWaitForInput(false);
         return Done;
     },
     [](TIconCode) { SkipReadKeyArguments(); }},
    {ShapePoint, BeforeValues,
     [](TStatementCall &) {
         // Asked before anything is fetched, so that a point that begins a value goes on to the
         // chain's rules for values with the reader unmoved by this row.
         if (PointStartsValue())
             return Declined;
         FetchToken();
         ExecuteShapeCommand(ShapePoint - CommandCodeBase);
         return Done;
     },
     SkipShape},
    {ShapeSpray, BeforeValues, Shape, SkipShape},
    {ShapeEllipse, BeforeValues, Shape, SkipShape},
    {ShapeRectangle, BeforeValues, Shape, SkipShape},
    {ShapeLine, BeforeValues, Shape, SkipShape},
    {ShapeFill, BeforeValues, Shape, SkipShape},
    {CmdPressed, BeforeValues,
     [](TStatementCall &) {
         ExecuteStopwatchCommand(Loop().CurrentCommand);
         return KeptIfUsedUp();
     },
     [](TIconCode) { SkipStopwatchCommand(); }},
    // An if kept from an earlier round goes to its form; the general routine reads the others.
    // The statement behind it, when it has a kept assignment, goes there at once.
    {CmdIf, BeforeValues,
     [](TStatementCall &c) {
         // The kept form is tried first. Otherwise the general routine reads the statement, and
         // its true result means it has already fetched the next command, so the chain must start
         // from its top instead of fetching again.
         if (RunKeptIf(c.Ctx))
             return RunKeptIfStatement(c.Ctx);
         return IfStatement(c.Ctx) ? Restart : Kept;
     },
     SkipIf},
    {CmdEqual, BeforeValues, CaseMark, nullptr},
    {CmdLess, BeforeValues, CaseMark, nullptr},
    {CmdGreater, BeforeValues, CaseMark, nullptr},
    {CmdElse, BeforeValues,
     [](TStatementCall &) {
         ElseStatement();
         return Done;
     },
     SkipAllFollowing},
    {CmdInfinity, BeforeValues,
     [](TStatementCall &c) {
         // The look-ahead may put another command into CurrentCommand. If infinity is still there,
         // it is the head of an endless loop; if not, the new word is copied into c.Code and
         // looked up afresh, which is how the negated media codes further down are reached.
         InfinityLookAhead();
         if (Loop().CurrentCommand == CmdInfinity) {
             LoopEntry(c.Ctx, c.Code);
             return Done;
         }
         c.Code = Loop().CurrentCommand;
         return Again;
     },
     SkipAllFollowing},
    {WhileCycle, BeforeValues, LoopStatement,
     [](TIconCode) {
         // The condition is read for its length alone. The body may begin on a later line, so the
         // line ends go before it is skipped.
         ConditionHolds();
         SkipLineEnds();
         SkipStatements();
     }},
    {ForCycle, BeforeValues, LoopStatement, [](TIconCode) { SkipForStatement(); }},
    {CmdBreak, BeforeValues,
     [](TStatementCall &) {
         ExecuteBreak();
         return Done;
     },
     SkipInteger},
    {CmdExit, BeforeValues,
     [](TStatementCall &) {
         ExecuteExit();
         return Done;
     },
     SkipInteger},
    {PaintObject, BeforeValues,
     [](TStatementCall &) {
         FetchToken();
         ExecutePaintObjectCommand();
         return Done;
     },
     [](TIconCode) { SkipArguments(1); }},
    {Objects, BeforeValues,
     [](TStatementCall &) {
         // Only the form with an equals sign behind the word loads banks; without it the word is
         // left to the rest of the chain.
         if (!AcceptToken(CmdEqual))
             return Declined;
         ExecuteLoadBanksCommand();
         return Done;
     },
     [](TIconCode) { SkipLoadBanksCommand(); }},
    {Area, BeforeValues,
     [](TStatementCall &) {
         AreaStatement(false);
         return Done;
     },
     [](TIconCode) {
         SkipNumberArgument();
         SkipAreaAssignment();
     }},
    {MousePointer, BeforeValues,
     [](TStatementCall &) {
         SetMousePointer();
         return Done;
     },
     SkipPosition},
    {CmdTamrie, BeforeValues,
     [](TStatementCall &) {
         FetchToken();
         ExecuteCharacterCommand();
         return Done;
     },
     SkipPosition},
    {OutText, BeforeValues,
     [](TStatementCall &) {
         FetchToken();
         ExecuteSetPositionCommand(OutText);
         return Done;
     },
     SkipPosition},
    {CmdBeep, BeforeValues,
     [](TStatementCall &) {
         BeepStatement();
         return Done;
     },
     SkipInteger},
    {CmdWaitTime, BeforeValues,
     [](TStatementCall &) {
         WaitStatement();
         return Done;
     },
     SkipNothing},
    {KbdChar, BeforeValues, TypedCharacter, [](TIconCode) { SkipTypedCharStatement(); }},
    {KbdCode2Char, BeforeValues, TypedCharacter, SkipTextStatement},
    // The skipper stops in front of a block end before it looks for a row.
    {BlockClose, BeforeValues,
     [](TStatementCall &c) {
         // A kept block end is tried first, and the general routine runs only when there was none.
         // Kept is returned either way, because the block end decides what CurrentCommand is to be
         // next.
         if (!RunKeptBlockEnd())
             EndRepeatBlock(c.Ctx.StatementStart);
         return Kept;
     },
     nullptr},
    {BlockOpen, BeforeValues,
     [](TStatementCall &c) {
         BlockBegin(c.Ctx);
         return Done;
     },
     [](TIconCode) {
         SkipToBlockEnd();
         // A loop with its test at the end has the condition behind the closing bracket. It
         // belongs to the block; if it were left, the skipper would read it as the next statement.
         if (AcceptToken(WhileAfterBlock))
             ConditionHolds();
     }},
    {Heap, BeforeValues, [](TStatementCall &) { return TryStackStatement() ? Kept : Declined; },
     [](TIconCode) { SkipStackStatement(); }},
    {Folders, BeforeValues,
     [](TStatementCall &) {
         FetchToken();
         ExecuteFolderCommand();
         return Done;
     },
     [](TIconCode) { SkipFileAttributeStatement(); }},
    {MultimediaTable, BeforeValues, [](TStatementCall &) { return TableCellStatement() ? Done : Declined; },
     [](TIconCode) {
         SkipTableCellRef();
         if (AcceptToken(AssignOp))
             SkipTextExpression();
     }},
    {Stopwatch, BeforeValues,
     [](TStatementCall &) {
         FetchToken();
         // A text behind the stopwatch names a timer command. Anything else is tried as an
         // assignment to the stopwatch, and the word is declined unless that used the command up.
         if (TokenState().TokenClass == TokenText) {
             ExecuteTimerCommand();
             return Done;
         }
         ExecuteStopwatchAssignment(Loop().CurrentCommand);
         return KeptIfUsedUp();
     },
     [](TIconCode) {
         // Without an assignment the stopwatch is a value, and a value at the head of a statement
         // is a repeat count with the statement it governs.
         if (AcceptToken(AssignOp)) {
             SkipIntegerExpression(0);
             return;
         }
         SkipRepeatCount();
     }},
    {KbdEsc, BeforeValues, [](TStatementCall &) { return ExecuteEscEnableCommand() ? Done : Declined; },
     [](TIconCode) { SkipEscEnableCommand(); }},
    {TimeOf, BeforeValues, FileDate, nullptr},
    {DateOf, BeforeValues, FileDate, nullptr},
    {DateTime, BeforeValues, FileDate, nullptr},
    {TamriesDirection, BeforeValues,
     [](TStatementCall &) {
         SetCharacterDirection(Loop().CurrentCommand);
         return KeptIfUsedUp();
     },
     [](TIconCode) { SkipCharacterDirection(); }},
    {FFAtributes, BeforeValues,
     [](TStatementCall &) {
         // The assignment is looked for before the file slot is read, so that a declined word has
         // not had its slot argument read here.
         if (!IsAttributeAssignmentAhead())
             return Declined;
         SetFileAttributesOf(ReadFileSlotArgument());
         return Done;
     },
     [](TIconCode) {
         SkipFileSlotArgument();
         if (IsAssignmentAhead()) {
             ReadAssignmentOperator();
             SkipTextExpression();
         }
     }},
    {Files, BeforeValues,
     [](TStatementCall &) {
         // The area word is tried first because it selects another statement altogether; the flag
         // true marks the files form, where the row for the area word alone passes false.
         if (AcceptToken(Area))
             AreaStatement(true);
         else if (!FilesStatement())
             return Declined;
         return Done;
     },
     [](TIconCode) {
         if (AcceptToken(Area)) {
             SkipNumberArgument();
             SkipAreaAssignment();
         } else {
             SkipFileStatement();
         }
     }},
    {FileLength, BeforeValues, FileSize, [](TIconCode) { SkipAssignmentTail(); }},
    {FileCount, BeforeValues, FileSize, [](TIconCode) { SkipAssignmentTail(); }},

    {CmdSpeed, BeforeText,
     [](TStatementCall &) {
         ExecuteSpeedStatement();
         return Done;
     },
     [](TIconCode) {
         // Infinity is accepted as a speed in place of a number, and it is a single word that the
         // integer reader is not asked to handle.
         if (!AcceptToken(CmdInfinity))
             SkipIntegerExpression(0);
     }},
    {AniIDDef, BeforeText,
     [](TStatementCall &) {
         ExecuteAnimatedItemCommand();
         return Done;
     },
     [](TIconCode) { SkipAnimatedItemStatement(); }},
    {KbdEmptyQueue, BeforeText,
     [](TStatementCall &) {
         // There may be no queue, and then there is nothing to empty and the statement still
         // counts as carried out. The last event is cleared separately from the waiting ones.
         if (auto *queue = EventQueueState().EventQueue.get()) {
             queue->RemoveUpTo(tMessageQueue::All);
             queue->ClearLastEvent();
         }
         return Done;
     },
     SkipNothing},

    {MediaWave, BeforeConjure, Media, SkipMedia},
    {MediaMidi, BeforeConjure, Media, SkipMedia},
    {CDSong, BeforeConjure, Media, SkipMedia},
    // Made by the fetch from infinity in front of the command; never a word of the program.
    {-MediaWave, BeforeConjure, Media, nullptr},
    {-MediaMidi, BeforeConjure, Media, nullptr},
    {-CDSong, BeforeConjure, Media, nullptr},
    {AVIFiles, BeforeConjure,
     [](TStatementCall &) {
         FetchToken();
         ExecuteVideoCommand(false, 0, QRect(), false);
         return Done;
     },
     [](TIconCode) { SkipVideoCommand(); }},
    {Screen, BeforeConjure, ScreenStatement, SkipScreen},
    {CmdPicture, BeforeConjure, ScreenStatement, SkipScreen},
    {BankPicture, BeforeConjure, ScreenStatement, nullptr},
    {BuildScene, BeforeConjure, ScreenStatement, nullptr},
    {Freeze, BeforeConjure,
     [](TStatementCall &) {
         FreezeStatement();
         return Done;
     },
     SkipInteger},
    {CmdCallHelper, BeforeConjure,
     [](TStatementCall &) {
         CallHelper(0);
         return Done;
     },
     [](TIconCode) {
         FetchToken();
         const TIconCode c = TokenState().TokenCode;
         // A helper named by an item is one word; otherwise the name is an argument that may be a
         // longer expression. The assignments to the helper's locals follow in both cases and
         // belong to the call.
         if (c >= 0 && c / 1000 < CommandBank)
             NextToken();
         else
             SkipArguments(1);
         SkipLocalAssignments();
     }},
    {HelperHeader, BeforeConjure,
     [](TStatementCall &) {
         // The header of a helper ends the code in front of it. With no items left the reader
         // finds nothing more to run, and the skip routine does the same so that a scan cannot run
         // on into the helper.
         RunItemsLeft() = 0;
         return Done;
     },
     [](TIconCode) { RunItemsLeft() = 0; }},
    {BlockCommentBegin, BeforeConjure,
     [](TStatementCall &) {
         SkipCommentedBlock();
         return Done;
     },
     [](TIconCode) {
         // A comment is not a statement in itself. After its end the next statement is skipped
         // too; otherwise a comment in front of a branch not taken would count as the branch, and
         // the real one would run.
         SkipToCommentEnd();
         SkipStatements();
     }},
    {BlockCommentEnd, BeforeConjure,
     [](TStatementCall &c) -> TStatementOutcome {
         // An end without a beginning is an error. The reader is put back on the word first, so
         // that the position and the token describe the offending word when the exception leaves.
         // The return type is written out because a lambda that only throws would otherwise return
         // void and not fit the row.
         RunPos() = c.Ctx.StatementStart;
         FetchToken();
         throw ESyntaxError(TUiText{2135});
     },
     [](TIconCode) {
         StepBack();
         throw ESyntaxError(TUiText{2135});
     }},

    // Words the chain's general rules carry out (an empty word, a text or a value as a
    // statement, conjuring) but whose skipping is their own.
    {LiteralIcon, BeforeValues, nullptr, SkipNothing},
    {LineCommentIcon, BeforeValues, nullptr,
     [](TIconCode) {
         TTokenState &t = TokenState();
         FetchToken();
         // Stops in front of the line end without taking it, so the caller still sees where the
         // line finishes. A helper header stops it as well, because a comment on the last line
         // must not swallow the start of the next helper.
         while (RunItemsLeft() > 0 && t.TokenClass != TokenEnd && t.TokenCode != EndOfLine &&
                t.TokenCode != HelperHeader)
             NextToken();
     }},
    {AnyObject, BeforeValues, nullptr,
     [](TIconCode) {
         // The word is the first part of the argument that says what to conjure, so the reader
         // steps back onto it; the position and the drawing options follow.
         StepBack();
         SkipArguments(1);
         SkipConjuring();
     }},
    {CmdKey, BeforeValues, nullptr, [](TIconCode) { SkipConjuring(); }},
    {CmdKbdInput, BeforeValues, nullptr,
     [](TIconCode) {
         // The same word can be a text or a number, and only the token read again tells which: a
         // text is skipped as text output, a number as a repeat count, after the word has been
         // passed once more.
         StepBack();
         if (TokenState().TokenClass == TokenText) {
             SkipTextOutputArguments();
             return;
         }
         NextToken();
         SkipRepeatCount();
     }},
    {Num2Str, BeforeValues, nullptr, SkipTextStatement},
    {Events, BeforeValues, nullptr, SkipTextStatement},
    {StrToUpper, BeforeValues, nullptr, SkipTextStatement},
    {StrToLower, BeforeValues, nullptr, SkipTextStatement},
    {MouseLeftButton, BeforeValues, nullptr, SkipMouse},
    {MouseMiddleButton, BeforeValues, nullptr, SkipMouse},
    {MouseRightButton, BeforeValues, nullptr, SkipMouse},
    {MouseAnyButton, BeforeValues, nullptr, SkipMouse},
    {MouseNoButton, BeforeValues, nullptr, SkipMouse},
    {TheMouse, BeforeValues, nullptr, SkipMouse},
};

} // namespace

// The view refers to the static array, so it stays valid for the whole run and keeps the table's
// order.
std::span<const TStatementRow> StatementTable() { return Rows; }

// Sorts the rows into a direct table for the command bank and a short list for all other codes,
// the two places FindStatement looks.
TStatementIndex::TStatementIndex()
{
    for (const TStatementRow &row : Rows) {
        // The subtraction is unsigned, so one comparison covers both ends: the base plus 5 gives
        // 5, while the base minus 1 wraps to 4294967295 and falls outside the array.
        const uint32_t command = static_cast<uint32_t>(row.Code) - static_cast<uint32_t>(CommandCodeBase);
        if (command < commands.size()) {
            // An earlier row is not overwritten, so the first row of a code wins. The list of
            // other codes gives the same result, being filled in table order and searched from the
            // front.
            if (!commands[command])
                commands[command] = &row;
        } else {
            others.push_back(&row);
            const uint32_t bank = static_cast<uint32_t>(row.Code) / 1000u;
            // Marks the bank as worth searching. A negated code becomes huge here, for example -5
            // is 4294967291 and its bank 4294967, so it gets no mark; FindStatement refuses early
            // only for banks below OtherBanks and therefore still searches the list for it.
            if (bank < OtherBanks)
                otherBank[bank] = true;
        }
    }
}

// Made after the table above, which this file defines first.
const TStatementIndex StatementRowsByCode;

} // namespace tamrie
