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

bool IsAssignmentIcon(TIconCode code) { return OneOf(code, {200085, 200094, 200095}); }

char ComparisonChar(TIconCode code) { return code == 200082 ? '=' : code == 200083 ? '<' : '>'; }

int ComponentsOf(TIconCode code, TTokenClass cls)
{
    if (IsAreaVariableCode(code))
        return 4;
    return cls == 6 ? 2 : 1;
}

} // namespace

bool IsAssignmentOperatorAt()
{
    ScanIcon();
    const TIconCode code = Code();
    if (IsAssignmentIcon(code))
        return true;
    return IsPlainOperator(code) && PeekCode() == 200085;
}

void DescribeAssignmentOperator(ShortString &text)
{
    TTokenState &s = S();
    ScanIcon();
    const ShortString target = text;
    const TIconCode code = s.TokenCode;
    if (code == 200085) {
        text = " = ";
        ScanNext();
    } else if (code == 200094 || code == 200095) {
        text = " = " + target + OperatorPiece(code);
        ScanNext();
    } else if (IsPlainOperator(code) && PeekCode() == 200085) {
        text = " = " + target + OperatorPiece(code);
        ScanNext();
        ScanNext();
    } else {
        SetBad(text);
    }
}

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
    if (IsPlainOperator(op) && PeekCode() != 200085)
        return false;
    text = target + " = ";
    if (op != 200085)
        text += target + OperatorPiece(op);
    ScanNext();
    if (IsPlainOperator(op))
        ScanNext();
    ShortString value;
    DescribeArgumentList(value, 1, ShortString("???"));
    text += value;
    return true;
}

void DescribeTextAssignment(ShortString &text)
{
    TTokenState &s = S();
    const int32_t head = s.ScanPos;
    ShortString target;
    DescribeTextExpression(target, false, 0);
    ScanIcon();
    const TIconCode op = s.TokenCode;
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
    if (op != 200085)
        text += target + OperatorPiece(op);
    ScanNext();
    ShortString source;
    DescribeTextExpression(source, false, 0);
    text += source;
}

