#include "runtime/assignment.h"

#include <cmath>
#include <functional>
#include <limits>

#include "core/document.h"
#include "core/icon_codes.h"
#include "interpreter/blocks.h"
#include "interpreter/dispatch.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_support.h"
#include "interpreter/switch_statement.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/clock.h"
#include "runtime/arrays.h"
#include "runtime/coordinates.h"

namespace tamrie {

namespace {

// Long statements let window messages in this often (targets stored, range elements made).
constexpr int64_t StoresPerPump = 256;
// A range of list elements makes at most this many elements; a wider one fails as running out
// of memory would, instead of exhausting it.
constexpr int64_t MaxRangeElements = int64_t(1) << 22;

bool IsVariableCode(TIconCode code) { return IsVariableBank(BankOf(code)); }

// The component count a code's reference has, without reading it.
int ComponentsOfCode(TIconCode code)
{
    const int slot = SlotOf(code);
    if (slot == 148 || (slot >= 144 && slot <= 147))
        return 2;
    if (slot == 149 || slot == 150)
        return 4;
    return 1;
}

// Fills node from a plain or compound slot of block.
int SetSlotNode(TVariableBlock &block, TVariableNode &node, TIconCode code)
{
    const int bank = BankOf(code);
    std::array<int, 4> parts{};
    uint8_t flags = 0;
    const int n = CompoundParts(SlotOf(code), parts, flags);
    std::array<void *, 4> comps{};
    for (int k = 0; k < n; ++k)
        comps[static_cast<size_t>(k)] = VariableSlotAddress(block, bank, parts[static_cast<size_t>(k)]);
    SetVariableNode(node, code, 0, comps, flags);
    return n;
}

// Fills node from an element of an indexed list.
int SetIndexedNode(TVariableBlock &block, TVariableNode &node, TIconCode code, int32_t index)
{
    const int slot = SlotOf(code);
    const uint8_t type = ValueTypeOfBank(BankOf(code));
    TIndexedElement e = FindOrAddIndexedElement(block, type, slot, index);
    const int n = slot == IndexedAreaSlot ? 4 : (slot == IndexedPointSlot ? 2 : 1);
    std::array<void *, 4> comps{};
    for (int k = 0; k < n; ++k)
        comps[static_cast<size_t>(k)] = e.components[static_cast<size_t>(k)];
    SetVariableNode(node, code, index, comps, n == 4 ? NodeArea : (n == 2 ? NodePoint : 0));
    return n;
}

// The character position brackets after a text target: "[" position ["," direction] "]".
void ReadTextEditPosition(TVariableNode &node)
{
    if (!(node.flags & NodeText) || !node.components[0])
        return;
    if (!AcceptToken(IndexOpen))
        return;
    TStringValue &text = *static_cast<TStringValue *>(node.components[0]);
    int32_t position = 1;
    ReadElementNumber(position, 1);
    int32_t direction = 1;
    if (AcceptSeparator())
        ReadElementNumber(direction, 1);
    if (!AcceptToken(IndexClose)) {
        if (Effects()) {
            EvaluationErrors().ProgramErrorCode = 4;
            throw ESyntaxError(TUiText{CodedErrorText});
        }
        return;
    }
    if (Effects()) {
        text.editPosition = (position < 1 ? 1 : position) - 1;
        text.forward = direction < 0 ? 0 : 1;
    }
}

void StoreText(TStringValue &target, const TStringValue *source, double number, int op)
{
    target.defined = 1;
    const int32_t p = target.editPosition;
    const bool forward = target.forward != 0;
    switch (op) {
    case OpAssign:
        if (source) {
            if (p < 0) {
                StringValueAssign(target, *source);
            } else {
                TStringValue work;
                StringValueAssign(work, target);
                if (work.length() < p)
                    work.chars.resize(static_cast<size_t>(p), ' ');
                else if (source->length() > 0)
                    StringValueDeleteRange(work, work, p, p + source->length() - 1);
                StringValueInsert(target, work, p, *source);
            }
        }
        break;
    case OpAdd:
        if (source) {
            if (p < 0)
                StringValueConcat(target, *source);
            else
                StringValueInsert(target, target, p, *source);
        }
        break;
    case OpSubtract:
        if (source) {
            StringValueRemove(target, target, p, *source, forward);
        } else {
            const double t = std::trunc(number);
            const int32_t n = t > static_cast<double>(MaxStringValueLength)
                                  ? MaxStringValueLength
                                  : (t < 0 ? 0 : static_cast<int32_t>(t));
            if (n > 0) {
                if (p < 0) {
                    if (forward)
                        StringValueDeleteRange(target, target, 0, n - 1);
                    else
                        StringValueDeleteRange(target, target, target.length() - n, target.length() - 1);
                } else if (forward) {
                    StringValueDeleteRange(target, target, p, p + (n - 1));
                } else {
                    StringValueDeleteRange(target, target, p - (n - 1), p);
                }
            }
        }
        break;
    default:
        break;
    }
    target.defined = 1;
    target.editPosition = -1;
    target.forward = 1;
}

// Whether the array reference at RunPos (icon and index list) is followed by an operator, so
// that it is part of a numeric expression. Nothing moves.
bool ArrayOperandAhead()
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    NextToken();
    SkipIndexList();
    const bool op = TokenState().TokenClass == TokenOperator;
    r.RunPos = pos;
    r.RunItemsLeft = left;
    FetchToken();
    return op;
}

// An object position (ObjectPosition or ObjectCell and the object phrase) in pixels.
void ReadObjectPosition(double &x, double &y) { ReadPositionArg(x, y); }

// A point or area value at RunPos (the default point is the cell in front of the character):
// up to `wanted` components; gives how many it yielded.
int ReadCompoundValue(std::array<double, 4> &components, int wanted)
{
    int32_t aheadX = 0, aheadY = 0;
    GetCellAheadPosition(aheadX, aheadY);
    double x1 = aheadX, y1 = aheadY, x2 = aheadX, y2 = aheadY;
    int n = 0;
    if (wanted < 3)
        n = EvaluatePointExpression(0, x1, y1, aheadX, aheadY);
    else
        n = ReadAreaArgs(0, x1, y1, x2, y2, aheadX, aheadY, aheadX, aheadY);
    components = {x1, y1, x2, y2};
    return n;
}

// One operand of a value: a number, or a text (into text; the value is its first character).
// Kind 1 when no value stands here.
TValueKind ReadValueOperand(double &value, TStringValue &text)
{
    const TValueKind kind = ReadComparisonOperand(value);
    if (kind == KindText)
        StringValueAssign(text, SwitchValueState().ComparisonText);
    return kind;
}

// Reads one element reference of an array into node.
int ReadArrayTarget(TVariableBlock &block, TVariableNode &node, TIconCode code)
{
    TArrayReference ref;
    const bool isGlobal = !IsLocalBank(BankOf(code));
    const bool found = ReadArrayReference(ref, isGlobal ? &block : nullptr, isGlobal ? nullptr : &block);
    if (ref.result == 2) {
        if (!Effects())
            return 1;
        throw ESyntaxError(TUiText{CodedErrorText});
    }
    if (!found) {
        if (!Effects())
            return 1;
        EvaluationErrors().ProgramErrorCode = 21;
        throw ESyntaxError(TUiText{2141});
    }
    std::array<void *, 4> comps{ref.first, nullptr, nullptr, nullptr};
    if (ref.result == 1) {
        SetVariableNode(node, code, -ref.count, comps, NodeSlice);
        node.sliceLength = static_cast<int32_t>(ref.length);
    } else {
        SetVariableNode(node, code, ref.number, comps, 0);
        node.sliceLength = 1;
    }
    return 1;
}

// The variables strictly between a and b (same bank) for a range a .. b.
void AddVariableRange(TVariableNodeList &list, int64_t &total, TVariableBlock &block, const TVariableNode &a,
                      const TVariableNode &b)
{
    const int slotA = SlotOf(a.code);
    const int slotB = SlotOf(b.code);
    if (a.code == b.code && (IsIndexedSlot(slotA) || IsArraySlot(slotA))) {
        const int64_t lo = std::min<int64_t>(a.index, b.index);
        const int64_t hi = std::max<int64_t>(a.index, b.index);
        if (IsArraySlot(slotA) && ((a.flags | b.flags) & NodeSlice))
            return;
        if (hi - lo - 1 > MaxRangeElements)
            throw ESyntaxError(TUiText{2140});
        const bool ascending = a.index <= b.index;
        int64_t made = 0;
        for (int64_t i = lo + 1; i < hi; ++i) {
            const int64_t index = ascending ? i : lo + hi - i;
            TVariableNode &n = list.append();
            if (IsIndexedSlot(slotA)) {
                SetIndexedNode(block, n, a.code, static_cast<int32_t>(index));
                if (++made % StoresPerPump == 0)
                    PumpOrAbort();
            } else {
                std::array<void *, 4> comps{ArrayElementAddress(block, a.code, index), nullptr, nullptr, nullptr};
                SetVariableNode(n, a.code, static_cast<int32_t>(index), comps, 0);
                n.sliceLength = 1;
            }
            ++total;
        }
        return;
    }
    const int step = slotA <= slotB ? 1 : -1;
    for (int s = slotA + step; s != slotB; s += step) {
        if (IsIndexedSlot(s) || IsArraySlot(s))
            continue;
        TVariableNode &n = list.append();
        SetSlotNode(block, n, BankOf(a.code) * 1000 + s);
        ++total;
    }
}

// ---- The plain assignment ----
//
// Nearly every assignment a program carries out in its loops has one plain integer or real
// variable as its target and a number as its value. That form is recognised from the words
// themselves and carried out without the target list and the component reader; what it does
// is exactly what the general path does for it (the same readers for the value, the same store).
// Anything else is left to the general path before anything has had an effect.

// The last word the reader may read (exclusive), as FetchToken bounds it.
int32_t ReadableEnd()
{
    const TTokenReaderState &r = TokenReaderState();
    const int32_t count = ProgramBuffer().count;
    return r.RunSelectionOnly != 0 && r.RunRangeEnd < count ? r.RunRangeEnd : count;
}

// A plain integer or real variable (slots before the indexed one), global or local.
bool IsPlainNumericVariable(TIconCode code)
{
    const uint32_t bank = static_cast<uint32_t>(code) / 1000u;
    const uint32_t slot = static_cast<uint32_t>(code) % 1000u;
    return (bank == 203 || bank == 204 || bank == 206 || bank == 207) && slot >= 1 && slot < IndexedSlot;
}

// The operator of an arithmetic icon that an "=" follows in a compound assignment ("+ ="),
// -1 for any other word.
int ArithmeticOperatorOf(TIconCode code)
{
    switch (code) {
    case PlusOp:
        return OpAdd;
    case MinusOp:
        return OpSubtract;
    case TimesOp:
        return OpMultiply;
    case DivideOp:
        return OpDivide;
    case ModuloOp:
        return OpRemainder;
    default:
        return -1;
    }
}

// The assignment operator behind a plain variable at pos: its TAssignOperator and how many words
// it takes, or -1 when the words there are not one (the general path decides what they are).
int PlainAssignmentOperator(int32_t pos, int &words)
{
    if (!NumberState().ShortPathsOn)
        return -1;
    const TProgramBuffer &program = ProgramBuffer();
    const int32_t end = ReadableEnd();
    if (pos < 0 || pos + 1 >= end || !IsPlainNumericVariable(program[pos]))
        return -1;
    words = 1;
    switch (program[pos + 1]) {
    case AssignOp:
        return OpAssign;
    case IncreaseOp:
        return OpAdd;
    case DecreaseOp:
        return OpSubtract;
    default:
        break;
    }
    const int op = ArithmeticOperatorOf(program[pos + 1]);
    if (op < 0)
        return -1;
    if (pos + 2 >= end || program[pos + 2] != AssignOp)
        return -1;
    words = 2;
    return op;
}

} // namespace

