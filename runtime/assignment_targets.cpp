/*
 * Turns the variable references on the left side of an assignment into nodes that hold the
 * addresses of their one, two or four components. ReadTargetList gathers the nodes and fills in
 * ranges, taking each reference through ReadAssignmentTarget, which picks the plain, indexed or
 * array form. The readers share the token reader: each starts with the variable's word current and
 * leaves the word after the reference current. IsAssignmentAhead walks the same grammar with
 * effects off, looks for an operator behind it and puts the reader back.
 */
#include "runtime/assignment.h"

#include <algorithm>

#include "core/icon_codes.h"
#include "interpreter/lookups.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/arrays.h"
#include "runtime/assignment_parts.h"

namespace tamrie {

bool IsVariableCode(TIconCode code) { return IsVariableBank(BankOf(code)); }

// Fills node from a plain or compound slot of block.
int SetSlotNode(TVariableBlock &block, TVariableNode &node, TIconCode code)
{
    // A compound slot owns no storage of its own: its node points at the variables of its
    // component slots in the same bank. Slot 149, for example, gets the addresses of slots 140 to
    // 143. Entries past the returned count stay null.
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

namespace {

// A range of list elements makes at most this many elements; a wider one fails as running out
// of memory would, instead of exhausting it.
constexpr int64_t MaxRangeElements = int64_t(1) << 22;

// The component count a code's reference has, without reading it.
int ComponentsOfCode(TIconCode code)
{
    const int slot = SlotOf(code);
    // These counts have to agree with those the node builders return, since SkipVariableReference
    // uses them to decide where a run of like references ends.
    if (slot == 148 || (slot >= 144 && slot <= 147))
        return 2;
    if (slot == 149 || slot == 150)
        return 4;
    return 1;
}

// Fills node from an element of an indexed list.
int SetIndexedNode(TVariableBlock &block, TVariableNode &node, TIconCode code, int32_t index)
{
    const int slot = SlotOf(code);
    const uint8_t type = ValueTypeOfBank(BankOf(code));
    // The element is made when the list lacks it, so a first assignment to a new index has a place
    // to store into.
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
    // Without a text component the bracket is left unread, for whoever reads next.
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
    // A missing closing bracket is an error only when the statement really runs; a scan just
    // returns and lets its caller judge the words.
    if (!AcceptToken(IndexClose)) {
        if (Effects()) {
            EvaluationErrors().ProgramErrorCode = 4;
            throw ESyntaxError(TUiText{CodedErrorText});
        }
        return;
    }
    if (Effects()) {
        // Programs count characters from 1 and the text counts from 0: position 5 is kept as 4,
        // while 0 and negative positions both become 0. A negative direction clears forward; 0 and
        // above set it.
        text.editPosition = (position < 1 ? 1 : position) - 1;
        text.forward = direction < 0 ? 0 : 1;
    }
}

// Reads one element reference of an array into node.
int ReadArrayTarget(TVariableBlock &block, TVariableNode &node, TIconCode code)
{
    TArrayReference ref;
    // Exactly one of the two block arguments is given, so the reference is looked up only among
    // the variables its bank belongs to.
    const bool isGlobal = !IsLocalBank(BankOf(code));
    const bool found = ReadArrayReference(ref, isGlobal ? &block : nullptr, isGlobal ? nullptr : &block);
    if (ref.result == 2) {
        // During a scan a reference that cannot be resolved still counts as one component, and
        // node is left unfilled.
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
    // A slice keeps its count negated in the index and its number of elements in sliceLength,
    // which ReadTargetList adds to the total. A single element keeps its own number and length 1.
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
    // Two references to the same list or array span element numbers, not slots. The bounds are
    // 64-bit so that their difference cannot overflow.
    if (a.code == b.code && (IsIndexedSlot(slotA) || IsArraySlot(slotA))) {
        const int64_t lo = std::min<int64_t>(a.index, b.index);
        const int64_t hi = std::max<int64_t>(a.index, b.index);
        // The index of a slice is a negated count, not an element number, so it cannot bound a
        // range.
        if (IsArraySlot(slotA) && ((a.flags | b.flags) & NodeSlice))
            return;
        if (hi - lo - 1 > MaxRangeElements)
            throw ESyntaxError(TUiText{2140});
        const bool ascending = a.index <= b.index;
        int64_t made = 0;
        for (int64_t i = lo + 1; i < hi; ++i) {
            // Elements follow the direction in which the program wrote them, without either end.
            // From 2 to 6 this gives 3, 4, 5; from 6 to 2, where lo + hi is 8, it gives 5, 4, 3.
            const int64_t index = ascending ? i : lo + hi - i;
            TVariableNode &n = list.append();
            if (IsIndexedSlot(slotA)) {
                SetIndexedNode(block, n, a.code, static_cast<int32_t>(index));
                // Making list elements can take long, so window messages are let in after every
                // 256 of them, and the run can be aborted here.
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
        // A range over slots takes in neither whole lists nor arrays, as no index says which of
        // their elements is meant.
        if (IsIndexedSlot(s) || IsArraySlot(s))
            continue;
        TVariableNode &n = list.append();
        // A code is its bank times 1000 plus its slot: bank 203 and slot 12 make 203012.
        SetSlotNode(block, n, BankOf(a.code) * 1000 + s);
        ++total;
    }
}

} // namespace

// Gives the slots that a compound slot is made of. Slots 146 and 147 share their components with
// 149, so storing an area also changes both of these points, and the other way round. Any slot not
// listed is its own single part.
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

void ReadElementNumber(int32_t &value, int32_t defaultValue)
{
    // A plain number or a bracketed expression, so that an operator after it belongs to the
    // expression around the reference.
    ReadOptionalIntArg(0, value, defaultValue);
    // The callers test the current word for a separator, a bracket or the next target straight
    // after the number, so it has to be fetched here.
    FetchToken();
}

// Besides filling node, returns 1 for slot 144, -1 for the other pair and area forms and 0 for
// single values and arrays. count receives the number of components.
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
        // The array reader takes the icon itself, so unlike the other two branches this one must
        // not step past it first.
        count = ReadArrayTarget(block, node, code);
        index = node.index;
    } else {
        NextToken();
        count = SetSlotNode(block, node, code);
        result = slot == 144 ? 1 : (slot >= 145 && slot <= 150 ? -1 : 0);
    }
    ReadTextEditPosition(node);
    // Set again for every form, so that node names the reference as written even when a scan left
    // it unfilled.
    node.code = code;
    node.index = index;
    return result;
}

// Targets follow one another without separators until a word that is no variable. All must have
// the same number of components, since one value is stored into each; total counts the single
// stores, with a slice adding its length. A null block is an error only when a variable of that
// kind occurs.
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
            // Copied because AddVariableRange appends to the same list, which may move its nodes.
            // It runs before the end node is appended, so the list keeps the order first, between,
            // last.
            TVariableNode first = list.back();
            AddVariableRange(list, total, *block, first, node);
        }
        rangePending = false;
        list.append() = node;
        total += (node.flags & NodeSlice) ? node.sliceLength : 1;
        if (TokenState().TokenCode == CmdInterval) {
            TTokenReaderState &r = TokenReaderState();
            // The interval mark is taken only when a variable of the same bank follows. Otherwise
            // it stays current and ends the list.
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

// Passes over a run of references with effects off and returns the component count of the last
// one, or 0 when none stands here. With stopOnKindChange it halts before the first reference whose
// count differs. The steps have to follow the grammar of ReadAssignmentTarget, or the two would
// end at different words.
int SkipVariableReference(bool stopOnKindChange)
{
    TEffectsOff scan;
    int previous = 0;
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
    return previous;
}

// The cheap test for a plain assignment comes first; only when it fails is the whole target list
// scanned. Whatever the answer, the reader ends where it began.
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
        // An abort must reach the caller and not pass for "no assignment", but the reader is put
        // back before it goes on.
        r.RunPos = pos;
        r.RunItemsLeft = left;
        FetchToken();
        throw;
    } catch (const EProgramError &) {
        // Words that cannot be read as targets simply mean that this is no assignment.
        result = false;
    }
    // Position and remaining count belong together, and the fetch makes the current token match
    // them again.
    r.RunPos = pos;
    r.RunItemsLeft = left;
    FetchToken();
    return result;
}

// On success the reader stands after the operator; with -1 nothing has moved, so the caller can
// try another reading.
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
    // Looks ahead before moving: "+ =" is taken as two words, while a "+" without "=" is left in
    // place for an expression.
    if (ProgramBuffer().at(RunPos() + 1) != AssignOp)
        return -1;
    NextToken();
    NextToken();
    return op;
}

} // namespace tamrie
