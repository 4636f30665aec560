#include "interpreter/statement_routines.h"

#include "interpreter/dispatch.h"
#include "language/stack_guard.h"
#include "interpreter/numbers.h"
#include "interpreter/operator_routine.h"
#include "interpreter/kept_forms.h"
#include "interpreter/kept_condition.h"

#include <climits>
#include <cmath>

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
#include "interpreter/program_walk.h"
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
#include "runtime/watch_panel.h"
#include "runtime/picture_options.h"
#include "runtime/media_launcher.h"
#include "runtime/drawing_shapes.h"
#include "runtime/data_files.h"
#include "runtime/data_file_statements.h"

namespace tamrie {

TAMRIE_USES_TEXTS(4180, 4181)

// The area statement, RunPos on the area number. The run's areas change for the run; in the
// files form the change is also copied into the areas the run gives back at its end, so it
// stays with the program.
void AreaStatement(bool keep)
{
    FetchToken();
    const int32_t n = ExecuteAreaAssignment(-1, Document().Areas);
    if (!keep)
        return;
    CopyAreas(RunState().AreasBackup, Document().Areas, n - 1);
    SetProgramModified(true);
}

namespace {

// The reader's class of the word at RunPos - 1 (the fetched command).
TTokenClass ClassOfFetched()
{
    StepBack();
    const TTokenClass cls = TokenState().TokenClass;
    NextToken();
    return cls;
}

} // namespace

namespace {

bool IsCaseMark(TIconCode code) { return code >= CmdEqual && code <= CmdGreater; }

} // namespace

// The helper-result word stands where an assignment's variable would, so its assignment
// operator follows it at once. Looks without moving.
bool IsResultAssignmentAhead()
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    FetchToken();
    const bool result = ReadAssignmentOperator() >= 0;
    r.RunPos = pos;
    r.RunItemsLeft = left;
    FetchToken();
    return result;
}

// The attribute statement is an assignment of =, += or -= after its file; without one the
// attribute letters are a text like any other, written in front of the character. Looks
// without moving.
bool IsAttributeAssignmentAhead()
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    auto restore = [&] {
        r.RunPos = pos;
        r.RunItemsLeft = left;
        FetchToken();
    };
    bool result = false;
    try {
        FetchToken();
        SkipFileSlotArgument();
        const int op = ReadAssignmentOperator();
        result = op == OpAssign || op == OpAdd || op == OpSubtract;
    } catch (const ERunAborted &) {
        restore();
        throw;
    } catch (const EProgramError &) {
        result = false;
    }
    restore();
    return result;
}

// The wait stopwatch starts and is marked running (a later timed wait deducts its time).
void StartWaitStopwatch()
{
    TStopwatch &sw = ProgramTimerState().WaitStopwatch;
    StopwatchClear(sw);
    StopwatchStart(sw);
    sw.resume = true;
}