double CellValue(const void *cell, uint8_t flags)
{
    if (flags & NodeReal)
        return static_cast<const TRealCell *>(cell)->value;
    return static_cast<const TIntCell *>(cell)->value;
}

// Stores a number into an integer or real cell (integers truncated toward zero); false when it
// does not fit.
bool PutNumber(void *cell, uint8_t flags, double v)
{
    if (flags & NodeReal) {
        if (!std::isfinite(v))
            return false;
        auto *c = static_cast<TRealCell *>(cell);
        c->value = v;
        c->defined = 1;
        return true;
    }
    const double t = std::trunc(v);
    if (!std::isfinite(t) || t < static_cast<double>(INT32_MIN) || t > static_cast<double>(INT32_MAX))
        return false;
    auto *c = static_cast<TIntCell *>(cell);
    c->value = static_cast<int32_t>(t);
    c->defined = 1;
    return true;
}

uint32_t &LinkCount() { return VariablesState().ParameterLinkCount; }

int CompoundParts(int slot, std::array<int, 4> &parts, uint8_t &flags)
{
    switch (slot) {
    case 144:
        parts = {136, 137, 0, 0};
        flags = NodePoint | NodeInCells;
        return 2;
    case 145:
        parts = {138, 139, 0, 0};
        flags = NodePoint;
        return 2;
    case 146:
        parts = {140, 141, 0, 0};
        flags = NodePoint;
        return 2;
    case 147:
        parts = {142, 143, 0, 0};
        flags = NodePoint;
        return 2;
    case 149:
        parts = {140, 141, 142, 143};
        flags = NodeArea;
        return 4;
    default:
        parts = {slot, 0, 0, 0};
        flags = 0;
        return 1;
    }
}

