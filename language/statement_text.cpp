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
    return cls == 22 ||
           OneOf(code, {200062, 200063, 200064, 200065, 200066, 200067, 200076, 200080, 200081, 200028,
                        200015, 200013, 200034, 200035, 200036, 200291, 200047, 200050, 200051, 200014,
                        200085, 200094, 200095, 200096});
}

TRenderState ClassifyHead(TTokenClass &cls)
{
    const TIconCode code = Code();
    cls = Class();
    switch (cls) {
    case 0: case 13: case 15: case 22:
        if (IsVariableIcon(code) && InBanks(code, 203, 299))
            return TRenderState::Assignment;
        if (code == 200119 || code == 200121 || code == 200216)
            return TRenderState::Assignment;
        if (code == 200117)
            return TRenderState::Stopwatch;
        if (code == 200052)
            return TRenderState::Direction;
        if (code == 200091)
            return TRenderState::Stack;
        if (code == 200127 || code == 200289) {
            cls = 3;
            return TRenderState::Command;
        }
        return TRenderState::Repeat;
    case 1:
        return TRenderState::Condition;
    case 2:
        if ((code >= 201001 && code <= 201070) ||
            OneOf(code, {200004, 200005, 200010, 200011, 200012, 200054, 200055, 200056, 200097, 200100, 200147}))
            return TRenderState::Command;
        if (code == 200108)
            return TRenderState::Repeat;
        return TRenderState::Bad;
    case 3: case 4: case 6: case 7: case 8: case 10: case 12: case 19:
        if (code == 200079 || IsTextColourCode(code) || IsBackColourCode(code))
            return TRenderState::Bad;
        return TRenderState::Command;
    case 21:
        if (InBanks(code, 209, 210))
            return TRenderState::Assignment;
        return TRenderState::Command;
    default:
        return TRenderState::Bad;
    }
}

