// Describers of the statements that shape a program: assignments, loops, the switch and its
// case lines, conditions, helpers with their local variables and the value stack; and the
// search for the partner of a block mark.
#include <vector>

#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/key_constants.h"
#include "core/text_table.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/key_and_operand_codes.h"
#include "language/prog_exp_tree.h"
#include "language/stack_guard.h"
#include "language/statement_text.h"

namespace tamrie {

using namespace describe;

namespace {

// Covers the operators that are a single icon. A plain operator followed by AssignOp assigns too,
// so callers that accept that form test for it separately.
bool IsAssignmentIcon(TIconCode code) { return OneOf(code, {AssignOp, IncreaseOp, DecreaseOp}); }

// A code that is neither CmdEqual nor CmdLess comes out as '>', so callers check for
// TokenComparison first.
char ComparisonChar(TIconCode code) { return code == CmdEqual ? '=' : code == CmdLess ? '<' : '>'; }

// Four values fill an area variable, two a position and one the rest. The class must be that of
// the variable's own icon, so callers take it before the scan moves on.
int ComponentsOf(TIconCode code, TTokenClass cls)
{
    if (IsAreaVariableCode(code))
        return 4;
    return cls == TokenPosition ? 2 : 1;
}

} // namespace

// Looks ahead without consuming the operator. "+ =" counts as an assignment, while "+ 3" is part
// of an expression.
bool IsAssignmentOperatorAt()
{
    ScanIcon();
    const TIconCode code = CurrentTokenCode();
    if (IsAssignmentIcon(code))
        return true;
    return IsPlainOperator(code) && PeekCode() == AssignOp;
}

// On entry text holds the target; on return it holds what comes after it, without the left-hand
// name. For a target X, AssignOp gives " = ", while IncreaseOp gives " = X" and the operator
// piece.
void DescribeAssignmentOperator(ShortString &text)
{
    TTokenState &s = S();
    ScanIcon();
    const ShortString target = text;
    const TIconCode code = s.TokenCode;
    if (code == AssignOp) {
        text = " = ";
        ScanNext();
    } else if (code == IncreaseOp || code == DecreaseOp) {
        text = " = " + target + OperatorPiece(code);
        ScanNext();
    } else if (IsPlainOperator(code) && PeekCode() == AssignOp) {
        text = " = " + target + OperatorPiece(code);
        ScanNext();
        ScanNext();
    } else {
        SetBad(text);
    }
}

// Writes a shortened assignment out in full: increasing A by 3 becomes "A = A", the operator
// piece, then "3". False means that no assignment operator follows the target. Text is then
// untouched, but the scan already stands behind the target, so a caller that tries another reading
// has to restore the position.
bool DescribeCompoundAssignment(ShortString &text)
{
    TTokenState &s = S();
    ScanIcon();
    ShortString target = NameOfToken();
    ScanNext();
    target += ReadArgument().text;
    const TIconCode op = s.TokenCode;
    if (!IsAssignmentIcon(op) && !IsPlainOperator(op))
        return false;
    if (IsPlainOperator(op) && PeekCode() != AssignOp)
        return false;
    text = target + " = ";
    if (op != AssignOp)
        text += target + OperatorPiece(op);
    ScanNext();
    if (IsPlainOperator(op))
        ScanNext();
    ShortString value;
    DescribeArgumentList(value, 1, ShortString("???"));
    text += value;
    return true;
}

// Whether a leading text is a target or something to output shows only after it. It is read as a
// target first; without an assignment icon behind it the scan returns to head and the same icons
// are described as output items.
void DescribeTextAssignment(ShortString &text)
{
    TTokenState &s = S();
    const int32_t head = s.ScanPos;
    ShortString target;
    DescribeTextExpression(target, false, 0);
    ScanIcon();
    const TIconCode op = s.TokenCode;
    // Plain operators are not tested here, because DescribeTextExpression has already taken a plus
    // behind a term as a joiner.
    if (!IsAssignmentIcon(op)) {
        s.ScanPos = head;
        ScanIcon();
        uint8_t format = 0;
        ShortString items;
        RenderOutputItemsText(format, items);
        text = W(118) + items;
        return;
    }
    text = target + " = ";
    if (op != AssignOp)
        text += target + OperatorPiece(op);
    ScanNext();
    ShortString source;
    DescribeTextExpression(source, false, 0);
    text += source;
}

// Takes a variable, start, end and optional step. Separators are accepted but not demanded, a
// missing start or end reads as "0", and the closing bracket is required only if one was opened.
void DescribeForStatement(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    const bool bracket = ScanAccept(ParenOpen);
    const TIconCode variable = s.TokenCode;
    if (!InBanks(variable, 203, 207) || IsPositionToken()) {
        SetBad(text);
        return;
    }
    ShortString name;
    ValueIconNameText(name, variable);
    ScanNext();
    if (!ScanAccept(CommaSeparator))
        ScanAccept(AssignOp);
    ShortString from, to, step;
    DescribeArgumentList(from, 1, ShortString("0"));
    ScanAccept(CommaSeparator);
    DescribeArgumentList(to, 1, ShortString("0"));
    ScanAccept(CommaSeparator);
    // The empty default is the sign that no step was given, and its wording is then left out.
    DescribeArgumentList(step, 1, ShortString());
    if (bracket && !ScanAccept(ParenClose)) {
        SetBad(text);
        return;
    }
    text = W(199) + name + W(196) + from + W(197) + to;
    if (!step.empty())
        text += W(198) + step;
}

void DescribeSwitchStatement(ShortString &text)
{
    ScanNext();
    ShortString value;
    DescribeArgumentList(value, 1, ShortString("0"));
    text = W(200) + value;
}

// Reads comparisons joined by CmdAnd or CmdOr. An equal sign with 1, then 5 CmdInterval 9, is
// written "=1, 5....9". A round that does not begin with a comparison marks text bad, which also
// covers a joining word with no comparison behind it.
void DescribeCaseCondition(ShortString &text)
{
    TTokenState &s = S();
    text = W(201);
    for (;;) {
        ScanIcon();
        if (s.TokenClass != TokenComparison) {
            SetBad(text);
            return;
        }
        const TIconCode first = s.TokenCode;
        text.append(ComparisonChar(first));
        ScanNext();
        TIconCode second = 0;
        // Two different comparison icons form one sign, such as "<=". A repeated icon is not
        // merged, and second stays 0.
        if (s.TokenClass == TokenComparison && s.TokenCode != first) {
            second = s.TokenCode;
            text.append(ComparisonChar(second));
            ScanNext();
        }
        // Lists and intervals are read for equal and for not equal, whose two icons may come in
        // either order. The other comparisons take a single value.
        const bool ranges = (first == CmdEqual && second == 0) ||
                            (first == CmdLess && second == CmdGreater) || (first == CmdGreater && second == CmdLess);
        bool firstValue = true;
        for (;;) {
            ShortString value;
            DescribeArgumentList(value, 1, ShortString());
            if (!firstValue)
                text.append(", ");
            firstValue = false;
            text += value;
            if (!ranges)
                break;
            if (ScanAccept(CmdInterval)) {
                ShortString upper;
                DescribeArgumentList(upper, 1, ShortString());
                text += "...." + upper;
            }
            if (!ScanAccept(CommaSeparator))
                break;
        }
        ScanIcon();
        if (s.TokenCode != CmdAnd && s.TokenCode != CmdOr)
            return;
        text += NameOfToken() + W(216);
        ScanNext();
    }
}

// The name may be a stored literal, a run of digits, a constant or another icon below the command
// bank. When none is found, "0" is written and the icon stays unread, so a line end or a command
// is left for the caller.
void DescribeHelperDefinition(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    text = W(41);
    // The key into the text table is worked out from the raw program word, so the word is fetched
    // from the buffer instead of using TokenCode.
    const TIconCode word = ProgramBuffer().at(s.ScanPos) & CodeMask;
    if (s.TokenClass != TokenEnd && word / 1000 >= FirstLiteralBank) {
        const ShortString &literal = TextTableEntry(TextKeyOf(word)).text;
        if (literal.empty()) {
            text.append("0");
            return;
        }
        // The first stored character is a mark, not part of the name. A quotation mark there puts
        // the rest in quotes; after another mark the rest is shown bare.
        const ShortString rest(literal.view().substr(1));
        if (literal[0] == '"')
            text += "\"" + rest + "\"";
        else
            text += rest;
        ScanNext();
        return;
    }
    if (IsNumeralIcon(s.TokenCode)) {
        while (s.TokenClass != TokenEnd && IsNumeralIcon(s.TokenCode)) {
            text.append(NumeralIconChar(s.TokenCode));
            ScanNext();
        }
        return;
    }
    const int bank = static_cast<int>(s.TokenCode / 1000);
    if (s.TokenClass != TokenEnd && IsConstantBank(bank)) {
        const int item = static_cast<int>(s.TokenCode % 1000);
        text.append("\"");
        if (IsNamedIcon(bank, item))
            text += IconEntryValue(Document().IconNames.entry(bank, item));
        text.append("\"");
        ScanNext();
        return;
    }
    if (s.TokenClass == TokenEnd || bank >= CommandBank) {
        text.append("0");
        return;
    }
    text += W(8) + Number(s.TokenCode);
    ScanNext();
}

// Writes the call as "helper ( A = 1, B = 2 )". Those brackets appear whenever a variable is set,
// even if the program has none, but a bracket opened in the program must also be closed there.
void DescribeHelperCall(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    ShortString helper;
    DescribeArgumentList(helper, 1, ShortString("0"));
    text = W(280) + helper;
    ScanAccept(CommaSeparator);
    const bool bracket = ScanAccept(ParenOpen);
    bool any = false;
    for (;;) {
        ScanIcon();
        const TIconCode code = s.TokenCode;
        // The first icon outside banks 204, 207 and 210 ends the list, so no separate end mark is
        // needed.
        if (!(InBanks(code, 204, 204) || InBanks(code, 207, 207) || InBanks(code, 210, 210)))
            break;
        text.append(any ? ", " : " ( ");
        any = true;
        const int components = ComponentsOf(code, s.TokenClass);
        ShortString name;
        ValueIconNameText(name, code);
        text += name + " = ";
        ScanNext();
        ScanAccept(AssignOp);
        ShortString values;
        DescribeArgumentList(values, components, ShortString("???"));
        text += values;
        ScanAccept(CommaSeparator);
    }
    if (any)
        text.append(" )");
    if (bracket && !ScanAccept(ParenClose))
        SetBad(text);
}

// A negative number has a wording of its own. An assignment icon right behind the number fills the
// stack from variables or another stack; otherwise variables on the stack are assigned values.
// False leaves text untouched, but the scan has moved past the targets.
bool DescribeStackStatement(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    const TReadValue number = ReadArgument();
    if (number.kind == KindInteger && number.value < 0) {
        text = W(384) + WholeNumberText(-number.value);
        return true;
    }
    const ShortString head = W(169) + (number.none() ? ShortString() : number.text);
    ScanIcon();
    if (IsAssignmentIcon(s.TokenCode)) {
        ScanNext();
        ShortString source;
        // Appends an optional stack, introduced by Heap, and an optional list of variables. It
        // serves both sides of the joining word, and a side with neither adds nothing.
        auto stackWithVariables = [&](ShortString &piece) {
            if (ScanAccept(Heap))
                piece += W(169) + ReadArgument().text;
            ScanIcon();
            if (IsVariableIcon(s.TokenCode)) {
                ShortString variables;
                AssignmentTargetsText(variables, false);
                piece += variables;
            }
        };
        stackWithVariables(source);
        ScanIcon();
        if (s.TokenCode == CmdAnd || s.TokenCode == CmdOr) {
            // "and" is the conjunction, "or" the alternative.
            source += W(s.TokenCode == CmdAnd ? 205 : 206);
            ScanNext();
            stackWithVariables(source);
        }
        text = head + " = " + source;
        return true;
    }
    ShortString targets;
    int components = 1;
    if (ScanAccept(CmdInfinity)) {
        components = 1;
    } else {
        const uint8_t kind = AssignmentTargetsText(targets, true);
        components = kind == 2 ? 2 : kind == 4 ? 4 : 1;
    }
    ScanIcon();
    const TIconCode op = s.TokenCode;
    if (!IsAssignmentIcon(op) && !(IsPlainOperator(op) && PeekCode() == AssignOp))
        return false;
    ScanNext();
    if (IsPlainOperator(op))
        ScanNext();
    ShortString values;
    DescribeArgumentList(values, components, AssignmentOperandText(static_cast<int32_t>(op % 1000)));
    // Stack and targets are joined first because a compound operator repeats the whole left side,
    // as in "S: X = S: X" before the operator piece.
    const ShortString whole = head + ": " + targets;
    text = whole + " = ";
    if (op != AssignOp)
        text += whole + OperatorPiece(op);
    text += values;
    return true;
}

// Appends to what the condition already has. True means that text was marked bad and the caller
// must stop; false lets its walk go on.
bool DescribeItemCondition(ShortString &text)
{
    TTokenState &s = S();
    ScanIcon();
    const TIconCode code = s.TokenCode;
    // An Area icon is neither described nor consumed here, because DescribeCondition handles it in
    // its next round.
    auto placeAfter = [&]() {
        ScanIcon();
        if (IsPositionToken()) {
            ShortString position;
            PositionExpressionTextPast(position, true);
            text += W(6) + position;
        } else if (s.TokenCode != Area) {
            text += W(13);
        }
    };
    if (code >= CmdTurnEast && code <= CmdTurnNorth) {
        // The direction codes are consecutive and the names count from 1, so CmdTurnEast asks for
        // name 1 and the next code for name 2.
        text += CompassName(static_cast<int>(code - CmdTurnEast) + 1);
        ScanNext();
        return false;
    }
    if (code == AnyObject) {
        ShortString &shared = StatementTextState().ArgumentText;
        shared = W(88);
        ScanNext();
        if (s.TokenClass == TokenOpenParen) {
            ScanNext();
            const TReadValue v = ReadValue(false);
            if (!ScanAccept(ParenClose)) {
                SetBad(text);
                return true;
            }
            text += W(8) + "(" + v.text + ")";
        } else if (!IsValueStart(false)) {
            text += shared;
        } else {
            const TReadValue v = ReadValue(true);
            text += W(8) + "(" + v.text + ")";
        }
        placeAfter();
        return false;
    }
    text += W(8) + Number(code);
    ScanNext();
    placeAfter();
    return false;
}

// Passes the KbdChar icon first, then appends the key wording, followed by " = " and the operand
// if there is one.
void DescribeKeyOperand(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    if (s.TokenCode == AnyObject) {
        ScanNext();
        text += W(141) + " = " + ReadValue(true).text;
        return;
    }
    if (IsItemIcon(s.TokenCode) && s.TokenClass != TokenEnd) {
        text += W(141) + " = " + Number(s.TokenCode);
        return;
    }
    if (!IsValueStart(false)) {
        text += W(141);
        return;
    }
    text += W(141) + " = " + ReadValue(true).text;
}

// Replaces text with a description of the icons from the current position up to end, one piece per
// round. The order of the branches matters: a code can fit several tests, and the first match
// decides.
void DescribeCondition(ShortString &text, int32_t end)
{
    TTokenState &s = S();
    text.clear();
    if (StackLow()) {
        text = "exitted";
        return;
    }
    TStackStep step;
    int guard = 0;
    while (s.ScanPos < end && guard++ < MaxWalk) {
        const int32_t before = s.ScanPos;
        ScanIcon();
        const TIconCode code = s.TokenCode;
        const TTokenClass cls = s.TokenClass;
        if (cls == TokenEnd)
            break;
        if (code == MediaWave || code == MediaMidi || code == CDSong) {
            text += W(code == MediaWave ? 271 : code == MediaMidi ? 272 : 273);
            ScanNext();
        } else if (code == KbdChar) {
            DescribeKeyOperand(text);
        } else if (cls == TokenText) {
            ShortString piece;
            DescribeTextExpression(piece, false, 0);
            text += piece;
        } else if (cls == TokenItem && code / 1000 != 201) {
            if (DescribeItemCondition(text))
                return;
        } else if (code == CmdInfinity) {
            text += W(83);
            ScanNext();
        } else if (code == CmdSpeed) {
            text += W(89);
            ScanNext();
            text += " = " + ReadValue(true).text;
        } else if (cls == TokenCloseParen) {
            text.append(")");
            ScanNext();
        } else if (code == DecimalPointIcon || code == ExponentIcon || code == LiteralIcon ||
                   (code >= DigitZero && code <= DigitNine)) {
            // Numbers are copied icon by icon, so 1, a decimal point and 5 give "1.5" without a
            // value being computed.
            if (code == DecimalPointIcon) {
                text.append(".");
            } else if (code == ExponentIcon) {
                text += W(217);
            } else if (code == LiteralIcon) {
                const ShortString &literal =
                    TextTableEntry(TextKeyOf(ProgramBuffer().at(s.ScanPos) & CodeMask)).text;
                if (!literal.empty())
                    text += ShortString(literal.view().substr(1));
            } else {
                text.append(static_cast<char>('0' + (code - DigitZero)));
            }
            ScanNext();
        } else if (IsPlainOperator(code)) {
            text.append(code == ModuloOp  ? " % "
                        : code == PlusOp  ? "+"
                        : code == MinusOp ? "-"
                        : code == TimesOp ? "*"
                                          : "/");
            ScanNext();
        } else if (cls == TokenComparison) {
            text.append(ComparisonChar(code));
            ScanNext();
        } else if (IsAreaVariableCode(code) && InBanks(code, 202, 299)) {
            ShortString name;
            ValueIconNameText(name, code);
            text += W(77) + name;
            ScanNext();
        } else if (code == Area || code == AniIDDef) {
            const ShortString prefix = W(77) + W(code == Area ? 57 : 58);
            ScanNext();
            TReadValue v = ReadValue(true);
            // In "AniIDDef 3 Area 5" the Area behind the number makes 3 a subject with its own
            // wording, and "Area 5" is described in the next round.
            const bool subject = s.ScanPos < end &&
                                 ((code == AniIDDef && s.TokenCode == AniIDDef) || s.TokenCode == Area ||
                                  IsAreaVariableCode(s.TokenCode));
            if (subject) {
                text += W(303) + v.text;
            } else {
                if (v.none()) {
                    v.kind = KindInteger;
                    v.value = 0;
                    v.text = "0";
                }
                text += prefix + v.text;
                if (code == Area && v.known())
                    text += AreaCoordinatesText(v.whole(), 1);
            }
        } else if (cls == TokenOpenParen) {
            const int32_t at = s.ScanPos;
            // A bracket may hold a value or a whole condition. It is tried as a value first. If
            // that fails, the scan returns to just behind the bracket and later rounds describe
            // the inside, with ")" written by its own branch.
            const TReadValue v = ReadArgument();
            if (v.kind == KindBad) {
                s.ScanPos = at + 1;
                ScanIcon();
                text.append("(");
            } else {
                text += v.text;
            }
        } else if (code == CmdKey) {
            // The digits are looked for two icons ahead before anything is consumed, so a key icon
            // without a bracketed number still gets its plain name.
            if (PeekCode() == ParenOpen && PeekClass(2) == TokenNumberPart) {
                ScanNext();
                ScanNext();
                int32_t number = 0;
                ReadNumberIcons(number);
                ScanNext();
                ScanAccept(ParenClose);
                text += W(383) + Number(number) + " ";
            } else {
                text += NameOfToken();
                ScanNext();
            }
        } else if (code / 1000 == 201 || (code >= MouseLeftButton && code <= TheMouse)) {
            // Codes of this bank count from 201001, so 201005 looks at table entry 4. Codes
            // outside the table get key 0.
            const int entry = static_cast<int>(code) - 201001;
            const int key = code / 1000 == 201 && entry >= 0 && entry < static_cast<int>(KeyConstantTable.size())
                                ? KeyConstantTable[static_cast<size_t>(entry)]
                                : 0;
            if (code == TheMouse) {
                text += NameOfToken();
            } else if (code / 1000 == 201 && IsModifierKey(key)) {
                text += NameOfToken() + W(76);
            } else if (code / 1000 == 201 && IsToggleKey(key)) {
                text += NameOfToken() + W(151);
            } else {
                text += W(14) + NameOfToken();
            }
            ScanNext();
        } else if (cls == TokenPosition) {
            ShortString position;
            PositionExpressionTextPast(position, true);
            text += position;
        } else if (code == CmdPressed) {
            ScanNext();
            if (s.TokenCode == Stopwatch) {
                text += W(115);
                ScanNext();
            } else if (IsKeyConstantCode(s.TokenCode) || (s.TokenCode >= MouseLeftButton && s.TokenCode <= TheMouse)) {
                text += NameOfToken() + W(76);
                ScanNext();
            }
        } else if (!IsValueStart(true)) {
            text += NameOfToken();
            ScanNext();
        } else {
            text += ReadValue(true).text;
        }
        // If a branch left the scan where it was, one icon is skipped. Otherwise the same round
        // would repeat, adding its words again until the guard runs out.
        if (s.ScanPos <= before) {
            s.ScanPos = before + 1;
            ScanIcon();
        }
    }
}

// Returns the index of the matching mark, or pos itself when no partner is found. The search
// starts at the beginning of the program, because comments and nesting cannot be judged from pos
// alone. With opens at 3 and 5 and closes at 8 and 10, pos 3 gives 10 and pos 8 gives 5.
int32_t FindBlockPartner(int32_t pos)
{
    const TProgramBuffer &program = ProgramBuffer();
    std::vector<int32_t> open;
    int32_t depthOfPos = -1;
    int32_t i = 0;
    while (i < program.count) {
        const TIconCode code = EffectiveCommandCode(program.at(i));
        if (code == LineCommentIcon) {
            const int32_t from = i;
            while (i < program.count && !IsLineEnd(i))
                ++i;
            if (pos >= from && pos <= i)
                return pos;
            ++i;
            continue;
        }
        if (code == BlockCommentBegin) {
            const int32_t from = i;
            int level = 0;
            // Block comments nest: the first icon raises level to 1, and the comment ends where
            // level is back at 0. Without an end it runs to the last icon of the program.
            for (; i < program.count; ++i) {
                const TIconCode c = EffectiveCommandCode(program.at(i));
                if (c == BlockCommentBegin)
                    ++level;
                else if (c == BlockCommentEnd && --level == 0)
                    break;
            }
            if (pos >= from && pos <= i)
                return pos;
            ++i;
            continue;
        }
        if (code == BlockOpen) {
            // With 200 blocks already open, one more makes the search give up and report no
            // partner.
            if (open.size() >= 200)
                return pos;
            open.push_back(i);
            if (i == pos)
                depthOfPos = static_cast<int32_t>(open.size());
        } else if (code == BlockClose) {
            if (i == pos)
                return open.empty() ? pos : open.back();
            // The close belongs to pos when the stack is as deep as it was right after pos was
            // pushed, so this test has to come before the pop.
            if (depthOfPos >= 0 && static_cast<int32_t>(open.size()) == depthOfPos)
                return i;
            if (!open.empty())
                open.pop_back();
        }
        ++i;
    }
    return pos;
}

} // namespace tamrie