namespace {

// The value codes of the command bank that start a repeat count.
bool CommandStartsRepeatCount(TIconCode code)
{
    if (code >= DigitZero && code <= DigitNine)
        return true;
    switch (code) {
    case TamriesDirection: case RandomNumber: case NumberOfObject: case ParenOpen: case TamriesX: case TamriesY:
    case AnimatedItemX: case AnimatedItemY: case MouseX: case MouseY: case Heap: case StrLen: case CmdDelta:
    case Time: case TimeOf: case Date: case DateOf: case Stopwatch: case FileLength: case FileCount:
    case ShapePoint: case ExponentIcon: case FceFunctionSet: case StrPos: case DateTime: case KbdScanCode:
    case KbdEsc: case UnaryMinus: case UnaryPlus: case HelperResultInteger: case HelperResultReal:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace {

// Fetch steps 7 and 8 for the statement after an if or an else, into the step's current command.
[[gnu::always_inline]] inline void FetchFollowingCommand(TStepContext &ctx, TTokenReaderState &r, TIconCode &command,
                                                         const TProgramBuffer &program)
{
    ctx.InfinityAs00 = false;
    if (r.RunItemsLeft <= 0) {
        command = NoCommand;
        r.RunItemsLeft = 0;
    } else {
        command = program.at(r.RunPos);
        ++r.RunPos;
        --r.RunItemsLeft;
        if (command == DigitZero && r.RunPos < program.count && r.RunItemsLeft > 0 &&
            program.at(r.RunPos) == DigitZero) {
            ++r.RunPos;
            --r.RunItemsLeft;
            command = CmdInfinity;
            ctx.InfinityAs00 = true;
        }
    }
    ctx.StatementStart = r.RunPos - (ctx.InfinityAs00 ? 2 : 1);
    ctx.FollowsIf = true;
}

} // namespace

// The table statement (MultimediaTable): true when an assignment follows the cell reference and the
// cell was set; otherwise the position is back behind the icon and the chain goes on.
bool TableCellStatement()
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    SkipTableCellRef();
    FetchToken();
    const bool assigns = TokenState().TokenCode == AssignOp;
    r.RunPos = pos;
    r.RunItemsLeft = left;
    FetchToken();
    if (!assigns)
        return false;
    SetTableCell();
    return true;
}

namespace {

[[noreturn, gnu::noinline]] void RaiseTooManyBlocks(const TStepContext &ctx)
{
    RunPos() = ctx.StatementStart;
    FetchToken();
    throw ERuntimeError(TUiText{2130});
}

inline void CheckRepeatRoom(const TStepContext &ctx)
{
    if (BlockState().RepeatDepth >= MaxRepeatDepth) [[unlikely]]
        RaiseTooManyBlocks(ctx);
}

} // namespace

namespace {

// What a kept pass over an if's statement records where the pass read no number.
constexpr int32_t NotWritten = INT32_MIN;

// Words whose passing over reads nothing but the words themselves: numbers, numeric variables
// and arrays, operators, brackets, line ends, blocks, if and else.
bool PlainPassedWord(TIconCode c)
{
    if ((c & CodeMask) != c)
        return false;
    const int bank = c / 1000;
    if (bank == 203 || bank == 204 || bank == 206 || bank == 207)
        return true;
    if ((c >= DigitIcon(0) && c <= DigitIcon(9)) || (c >= BitAnd && c <= ShiftRightLogical))
        return true;
    switch (c) {
    case DecimalPointIcon: case PlusOp: case MinusOp: case TimesOp: case DivideOp: case ModuloOp: case UnaryMinus:
    case AssignOp: case IncreaseOp: case DecreaseOp: case CmdLess: case CmdEqual: case CmdGreater: case CmdAnd:
    case CmdOr: case ParenOpen: case ParenClose: case IndexOpen: case IndexClose: case CommaSeparator:
    case EndOfLine: case BlockOpen: case BlockClose: case CmdIf: case CmdElse:
        return true;
    default:
        return false;
    }
}

// The words of a pass just made from `from` are plain, and it ended inside the range being run.
bool PlainPass(int32_t from)
{
    const TTokenReaderState &r = TokenReaderState();
    const int32_t to = r.RunPos;
    const TProgramBuffer &program = ProgramBuffer();
    bool plain = to >= from && to < program.count && r.RunItemsLeft >= 1;
    for (int32_t p = from; plain && p < to; ++p)
        plain = PlainPassedWord(program[p]);
    return plain;
}

// The word at pos as TKeptIf keeps the one behind its condition or its pass: its class where the
// reader reads it inline and it is the next command as it stands, NoKeptWord where not.
uint8_t KeptWordClass(int32_t pos)
{
    const TProgramBuffer &program = ProgramBuffer();
    if (pos < 0 || pos >= program.count || program[pos] == DigitZero)
        return TKeptIf::NoKeptWord;
    return InlineTokenClass(program[pos]);
}

// Where the kept word at pos is a block's bracket, the word behind it as TKeptIf keeps it; the
// bracket itself is then kept there alone (its word and class no more).
void KeepBlockWord(int32_t pos, TIconCode &word, uint8_t &cls, TIconCode &inner, uint8_t &innerClass)
{
    innerClass = word == BlockOpen && cls != TKeptIf::NoKeptWord ? KeptWordClass(pos + 1) : TKeptIf::NoKeptWord;
    inner = innerClass != TKeptIf::NoKeptWord ? ProgramBuffer()[pos + 1] : 0;
    if (innerClass != TKeptIf::NoKeptWord) {
        word = 0;
        cls = TKeptIf::NoKeptWord;
    }
}

// A kept word read, the next command fetched from it, as FetchToken and FetchFollowingCommand
// read it with the reader on pos and items left from there (at least one): the reader behind it.
[[gnu::always_inline]] inline void TakeKeptWord(TStepContext &ctx, TTokenReaderState &r, TIconCode &command,
                                                TTokenState &t, int32_t pos, int32_t items, TIconCode code,
                                                uint8_t cls)
{
    t.TokenCode = code;
    t.TokenClass = cls;
    command = code;
    r.RunPos = pos + 1;
    r.RunItemsLeft = items - 1;
    ctx.InfinityAs00 = false;
    ctx.StatementStart = pos;
    ctx.FollowsIf = true;
}

// The block's bracket at pos, the word behind a kept if, read and its block begun as TakeKeptWord
// and BlockBegin read and begin it with the reader on pos and items left from there (at least
// one), the bracket's statement being the if's step's own: the word behind the bracket (inner, as
// TKeptIf keeps it) is the token, and nothing is left for the step to do (BlockBegun). Where the
// step must carry out the bracket (the kind off, the repeat stack full, no step of the step loop's
// own lane: no block state given), the bracket is only read, as TakeKeptWord reads it (Fetched).
[[gnu::always_inline]] inline TKeptIfOutcome TakeKeptBracket(TStepContext &ctx, TBlockState *blocks,
                                                             TKeptForms &forms, TTokenReaderState &r,
                                                             TIconCode &command, TTokenState &t, int32_t pos,
                                                             int32_t items, TIconCode inner, uint8_t innerClass)
{
    if (!blocks || !forms.on[static_cast<size_t>(TKeptKind::IfBlock)] || blocks->RepeatDepth >= MaxRepeatDepth) {
        TakeKeptWord(ctx, r, command, t, pos, items, BlockOpen, InlineTokenClass(BlockOpen));
        return TKeptIfOutcome::Fetched;
    }
    r.RunPos = pos + 1;
    r.RunItemsLeft = items - 1;
    PushRepeatEntry(*blocks, 1, pos, items, RepeatIfBlock);
    t.TokenCode = inner;
    t.TokenClass = innerClass;
    command = NoCommand;
    CountKeptRound(forms, TKeptKind::IfBlock);
    return TKeptIfOutcome::BlockBegun;
}

// The states a kept if or a kept pass works with, each looked up once: a look-up costs a load
// and a test, and any store between two of them makes the compiler look again.
struct TPassStates {
    TKeptForms &forms;
    TTokenReaderState &reader;
    TNumberState &numbers;
    TStackBudget &budget;
    const TProgramBuffer &program;
    TTokenState &token;
};

// A kept pass carried out where the words passed over and the one behind them lie inside the
// range being run and the nesting budget of its first pass is there: false where not.
// The word there is read from the pass's kept word where it has one.
[[gnu::always_inline]] inline bool RunKeptPass(const TPassStates &states, TKeptKind kind, int32_t end,
                                               int32_t numberStart, int32_t depth, TIconCode endWord,
                                               uint8_t endClass)
{
    TTokenReaderState &r = states.reader;
    if (end < 0 || states.budget.Depth > depth || r.RunItemsLeft - (end - r.RunPos) < 1)
        return false;
    r.RunItemsLeft -= end - r.RunPos;
    r.RunPos = end;
    if (numberStart != NotWritten)
        states.numbers.NumberStartPos = numberStart;
    if (endClass != TKeptIf::NoKeptWord && r.RunSelectionOnly == 0) {
        states.token.TokenCode = endWord;
        states.token.TokenClass = endClass;
    } else {
        FetchToken(r, states.program, states.token);
    }
    CountKeptRound(states.forms, kind);
    return true;
}

// The pass over an if's statement after a false condition, from its kept form, the reader behind
// the condition: false where it is not kept (the general pass then runs).
[[gnu::always_inline]] inline bool PassKeptElse(const TPassStates &states, const TKeptIf &form)
{
    return states.forms.on[static_cast<size_t>(TKeptKind::IfPass)] &&
           RunKeptPass(states, TKeptKind::IfPass, form.skipEnd, form.skipNumberStart, form.skipDepth, form.skipWord,
                       form.skipClass);
}

// Keeps the pass just made from `from` at the nesting depth given, when its words are plain.
// numberStart: the number's start before the pass, the kept condition's last operand; a number
// the pass read starts behind the condition, so a start that differs from it was written by
// the pass.
void KeepElse(size_t index, int32_t from, int32_t depth, int32_t numberStart)
{
    TKeptIf &form = KeptForms().ifs[index];
    if (form.skipEnd != -1)
        return;
    const int32_t to = TokenReaderState().RunPos;
    if (!PlainPass(from)) {
        form.skipEnd = -2;
        return;
    }
    const int32_t written = NumberState().NumberStartPos;
    form.skipEnd = to;
    form.skipNumberStart = written != numberStart ? written : NotWritten;
    form.skipDepth = depth;
    form.skipClass = KeptWordClass(to);
    form.skipWord = form.skipClass != TKeptIf::NoKeptWord ? ProgramBuffer()[to] : 0;
    KeepBlockWord(to, form.skipWord, form.skipClass, form.skipBlockWord, form.skipBlockClass);
}

// The pass over the statement after a false condition (and an else behind it), the reader on
// the word behind the condition.
void PassIfStatement()
{
    TTokenState &t = TokenState();
    SkipLineEnds();
    if (t.TokenCode != CmdElse)
        SkipStatements();
    SkipLineEnds();
    if (AcceptToken(CmdElse))
        SkipLineEnds();
}

// The kept form of the if at head made at its first meeting, as KeptFormAt's keep makes it: its
// condition's reading is there once the statement has run the general way (a switch has none).
[[gnu::noinline]] int KeepIf(int32_t head, TKeptIf &made)
{
    if (!CachedReadingAt(head + 1))
        return 0;
    if (!KeptExpressionAt(head + 1, made.condition))
        return -1;
    made.argumentsEnd = made.condition.pos + made.condition.words - 1;
    const TProgramBuffer &program = ProgramBuffer();
    made.lineEndsBehind = made.argumentsEnd < 0 || made.argumentsEnd >= program.count ||
                          MayBeEmptyWord(program[made.argumentsEnd]);
    if (!made.lineEndsBehind) {
        made.behindClass = KeptWordClass(made.argumentsEnd);
        made.behindWord = made.behindClass != TKeptIf::NoKeptWord ? program[made.argumentsEnd] : 0;
        KeepBlockWord(made.argumentsEnd, made.behindWord, made.behindClass, made.behindBlockWord,
                      made.behindBlockClass);
    }
    KeptChainOf(made.condition, made.chain);
    return 1;
}

// The reader moved on from a kept if whose next word is not kept (or is read each time), the
// condition's truth known: past the line ends behind a true one, over the statement behind a false
// one; the next command fetched.
[[gnu::noinline]] TKeptIfOutcome GoOnBehindKeptIf(TStepContext &ctx, const TKeptStepStates &states, TIconCode &command,
                                                  const TKeptIf *kept, int32_t items, bool truth)
{
    const TKeptIf &form = *kept;
    TTokenReaderState &r = states.reader;
    TKeptForms &forms = states.forms;
    TNumberState &numbers = states.numbers;
    TStackBudget &budget = states.budget;
    TTokenState &token = states.token;
    const TProgramBuffer &program = states.document.Program;
    r.RunItemsLeft = items;
    r.RunPos = form.argumentsEnd;
    if (truth) {
        if (form.lineEndsBehind)
            SkipLineEnds();
        else
            FetchToken(r, program, token);
    } else if (!PassKeptElse({forms, r, numbers, budget, program, token}, form)) {
        FetchToken(r, program, token);
        // The pass may keep forms of its own, which may move this one.
        const size_t index = static_cast<size_t>(kept - forms.ifs.data());
        const int32_t from = form.argumentsEnd;
        const int32_t depth = budget.Depth;
        const int32_t numberStart = numbers.NumberStartPos;
        PassIfStatement();
        KeepElse(index, from, depth, numberStart);
    }
    FetchFollowingCommand(ctx, r, command, program);
    return TKeptIfOutcome::Fetched;
}

} // namespace

namespace {

// The if whose word was just fetched carried out from its kept form, KeptReadingsComputable having
// said yes, as RunKeptIf carries it out.
[[gnu::always_inline]] inline TKeptIfOutcome RunKeptIfForm(TStepContext &ctx, const TKeptStepStates &states,
                                                           const TKeptIf &form, TIconCode &command,
                                                           TBlockState *blocks)
{
    TTokenReaderState &r = states.reader;
    TKeptForms &forms = states.forms;
    TNumberState &numbers = states.numbers;
    TEvaluationErrors &errors = states.errors;
    TStackBudget &budget = states.budget;
    // The items left once the reader stands behind the condition, as its reading leaves it.
    const int32_t items = r.RunItemsLeft - (form.argumentsEnd - r.RunPos);
    if (items < 0)
        return TKeptIfOutcome::NotKept;
    bool truth = false;
    if (!KeptConditionTruth(form.condition, form.chain, errors, states.variables, truth))
        return TKeptIfOutcome::NotKept;
    CountKeptRound(forms, TKeptKind::If);
    numbers.NumberStartPos = form.condition.lastOperand;
    TTokenState &token = states.token;
    if (r.RunSelectionOnly == 0) {
        // The words the form kept, read without the reader; a block's bracket behind them apart, so
        // that an if whose statement is none asks nothing of it.
        if (truth) {
            if (form.behindClass != TKeptIf::NoKeptWord && items > 0) {
                TakeKeptWord(ctx, r, command, token, form.argumentsEnd, items, form.behindWord, form.behindClass);
                return TKeptIfOutcome::Fetched;
            }
            if (form.behindBlockClass != TKeptIf::NoKeptWord && items > 0)
                return TakeKeptBracket(ctx, blocks, forms, r, command, token, form.argumentsEnd, items,
                                       form.behindBlockWord, form.behindBlockClass);
        } else if ((form.skipClass != TKeptIf::NoKeptWord || form.skipBlockClass != TKeptIf::NoKeptWord) &&
                   forms.on[static_cast<size_t>(TKeptKind::IfPass)]) {
            const int32_t end = form.skipEnd;
            const int32_t left = items - (end - form.argumentsEnd);
            if (budget.Depth <= form.skipDepth && left >= 1) {
                if (form.skipNumberStart != NotWritten)
                    numbers.NumberStartPos = form.skipNumberStart;
                CountKeptRound(forms, TKeptKind::IfPass);
                if (form.skipClass != TKeptIf::NoKeptWord) {
                    TakeKeptWord(ctx, r, command, token, end, left, form.skipWord, form.skipClass);
                    return TKeptIfOutcome::Fetched;
                }
                return TakeKeptBracket(ctx, blocks, forms, r, command, token, end, left, form.skipBlockWord,
                                       form.skipBlockClass);
            }
        }
    }
    return GoOnBehindKeptIf(ctx, states, command, &form, items, truth);
}

} // namespace

TKeptIfOutcome RunKeptIf(TStepContext &ctx, const TKeptStepStates &states, TIconCode &command, TBlockState *blocks)
{
    const int32_t head = states.reader.RunPos - 1;
    TKeptForms &forms = states.forms;
    const TDocument &document = states.document;
    const TKeptIf *kept = KeptFormAt(
        forms, forms.ifs, head, TKeptKind::If, [head](TKeptIf &made) { return KeepIf(head, made); },
        [&document] { return document.ProgramRevision; });
    if (!kept || !KeptReadingsComputable(states.numbers, states.errors, states.budget))
        return TKeptIfOutcome::NotKept;
    return RunKeptIfForm(ctx, states, *kept, command, blocks);
}

TKeptIfOutcome RunKeptIf(TStepContext &ctx, const TKeptStepStates &states, const TKeptIf &form, TIconCode &command,
                         TBlockState *blocks)
{
    return RunKeptIfForm(ctx, states, form, command, blocks);
}

bool RunKeptIf(TStepContext &ctx)
{
    // The states are looked up only for an if that may have a form.
    return KeptFormMayBeAt(KeptForms(), RunPos() - 1, TKeptKind::If) &&
           RunKeptIf(ctx, LookUpKeptStepStates(), StepLoopState().CurrentCommand, nullptr) != TKeptIfOutcome::NotKept;
}

TStatementOutcome RunKeptIfStatement(const TStepContext &ctx, const TKeptStepStates &states,
                                     const TBlockEndStates &blockEnd, const TStepLoopState &s)
{
    // No command fetched (nothing left to read) leaves the statement's start on the condition.
    if (!s.DispatchShortcuts || s.CurrentCommand == NoCommand)
        return TStatementOutcome::Restart;
    if (s.CurrentCommand == BlockClose) {
        // The block end's row.
        if (!RunKeptBlockEnd(blockEnd))
            EndRepeatBlock(blockEnd, ctx.StatementStart);
        return TStatementOutcome::Kept;
    }
    if (s.CurrentCommand == BlockOpen) {
        // The bracket's row: the block that runs once.
        BlockBegin(ctx, blockEnd);
        return TStatementOutcome::Done;
    }
    const TKeptForms &forms = states.forms;
    const bool element = KeptFormOfKindAt(forms, ctx.StatementStart, TKeptKind::ElementAssignment);
    if ((element || KeptFormOfKindAt(forms, ctx.StatementStart, TKeptKind::Assignment)) &&
        RunKeptAssignmentStatement(states, element))
        return TStatementOutcome::Done;
    return TStatementOutcome::Restart;
}

TStatementOutcome RunKeptIfStatement(const TStepContext &ctx)
{
    return RunKeptIfStatement(ctx, LookUpKeptStepStates(), LookUpBlockEndStates(), StepLoopState());
}

bool ElseStatement() { return ElseStatement(LookUpKeptStepStates()); }

namespace {

// The pass over an else's statement from its kept form: false, with nothing done, where it cannot
// be run from it as the run stands.
[[gnu::always_inline]] inline bool PassKeptElseStatement(const TKeptStepStates &states, const TKeptElse &kept)
{
    return RunKeptPass({states.forms, states.reader, states.numbers, states.budget, states.document.Program,
                        states.token},
                       TKeptKind::ElsePass, kept.end, kept.numberStart, kept.depth, kept.endWord, kept.endClass);
}

// The else's pass made the general way, where its kept form has none to carry out (or no form
// could be had): the pass is kept once the general pass has shown it.
[[gnu::noinline]] bool PassElseStatement(const TKeptStepStates &states, const TKeptElse *kept)
{
    TTokenReaderState &r = states.reader;
    TKeptForms &forms = states.forms;
    const int32_t from = r.RunPos;
    const int32_t depth = StackBudget().Depth;
    const int32_t numberStart = NumberState().NumberStartPos;
    const bool record = kept && kept->end == -1;
    const size_t index = kept ? static_cast<size_t>(kept - forms.elses.data()) : 0;
    SkipLineEnds();
    SkipStatements();
    if (!record)
        return false;
    TKeptElse &form = forms.elses[index];
    const int32_t to = r.RunPos;
    if (!PlainPass(from)) {
        form.end = -2;
        return false;
    }
    // A number the pass read starts among its words: a start before it outside them tells
    // whether the pass wrote one. Otherwise the next pass is asked again.
    if (numberStart >= from && numberStart < to)
        return false;
    const int32_t written = NumberState().NumberStartPos;
    form.numberStart = written != numberStart ? written : NotWritten;
    form.depth = depth;
    form.end = to;
    form.endClass = KeptWordClass(to);
    form.endWord = form.endClass != TKeptIf::NoKeptWord ? ProgramBuffer()[to] : 0;
    return false;
}


// The else at `at` whose form the table does not hold as the run stands: made or looked up anew,
// then carried out as ElseStatement carries it out.
[[gnu::noinline]] bool ElseStatementAt(const TKeptStepStates &states, int32_t at)
{
    TKeptForms &forms = states.forms;
    const TDocument &document = states.document;
    const TKeptElse *kept = KeptFormAt(
        forms, forms.elses, at, TKeptKind::ElsePass, [](TKeptElse &) { return 1; },
        [&document] { return document.ProgramRevision; });
    if (kept && PassKeptElseStatement(states, *kept))
        return true;
    return PassElseStatement(states, kept);
}

} // namespace

bool ElseStatement(const TKeptStepStates &states)
{
    const int32_t at = states.reader.RunPos - 1;
    TKeptForms &forms = states.forms;
    // Made at its first meeting (out of line, with the general pass).
    const TKeptElse *kept = KeptFormHeldAt(forms, forms.elses, at, TKeptKind::ElsePass, states.document.ProgramRevision);
    if (!kept) [[unlikely]]
        return ElseStatementAt(states, at);
    if (PassKeptElseStatement(states, *kept))
        return true;
    return PassElseStatement(states, kept);
}

bool RunKeptElse(const TKeptStepStates &states)
{
    TKeptForms &forms = states.forms;
    const TKeptElse *kept = KeptFormHeldAt(forms, forms.elses, states.reader.RunPos - 1, TKeptKind::ElsePass,
                                           states.document.ProgramRevision);
    return kept && PassKeptElseStatement(states, *kept);
}

// If (CmdIf) and switch (CmdIf CmdIf) the general way. True: the chain restarts with the next
// command.
bool IfStatement(TStepContext &ctx)
{
    FetchToken();
    if (TokenState().TokenCode == CmdIf) {
        if (ExecuteSwitch()) {
            StepLoopState().InSwitch = 1;
            StepLoopState().CaseMatched = 1;
            // The switch that would be the 2500th open one is refused.
            if (StepLoopState().SwitchDepth >= MaxSwitchDepth - 1)
                RaiseCodedError(11);
            ++StepLoopState().SwitchDepth;
            StepLoopState().SwitchStack[static_cast<size_t>(StepLoopState().SwitchDepth - 1)] =
                BlockState().RepeatDepth;
        }
        FetchFollowingCommand(ctx, TokenReaderState(), StepLoopState().CurrentCommand, ProgramBuffer());
        return true;
    }
    if (ConditionHolds())
        SkipLineEnds();
    else
        PassIfStatement();
    FetchFollowingCommand(ctx, TokenReaderState(), StepLoopState().CurrentCommand, ProgramBuffer());
    return true;
}

// A case mark met as a statement inside the open switch of this level: the rest of the case
// lines is passed over.
void CaseMarkStatement()
{
    TTokenState &t = TokenState();
    StepBack();
    if (t.TokenClass == TokenComparison)
        NextToken();
    SkipCaseValues();
    SkipLineEnds();
    SkipStatements();
    SkipLineEnds();
    StepLoopState().CaseMatched = IsCaseMark(t.TokenCode) ? 1 : 0;
}

// Apart from LoopEntry, so that a head carried out from its kept form costs no more than the call.
[[gnu::noinline]] void ReadLoopHead(TStepContext &ctx, TIconCode code)
{
    TTokenReaderState &r = TokenReaderState();
    TTokenState &t = TokenState();
    CheckRepeatRoom(ctx);
    const int32_t back = ctx.InfinityAs00 ? 2 : 1;
    const int32_t savedPos = r.RunPos - back;
    const int32_t savedLeft = r.RunItemsLeft + back;
    const uint8_t kind = code == ForCycle ? RepeatForLoop : RepeatSingleOrLoop;
    FetchToken();
    bool enter = true;
    if (code == WhileCycle)
        enter = ConditionHolds();
    else if (code == ForCycle)
        enter = ForLoopTest();
    if (!enter) {
        SkipLineEnds();
        SkipStatements();
        return;
    }
    SkipLineEnds();
    CheckRepeatRoom(ctx);
    int32_t count = -1;
    if (t.TokenCode == BlockOpen) {
        NextToken();
        count = 0;
    }
    PushRepeatEntry(count, savedPos, savedLeft, kind);
    SkipLineEnds();
}

void LoopEntry(TStepContext &ctx, TIconCode code)
{
    // A head read before is carried out from what that reading kept.
    if (!ctx.InfinityAs00 && (code == WhileCycle ? RunKeptWhileHead() : code == ForCycle && RunKeptForHead()))
        return;
    ReadLoopHead(ctx, code);
}

void BlockBegin(const TStepContext &ctx) { BlockBegin(ctx, LookUpBlockEndStates()); }

void BlockBegin(const TStepContext &ctx, const TBlockEndStates &states)
{
    TTokenReaderState &r = states.reader;
    TBlockState &b = states.blocks;
    if (b.RepeatDepth >= MaxRepeatDepth) [[unlikely]]
        RaiseTooManyBlocks(ctx);
    if (ctx.FollowsIf)
        PushRepeatEntry(b, 1, r.RunPos - 1, r.RunItemsLeft + 1, RepeatIfBlock);
    else
        PushRepeatEntry(b, 0, r.RunPos - 1, r.RunItemsLeft + 1, RepeatPlainBlock);
    FetchToken(r, states.program, states.token);
}

// The wait proper: n ms times the multiplier; without a number the wait stopwatch starts.
void TimedWait(int32_t multiplier, bool fromRepeat)
{
    const int32_t remembered = RunPos();
    int32_t n = 0;
    const bool given = ReadIntArgument(0, n);
    TStopwatch &sw = ProgramTimerState().WaitStopwatch;
    if (!given && !fromRepeat) {
        StartWaitStopwatch();
        return;
    }
    if (!given)
        n = 1;
    if (n < 0) {
        RunPos() = remembered;
        FetchToken();
        throw ESyntaxError(TUiText{2134});
    }
    StopwatchDeductElapsed(n, sw);
    sw.resume = false;
    ResetStepTime();
    if (multiplier >= 1) {
        TStepLoopState &s = StepLoopState();
        const int64_t ahead = static_cast<int64_t>(n) * multiplier;
        const int32_t add = ahead > INT_MAX ? INT_MAX : static_cast<int32_t>(ahead);
        s.NextStepTime = static_cast<int32_t>(static_cast<uint32_t>(s.NextStepTime) + static_cast<uint32_t>(add));
    }
}

void WaitStatement()
{
    TTokenState &t = TokenState();
    FetchToken();
    if (t.TokenCode == CmdInfinity) {
        NextToken();
        RunHost().SetPauseButton(true);
        return;
    }
    if (t.TokenClass == TokenText) {
        ExecuteTimerCommand();
        return;
    }
    TimedWait(1, false);
}

void FreezeStatement()
{
    if (AcceptToken(Freeze)) {
        int32_t hide = 1;
        ReadOptionalIntArg(0, hide, 1);
        SetWatchPanelFrozenTo(hide);
        RefreshWatchPanelNow();
        return;
    }
    int32_t v = 1;
    ReadOptionalIntArg(0, v, 1);
    TStepLoopState &s = StepLoopState();
    if (v != 0) {
        s.GraphicsFrozen = 1;
    } else {
        const bool was = s.GraphicsFrozen != 0;
        s.GraphicsFrozen = 0;
        if (was)
            FlushScene();
    }
}

void BeepStatement()
{
    int32_t n = 0;
    if (ReadIntArgument(0, n))
        CurrentHost().Beep(n);
    else
        CurrentHost().Beep(0);
}

// The statements of channel 0 (WAVE), 1 (MIDI) and 2 (CD); a negative code is the endless
// repetition that infinity in front of the command asks for.
void MediaStatement(TIconCode code)
{
    const int32_t channel = (code < 0 ? -code : code) - MediaWave;
    int32_t repetitions = 1;
    if (code < 0) {
        repetitions = INT_MAX;
        NextToken();
    } else {
        repetitions = PopRepeatCount();
    }
    ExecuteMediaStatement(channel, repetitions);
}

// A variable as a statement: an assignment, an array declaration, or (given back) a count.
bool VariableStatement(TIconCode code)
{
    const int slot = code % 1000;
    // The plain form "variable := number", the most common statement, goes first, from the words
    // themselves: no token is read for it before its value.
    TTokenReaderState &r = TokenReaderState();
    --r.RunPos;
    ++r.RunItemsLeft;
    if (ExecutePlainAssignment())
        return true;
    FetchToken();
    if (slot >= 121 && slot <= 135 && ProgramBuffer().at(RunPos() + 1) == CmdEqual) {
        DimensionArray(code);
        return true;
    }
    if (IsAssignmentAhead()) {
        ExecuteAssignment();
        return true;
    }
    NextToken();
    return false;
}

namespace {

// The conjure statement, RunPos behind its item word cc: the item (asked for, the first ahead,
// a number or the item at a position), where it goes (the cell ahead unless a position
// follows) and how it is drawn. prefixed: a minus sign or the transparency icon stood in front.
void ConjureStatement(TIconCode cc, bool prefixed, bool minusPrefix)
{
    TStepLoopState &s = StepLoopState();
    TTokenState &t = TokenState();
    ResetStepTime();
    int32_t tc = 0, tr = 0;
    CellAhead(tc, tr);
    FetchToken();
    TIconCode item = cc;
    int32_t number = 0;
    if (cc == Objects) {
        item = ChooseItemDialog(false);
    } else if (cc == AnyObject) {
        if (AcceptToken(TamriesDirection))
            number = FirstItemAhead(false);
        else if (!ReadIntArgument(0, number))
            ReadItemAtPosition(number, false);
    }
    int32_t x = tc * SceneCellWidth;
    int32_t y = tr * SceneCellHeight;
    int32_t cx = 0, cy = 0;
    GetCharacterCellPosition(cx, cy);
    PositionState().PositionInPixels = 0;
    FetchToken();
    if (t.TokenClass == TokenPosition)
        EvaluatePointExpressionInt(0, x, y, cx, cy);
    const bool inPixels = PositionState().PositionInPixels != 0;
    int32_t xorValue = s.XorModeValue;
    int32_t transparency = prefixed ? ColourArgumentState().StatementTransparency : RunState().CurrentTransparency;
    ColourArgumentState().StatementTransparency = -1;
    QPoint point(0, 28);
    // The drawing options belong to the picture statements; without them written the item is
    // drawn as the run's settings say.
    FetchToken();
    if (t.TokenCode == CmdXor || t.TokenCode == CmdTransparent) {
        bool transparent = false;
        transparency = ReadDrawModeOptions(transparency, xorValue, transparent, point);
    }
    if (minusPrefix && transparency == -1)
        transparency = -2;
    bool opaque = false;
    ResolveConjureItem(item, number, &opaque);
    if (opaque)
        transparency = -1;
    ApplyStepTiming(PlaceConjuredItem(item, x, y, inPixels, xorValue, transparency, point.x(), point.y(),
                                      s.EffectiveSpeed));
    if (item > 0 && item / 1000 < CommandBank && !EnsureBankLoaded(ProgramTable, item / 1000))
        throw EItemError(item);
}

} // namespace

// The conjure statement and everything left over.
void FallThrough(TStepContext &ctx, TIconCode cc, bool prefixed, bool minusPrefix)
{
    const int bank = cc / 1000;
    if (bank == 202 || (bank >= 204 && bank <= 210)) {
        RunPos() = ctx.StatementStart;
        FetchToken();
        throw ESyntaxError(TUiText{2120});
    }
    ConjureStatement(cc, prefixed, minusPrefix);
}

// The files statement (Files; RunPos behind it). False: the file is read as a value, and the
// statement is a text written onto the scene.
bool FilesStatement()
{
    TTokenState &t = TokenState();
    if (IsFileReadAhead(false))
        return false;
    FetchToken();
    if (t.TokenCode == CmdEqual) {
        SelectCurrentFile();
        return true;
    }
    int32_t slot = ReadFileSlotArgument();
    FetchToken();
    std::optional<ShortString> &named = RunState().NamedFileEntry;
    if (slot < 0) {
        slot = ~slot;
        if ((slot == NamedFileSlot && named) || (slot >= 0 && slot < NamedFileSlot)) {
            const bool noQuestion = AcceptToken(Freeze);
            if (noQuestion || ConfirmFileOperation(FileNameOfNumber(slot), 0))
                DeleteFileOfNumber(slot);
            if (slot == NamedFileSlot)
                named.reset();
            return true;
        }
        StepBack();
        RaiseCodedError(10);
    }
    if (slot > NamedFileSlot) {
        StepBack();
        RaiseCodedError(10);
    }
    if (AcceptToken(FFAtributes)) {
        SetFileAttributesOf(slot);
        return true;
    }
    const TIconCode next = t.TokenCode;
    if (next == AssignOp || t.TokenClass == TokenPosition || next == Area || next == CmdLess || next == CmdEqual) {
        ExecuteFileAssignment(slot);
        return true;
    }
    if (next == CommaSeparator || IsValueStart(false)) {
        ExecuteFileCommand(slot);
        return true;
    }
    if (slot == NamedFileSlot && named) {
        const ShortString entry = *named;
        named.reset();
        LaunchTableEntry(entry, true);
    } else if (slot < NamedFileSlot && CellText(Document().ResourceTable, ColumnFiles, slot).size() > 0) {
        LaunchTableEntry(CellText(Document().ResourceTable, ColumnFiles, slot), true);
    } else {
        ExecuteShowFileCommand(slot);
    }
    ResetStepTime();
    return true;
}

bool StartsRepeatCount(TIconCode code)
{
    if (code / 1000 == CommandBank) {
        if (code == CmdKbdInput)
            return ClassOfFetched() != TokenText;
        return CommandStartsRepeatCount(code) || IsMathFunctionCode(code);
    }
    const int bank = code / 1000;
    if (bank >= 202 && bank <= 299)
        return !(bank >= 208 && bank <= 210);
    return IsNumberLiteral(code);
}

} // namespace tamrie