bool ExecutePlainAssignment()
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    int words = 0;
    const int op = PlainAssignmentOperator(pos, words);
    if (op < 0)
        return false;
    const TIconCode code = ProgramBuffer()[pos];
    const int bank = BankOf(code);
    TVariableBlock *block = IsLocalBank(bank) ? CurrentLocals() : GlobalVariables();
    if (!block)
        return false;
    // The value must be a number: a word that begins a numeric expression and no array read
    // directly (the general path reads those, and points, areas and texts).
    const int32_t left = r.RunItemsLeft;
    r.RunPos = pos + 1 + words;
    r.RunItemsLeft = left - 1 - words;
    FetchToken();
    const TTokenState &t = TokenState();
    const uint8_t cls = t.TokenClass;
    const bool number = cls == TokenNumberPart || cls == TokenOperator || cls == TokenOpenParen ||
                        (cls == TokenNumeric && !(IsVariableCode(t.TokenCode) && IsArraySlot(SlotOf(t.TokenCode))));
    if (!number) {
        r.RunPos = pos;
        r.RunItemsLeft = left;
        FetchToken();
        return false;
    }
    const TIconCode opIcon = ProgramBuffer()[pos + 1];
    const bool increment = opIcon == IncreaseOp || opIcon == DecreaseOp;

    TRunValueBuffer &buffer = RunValueBuffer();
    buffer.kind.clear();
    double v = 0;
    TValueKind kind = KindInteger;
    if (ReadShortNumber(v, kind))
        SwitchValueState().ComparisonFormat = 'r'; // as the comparison operand reader leaves it
    else
        kind = ReadValueOperand(v, buffer.texts[0]);
    if (kind == KindNone) {
        if (!increment) {
            StepBack();
            throw ESyntaxError(TUiText{2143});
        }
        // Increase and decrease without a value step by 1.
        v = 1.0;
    }
    const bool real = bank == 206 || bank == 207;
    // A text value gives a number target its first character, as the general reader leaves it.
    if (kind == KindText)
        buffer.kind = "s";
    StoreNumberComponent(VariableSlotAddress(*block, bank, SlotOf(code)), real ? NodeReal : 0, v, op, 0);
    WatchPanel().RefreshWatchPanel(-1);
    return true;
}

