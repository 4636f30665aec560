#include "interpreter/statement_skip.h"
#include "interpreter/blocks.h"
#include "runtime/text_values.h"
#include "runtime/data_files.h"

#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/step_loop.h"
#include "interpreter/statement_table.h"
#include "interpreter/lookups.h"
#include "interpreter/output_argument.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/program_walk.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"
#include "runtime/variables.h"
#include "interpreter/conditions.h"
#include "interpreter/numbers.h"
#include "interpreter/switch_statement.h"
#include "runtime/assignment.h"
#include "runtime/picture_options.h"
#include "runtime/drawing_fonts.h"
#include "runtime/stack_statement.h"
#include "interpreter/file_commands.h"

namespace tamrie {

namespace {

// A skipped statement is read in scan mode whatever mode its caller is in (the branch of an if
// not taken is met with effects on): its readers only pass over its words, so that it asks
// nothing, raises no run-time error of its values and changes nothing (TEffectsOff). The
// caller's mode comes back afterwards.

[[noreturn]] void UnexpectedWord()
{
    StepBack();
    throw ESyntaxError(TUiText{2120});
}

bool IsPositionStatement(TIconCode c)
{
    return c == CellX || c == CellY || c == PixelX || c == PixelY || c == PixelsPrefix || c == CellsPrefix;
}

} // namespace

// A repeat count (the reader stands behind its first word) and the statement it governs.
void SkipRepeatCount()
{
    StepBack();
    SkipIntegerExpression(1);
    FetchToken();
    SkipStatements();
}

// An item argument, a position expression and drawing options: a conjuring statement.
void SkipConjuring()
{
    MeasurePositionExpression();
    FetchToken();
    if (TokenState().TokenCode == CmdXor || TokenState().TokenCode == CmdTransparent)
        SkipDrawModeOptions();
}

// Everything up to the matching block end, nested.
void SkipToBlockEnd()
{
    int32_t depth = 1;
    FetchToken();
    while (RunItemsLeft() > 0 && TokenState().TokenClass != TokenEnd) {
        const TIconCode c = TokenState().TokenCode;
        NextToken();
        if (c == BlockOpen)
            ++depth;
        else if (c == BlockClose && --depth == 0)
            return;
    }
}

// Everything up to the matching block-comment end, nested.
void SkipToCommentEnd()
{
    int32_t depth = 1;
    FetchToken();
    while (RunItemsLeft() > 0 && TokenState().TokenClass != TokenEnd) {
        const TIconCode c = ProgramBuffer().at(RunPos()) & CodeMask;
        NextToken();
        if (c == BlockCommentBegin)
            ++depth;
        else if (c == BlockCommentEnd && --depth == 0)
            return;
    }
}

namespace {

// The transparency of an animated item in scan mode. Its words are passed by the reader that
// executes them: the forms after the transparency icon are the picture statements' own.
void SkipAnimatedItemTransparency()
{
    int32_t mode = -1;
    QPoint point(0, 28);
    if (AcceptToken(CmdTransparent))
        ReadTransparencyArgument(mode, point);
}

// An item setting of an animated item in scan mode: a first item and, when one follows, the
// last item, read as their execution reads them (in scan mode no dialog opens).
void SkipAnimatedItemRange()
{
    auto startsItem = [](TIconCode c) { return c == AnyObject || c == Objects || (c >= 1 && c < CommandCodeBase); };
    ReadKeyOrItemArgument();
    FetchToken();
    if (RunItemsLeft() > 0 && TokenState().TokenClass != TokenEnd && startsItem(TokenState().TokenCode))
        ReadKeyOrItemArgument();
}

} // namespace

// The animated-item statement in scan mode. It passes every setting its execution takes, also
// the transparency after a play or on its own and the empty fields of a block; a play does
// not end it, so that the whole statement written is skipped.
void SkipAnimatedItemStatement()
{
    SkipIntegerExpression(0);
    FetchToken();
    bool block = false;
    if (TokenState().TokenCode == BlockOpen) {
        block = true;
        NextToken();
    }
    bool playSeen = false;
    for (;;) {
        FetchToken();
        if (RunItemsLeft() <= 0 || TokenState().TokenClass == TokenEnd) {
            if (block)
                throw ESyntaxError(TUiText{2271});
            return;
        }
        const TIconCode c = TokenState().TokenCode;
        const int bank = c / 1000;
        if (c == AnyObject || c == Objects || (!playSeen && c >= 1 && bank < CommandBank)) {
            SkipAnimatedItemRange();
        } else if (c == CmdAniStart || c == CmdAniEnd) {
            NextToken();
            FetchToken();
            if ((c == CmdAniStart && TokenState().TokenCode == CmdAniEnd) || (c == CmdAniEnd && TokenState().TokenCode == CmdAniStart))
                NextToken();
        } else if (TokenState().TokenClass == TokenPosition) {
            MeasurePositionExpression();
        } else if (c == CmdAniPlay || c == CmdAniHidePlay) {
            playSeen = true;
            NextToken();
            AcceptToken(MinusOp);
            SkipIntegerExpression(0);
            if (c == CmdAniPlay)
                SkipAnimatedItemTransparency();
        } else if (c == CmdAniNumber || c == CmdAniTime || c == CmdAniVisibility || c == CmdAniTrail ||
                   c == CmdAniStyle || c == CmdAniPhase) {
            NextToken();
            SkipIntegerExpression(0);
        } else if (c == CmdTransparent) {
            SkipAnimatedItemTransparency();
        } else if (block && c == EmptyField) {
            NextToken();
        } else if (c == LineCommentIcon) {
            while (RunItemsLeft() > 0 && TokenState().TokenClass != TokenEnd && TokenState().TokenCode != EndOfLine)
                NextToken();
        } else if (c == BlockCommentBegin) {
            NextToken();
            SkipToCommentEnd();
        } else if (IsLiteralCode(ProgramBuffer().at(RunPos())) || c == LiteralIcon) {
            NextToken();
        } else if (IsLineBreakCode(c)) {
            if (!block)
                return;
            NextToken();
        } else if (c == BlockClose && block) {
            NextToken();
            return;
        } else if (c == AniIDDef && !block) {
            return;
        } else {
            if (block)
                throw ESyntaxError(TUiText{2276});
            return;
        }
    }
}

namespace {

// A variable as a statement: an assignment, or a value statement.
void SkipVariableStatement()
{
    StepBack();
    if (SkipAssignmentStatement())
        return;
    const TTokenClass cls = TokenState().TokenClass;
    NextToken();
    if (cls == TokenPosition) {
        StepBack();
        MeasurePositionExpression();
    } else if (cls == TokenText) {
        StepBack();
        SkipTextOutputArguments();
    } else {
        SkipRepeatCount();
    }
}

} // namespace

void SkipValueStatement(TIconCode code)
{
    // The value starts: a repeat count and its statement.
    // CommandCodeBase + 143 has no word of its own; it starts a value like its neighbours.
    if ((code >= DigitZero && code <= TimesOp) || code == PlusOp || code == RandomNumber || code == NumberOfObject ||
        (code >= ParenOpen && code <= AnimatedItemY) || (code >= DivideOp && code <= MouseY) || code == StrLen ||
        code == CmdDelta || (code >= Time && code <= DateOf) || (code >= DecimalPointIcon && code <= FceLn) ||
        (code >= FcePowerFirst && code <= CommandCodeBase + 143) || code == StrPos || code == DateTime ||
        code == KbdScanCode || code == UnaryMinus || code == UnaryPlus || (code >= MathFunctions && code <= FcePower) ||
        code == KbdCharCode || code == Num2DateTime || code == KbdAscii) {
        SkipRepeatCount();
        return;
    }
    UnexpectedWord();
}

void SkipStatements()
{
    TTokenState &t = TokenState();
    // Skipping nests with the program (blocks in blocks, ifs in ifs); a program nested deeper
    // than the budget is cut there rather than overflowing the machine stack.
    if (StackLow())
        throw ERuntimeError(TUiText{2130});
    TStackStep step;
    TEffectsOff scan;
    FetchToken();
    while (RunItemsLeft() > 0 && IsEmptyLiteral(ProgramBuffer().at(RunPos())))
        NextToken();
    FetchToken();
    if (RunItemsLeft() <= 0 || t.TokenClass == TokenEnd || t.TokenCode == BlockClose)
        return;
    const TIconCode word = ProgramBuffer().at(RunPos()) & CodeMask;
    if (IsPositionStatement(word)) {
        SkipCoordinatesCommand(word);
        SkipLineEnds();
        return;
    }
    const int bank = word / 1000;
    if (bank == CommandBank) {
        NextToken();
        const TStatementRow *row = FindStatement(word);
        if (row && row->Skip)
            row->Skip(word);
        else
            SkipValueStatement(word);
    } else if (word >= 0 && bank < CommandBank) {
        NextToken();
        SkipConjuring();
    } else if (bank >= 202 && bank <= 210 && !IsConstantBank(bank)) {
        NextToken();
        SkipVariableStatement();
    } else if (t.TokenClass == TokenText) {
        SkipTextOutputArguments();
    } else if (IsNumberLiteral(word) || (bank >= 202 && bank <= 299)) {
        NextToken();
        SkipRepeatCount();
    } else {
        NextToken();
        UnexpectedWord();
    }
    SkipLineEnds();
}

void SkipArguments(int32_t count)
{
    TTokenState &t = TokenState();
    int32_t done = 0;
    do {
        FetchToken();
        if (RunItemsLeft() <= 0 || t.TokenClass == TokenEnd)
            return;
        int32_t components = 1;
        const TIconCode c = t.TokenCode;
        if (t.TokenClass == TokenItem && c != CmdKey && !(c / 1000 == KeyConstantBank)) {
            SkipItemArgument();
        } else if (c / 1000 == KeyConstantBank || c == CmdKey || c == KbdChar) {
            NextToken();
        } else if (t.TokenClass == TokenPosition) {
            components = MeasurePositionExpression();
        } else if (t.TokenClass == TokenText) {
            SkipTextExpression();
        } else {
            SkipIntegerExpression(0);
            if (AcceptToken(KbdChar))
                SkipItemNumberArgument();
        }
        done += components < 1 ? 1 : components;
    } while (done < count && AcceptSeparator());
}

void SkipPointArgument(bool withIndex)
{
    // The caller's mode comes back afterwards, also after an error (a skipped statement stays in
    // scan mode).
    TEffectsOff scan;
    for (int i = 0; i < 3; ++i) {
        FetchToken();
        if (IsValueStart(false)) {
            SkipIntegerExpression(0);
        } else if (AcceptSeparator()) {
            SkipIntegerExpression(0);
        } else {
            break;
        }
    }
    if (withIndex && AcceptToken(IndexOpen)) {
        SkipIntegerExpression(0);
        AcceptToken(IndexClose);
    }
}

bool SkipAssignmentStatement()
{
    TTokenReaderState &r = TokenReaderState();
    const TIconCode word = ProgramBuffer().at(r.RunPos);
    const int slot = word % 1000;
    if (slot >= 121 && slot <= 135 && ProgramBuffer().at(r.RunPos + 1) == CmdEqual) {
        NextToken();
        NextToken();
        AcceptToken(IndexOpen);
        for (;;) {
            const int32_t before = r.RunPos;
            SkipNumberArgument();
            if (r.RunPos == before || !AcceptSeparator())
                break;
        }
        AcceptToken(IndexClose);
        return true;
    }
    // One plain numeric variable and its operator, passed over as the reference and operator
    // readers below pass over them; its value is one argument.
    int words = 0;
    if (PlainAssignmentOperator(r.RunPos, words) >= 0) {
        r.RunPos += 1 + words;
        r.RunItemsLeft -= 1 + words;
        FetchToken();
        SkipArguments(1);
        return true;
    }
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    if (IsAssignmentAhead()) {
        const int32_t components = SkipVariableReference(false);
        ReadAssignmentOperator();
        SkipArguments(components < 1 ? 1 : components);
        return true;
    }
    r.RunPos = pos;
    r.RunItemsLeft = left;
    FetchToken();
    return false;
}

void SkipStackStatement()
{
    // The statement's own reader passes it over in scan mode; what it does not take for a
    // stack statement is a value, and a value starts a repeat count.
    const int32_t pos = RunPos();
    const int32_t left = RunItemsLeft();
    {
        TEffectsOff scan;
        FetchToken();
        bool value = false;
        if (ExecuteStackCommand(value))
            return;
    }
    RunPos() = pos;
    RunItemsLeft() = left;
    FetchToken();
    SkipRepeatCount();
}

void SkipFileStatement()
{
    StepBack();
    const bool operand = IsFileReadAhead(true);
    NextToken();
    if (!operand) {
        SkipFileWriteStatement();
        return;
    }
    SkipFileSlotArgument();
    while (AcceptSeparator())
        SkipIntegerExpression(0);
    if (IsAssignmentAhead()) {
        ReadAssignmentOperator();
        SkipArguments(1);
        return;
    }
    SkipStatements();
}

void SkipTextOutputArguments()
{
    TEffectsOff scan;
    TOutputStyle style;
    int32_t x = 0, y = 0;
    ReadOutputArgument(style, x, y);
    if (AcceptToken(OTFont))
        SkipFontArguments();
}

void SkipForStatement()
{
    TTokenState &t = TokenState();
    const bool bracket = AcceptToken(ParenOpen);
    FetchToken();
    const int bank = t.TokenCode / 1000;
    if (bank >= 202 && bank <= 210) {
        NextToken();
        if (!AcceptSeparator())
            AcceptToken(AssignOp);
        SkipArguments(1);
        AcceptSeparator();
        SkipArguments(1);
        AcceptSeparator();
        SkipArguments(1);
        if (bracket)
            AcceptToken(ParenClose);
    }
    SkipLineEnds();
    SkipStatements();
}

void SkipCoordinatesCommand(TIconCode code)
{
    NextToken();
    if (TokenState().TokenCode == Screen) {
        NextToken();
        if (IsAssignmentAhead()) {
            SkipVariableReference(false);
            ReadAssignmentOperator();
            SkipArguments(code == PixelsPrefix || code == CellsPrefix ? 2 : 1);
            return;
        }
        StepBack(2);
    } else {
        StepBack();
    }
    MeasurePositionExpression();
}

} // namespace tamrie
