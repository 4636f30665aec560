// The frame of the statement renderer: the head of a statement decides its shape (a command,
// a repeat count, a condition, an assignment, ...), the shapes resolved here, the dispatch of
// the commands to their describers, and how a prefix joins the statement's text.
#include "core/document.h"
#include "core/text_table.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/hint_exp_tree.h"
#include "language/statement_text.h"

namespace tamrie {

using namespace describe;

namespace {

TStatementTextState &R() { return StatementTextState(); }

bool CannotBeRepeated(TIconCode code, TTokenClass cls)
{
    // Tells what may not follow a repeat count. When one of these does, the count alone is the
    // statement, and the icon stays unread for the next one.
    return cls == TokenOperator ||
           OneOf(code, {CmdAniNumber, CmdAniPlay, CmdAniTime, CmdAniVisibility, CmdAniEnd, CmdAniTrail, CmdAniStyle,
                        CmdAniHidePlay, CmdAniStart, BlockClose, EndOfLine, LiteralIcon, CmdIf, CmdElse, WhileCycle,
                        WhileAfterBlock, HelperHeader, BlockCommentBegin, BlockCommentEnd, LineCommentIcon, AssignOp,
                        IncreaseOp, DecreaseOp, CmdInterval});
}

TRenderState ClassifyHead(TTokenClass &cls)
{
    // Looks only at the current token and moves nothing. The class goes out through cls and not
    // the shared state, because one case below changes it for DispatchCommand.
    const TIconCode code = CurrentTokenCode();
    cls = CurrentTokenClass();
    switch (cls) {
    case TokenNumberPart: case TokenOpenParen: case TokenNumeric: case TokenOperator:
        // A variable can begin an assignment or be a repeat count. Assignment is tried first, and
        // RenderStatementText falls back to Repeat when no assignment operator follows; Stopwatch,
        // Direction and Stack work the same way.
        if (IsVariableIcon(code) && InBanks(code, 203, 299))
            return TRenderState::Assignment;
        if (code == FileLength || code == FileCount || code == KbdEsc)
            return TRenderState::Assignment;
        if (code == Stopwatch)
            return TRenderState::Stopwatch;
        if (code == TamriesDirection)
            return TRenderState::Direction;
        if (code == Heap)
            return TRenderState::Stack;
        // These have a value class but head a command, so the class is changed; with the old one
        // DispatchCommand would find no branch and render nothing.
        if (code == ShapePoint || code == SystemError) {
            cls = TokenCommand;
            return TRenderState::Command;
        }
        return TRenderState::Repeat;
    case TokenConditionHead:
        return TRenderState::Condition;
    case TokenStateQuery:
        if ((code >= 201001 && code <= 201070) ||
            OneOf(code, {CmdHide, CmdUnhide, CmdSpeed, CmdNeMrak, CmdMrak, MediaWave, MediaMidi, CDSong, Area,
                         CmdPressed, CmdKey}))
            return TRenderState::Command;
        // Infinity serves as a count, so it takes the Repeat path and not the command path of its
        // class.
        if (code == CmdInfinity)
            return TRenderState::Repeat;
        return TRenderState::Bad;
    case TokenCommand: case TokenItem: case TokenPosition: case TokenLineEnd: case TokenFlowStatement: case TokenElse:
    case TokenLiteralCommand: case TokenComparison:
        // Formats and colours share a class with commands but cannot open a statement.
        if (code == Format || IsTextColourCode(code) || IsBackColourCode(code))
            return TRenderState::Bad;
        return TRenderState::Command;
    case TokenText:
        // Texts from these two banks can be assigned to. If that fails, the fallback sends them to
        // Command, not Repeat, because a text is no count.
        if (InBanks(code, 209, 210))
            return TRenderState::Assignment;
        return TRenderState::Command;
    default:
        return TRenderState::Bad;
    }
}

// Commands of the classes TokenCommand and TokenLiteralCommand. True when the head was a
// transparency prefix and the item statement after it is still to be rendered.
bool RenderCommandTable(ShortString &text, ShortString &result)
{
    TTokenState &s = S();
    TStatementTextState &r = R();
    // Keeps the head's code for the whole chain, since a ScanAccept that matches has already moved
    // the token past it.
    const TIconCode code = s.TokenCode;
    if (code == SystemError) {
        DescribeErrorDisplayStatement(text);
    } else if (code == KbdNoKey) {
        DescribeInputEnableStatement(text);
    } else if (code == EmptyField || code == LiteralIcon) {
        text += W(r.AfterRowSplit ? 343 : 297);
        ScanNext();
    } else if (ScanAccept(CmdBeep)) {
        const TReadValue v = ReadArgument();
        // No value, a known non-zero, a known zero and a value known only at run time each have a
        // text of their own: 334, 320, 321, and 319 followed by the expression.
        if (v.none())
            text += W(334);
        else if (v.known())
            text += W(v.value != 0 ? 320 : 321);
        else
            text += W(319) + v.text;
    } else if (ScanAccept(OTFont)) {
        ShortString font;
        DescribeFontArguments(font, W(325));
        text += font;
    } else if (code == AVIFiles) {
        DescribeVideoStatement(text, false);
    } else if (code == CmdXor) {
        DescribeXorValue(text);
    } else if (code == CmdWaitKeyTime) {
        ScanNext();
        if (ScanAccept(CmdInfinity)) {
            text = W(315);
        } else if (ScanAccept(Stopwatch)) {
            text = W(117);
        } else {
            // Neither special form matched, so the token returns to the head, where the general
            // describer starts.
            Back();
            DescribeWaitStatement(text);
        }
    } else if (code == KbdInputChar || code == KbdReadChar) {
        DescribeReadKeyStatement(text);
    } else if (OneOf(code, {Screen, CmdPicture, BankPicture, BuildScene})) {
        ShortString picture;
        DescribePictureCommand(picture);
        r.ArgumentText = picture;
        text += picture;
    } else if (code == PaintObject) {
        DescribePaintObjectStatement(text);
    } else if (code == CmdCallHelper) {
        DescribeHelperCall(text);
    } else if (code == HelperHeader) {
        DescribeHelperDefinition(text);
    } else if (code == ForCycle) {
        DescribeForStatement(text);
    } else if (IsShapeCode(code)) {
        DescribeShapeCommand(text);
    } else if (code == Freeze) {
        RenderFreezeStatementText(text);
    } else if (code == CmdTransparent) {
        // When this is a prefix of an item statement, its text moves into the shared prefix and
        // the body is emptied for the item. DirectPrefix makes the two join without braces. When
        // it returns false, the text is a complete statement.
        if (RenderTransparencyStatementText(text)) {
            r.StatementPrefixText = text;
            r.DirectPrefix = true;
            text.clear();
            return true;
        }
    } else if (OneOf(code, {AssignOp, IncreaseOp, DecreaseOp, CommaSeparator})) {
        SetBad(text);
        // The stray icon is consumed, so the statement covers it and the next one starts after it.
        ScanNext();
    } else if (code == BlockCommentEnd) {
        text += NameOfToken();
        // Searches backwards for the opening icon of this comment end, counting nested pairs. For
        // begin, begin, end, end, the search from the last end meets an end (level 1), a begin
        // (level 0) and then the outer begin at level 0, where it stops.
        const int32_t end = s.ScanPos;
        int level = 0;
        int32_t at = end - 1;
        for (; at >= 0; --at) {
            const TIconCode c = EffectiveCommandCode(ProgramBuffer().at(at));
            if (c == BlockCommentEnd) {
                ++level;
            } else if (c == BlockCommentBegin) {
                if (level == 0)
                    break;
                --level;
            }
        }
        if (at < 0) {
            // The search ran off the program's start: that is where it stopped, before every
            // icon, so no icon is named.
            text = "???";
            s.FirstBadPos = at;
        }
        // The search works on its own index; the statement ends right after the closing icon
        // whatever was found.
        s.ScanPos = end + 1;
        ScanIcon();
    } else if (code == AniIDDef || code == CmdAniEnd || code == CmdAniStart) {
        RenderAnimatedItemStatement(text, result);
    } else {
        text += NameOfToken();
        ScanNext();
    }
    return false;
}

void RenderPositionHead(ShortString &text)
{
    TTokenState &s = S();
    const TIconCode code = s.TokenCode;
    // The special heads and the output origin are tested before the bank range, so a code that
    // falls under both gets the specific describer.
    if (code == CmdTamrie) {
        DescribeCharacterSettings(text);
    } else if (code == MousePointer) {
        DescribePointerPosition(text);
    } else if (code == OutText) {
        DescribeCursorStatement(text);
    } else if (IsOutputOriginAssignment()) {
        DescribeOutputOrigin(text);
    } else if (InBanks(code, 203, 299)) {
        AssignmentStatementText(text);
    } else if (code >= MouseLeftButton && code <= TheMouse) {
        ScanNext();
        // A mouse icon makes a statement only when something is assigned to it. Otherwise the
        // token steps back first, so that the fault is noted on the mouse icon and not on what
        // follows.
        if (ScanAccept(AssignOp)) {
            ShortString value;
            DescribeMousePointerStatement(value);
            s.ValueText = value;
            text += value;
        } else {
            Back();
            SetBad(text);
        }
    } else {
        SetBad(text);
    }
}

void RenderTextHead(ShortString &text)
{
    TTokenState &s = S();
    const TIconCode code = s.TokenCode;
    if (code == KbdChar) {
        ScanNext();
        // The statement shows the character of the code that follows it, or the last one typed
        // without a code, as it runs.
        if (ScanAccept(AssignOp))
            RenderCharacterSetStatementText(text);
        else
            DescribeCharacterValue(text, true, IsValueStart(false));
    } else if (code == Files || code == Folders) {
        // The remaining branches differ in what the head can be: a files statement, an assignment
        // to a text, or, for any other text, plain output.
        DescribeFilesStatement(text);
    } else if (code == MultimediaTable || code == FFAtributes) {
        DescribeTextAssignment(text);
    } else {
        uint8_t format = 0;
        RenderOutputItemsText(format, text);
        // The lead is put in front afterwards, because the items are rendered into text itself.
        text = W(118) + text;
    }
}

void RenderComment(ShortString &text)
{
    TTokenState &s = S();
    // Comment words are recognised by the bank of the masked program cell and looked up in the
    // text table. Other line ends, such as a plain end of line, are shown by their name.
    const TIconCode word = ProgramBuffer().at(s.ScanPos) & CodeMask;
    if (word / 1000 >= FirstCommentBank && word / 1000 < FirstLiteralBank) {
        text += TextTableEntry(TextKeyOf(word)).text;
    } else {
        text += NameOfToken();
    }
    ScanNext();
}

// The command at ScanPos by its class. True when the head turned out to be a prefix and the
// statement after it is still to be rendered.
bool DispatchCommand(TTokenClass cls, ShortString &text, ShortString &result)
{
    // Works on the class given by ClassifyHead, which may differ from TokenClass in the shared
    // state. Only the command table can report a prefix; a class without a branch leaves the text
    // empty.
    switch (cls) {
    case TokenStateQuery:
    case TokenItem:
        RenderCharacterStatement(text, result);
        break;
    case TokenCommand:
    case TokenLiteralCommand:
        return RenderCommandTable(text, result);
    case TokenPosition:
        RenderPositionHead(text);
        break;
    case TokenLineEnd:
        RenderComment(text);
        break;
    case TokenFlowStatement:
        RenderAnimationStatement(text);
        break;
    case TokenElse:
        text += NameOfToken();
        ScanNext();
        break;
    case TokenComparison:
        DescribeCaseCondition(text);
        break;
    case TokenText:
        RenderTextHead(text);
        break;
    default:
        break;
    }
    return false;
}

// Step 4 for assignments; false when the fallback applies.
bool RenderAssignment(ShortString &text)
{
    TTokenState &s = S();
    TStatementTextState &r = R();
    ScanIcon();
    const TIconCode code = s.TokenCode;
    // Esc and the file properties have describers of their own, whose false answer leads to the
    // same fallback as the one below.
    if (code == KbdEsc)
        return DescribeEscStatement(text);
    if (code == FileLength || code == FileCount)
        return DescribeCompoundAssignment(text);
    // Splits the code into bank and item: 204125 gives item 125 in bank 204. Items 121 to 135
    // followed directly by CmdEqual take a whole list of values.
    const int item = static_cast<int>(code % 1000);
    if (item >= 121 && item <= 135 && PeekCode() == CmdEqual) {
        ShortString name;
        IndexSuffixText(name, item, ShortString(), static_cast<int>(code / 1000));
        // Two steps, over the variable and over CmdEqual.
        ScanNext();
        ScanNext();
        const bool opened = ScanAccept(IndexOpen);
        ShortString list;
        for (int guard = 0; guard < MaxWalk; ++guard) {
            const int32_t before = s.ScanPos;
            const TReadValue v = ReadValue(false);
            // A comma with no value before it still takes a place in the list, so leaving out the
            // middle one of three values gives "1,,3". The loop ends when a round consumes neither
            // a value nor a comma.
            if (s.TokenCode == CommaSeparator || v.moved) {
                if (!list.empty())
                    list.append(",");
                list += v.text;
            }
            ScanAccept(CommaSeparator);
            if (s.ScanPos == before)
                break;
        }
        // The opening bracket is optional, but once there it needs its partner.
        if (opened && !ScanAccept(IndexClose))
            SetBad(list);
        text = name + " = " + list;
        return true;
    }
    ShortString targets;
    const uint8_t components = AssignmentTargetsText(targets, true);
    // Set while the targets were read: the last target is a range of a text, so the rest is worded
    // as a text assignment and no operator is looked for here.
    if (s.TargetEndsWithRange) {
        ShortString piece;
        RenderTextAssignmentText(piece);
        text += W(173) + targets + piece;
        return true;
    }
    text += targets;
    ScanIcon();
    const TIconCode op = s.TokenCode;
    // Not an assignment after all. The targets already added to the text do no harm, since the
    // caller clears the body and rewinds.
    if (!OneOf(op, {AssignOp, IncreaseOp, DecreaseOp, PlusOp, MinusOp, TimesOp, DivideOp, ModuloOp}))
        return false;
    // A plain operator assigns only when AssignOp follows it. A variable, plus and assign form an
    // assignment; a variable, plus and 1 form an expression, which is then tried as a repeat
    // count.
    if (IsPlainOperator(op) && PeekCode() != AssignOp)
        return false;
    text.append(" = ");
    ScanNext();
    if (IsPlainOperator(op))
        ScanNext();
    // Compound forms are written out in full: for target a with plus and assign the text becomes
    // "a = a", then the operator piece, then the value.
    if (op != AssignOp)
        text += targets + OperatorPiece(op);
    // Only targets of two or four components take that many values; any other number, 3 included,
    // reads a single one.
    const int count = components == 2 ? 2 : components == 4 ? 4 : 1;
    ShortString value;
    DescribeArgumentList(value, count, AssignmentOperandText(static_cast<int32_t>(op % 1000)));
    r.ArgumentText = value;
    text += value;
    return true;
}

void RenderCondition(ShortString &text)
{
    TTokenState &s = S();
    if (s.TokenCode == WhileAfterBlock) {
        const int32_t at = s.ScanPos;
        // This form is valid only straight after a closed block. Stepping back and accepting
        // BlockClose checks the icon before it and, on success, returns the token to the
        // condition.
        Back();
        if (!ScanAccept(BlockClose)) {
            SetBad(text);
            // At the program's start there is no icon before it: the condition itself is
            // the faulty one.
            if (s.FirstBadPos < 0)
                s.FirstBadPos = at;
            return;
        }
        ScanIcon();
    }
    // Both loop forms share one name, so the code is replaced just for NameOfToken; the ScanNext
    // after it reads a fresh token.
    if (s.TokenCode == WhileCycle || s.TokenCode == WhileAfterBlock)
        s.TokenCode = WhileGroup;
    text = NameOfToken();
    ScanNext();
    // A second CmdIf directly after the head makes it a switch, which has to be caught before the
    // icons are read as an expression.
    if (s.TokenCode == CmdIf) {
        DescribeSwitchStatement(text);
        return;
    }
    // The expression's start is kept because RenderExpressionText needs it together with the kind
    // and value found by the first reading.
    const int32_t start = s.ScanPos;
    double value = 0;
    ShortString buffer;
    const TValueKind kind = ExpressionToText(buffer, ShortString::MaxLength, false, 1, value);
    s.ScanValue = value;
    ShortString condition;
    RenderExpressionText(condition, kind, start, value);
    text += condition;
}

} // namespace

void RenderStatementText(int32_t pos, ShortString &text)
{
    // A statement may be reached in several rounds: a count or a transparency sets the prefix and
    // asks for the next head to be classified, and the last round writes the body. On return
    // ScanPos stands after the statement and FirstBadPos tells the first fault, both of which the
    // editor functions rely on.
    TTokenState &s = S();
    TStatementTextState &r = R();
    // Cleared on each call, because the describers write these shared fields and leftovers would
    // be joined to the wrong statement.
    s.FirstBadPos = -1;
    r.StatementPrefixText.clear();
    r.DirectPrefix = false;
    r.ResultWritten = false;
    ShortString body;
    text.clear();
    // The position just after the last icon is allowed. Outside the range the text is empty and
    // ScanPos is not touched, which callers that loop over statements take as the sign to stop.
    if (pos < 0 || pos > ProgramBuffer().count)
        return;
    s.ScanPos = pos;
    const int32_t start = pos;
    ShortString result;
    int passes = 0;
    bool classify = true;
    TTokenClass cls = 0;
    bool done = false;
    while (!done) {
        if (classify) {
            ScanIcon();
            r.RenderState = ClassifyHead(cls);
            classify = false;
        }
        // Bounds a statement whose heads never come to an end: past 100 rounds the body is dropped
        // each time, and at MaxWalk the loop is left.
        if (++passes > 100)
            body.clear();
        if (passes > MaxWalk)
            break;
        switch (r.RenderState) {
        case TRenderState::Command: {
            // A prefix at the very end of the program has nothing to apply to; the statement then
            // consists of the prefix alone.
            if (DispatchCommand(cls, body, result) && s.TokenClass != TokenEnd) {
                classify = true;
                break;
            }
            done = true;
            break;
        }
        case TRenderState::Bad:
            // Goes back to the first icon and takes that one only, so the icons after it get a
            // chance to be read as statements of their own.
            s.ScanPos = start;
            ScanIcon();
            body.append("???");
            s.FirstBadPos = s.ScanPos;
            s.ScanPos += 1;
            done = true;
            break;
        case TRenderState::Repeat: {
            if (RenderRepeatCountText())
                SkipEmptyCells();
            // No ScanIcon here: an assignment to all variables ends the statement by the
            // token it leaves.
            if (CannotBeRepeated(s.TokenCode, s.TokenClass)) {
                // The count is still stored as the prefix. With an empty body it becomes the whole
                // text.
                r.StatementPrefixText = r.ArgumentText;
                done = true;
                break;
            }
            r.StatementPrefixText = r.ArgumentText;
            if (s.TokenCode == BlockOpen) {
                ScanNext();
                // A count before a block ends at the opening icon, and text 78 stands for the
                // contents, whose statements are rendered separately.
                body = W(78);
                done = true;
                break;
            }
            if (s.TokenClass == TokenEnd) {
                done = true;
                break;
            }
            // The repeated statement follows, and its head decides the next round.
            classify = true;
            break;
        }
        case TRenderState::Condition:
            RenderCondition(body);
            done = true;
            break;
        case TRenderState::Assignment: {
            const int32_t at = s.ScanPos;
            if (RenderAssignment(body)) {
                done = true;
                break;
            }
            // The failed attempt has moved the token and may have noted a fault, so position,
            // fault, token and body are all put back before the same icons are read as a command
            // or a count. The class is refreshed too, because DispatchCommand chooses by it.
            s.ScanPos = at;
            s.FirstBadPos = -1;
            ScanIcon();
            r.RenderState = s.TokenClass == TokenText ? TRenderState::Command : TRenderState::Repeat;
            cls = s.TokenClass;
            body.clear();
            break;
        }
        case TRenderState::Stopwatch:
        case TRenderState::Direction: {
            const int32_t at = s.ScanPos;
            const bool handled = r.RenderState == TRenderState::Stopwatch ? RenderStopwatchStatementText(body)
                                                                           : RenderTurnToStatementText(body);
            if (handled) {
                done = true;
                break;
            }
            // The value is not being set, so the same icons are read again as a repeat count. The
            // state is set directly, since classifying again would choose this case once more.
            r.RenderState = TRenderState::Repeat;
            s.ScanPos = at;
            ScanIcon();
            body.clear();
            break;
        }
        case TRenderState::Stack: {
            const int32_t at = s.ScanPos;
            if (DescribeStackStatement(body)) {
                done = true;
                break;
            }
            body.clear();
            s.ScanPos = at;
            ScanIcon();
            // As above, a stack value that forms no statement of its own is tried as a count.
            r.RenderState = TRenderState::Repeat;
            break;
        }
        }
        // Leaves the loop and not just the switch: a written result is final, even if a branch
        // asked for another round.
        if (!result.empty())
            break;
    }
    if (!result.empty()) {
        // Returned without the prefix, so a count in front of such a statement does not show.
        text = result;
        return;
    }
    // Joins prefix and body in one of three ways. Count 5 alone gives "5"; count 5 with body X
    // gives "5", text 9 and "{X}"; a transparency prefix stands directly before the body.
    const ShortString &prefix = r.StatementPrefixText;
    if (!prefix.empty()) {
        if (body.empty())
            body = prefix;
        else if (r.DirectPrefix)
            body = prefix + body;
        else
            body = prefix + W(9) + "{" + body + "}";
    }
    text = body;
}

} // namespace tamrie