void ReadElementNumber(int32_t &value, int32_t defaultValue)
{
    // A plain number or a bracketed expression, so that an operator after it belongs to the
    // expression around the reference.
    ReadOptionalIntArg(0, value, defaultValue);
    FetchToken();
}

TValueKind EvalRandomNumber(double &value)
{
    NextToken();
    const bool paren = AcceptToken(ParenOpen);
    int32_t a = INT32_MAX;
    const bool read = ReadInteger(0, a) != 0;
    if (!read)
        a = INT32_MAX;
    FetchToken();
    TValueKind kind = KindReal;
    if (paren || read || TokenState().TokenCode == CmdInterval) {
        int64_t lo = a;
        int64_t hi = 0;
        if (AcceptToken(CmdInterval)) {
            int32_t b = 0;
            ReadInteger(0, b);
            hi = b;
        } else {
            lo = static_cast<int64_t>(a) - 1;
        }
        if (paren && !AcceptToken(ParenClose)) {
            if (EvaluationErrors().EffectsEnabled)
                RaiseCodedError(4);
        }
        if (lo > hi)
            std::swap(lo, hi);
        // Counted in 64 bits: the full range of whole numbers has 2^32 values.
        const int64_t n = hi - lo + 1;
        int64_t r = 0;
        if (n > 65535) {
            // Every value of the range can come out, each as often.
            const auto q = static_cast<int32_t>(n / 65535);
            do
                r = static_cast<int64_t>(Random(q + 1)) * 65535 + Random(65535);
            while (r >= n);
        } else {
            r = Random(static_cast<int32_t>(n));
        }
        value = static_cast<double>(lo + r);
        kind = KindInteger;
    } else {
        value = CurrentRandom().RandomReal();
    }
    TTokenReaderState &reader = TokenReaderState();
    reader.RunPos -= 1;
    reader.RunItemsLeft += 1;
    FetchToken();
    return kind;
}