void DescribeForStatement(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    const bool bracket = ScanAccept(200068);
    const TIconCode variable = s.TokenCode;
    if (!InBanks(variable, 203, 207) || IsPositionToken()) {
        SetBad(text);
        return;
    }
    ShortString name;
    ValueIconNameText(name, variable);
    ScanNext();
    if (!ScanAccept(200110))
        ScanAccept(200085);
    ShortString from, to, step;
    DescribeArgumentList(from, 1, ShortString("0"));
    ScanAccept(200110);
    DescribeArgumentList(to, 1, ShortString("0"));
    ScanAccept(200110);
    DescribeArgumentList(step, 1, ShortString());
    if (bracket && !ScanAccept(200069)) {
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

void DescribeCaseCondition(ShortString &text)
{
    TTokenState &s = S();
    text = W(201);
    for (;;) {
        ScanIcon();
        if (s.TokenClass != 19) {
            SetBad(text);
            return;
        }
        const TIconCode first = s.TokenCode;
        text.append(ComparisonChar(first));
        ScanNext();
        TIconCode second = 0;
        if (s.TokenClass == 19 && s.TokenCode != first) {
            second = s.TokenCode;
            text.append(ComparisonChar(second));
            ScanNext();
        }
        const bool ranges = (first == 200082 && second == 0) ||
                            (first == 200083 && second == 200084) || (first == 200084 && second == 200083);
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
            if (ScanAccept(200096)) {
                ShortString upper;
                DescribeArgumentList(upper, 1, ShortString());
                text += "...." + upper;
            }
            if (!ScanAccept(200110))
                break;
        }
        ScanIcon();
        if (s.TokenCode != 200037 && s.TokenCode != 200038)
            return;
        text += NameOfToken() + W(216);
        ScanNext();
    }
}

void DescribeHelperDefinition(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    text = W(41);
    const TIconCode word = ProgramBuffer().at(s.ScanPos) & CodeMask;
    if (s.TokenClass != 9 && word / 1000 >= FirstLiteralBank) {
        const ShortString &literal = TextTableEntry(TextKeyOf(word)).text;
        if (literal.empty()) {
            text.append("0");
            return;
        }
        const ShortString rest(literal.view().substr(1));
        if (literal[0] == '"')
            text += "\"" + rest + "\"";
        else
            text += rest;
        ScanNext();
        return;
    }
    if (IsNumeralIcon(s.TokenCode)) {
        while (s.TokenClass != 9 && IsNumeralIcon(s.TokenCode)) {
            text.append(NumeralIconChar(s.TokenCode));
            ScanNext();
        }
        return;
    }
    const int bank = static_cast<int>(s.TokenCode / 1000);
    if (s.TokenClass != 9 && IsConstantBank(bank)) {
        const int item = static_cast<int>(s.TokenCode % 1000);
        text.append("\"");
        if (IsNamedIcon(bank, item))
            text += IconEntryValue(Document().IconNames.entry(bank, item));
        text.append("\"");
        ScanNext();
        return;
    }
    if (s.TokenClass == 9 || bank >= 200) {
        text.append("0");
        return;
    }
    text += W(8) + Number(s.TokenCode);
    ScanNext();
}

void DescribeHelperCall(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    ShortString helper;
    DescribeArgumentList(helper, 1, ShortString("0"));
    text = W(280) + helper;
    ScanAccept(200110);
    const bool bracket = ScanAccept(200068);
    bool any = false;
    for (;;) {
        ScanIcon();
        const TIconCode code = s.TokenCode;
        if (!(InBanks(code, 204, 204) || InBanks(code, 207, 207) || InBanks(code, 210, 210)))
            break;
        text.append(any ? ", " : " ( ");
        any = true;
        const int components = ComponentsOf(code, s.TokenClass);
        ShortString name;
        ValueIconNameText(name, code);
        text += name + " = ";
        ScanNext();
        ScanAccept(200085);
        ShortString values;
        DescribeArgumentList(values, components, ShortString("???"));
        text += values;
        ScanAccept(200110);
    }
    if (any)
        text.append(" )");
    if (bracket && !ScanAccept(200069))
        SetBad(text);
}

bool DescribeStackStatement(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    const TReadValue number = ReadArgument();
    if (number.kind == 0 && number.value < 0) {
        text = W(384) + WholeNumberText(-number.value);
        return true;
    }
    const ShortString head = W(169) + (number.none() ? ShortString() : number.text);
    ScanIcon();
    if (IsAssignmentIcon(s.TokenCode)) {
        ScanNext();
        ShortString source;
        auto stackWithVariables = [&](ShortString &piece) {
            if (ScanAccept(200091))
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
        if (s.TokenCode == 200037 || s.TokenCode == 200038) {
            // "and" is the conjunction, "or" the alternative.
            source += W(s.TokenCode == 200037 ? 205 : 206);
            ScanNext();
            stackWithVariables(source);
        }
        text = head + " = " + source;
        return true;
    }
    ShortString targets;
    int components = 1;
    if (ScanAccept(200108)) {
        components = 1;
    } else {
        const uint8_t kind = AssignmentTargetsText(targets, true);
        components = kind == 2 ? 2 : kind == 4 ? 4 : 1;
    }
    ScanIcon();
    const TIconCode op = s.TokenCode;
    if (!IsAssignmentIcon(op) && !(IsPlainOperator(op) && PeekCode() == 200085))
        return false;
    ScanNext();
    if (IsPlainOperator(op))
        ScanNext();
    ShortString values;
    DescribeArgumentList(values, components, AssignmentOperandText(static_cast<int32_t>(op % 1000)));
    const ShortString whole = head + ": " + targets;
    text = whole + " = ";
    if (op != 200085)
        text += whole + OperatorPiece(op);
    text += values;
    return true;
}

bool DescribeItemCondition(ShortString &text)
{
    TTokenState &s = S();
    ScanIcon();
    const TIconCode code = s.TokenCode;
    auto placeAfter = [&]() {
        ScanIcon();
        if (IsPositionToken()) {
            ShortString position;
            PositionExpressionTextPast(position, true);
            text += W(6) + position;
        } else if (s.TokenCode != 200097) {
            text += W(13);
        }
    };
    if (code >= 200006 && code <= 200009) {
        text += CompassName(static_cast<int>(code - 200005));
        ScanNext();
        return false;
    }
    if (code == 200045) {
        ShortString &shared = StatementTextState().ArgumentText;
        shared = W(88);
        ScanNext();
        if (s.TokenClass == 13) {
            ScanNext();
            const TReadValue v = ReadValue(false);
            if (!ScanAccept(200069)) {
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

void DescribeKeyOperand(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    if (s.TokenCode == 200045) {
        ScanNext();
        text += W(141) + " = " + ReadValue(true).text;
        return;
    }
    if (IsItemIcon(s.TokenCode) && s.TokenClass != 9) {
        text += W(141) + " = " + Number(s.TokenCode);
        return;
    }
    if (!IsValueStart(false)) {
        text += W(141);
        return;
    }
    text += W(141) + " = " + ReadValue(true).text;
}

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
        if (cls == 9)
            break;
        if (code == 200054 || code == 200055 || code == 200056) {
            text += W(code == 200054 ? 271 : code == 200055 ? 272 : 273);
            ScanNext();
        } else if (code == 200148) {
            DescribeKeyOperand(text);
        } else if (cls == 21) {
            ShortString piece;
            DescribeTextExpression(piece, false, 0);
            text += piece;
        } else if (cls == 4 && code / 1000 != 201) {
            if (DescribeItemCondition(text))
                return;
        } else if (code == 200108) {
            text += W(83);
            ScanNext();
        } else if (code == 200010) {
            text += W(89);
            ScanNext();
            text += " = " + ReadValue(true).text;
        } else if (cls == 14) {
            text.append(")");
            ScanNext();
        } else if (code == 200131 || code == 200132 || code == 200013 || (code >= 200016 && code <= 200025)) {
            if (code == 200131) {
                text.append(".");
            } else if (code == 200132) {
                text += W(217);
            } else if (code == 200013) {
                const ShortString &literal =
                    TextTableEntry(TextKeyOf(ProgramBuffer().at(s.ScanPos) & CodeMask)).text;
                if (!literal.empty())
                    text += ShortString(literal.view().substr(1));
            } else {
                text.append(static_cast<char>('0' + (code - 200016)));
            }
            ScanNext();
        } else if (IsPlainOperator(code)) {
            text.append(code == 200087 ? " % " : code == 200042 ? "+" : code == 200043 ? "-" : code == 200026 ? "*" : "/");
            ScanNext();
        } else if (cls == 19) {
            text.append(ComparisonChar(code));
            ScanNext();
        } else if (IsAreaVariableCode(code) && InBanks(code, 202, 299)) {
            ShortString name;
            ValueIconNameText(name, code);
            text += W(77) + name;
            ScanNext();
        } else if (code == 200097 || code == 200061) {
            const ShortString prefix = W(77) + W(code == 200097 ? 57 : 58);
            ScanNext();
            TReadValue v = ReadValue(true);
            const bool subject = s.ScanPos < end &&
                                 ((code == 200061 && s.TokenCode == 200061) || s.TokenCode == 200097 ||
                                  IsAreaVariableCode(s.TokenCode));
            if (subject) {
                text += W(303) + v.text;
            } else {
                if (v.none()) {
                    v.kind = 0;
                    v.value = 0;
                    v.text = "0";
                }
                text += prefix + v.text;
                if (code == 200097 && v.known())
                    text += AreaCoordinatesText(v.whole(), 1);
            }
        } else if (cls == 13) {
            const int32_t at = s.ScanPos;
            const TReadValue v = ReadArgument();
            if (v.kind == 2) {
                s.ScanPos = at + 1;
                ScanIcon();
                text.append("(");
            } else {
                text += v.text;
            }
        } else if (code == 200147) {
            if (PeekCode() == 200068 && PeekClass(2) == 0) {
                ScanNext();
                ScanNext();
                int32_t number = 0;
                ReadNumberIcons(number);
                ScanNext();
                ScanAccept(200069);
                text += W(383) + Number(number) + " ";
            } else {
                text += NameOfToken();
                ScanNext();
            }
        } else if (code / 1000 == 201 || (code >= 200102 && code <= 200107)) {
            const int entry = static_cast<int>(code) - 201001;
            const int key = code / 1000 == 201 && entry >= 0 && entry < static_cast<int>(KeyConstantTable.size())
                                ? KeyConstantTable[static_cast<size_t>(entry)]
                                : 0;
            if (code == 200107) {
                text += NameOfToken();
            } else if (code / 1000 == 201 && IsModifierKey(key)) {
                text += NameOfToken() + W(76);
            } else if (code / 1000 == 201 && IsToggleKey(key)) {
                text += NameOfToken() + W(151);
            } else {
                text += W(14) + NameOfToken();
            }
            ScanNext();
        } else if (cls == 6) {
            ShortString position;
            PositionExpressionTextPast(position, true);
            text += position;
        } else if (code == 200100) {
            ScanNext();
            if (s.TokenCode == 200117) {
                text += W(115);
                ScanNext();
            } else if (IsKeyConstantCode(s.TokenCode) || (s.TokenCode >= 200102 && s.TokenCode <= 200107)) {
                text += NameOfToken() + W(76);
                ScanNext();
            }
        } else if (!IsValueStart(true)) {
            text += NameOfToken();
            ScanNext();
        } else {
            text += ReadValue(true).text;
        }
        if (s.ScanPos <= before) {
            s.ScanPos = before + 1;
            ScanIcon();
        }
    }
}

int32_t FindBlockPartner(int32_t pos)
{
    const TProgramBuffer &program = ProgramBuffer();
    std::vector<int32_t> open;
    int32_t depthOfPos = -1;
    int32_t i = 0;
    while (i < program.count) {
        const TIconCode code = EffectiveCommandCode(program.at(i));
        if (code == 200014) {
            const int32_t from = i;
            while (i < program.count && !IsLineEnd(i))
                ++i;
            if (pos >= from && pos <= i)
                return pos;
            ++i;
            continue;
        }
        if (code == 200050) {
            const int32_t from = i;
            int level = 0;
            for (; i < program.count; ++i) {
                const TIconCode c = EffectiveCommandCode(program.at(i));
                if (c == 200050)
                    ++level;
                else if (c == 200051 && --level == 0)
                    break;
            }
            if (pos >= from && pos <= i)
                return pos;
            ++i;
            continue;
        }
        if (code == 200027) {
            if (open.size() >= 200)
                return pos;
            open.push_back(i);
            if (i == pos)
                depthOfPos = static_cast<int32_t>(open.size());
        } else if (code == 200028) {
            if (i == pos)
                return open.empty() ? pos : open.back();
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
