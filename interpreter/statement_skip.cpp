#include "interpreter/statement_skip.h"

#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/dispatch.h"
#include "interpreter/lookups.h"
#include "interpreter/output_argument.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_support.h"
#include "interpreter/run_support_more.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "language/evaluation_errors.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "runtime/event_queue.h"
#include "runtime/program_timers.h"
#include "runtime/variables.h"

namespace tamrie {

namespace {

constexpr TIconCode AssignmentIcon = 200085;
constexpr TIconCode InfinityIcon = 200108;
constexpr TIconCode ElseIcon = 200035;
constexpr TIconCode IfIcon = 200034;
constexpr TIconCode DoWhileIcon = 200291;
constexpr TIconCode AnyItemIcon = 200045;
constexpr TIconCode OpenBracket = 200068;
constexpr TIconCode CloseBracket = 200069;
constexpr TIconCode OpenIndex = 200267;
constexpr TIconCode CloseIndex = 200268;
constexpr TIconCode FontIcon = 200130;

TTokenState &T() { return TokenState(); }

// A skipped statement is read in scan mode whatever mode its caller is in (the branch of an if
// not taken is met with effects on): its readers only pass over its words, so that it asks
// nothing, raises no run-time error of its values and changes nothing. The caller's mode comes
// back afterwards.
class TSkipScanMode {
public:
    TSkipScanMode() : errors_(EvaluationErrors()), saved_(errors_.EffectsEnabled) { errors_.EffectsEnabled = 0; }
    ~TSkipScanMode() { errors_.EffectsEnabled = saved_; }
    TSkipScanMode(const TSkipScanMode &) = delete;
    TSkipScanMode &operator=(const TSkipScanMode &) = delete;

private:
    TEvaluationErrors &errors_;
    uint8_t saved_;
};

[[noreturn]] void UnexpectedWord()
{
    StepBack();
    throw ESyntaxError(TUiText{2120});
}

bool IsPositionStatement(TIconCode c)
{
    return c == 200040 || c == 200041 || c == 200074 || c == 200075 || c == 200099 || c == 200101;
}

// A repeat count (the reader stands behind its first word) and the statement it governs.
void SkipRepeatCount()
{
    StepBack();
    links::SkipIntegerExpression(1);
    FetchToken();
    SkipStatements();
}

// An item argument, a position expression and drawing options: a conjuring statement.
void SkipConjuring()
{
    MeasurePositionExpression();
    FetchToken();
    if (T().TokenCode == 200058 || T().TokenCode == TransparentIcon)
        PictureStatements().SkipDrawModeOptions();
}

// Everything up to the matching block end, nested.
void SkipToBlockEnd()
{
    int32_t depth = 1;
    FetchToken();
    while (RunItemsLeft() > 0 && T().TokenClass != 9) {
        const TIconCode c = T().TokenCode;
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
    while (RunItemsLeft() > 0 && T().TokenClass != 9) {
        const TIconCode c = ProgramBuffer().at(RunPos()) & CodeMask;
        NextToken();
        if (c == BlockCommentBegin)
            ++depth;
        else if (c == BlockCommentEnd && --depth == 0)
            return;
    }
}

// The transparency of an animated item in scan mode. Its words are passed by the reader that
// executes them: the forms after the transparency icon are the picture statements' own.
void SkipAnimatedItemTransparency()
{
    int32_t mode = -1;
    QPoint point(0, 28);
    PictureStatements().ReadTransparencyArgument(mode, point);
}

// An item setting of an animated item in scan mode: a first item and, when one follows, the
// last item, read as their execution reads them (in scan mode no dialog opens).
void SkipAnimatedItemRange()
{
    auto startsItem = [](TIconCode c) { return c == AnyItemIcon || c == 200209 || (c >= 1 && c < 200000); };
    ReadKeyOrItemArgument();
    FetchToken();
    if (RunItemsLeft() > 0 && T().TokenClass != 9 && startsItem(T().TokenCode))
        ReadKeyOrItemArgument();
}

// The animated-item statement in scan mode. It passes every setting its execution takes, also
// the transparency after a play or on its own and the empty fields of a block; a play does
// not end it, so that the whole statement written is skipped.
void SkipAnimatedItemStatement()
{
    links::SkipIntegerExpression(0);
    FetchToken();
    bool block = false;
    if (T().TokenCode == BlockOpen) {
        block = true;
        NextToken();
    }
    bool playSeen = false;
    for (;;) {
        FetchToken();
        if (RunItemsLeft() <= 0 || T().TokenClass == 9) {
            if (block)
                throw ESyntaxError(TUiText{2271});
            return;
        }
        const TIconCode c = T().TokenCode;
        const int bank = c / 1000;
        if (c == AnyItemIcon || c == 200209 || (!playSeen && c >= 1 && bank < 200)) {
            SkipAnimatedItemRange();
        } else if (c == 200081 || c == 200066) {
            NextToken();
            FetchToken();
            if ((c == 200081 && T().TokenCode == 200066) || (c == 200066 && T().TokenCode == 200081))
                NextToken();
        } else if (T().TokenClass == 6) {
            MeasurePositionExpression();
        } else if (c == 200063 || c == 200080) {
            playSeen = true;
            NextToken();
            AcceptToken(MinusOp);
            links::SkipIntegerExpression(0);
            if (c == 200063)
                SkipAnimatedItemTransparency();
        } else if (c == 200062 || c == 200064 || c == 200065 || c == 200067 || c == 200076 || c == 200077) {
            NextToken();
            links::SkipIntegerExpression(0);
        } else if (c == TransparentIcon) {
            SkipAnimatedItemTransparency();
        } else if (block && c == EmptyField) {
            NextToken();
        } else if (c == LineCommentIcon) {
            while (RunItemsLeft() > 0 && T().TokenClass != 9 && T().TokenCode != EndOfLine)
                NextToken();
        } else if (c == BlockCommentBegin) {
            NextToken();
            SkipToCommentEnd();
        } else if (IsLiteralCode(ProgramBuffer().at(RunPos())) || c == 200013) {
            NextToken();
        } else if (IsLineBreakCode(c)) {
            if (!block)
                return;
            NextToken();
        } else if (c == BlockClose && block) {
            NextToken();
            return;
        } else if (c == 200061 && !block) {
            return;
        } else {
            if (block)
                throw ESyntaxError(TUiText{2276});
            return;
        }
    }
}

// A variable as a statement: an assignment, or a value statement.
void SkipVariableStatement()
{
    StepBack();
    if (SkipAssignmentStatement())
        return;
    const TTokenClass cls = T().TokenClass;
    NextToken();
    if (cls == 6) {
        StepBack();
        MeasurePositionExpression();
    } else if (cls == 21) {
        StepBack();
        SkipTextOutputArguments();
    } else {
        SkipRepeatCount();
    }
}

// The command word (passed) and its arguments, by the command's number.
void SkipCommand(int32_t n)
{
    TTokenState &t = T();
    switch (n) {
    case 1:
        if (AcceptToken(AssignmentIcon))
            SkipArguments(1);
        return;
    case 2: case 3: case 4: case 5: case 7: case 8: case 9: case 11: case 13: case 31: case 49:
        return;
    case 6:
    case 12:
        if (AcceptToken(AssignmentIcon))
            SkipArguments(1);
        return;
    case 10:
        if (!AcceptToken(InfinityIcon))
            links::SkipIntegerExpression(0);
        return;
    case 14:
        FetchToken();
        while (RunItemsLeft() > 0 && t.TokenClass != 9 && t.TokenCode != EndOfLine && t.TokenCode != HelperHeader)
            NextToken();
        return;
    case 15:
        return;
    case 43: {
        FetchToken();
        const TIconCode next = t.TokenCode;
        if (next == AnyItemIcon) {
            SkipArguments(1);
            return;
        }
        if (next >= 0 && next / 1000 < 200) {
            NextToken();
            SkipConjuring();
            return;
        }
        if (next == 200029 || next == 200090) {
            NextToken();
            PictureStatements().SkipScreenCommand();
            return;
        }
        SkipRepeatCount();
        return;
    }
    case 27:
        SkipToBlockEnd();
        if (AcceptToken(DoWhileIcon)) {
            links::ConditionHolds();
        }
        return;
    case 29:
    case 90:
        PictureStatements().SkipScreenCommand();
        return;
    case 30:
    case 282:
    case 93:
    case 98:
    case 140:
        links::SkipIntegerExpression(0);
        return;
    case 32:
    case 33:
        SkipReadKeyArguments();
        return;
    case 34:
        FetchToken();
        if (t.TokenCode == IfIcon) {
            links::SkipSwitch();
            return;
        }
        links::ConditionHolds();
        SkipLineEnds();
        if (t.TokenCode != ElseIcon)
            SkipStatements();
        SkipLineEnds();
        if (AcceptToken(ElseIcon))
            SkipStatements();
        return;
    case 35:
        SkipStatements();
        return;
    case 36:
        links::ConditionHolds();
        SkipLineEnds();
        SkipStatements();
        return;
    case 44: case 123: case 125: case 126: case 127: case 128:
        DrawingStatements().SkipShapeCommand();
        return;
    case 45:
        StepBack();
        SkipArguments(1);
        SkipConjuring();
        return;
    case 47:
        RunItemsLeft() = 0;
        return;
    case 48:
        FetchToken();
        if (t.TokenCode >= 0 && t.TokenCode / 1000 < 200)
            NextToken();
        else
            SkipArguments(1);
        SkipLocalAssignments();
        return;
    case 50:
        SkipToCommentEnd();
        SkipStatements();
        return;
    case 51:
        StepBack();
        throw ESyntaxError(TUiText{2135});
    case 52:
        SkipCharacterDirection();
        return;
    case 54: case 55: case 56:
        AcceptToken(MinusOp);
        FileStatements().SkipFileSlotArgument();
        AcceptSeparator();
        FileStatements().SkipNumberArgument();
        AcceptSeparator();
        FileStatements().SkipNumberArgument();
        return;
    case 57:
        SkipForStatement();
        return;
    case 60:
        StepBack();
        if (t.TokenClass == 21) {
            SkipTextOutputArguments();
            return;
        }
        NextToken();
        SkipRepeatCount();
        return;
    case 61:
        SkipAnimatedItemStatement();
        return;
    case 91:
        SkipStackStatement();
        return;
    case 97:
        FileStatements().SkipNumberArgument();
        SkipAreaAssignment();
        return;
    case 100:
        SkipStopwatchCommand();
        return;
    case 102: case 103: case 104: case 105: case 106: case 107:
        if (AcceptToken(AssignmentIcon)) {
            links::SkipIntegerExpression(0);
        } else {
            StepBack();
            MeasurePositionExpression();
        }
        return;
    case 108:
        SkipStatements();
        return;
    case 111:
        SkipTransparencyArgument();
        return;
    case 116:
        SkipFileStatement();
        return;
    case 117:
        if (AcceptToken(AssignmentIcon)) {
            links::SkipIntegerExpression(0);
            return;
        }
        SkipRepeatCount();
        return;
    case 118:
        FileStatements().SkipTableCellRef();
        if (AcceptToken(AssignmentIcon))
            FileStatements().SkipTextExpression();
        return;
    case 119:
    case 121:
        FileStatements().SkipAssignmentTail();
        return;
    case 120:
        FileStatements().SkipFileAttributeStatement();
        return;
    case 122:
        FileStatements().SkipFileSlotArgument();
        if (links::IsAssignmentAhead()) {
            links::ReadAssignmentOperator();
            FileStatements().SkipTextExpression();
        }
        return;
    case 130:
        TextOutputStatements().SkipFontArguments();
        return;
    case 146: case 215: case 283: case 285: case 286:
        StepBack();
        SkipTextOutputArguments();
        return;
    case 147:
        SkipConjuring();
        return;
    case 148:
        SkipTypedCharStatement();
        return;
    case 209:
        PictureStatements().SkipLoadBanksCommand();
        return;
    case 210:
        SkipArguments(1);
        return;
    case 216:
        SkipEscEnableCommand();
        return;
    case 226:
        VideoStatements().SkipVideoCommand();
        return;
    case 236: case 237: case 238:
        MeasurePositionExpression();
        return;
    case 289:
        FileStatements().SkipNumberArgument();
        return;
    default:
        break;
    }
    // The value starts: a repeat count and its statement.
    if ((n >= 16 && n <= 26) || n == 42 || n == 53 || n == 59 || (n >= 68 && n <= 73) || (n >= 86 && n <= 89) ||
        n == 92 || n == 109 || (n >= 112 && n <= 115) || (n >= 131 && n <= 139) || (n >= 141 && n <= 143) ||
        n == 145 || n == 149 || n == 214 || n == 222 || n == 223 || (n >= 260 && n <= 262) || n == 269 ||
        n == 272 || n == 284) {
        SkipRepeatCount();
        return;
    }
    UnexpectedWord();
}

} // namespace

void SkipStatements()
{
    TTokenState &t = T();
    // Skipping nests with the program (blocks in blocks, ifs in ifs); a program nested deeper
    // than the budget is cut there rather than overflowing the machine stack.
    if (StackLow())
        throw ERuntimeError(TUiText{2130});
    TStackStep step;
    TSkipScanMode scan;
    FetchToken();
    while (RunItemsLeft() > 0 && IsEmptyLiteral(ProgramBuffer().at(RunPos())))
        NextToken();
    FetchToken();
    if (RunItemsLeft() <= 0 || t.TokenClass == 9 || t.TokenCode == BlockClose)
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
        SkipCommand(word - 200000);
    } else if (word >= 0 && bank < 200) {
        NextToken();
        SkipConjuring();
    } else if (bank >= 202 && bank <= 210 && !IsConstantBank(bank)) {
        NextToken();
        SkipVariableStatement();
    } else if (t.TokenClass == 21) {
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
    TTokenState &t = T();
    int32_t done = 0;
    do {
        FetchToken();
        if (RunItemsLeft() <= 0 || t.TokenClass == 9)
            return;
        int32_t components = 1;
        const TIconCode c = t.TokenCode;
        if (t.TokenClass == 4 && c != 200147 && !(c / 1000 == KeyConstantBank)) {
            SkipItemArgument();
        } else if (c / 1000 == KeyConstantBank || c == 200147 || c == 200148) {
            NextToken();
        } else if (t.TokenClass == 6) {
            components = MeasurePositionExpression();
        } else if (t.TokenClass == 21) {
            FileStatements().SkipTextExpression();
        } else {
            links::SkipIntegerExpression(0);
            if (AcceptToken(200148))
                SkipItemNumberArgument();
        }
        done += components < 1 ? 1 : components;
    } while (done < count && AcceptSeparator());
}

void SkipPointArgument(bool withIndex)
{
    // The caller's mode comes back afterwards, also after an error (a skipped statement stays in
    // scan mode).
    TSkipScanMode scan;
    for (int i = 0; i < 3; ++i) {
        FetchToken();
        if (IsValueStart(false)) {
            links::SkipIntegerExpression(0);
        } else if (AcceptSeparator()) {
            links::SkipIntegerExpression(0);
        } else {
            break;
        }
    }
    if (withIndex && AcceptToken(OpenIndex)) {
        links::SkipIntegerExpression(0);
        AcceptToken(CloseIndex);
    }
}

bool SkipAssignmentStatement()
{
    TTokenReaderState &r = TokenReaderState();
    const TIconCode word = ProgramBuffer().at(r.RunPos);
    const int slot = word % 1000;
    if (slot >= 121 && slot <= 135 && ProgramBuffer().at(r.RunPos + 1) == 200082) {
        NextToken();
        NextToken();
        AcceptToken(OpenIndex);
        for (;;) {
            const int32_t before = r.RunPos;
            FileStatements().SkipNumberArgument();
            if (r.RunPos == before || !AcceptSeparator())
                break;
        }
        AcceptToken(CloseIndex);
        return true;
    }
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    if (links::IsAssignmentAhead()) {
        const int32_t components = links::SkipVariableReference(false);
        links::ReadAssignmentOperator();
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
    links::SkipVariableReference(false);
    if (links::IsAssignmentAhead()) {
        links::ReadAssignmentOperator();
        SkipArguments(1);
    }
}

void SkipFileStatement()
{
    StepBack();
    TFileStatements &files = FileStatements();
    const bool operand = files.IsFileOperandAhead();
    NextToken();
    if (!operand) {
        files.SkipFileAttributeStatement();
        return;
    }
    files.SkipFileSlotArgument();
    while (AcceptSeparator())
        links::SkipIntegerExpression(0);
    if (links::IsAssignmentAhead()) {
        links::ReadAssignmentOperator();
        SkipArguments(1);
        return;
    }
    SkipStatements();
}

void SkipTextOutputArguments()
{
    TEvaluationErrors &e = EvaluationErrors();
    const uint8_t saved = e.EffectsEnabled;
    e.EffectsEnabled = 0;
    try {
        TOutputStyle style;
        int32_t x = 0, y = 0;
        ReadOutputArgument(style, x, y);
        if (AcceptToken(FontIcon))
            TextOutputStatements().SkipFontArguments();
    } catch (...) {
        e.EffectsEnabled = saved;
        throw;
    }
    e.EffectsEnabled = saved;
}

void SkipForStatement()
{
    TTokenState &t = T();
    const bool bracket = AcceptToken(OpenBracket);
    FetchToken();
    const int bank = t.TokenCode / 1000;
    if (bank >= 202 && bank <= 210) {
        NextToken();
        if (!AcceptSeparator())
            AcceptToken(AssignmentIcon);
        SkipArguments(1);
        AcceptSeparator();
        SkipArguments(1);
        AcceptSeparator();
        SkipArguments(1);
        if (bracket)
            AcceptToken(CloseBracket);
    }
    SkipLineEnds();
    SkipStatements();
}

} // namespace tamrie