int ReadAssignmentTarget(TVariableBlock &block, TVariableNode &node, int32_t &index, int &count)
{
    const TIconCode code = TokenState().TokenCode;
    const int slot = SlotOf(code);
    int result = 0;
    index = 0;
    node.sliceLength = 1;
    if (IsIndexedSlot(slot)) {
        NextToken();
        ReadElementNumber(index, 0);
        count = SetIndexedNode(block, node, code, index);
        result = slot == IndexedSlot ? 0 : -1;
    } else if (IsArraySlot(slot)) {
        count = ReadArrayTarget(block, node, code);
        index = node.index;
    } else {
        NextToken();
        count = SetSlotNode(block, node, code);
        result = slot == 144 ? 1 : (slot >= 145 && slot <= 150 ? -1 : 0);
    }
    ReadTextEditPosition(node);
    node.code = code;
    node.index = index;
    return result;
}

void ReadTargetList(TVariableNodeList &list, int64_t &total, TVariableBlock *globals, TVariableBlock *locals,
                    int &components)
{
    total = 0;
    components = 0;
    bool rangePending = false;
    FetchToken();
    for (;;) {
        const TIconCode code = TokenState().TokenCode;
        if (!IsVariableCode(code))
            break;
        const int bank = BankOf(code);
        TVariableBlock *block = IsLocalBank(bank) ? locals : globals;
        if (!block) {
            EvaluationErrors().ProgramErrorCode = 2;
            throw ESyntaxError(TUiText{CodedErrorText});
        }
        TVariableNode node;
        int32_t index = 0;
        int count = 0;
        ReadAssignmentTarget(*block, node, index, count);
        if (components != 0 && count != components) {
            StepBack();
            throw ESyntaxError(TUiText{2142});
        }
        components = count;
        if (rangePending && !list.empty() && BankOf(list.back().code) == bank) {
            TVariableNode first = list.back();
            AddVariableRange(list, total, *block, first, node);
        }
        rangePending = false;
        list.append() = node;
        total += (node.flags & NodeSlice) ? node.sliceLength : 1;
        if (TokenState().TokenCode == CmdInterval) {
            TTokenReaderState &r = TokenReaderState();
            const TIconCode after = ProgramBuffer().at(r.RunPos + 1);
            if (IsVariableCode(after) && BankOf(after) == bank) {
                NextToken();
                rangePending = true;
            }
        }
    }
    if (!list.empty() && BankOf(TokenState().TokenCode) >= 202 && BankOf(TokenState().TokenCode) <= 210 &&
        IsConstantBank(BankOf(TokenState().TokenCode)))
        PumpOrAbort();
}