// Commands of classes 3 and 12. True when the head was a transparency prefix and the item
// statement after it is still to be rendered.
bool RenderCommandTable(ShortString &text, ShortString &result)
{
    TTokenState &s = S();
    TStatementTextState &r = R();
    const TIconCode code = s.TokenCode;
    if (code == 200289) {
        DescribeErrorDisplayStatement(text);
    } else if (code == 200282) {
        DescribeInputEnableStatement(text);
    } else if (code == 200201 || code == 200013) {
        text += W(r.AfterRowSplit ? 343 : 297);
        ScanNext();
    } else if (ScanAccept(200030)) {
        const TReadValue v = ReadArgument();
        if (v.none())
            text += W(334);
        else if (v.known())
            text += W(v.value != 0 ? 320 : 321);
        else
            text += W(319) + v.text;
    } else if (ScanAccept(200130)) {
        ShortString font;
        DescribeFontArguments(font, W(325));
        text += font;
    } else if (code == 200226) {
        DescribeVideoStatement(text, false);
    } else if (code == 200058) {
        DescribeXorValue(text);
    } else if (code == 200273) {
        ScanNext();
        if (ScanAccept(200108)) {
            text = W(315);
        } else if (ScanAccept(200117)) {
            text = W(117);
        } else {
            Back();
            DescribeWaitStatement(text);
        }
    } else if (code == 200032 || code == 200033) {
        DescribeReadKeyStatement(text);
    } else if (OneOf(code, {200029, 200090, 200228, 200229})) {
        ShortString picture;
        DescribePictureCommand(picture);
        r.ArgumentText = picture;
        text += picture;
    } else if (code == 200210) {
        DescribePaintObjectStatement(text);
    } else if (code == 200048) {
        DescribeHelperCall(text);
    } else if (code == 200047) {
        DescribeHelperDefinition(text);
    } else if (code == 200057) {
        DescribeForStatement(text);
    } else if (IsShapeCode(code)) {
        DescribeShapeCommand(text);
    } else if (code == 200140) {
        RenderFreezeStatementText(text);
    } else if (code == 200111) {
        if (RenderTransparencyStatementText(text)) {
            r.StatementPrefixText = text;
            r.DirectPrefix = true;
            text.clear();
            return true;
        }
    } else if (OneOf(code, {200085, 200094, 200095, 200110})) {
        SetBad(text);
        ScanNext();
    } else if (code == 200051) {
        text += NameOfToken();
        const int32_t end = s.ScanPos;
        int level = 0;
        int32_t at = end - 1;
        for (; at >= 0; --at) {
            const TIconCode c = EffectiveCommandCode(ProgramBuffer().at(at));
            if (c == 200051) {
                ++level;
            } else if (c == 200050) {
                if (level == 0)
                    break;
                --level;
            }
        }
        if (at < 0) {
            // The editor marks the end mark itself, so the missing start can be found.
            text = "???";
            s.FirstBadPos = end;
        }
        s.ScanPos = end + 1;
        ScanIcon();
    } else if (code == 200061 || code == 200066 || code == 200081) {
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
    if (code == 200236) {
        DescribeCharacterSettings(text);
    } else if (code == 200238) {
        DescribePointerPosition(text);
    } else if (code == 200237) {
        DescribeCursorStatement(text);
    } else if (IsOutputOriginAssignment()) {
        DescribeOutputOrigin(text);
    } else if (InBanks(code, 203, 299)) {
        AssignmentStatementText(text);
    } else if (code >= 200102 && code <= 200107) {
        ScanNext();
        if (ScanAccept(200085)) {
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
    if (code == 200148) {
        ScanNext();
        if (ScanAccept(200085))
            RenderCharacterSetStatementText(text);
        else
            DescribeCharacterValue(text, true, false);
    } else if (code == 200116 || code == 200120) {
        DescribeFilesStatement(text);
    } else if (code == 200118 || code == 200122) {
        DescribeTextAssignment(text);
    } else {
        uint8_t format = 0;
        RenderOutputItemsText(format, text);
        text = W(118) + text;
    }
}

void RenderComment(ShortString &text)
{
    TTokenState &s = S();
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
    switch (cls) {
    case 2:
    case 4:
        RenderCharacterStatement(text, result);
        break;
    case 3:
    case 12:
        return RenderCommandTable(text, result);
    case 6:
        RenderPositionHead(text);
        break;
    case 7:
        RenderComment(text);
        break;
    case 8:
        RenderAnimationStatement(text);
        break;
    case 10:
        text += NameOfToken();
        ScanNext();
        break;
    case 19:
        DescribeCaseCondition(text);
        break;
    case 21:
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
    if (code == 200216)
        return DescribeEscStatement(text);
    if (code == 200119 || code == 200121)
        return DescribeCompoundAssignment(text);
    const int item = static_cast<int>(code % 1000);
    if (item >= 121 && item <= 135 && PeekCode() == 200082) {
        ShortString name;
        IndexSuffixText(name, item, ShortString(), static_cast<int>(code / 1000));
        ScanNext();
        ScanNext();
        const bool opened = ScanAccept(200267);
        ShortString list;
        for (int guard = 0; guard < MaxWalk; ++guard) {
            const int32_t before = s.ScanPos;
            const TReadValue v = ReadValue(false);
            if (s.TokenCode == 200110 || v.moved) {
                if (!list.empty())
                    list.append(",");
                list += v.text;
            }
            ScanAccept(200110);
            if (s.ScanPos == before)
                break;
        }
        if (opened && !ScanAccept(200268))
            SetBad(list);
        text = name + " = " + list;
        return true;
    }
    ShortString targets;
    const uint8_t components = AssignmentTargetsText(targets, true);
    if (s.TargetEndsWithRange) {
        ShortString piece;
        RenderTextAssignmentText(piece);
        text += W(173) + targets + piece;
        return true;
    }
    text += targets;
    ScanIcon();
    const TIconCode op = s.TokenCode;
    if (!OneOf(op, {200085, 200094, 200095, 200042, 200043, 200026, 200086, 200087}))
        return false;
    if (IsPlainOperator(op) && PeekCode() != 200085)
        return false;
    text.append(" = ");
    ScanNext();
    if (IsPlainOperator(op))
        ScanNext();
    if (op != 200085)
        text += targets + OperatorPiece(op);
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
    if (s.TokenCode == 200291) {
        const int32_t at = s.ScanPos;
        Back();
        if (!ScanAccept(200028)) {
            SetBad(text);
            // At the program's start there is no icon before it: the condition itself is
            // the faulty one.
            if (s.FirstBadPos < 0)
                s.FirstBadPos = at;
            return;
        }
        ScanIcon();
    }
    if (s.TokenCode == 200036 || s.TokenCode == 200291)
        s.TokenCode = 200290;
    text = NameOfToken();
    ScanNext();
    if (s.TokenCode == 200034) {
        DescribeSwitchStatement(text);
        return;
    }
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
    TTokenState &s = S();
    TStatementTextState &r = R();
    s.FirstBadPos = -1;
    r.StatementPrefixText.clear();
    r.DirectPrefix = false;
    r.ResultWritten = false;
    ShortString body;
    text.clear();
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
        if (++passes > 100)
            body.clear();
        if (passes > MaxWalk)
            break;
        switch (r.RenderState) {
        case TRenderState::Command: {
            if (DispatchCommand(cls, body, result) && s.TokenClass != 9) {
                classify = true;
                break;
            }
            done = true;
            break;
        }
        case TRenderState::Bad:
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
                r.StatementPrefixText = r.ArgumentText;
                done = true;
                break;
            }
            r.StatementPrefixText = r.ArgumentText;
            if (s.TokenCode == 200027) {
                ScanNext();
                body = W(78);
                done = true;
                break;
            }
            if (s.TokenClass == 9) {
                done = true;
                break;
            }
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
            s.ScanPos = at;
            s.FirstBadPos = -1;
            ScanIcon();
            r.RenderState = s.TokenClass == 21 ? TRenderState::Command : TRenderState::Repeat;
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
            r.RenderState = TRenderState::Repeat;
            break;
        }
        }
        if (!result.empty())
            break;
    }
    if (!result.empty()) {
        text = result;
        return;
    }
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
