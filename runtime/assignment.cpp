/*
 * Carries out an assignment in the order of its words: the targets, the operator, then the
 * right-hand side, which is evaluated once into up to four components and stored into the targets
 * one after another. Numbers travel in TValueComponents, while texts wait in the shared
 * RunValueBuffer with a bit in textMask for each component that is one. Nothing may therefore
 * refill that buffer between EvalValueComponents and the last StoreVariableValue. A slice on the
 * right-hand side is kept as an address into its array, so the array's storage must stay in place
 * until the stores are done.
 */
#include "runtime/assignment.h"

#include <cmath>
#include <limits>

#include "interpreter/step_loop.h"
#include "runtime/watch_panel.h"
#include "interpreter/positions.h"
#include "interpreter/error_trapping.h"
#include "interpreter/switch_statement.h"
#include "interpreter/token_reader.h"
#include "runtime/arrays.h"
#include "runtime/assignment_parts.h"
#include "runtime/coordinates.h"

namespace tamrie {

// One operand of a value: a number, or a text (into text; the value is its first character).
// Kind 1 when no value stands here.
TValueKind ReadValueOperand(double &value, TStringValue &text)
{
    const TValueKind kind = ReadComparisonOperand(value);
    // The text arrives in the switch statement's state rather than through an argument, so it is
    // copied to where the caller wants it.
    if (kind == KindText)
        StringValueAssign(text, SwitchValueState().ComparisonText);
    return kind;
}

namespace {

// Edits a text at its editPosition, where a negative position means the text as a whole. A null
// source means the value was a number; only subtraction then changes characters, taking number as
// how many to remove. Multiplication, division and remainder leave the characters alone.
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
                // Overwrites from p on: "abcdef" with p = 2 and "XY" loses characters 2 to 3 and
                // becomes "abXYef". A text shorter than p is padded with spaces up to p first, and
                // then there is nothing behind p to delete.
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
            // The count is limited while it is still a double, because converting one too large
            // for int32_t is undefined. So 2.9 removes 2 characters and a negative number removes
            // none.
            const double t = std::trunc(number);
            const int32_t n = t > static_cast<double>(MaxStringValueLength)
                                  ? MaxStringValueLength
                                  : (t < 0 ? 0 : static_cast<int32_t>(t));
            if (n > 0) {
                // Without a position the characters go from the front or the back: "abcdef" less 2
                // gives "cdef" forward and "abcd" backward. With one, the character at p is
                // included either way: for p = 3, forward removes 3 to 4 and backward 2 to 3.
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
    // Position and direction serve one store; the next one works on the whole text again unless
    // they are set anew.
    target.editPosition = -1;
    target.forward = 1;
}

} // namespace

// Looks past the array icon and its index list for an operator. EvalValueComponents uses this to
// tell a bare array reference, which may be a slice, from one that begins an expression such as
// Arr1[2] + 1.
bool ArrayOperandAhead(int32_t *end)
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    NextToken();
    SkipIndexList();
    if (end)
        *end = r.RunPos;
    const bool op = TokenState().TokenClass == TokenOperator;
    // Only the position and the items left are saved; the token state is rebuilt by fetching
    // again, so FetchToken must come after both are restored.
    r.RunPos = pos;
    r.RunItemsLeft = left;
    FetchToken();
    return op;
}

namespace {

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
    // The components still wanted choose the reader: up to two read a point, three or four an
    // area.
    if (wanted < 3)
        n = EvaluatePointExpression(0, x1, y1, aheadX, aheadY);
    else
        n = ReadAreaArgs(0, x1, y1, x2, y2, aheadX, aheadY, aheadX, aheadY);
    components = {x1, y1, x2, y2};
    return n;
}

} // namespace

bool EvalValueComponents(TValueComponents &values, TVariableNode &sliceSource, int &count)
{
    values = TValueComponents{};
    sliceSource = TVariableNode{};
    TRunValueBuffer &buffer = RunValueBuffer();
    buffer.kind.clear();
    bool pixel = false;
    int filled = 0;
    const int want = count < 1 ? 1 : (count > 4 ? 4 : count);
    // Values beyond the wanted number are dropped: an object position read for a single component
    // keeps only its x.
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
                // count is written only when the value runs short, which is how the caller learns
                // of it.
                count = filled;
                break;
            }
            for (int k = 0; k < n && filled < want; ++k)
                put(c[static_cast<size_t>(k)]);
            // The flag covers the whole value, so one position among the operands makes each
            // component count as pixels.
            pixel = true;
        } else if (IsVariableCode(code) && IsArraySlot(SlotOf(code)) && !ArrayOperandAhead()) {
            TArrayReference ref;
            const bool found = ReadArrayReference(ref, GlobalVariables(), CurrentLocals());
            if (!found) {
                // ReadIndexList has already set the error code when result is 2, so only the other
                // failures get code 21. With Effects() off, a 0 takes the element's place and
                // reading goes on.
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
                    // This counts from the slice's first element to the end of the array, not the
                    // slice's own length: in a 3 by 4 array, index [2] starts at element 4 and
                    // gives 12 - 4 = 8.
                    sliceSource.sliceLength = ref.count - ref.number;
                }
                if (type == TextType) {
                    const auto &t = *static_cast<TStringValue *>(ref.first);
                    StringValueAssign(buffer.texts[static_cast<size_t>(filled)], t);
                    buffer.kind = "s";
                    // The text and its mask bit are placed by filled, so both must be set before
                    // put() advances it.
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
    // An increase or decrease written without a value relies on this fill to step by 1.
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
    // An XY component is held in cells but calculated in pixels: with a cell size of 8, a cell of
    // 5 plus 12 pixels is 40 + 12 = 52, and 52 / 8 = 6.5 is stored as 6 in an integer cell.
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
            // Both sides are truncated first, so 7.9 % 2.5 is 7 % 2 = 1, and the sign follows the
            // left side. A divisor such as 0.5 truncates to 0; the NaN sends it to the failure
            // branch below instead of the division error.
            const double tv = std::trunc(v);
            r = tv == 0.0 ? std::numeric_limits<double>::quiet_NaN() : std::fmod(std::trunc(c), tv);
        }
        break;
    default:
        break;
    }
    if (cellSize)
        r /= cellSize;
    // PutNumber leaves the value untouched when it refuses, as for 2147483647 + 1 in an integer
    // cell. Returning true afterwards lets the target's remaining components still be stored.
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
    // A source slice is walked only for a slice target; a plain target takes the slice's first
    // element, which is also in values.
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
            // A text target given a number gets a null source, and StoreText then goes by the
            // number.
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
    // Kept before the operator is consumed, since the TAssignOperator alone does not tell an
    // increase from a written +=.
    const TIconCode opIcon = TokenState().TokenCode;
    const int op = ReadAssignmentOperator();
    if (op < 0)
        throw ESyntaxError(TUiText{2120});
    const bool increment = opIcon == IncreaseOp || opIcon == DecreaseOp;
    TValueComponents values;
    TVariableNode sliceSource;
    int count = components;
    const bool pixel = EvalValueComponents(values, sliceSource, count);
    // Each component needs a value, so XY = 5 fails with count 1 of 2. Only an increase or
    // decrease may have none at all.
    if (count < components && !(increment && count == 0)) {
        StepBack();
        throw ESyntaxError(TUiText{2143});
    }
    // The targets hold cell addresses taken before the value was evaluated, hence the comparison
    // before anything is stored.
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
    RefreshWatchPanelNow();
}

} // namespace tamrie