int SkipVariableReference(bool stopOnKindChange)
{
    const uint8_t saved = EvaluationErrors().EffectsEnabled;
    EvaluationErrors().EffectsEnabled = 0;
    int previous = 0;
    try {
        FetchToken();
        for (;;) {
            const TIconCode code = TokenState().TokenCode;
            if (!IsVariableCode(code))
                break;
            const int c = ComponentsOfCode(code);
            if (stopOnKindChange && previous != 0 && c != previous)
                break;
            const int slot = SlotOf(code);
            NextToken();
            if (IsIndexedSlot(slot)) {
                int32_t ignored = 0;
                ReadElementNumber(ignored, 0);
            } else if (IsArraySlot(slot)) {
                SkipIndexList();
            }
            if (ValueTypeOfBank(BankOf(code)) == TextType && TokenState().TokenCode == IndexOpen) {
                NextToken();
                int32_t ignored = 0;
                ReadElementNumber(ignored, 0);
                if (AcceptSeparator())
                    ReadElementNumber(ignored, 0);
                AcceptToken(IndexClose);
            }
            previous = c;
            if (TokenState().TokenCode == CmdInterval && IsVariableCode(ProgramBuffer().at(RunPos() + 1)))
                NextToken();
        }
    } catch (...) {
        EvaluationErrors().EffectsEnabled = saved;
        throw;
    }
    EvaluationErrors().EffectsEnabled = saved;
    return previous;
}

bool IsAssignmentAhead()
{
    TTokenReaderState &r = TokenReaderState();
    int words = 0;
    if (PlainAssignmentOperator(r.RunPos, words) >= 0)
        return true;
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    bool result = false;
    try {
        if (SkipVariableReference(false) > 0)
            result = ReadAssignmentOperator() >= 0;
    } catch (const ERunAborted &) {
        r.RunPos = pos;
        r.RunItemsLeft = left;
        FetchToken();
        throw;
    } catch (const EProgramError &) {
        result = false;
    }
    r.RunPos = pos;
    r.RunItemsLeft = left;
    FetchToken();
    return result;
}

int ReadAssignmentOperator()
{
    const TIconCode code = TokenState().TokenCode;
    if (code == AssignOp) {
        NextToken();
        return OpAssign;
    }
    if (code == IncreaseOp || code == DecreaseOp) {
        NextToken();
        return code == IncreaseOp ? OpAdd : OpSubtract;
    }
    const int op = ArithmeticOperatorOf(code);
    if (op < 0)
        return -1;
    if (ProgramBuffer().at(RunPos() + 1) != AssignOp)
        return -1;
    NextToken();
    NextToken();
    return op;
}

bool EvalValueComponents(TValueComponents &values, TVariableNode &sliceSource, int &count)
{
    values = TValueComponents{};
    sliceSource = TVariableNode{};
    TRunValueBuffer &buffer = RunValueBuffer();
    buffer.kind.clear();
    bool pixel = false;
    int filled = 0;
    const int want = count < 1 ? 1 : (count > 4 ? 4 : count);
    auto put = [&](double v) {
        if (filled < want) {
            values.cells[static_cast<size_t>(filled)] = {v, 1};
            ++filled;
        }
    };
    while (filled < want) {
        const TIconCode code = TokenState().TokenCode;
        const uint8_t cls = TokenState().TokenClass;
        if (code == ObjectPosition || code == ObjectCell) {
            double x = 0, y = 0;
            ReadObjectPosition(x, y);
            put(x);
            put(y);
            pixel = true;
        } else if (cls == TokenPosition || code == Area) {
            std::array<double, 4> c{};
            const int n = ReadCompoundValue(c, want - filled);
            if (n <= 0) {
                count = filled;
                break;
            }
            for (int k = 0; k < n && filled < want; ++k)
                put(c[static_cast<size_t>(k)]);
            pixel = true;
        } else if (IsVariableCode(code) && IsArraySlot(SlotOf(code)) && !ArrayOperandAhead()) {
            TArrayReference ref;
            const bool found = ReadArrayReference(ref, GlobalVariables(), CurrentLocals());
            if (!found) {
                if (Effects()) {
                    if (ref.result != 2)
                        EvaluationErrors().ProgramErrorCode = 21;
                    StepBack();
                    throw ESyntaxError(TUiText{ref.result == 2 ? CodedErrorText : 2141});
                }
                put(0);
            } else {
                const uint8_t type = ValueTypeOfBank(BankOf(ref.code));
                if (ref.result == 1) {
                    values.flags |= NodeSlice;
                    std::array<void *, 4> comps{ref.first, nullptr, nullptr, nullptr};
                    SetVariableNode(sliceSource, ref.code, ref.number, comps, NodeSlice);
                    sliceSource.sliceLength = ref.count - ref.number;
                }
                if (type == TextType) {
                    const auto &t = *static_cast<TStringValue *>(ref.first);
                    StringValueAssign(buffer.texts[static_cast<size_t>(filled)], t);
                    buffer.kind = "s";
                    values.textMask |= static_cast<uint8_t>(1u << filled);
                    put(StringValueCharAt(t, 0));
                } else if (type == RealType) {
                    put(static_cast<TRealCell *>(ref.first)->value);
                } else {
                    put(static_cast<TIntCell *>(ref.first)->value);
                }
            }
        } else {
            double v = 0;
            const TValueKind kind = ReadValueOperand(v, buffer.texts[static_cast<size_t>(filled)]);
            if (kind == KindNone) {
                count = filled;
                break;
            }
            if (kind == KindText) {
                buffer.kind = "s";
                values.textMask |= static_cast<uint8_t>(1u << filled);
            }
            put(v);
        }
        if (filled < want)
            AcceptSeparator();
    }
    for (int k = filled; k < 4; ++k)
        values.cells[static_cast<size_t>(k)] = {1.0, 1};
    return pixel;
}

bool StoreNumberComponent(void *cell, uint8_t flags, double v, int op, int cellSize)
{
    if (flags & NodeReal)
        static_cast<TRealCell *>(cell)->defined = 1;
    else
        static_cast<TIntCell *>(cell)->defined = 1;
    double c = CellValue(cell, flags);
    if (cellSize)
        c *= cellSize;
    double r = v;
    switch (op) {
    case OpAdd:
        r = c + v;
        break;
    case OpSubtract:
        r = c - v;
        break;
    case OpMultiply:
        r = c * v;
        break;
    case OpDivide:
    case OpRemainder:
        if (v == 0.0 && Effects()) {
            // The error is shown at the value; a trapped one goes on behind the statement,
            // not at its last icon, which would be read as the next statement.
            const TTokenReaderState at = TokenReaderState();
            StepBack();
            EvaluationErrors().ProgramErrorCode = 1;
            RaiseOrRecordRuntimeError(-2);
            TokenReaderState() = at;
            FetchToken();
            return false;
        }
        if (op == OpDivide) {
            r = c / v;
        } else {
            const double tv = std::trunc(v);
            r = tv == 0.0 ? std::numeric_limits<double>::quiet_NaN() : std::fmod(std::trunc(c), tv);
        }
        break;
    default:
        break;
    }
    if (cellSize)
        r /= cellSize;
    const bool failed = !std::isfinite(r) || !PutNumber(cell, flags, r);
    if (failed && Effects()) {
        EvaluationErrors().ProgramErrorCode = 6;
        RaiseOrRecordRuntimeError(-4);
        return true;
    }
    if (LinkCount())
        PropagateLinkedValue(cell, flags);
    return true;
}

void StoreVariableValue(TVariableNode &node, TValueComponents &values, int op, const TVariableNode *sliceSource,
                        bool pixel)
{
    if (node.flags & NodeSlice) {
        if ((values.flags & NodeSlice) && sliceSource && sliceSource->components[0])
            AssignSliceFromSlice(node, *sliceSource, op);
        else
            AssignValueToSlice(node, values, op, pixel);
        return;
    }
    const int n = node.count();
    TRunValueBuffer &buffer = RunValueBuffer();
    for (int k = 0; k < n; ++k) {
        void *cell = node.components[static_cast<size_t>(k)];
        if (!cell)
            continue;
        if (node.flags & NodeText) {
            const bool text = (values.textMask >> k) & 1u;
            StoreText(*static_cast<TStringValue *>(cell), text ? &buffer.texts[static_cast<size_t>(k)] : nullptr,
                      values.cells[static_cast<size_t>(k)].value, op);
            if (LinkCount())
                PropagateLinkedValue(cell, node.flags);
            continue;
        }
        const bool scaled = pixel && (node.flags & NodeInCells);
        if (!StoreNumberComponent(cell, node.flags, values.cells[static_cast<size_t>(k)].value, op,
                                  scaled ? CellSize(k) : 0))
            return;
    }
}

void ExecuteAssignment()
{
    if (ExecutePlainAssignment())
        return;
    TVariableNodeList targets;
    int64_t total = 0;
    int components = 0;
    ReadTargetList(targets, total, GlobalVariables(), CurrentLocals(), components);
    const uint32_t epoch = VariablesState().StorageEpoch;
    const TIconCode opIcon = TokenState().TokenCode;
    const int op = ReadAssignmentOperator();
    if (op < 0)
        throw ESyntaxError(TUiText{2120});
    const bool increment = opIcon == IncreaseOp || opIcon == DecreaseOp;
    TValueComponents values;
    TVariableNode sliceSource;
    int count = components;
    const bool pixel = EvalValueComponents(values, sliceSource, count);
    if (count < components && !(increment && count == 0)) {
        StepBack();
        throw ESyntaxError(TUiText{2143});
    }
    if (VariablesState().StorageEpoch != epoch) {
        // A helper run inside the value rebuilt an array that a target or the value points into.
        bool arrays = (values.flags & NodeSlice) != 0;
        for (size_t i = 0; i < targets.size() && !arrays; ++i)
            arrays = IsArraySlot(SlotOf(targets[i].code));
        if (arrays) {
            StepBack();
            EvaluationErrors().ProgramErrorCode = 21;
            throw ESyntaxError(TUiText{2141});
        }
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        if (i > 0 && i % StoresPerPump == 0)
            PumpOrAbort();
        StoreVariableValue(targets[i], values, op, (values.flags & NodeSlice) ? &sliceSource : nullptr, pixel);
    }
    // The variables panel shows what the statement changed.
    WatchPanel().RefreshWatchPanel(-1);
}

} // namespace tamrie
