#include "runtime/stack_statement.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "interpreter/step_loop.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/run_errors.h"
#include "interpreter/statement_skip.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/arrays.h"
#include "runtime/assignment.h"
#include "runtime/text_values.h"
#include "runtime/variable_files.h"
#include "runtime/variables.h"
#include "runtime/watch_panel.h"

namespace tamrie {

namespace {

// The cells of the variable a record names, in the given blocks; false when the blocks do not
// hold it (an element that is not there, a bank without its block).
bool RecordCells(const TVarFileRecord &r, TVariableBlock *globals, TVariableBlock *locals, std::array<void *, 4> &cells,
                 uint8_t &flags)
{
    const int bank = BankOf(r.code);
    const int slot = SlotOf(r.code);
    TVariableBlock *block = IsLocalBank(bank) ? locals : globals;
    cells = {};
    flags = 0;
    if (!block || !IsVariableBank(bank))
        return false;
    const uint8_t type = ValueTypeOfBank(bank);
    if (IsIndexedSlot(slot)) {
        const TIndexedElement e = FindIndexedElement(*block, type, slot, r.index);
        cells = e.components;
        flags = slot == IndexedSlot ? 0 : (slot == IndexedPointSlot ? NodePoint : NodeArea);
        return cells[0] != nullptr;
    }
    if (IsArraySlot(slot)) {
        cells[0] = ArrayElementAddress(*block, r.code, r.index);
        return cells[0] != nullptr;
    }
    std::array<int, 4> parts{};
    const int count = CompoundParts(slot, parts, flags);
    for (int k = 0; k < count; ++k)
        cells[static_cast<size_t>(k)] = VariableSlotAddress(*block, bank, parts[static_cast<size_t>(k)]);
    return cells[0] != nullptr;
}

bool IsCompoundSlot(int slot) { return (slot >= 144 && slot <= 147) || slot == 149; }

// The record of a point or area variable as it stands in the blocks; false when none of its
// components is defined.
bool CompoundRecord(TIconCode code, TVariableBlock *globals, TVariableBlock *locals, std::vector<TVarFileRecord> &out)
{
    TVarFileRecord probe;
    probe.code = code;
    std::array<void *, 4> cells{};
    uint8_t flags = 0;
    if (!RecordCells(probe, globals, locals, cells, flags))
        return false;
    const uint8_t type = ValueTypeOfBank(BankOf(code));
    const int count = (flags & NodeArea) == NodeArea ? 4 : 2;
    bool defined = false;
    for (int k = 0; k < count; ++k) {
        void *cell = cells[static_cast<size_t>(k)];
        defined = defined || (type == TextType   ? static_cast<TStringValue *>(cell)->defined != 0
                              : type == RealType ? static_cast<TRealCell *>(cell)->defined != 0
                                                 : static_cast<TIntCell *>(cell)->defined != 0);
    }
    if (!defined)
        return false;
    AddValueRecord(out, code, 0, count == 4 ? VarKindArea : VarKindPoint, cells, count, type);
    return true;
}

// The variable a record names becomes undefined in the blocks.
void UndefineRecord(const TVarFileRecord &r, TVariableBlock *globals, TVariableBlock *locals)
{
    std::array<void *, 4> cells{};
    uint8_t flags = 0;
    if (!RecordCells(r, globals, locals, cells, flags))
        return;
    const uint8_t type = ValueTypeOfBank(BankOf(r.code));
    for (void *cell : cells) {
        if (!cell)
            continue;
        if (type == TextType)
            static_cast<TStringValue *>(cell)->defined = 0;
        else if (type == RealType)
            static_cast<TRealCell *>(cell)->defined = 0;
        else
            static_cast<TIntCell *>(cell)->defined = 0;
    }
}

bool IsVariableToken()
{
    const TIconCode code = TokenState().TokenCode;
    return code == CmdInfinity || IsVariableBank(BankOf(code));
}

// The stack number: -1 for the live variables; deleted is set for a negative number.
int32_t ReadStackNumber(bool *deleted = nullptr)
{
    // A minus before the number is read here: the number readers take it for an operator.
    const bool minus = AcceptToken(UnaryMinus) || AcceptToken(MinusOp);
    int32_t n = 0;
    ReadOptionalIntArg(0, n, 0);
    if (deleted)
        *deleted = minus != (n < 0) && n != 0;
    if (n < 0)
        n = n == INT32_MIN ? INT32_MAX : -n;
    return n == 0 ? -1 : n;
}

std::vector<TVarFileRecord> StackContent(int32_t n)
{
    std::vector<TVarFileRecord> records;
    if (n == -1)
        ListVariables(GlobalVariables(), CurrentLocals(), records);
    else
        records = ReadVariableFile(n);
    return records;
}

// A variable's record is found by its code and index. A stack holds millions of records when an
// array is large, so the records are matched through these keys, never pair by pair.
uint64_t VariableKey(const TVarFileRecord &r)
{
    return (uint64_t{static_cast<uint32_t>(r.code)} << 32) | static_cast<uint32_t>(r.index);
}

std::unordered_set<uint64_t> VariableKeys(const std::vector<TVarFileRecord> &records)
{
    std::unordered_set<uint64_t> keys;
    keys.reserve(records.size());
    for (const TVarFileRecord &r : records)
        keys.insert(VariableKey(r));
    return keys;
}

// Only the records whose variables `other` holds stay.
void KeepShared(std::vector<TVarFileRecord> &records, const std::vector<TVarFileRecord> &other)
{
    const std::unordered_set<uint64_t> keys = VariableKeys(other);
    std::erase_if(records, [&](const TVarFileRecord &x) { return !keys.contains(VariableKey(x)); });
}

// The records named by the variable references at RunPos: a whole array names all its elements.
// The live variables list no points and areas of their own, so a listed one is taken from them
// (live is set for the live variables).
std::vector<TVarFileRecord> SelectListed(const std::vector<TVarFileRecord> &source, bool live)
{
    std::vector<std::pair<TIconCode, int32_t>> wanted;
    while (IsVariableBank(BankOf(TokenState().TokenCode))) {
        const TIconCode code = TokenState().TokenCode;
        NextToken();
        int32_t index = IsArraySlot(SlotOf(code)) ? -1 : 0;
        if (IsIndexedSlot(SlotOf(code)))
            ReadOptionalIntArg(0, index, 0);
        wanted.emplace_back(code, index);
    }
    if (wanted.empty())
        return source;
    std::vector<TVarFileRecord> out;
    for (const TVarFileRecord &r : source)
        for (const auto &[code, index] : wanted)
            if (r.code == code && (index < 0 || index == r.index)) {
                out.push_back(r);
                break;
            }
    if (live && EvaluationErrors().EffectsEnabled != 0)
        for (const auto &[code, index] : wanted)
            if (IsCompoundSlot(SlotOf(code)) &&
                std::none_of(out.begin(), out.end(),
                             [wantedCode = code](const TVarFileRecord &r) { return r.code == wantedCode; }))
                CompoundRecord(code, GlobalVariables(), CurrentLocals(), out);
    return out;
}

void Merge(std::vector<TVarFileRecord> &into, const std::vector<TVarFileRecord> &from)
{
    // The first record of each variable is the one replaced, as a search from the front finds it.
    std::unordered_map<uint64_t, size_t> first;
    first.reserve(into.size() + from.size());
    for (size_t i = 0; i < into.size(); ++i)
        first.emplace(VariableKey(into[i]), i);
    for (const TVarFileRecord &r : from) {
        const auto [it, added] = first.emplace(VariableKey(r), into.size());
        if (added)
            into.push_back(r);
        else
            into[it->second] = r;
    }
}

void Remove(std::vector<TVarFileRecord> &from, const std::vector<TVarFileRecord> &what)
{
    const std::unordered_set<uint64_t> keys = VariableKeys(what);
    std::erase_if(from, [&](const TVarFileRecord &x) { return keys.contains(VariableKey(x)); });
}

std::vector<TVarFileRecord> ReadSource()
{
    int32_t m = -1;
    if (AcceptToken(Heap)) {
        m = ReadStackNumber();
    } else if (AcceptToken(CmdInfinity)) {
        m = -1;
    }
    const bool effects = EvaluationErrors().EffectsEnabled != 0;
    std::vector<TVarFileRecord> all = effects ? StackContent(m) : std::vector<TVarFileRecord>{};
    return SelectListed(all, m == -1);
}

// "stack n targets op values": the assignment made on the variables stored in stack n, which is
// written back whole; targets the stack does not hold are dropped. Infinity names every
// variable of the stack.
void LoadVariablesFromStack(int32_t n)
{
    const bool effects = EvaluationErrors().EffectsEnabled != 0;
    FetchToken();
    const bool all = TokenState().TokenCode == CmdInfinity;
    if (!effects) {
        // In scan mode the words are only passed over: nothing is assigned.
        if (!all) {
            SkipAssignmentStatement();
            return;
        }
        NextToken();
        ReadAssignmentOperator();
        SkipArguments(4);
        return;
    }
    if (n == -1 && !all) {
        ExecuteAssignment();
        return;
    }
    std::vector<TVarFileRecord> stored;
    std::unique_ptr<TVariableBlock> fileGlobals, fileLocals;
    TVariableBlock *globals = GlobalVariables();
    TVariableBlock *locals = CurrentLocals();
    if (n == -1) {
        ListVariables(globals, locals, stored);
    } else {
        stored = ReadVariableFile(n);
        fileGlobals = NewVariableBlock();
        fileLocals = NewVariableBlock();
        globals = fileGlobals.get();
        locals = fileLocals.get();
        StoreVariableRecords(stored, globals, locals);
    }
    TVariableNodeList targets;
    int64_t total = 0;
    int components = 0;
    if (all) {
        NextToken();
        components = 4;
        size_t done = 0;
        for (const TVarFileRecord &r : stored) {
            PumpAfterRecords(++done);
            std::array<void *, 4> cells{};
            uint8_t flags = 0;
            if (RecordCells(r, globals, locals, cells, flags))
                SetVariableNode(targets.append(), r.code, r.index, cells, flags);
        }
    } else {
        ReadTargetList(targets, total, globals, locals, components);
    }
    const TIconCode opIcon = TokenState().TokenCode;
    const int op = ReadAssignmentOperator();
    if (op < 0)
        throw ESyntaxError(TUiText{2120});
    const bool increment = opIcon == IncreaseOp || opIcon == DecreaseOp;
    TValueComponents values;
    TVariableNode sliceSource;
    int count = components;
    const bool pixel = EvalValueComponents(values, sliceSource, count);
    if (all && count == 1) {
        // One value for every variable: each component of a point or an area takes it.
        TRunValueBuffer &buffer = RunValueBuffer();
        for (size_t k = 1; k < 4; ++k) {
            values.cells[k] = values.cells[0];
            if (values.textMask & 1) {
                buffer.texts[k] = buffer.texts[0];
                values.textMask |= static_cast<uint8_t>(1u << k);
            }
        }
        count = 4;
    }
    if (count < components && !(increment && count == 0)) {
        StepBack();
        throw ESyntaxError(TUiText{2143});
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        PumpAfterRecords(i + 1);
        StoreVariableValue(targets[i], values, op, (values.flags & NodeSlice) ? &sliceSource : nullptr, pixel);
    }
    if (n != -1) {
        std::vector<TVarFileRecord> result;
        ListVariables(globals, locals, result);
        KeepShared(result, stored);
        // Points and areas are not among the listed variables: they go back as they now stand.
        for (const TVarFileRecord &r : stored)
            if (IsCompoundSlot(SlotOf(r.code)))
                CompoundRecord(r.code, globals, locals, result);
        FreeVariableBlock(fileGlobals);
        FreeVariableBlock(fileLocals);
        WriteVariableFile(n, result);
    }
    RefreshWatchPanelNow();
}

// What the stack statement at RunPos (behind the stack icon) is; nothing moves. The number and
// the variables are passed over without effect.
enum TStackForm : int { StackSave = 1, StackAssign = 2, StackOther = 4, StackValue = 5 };

} // namespace

int ClassifyStackCommand()
{
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    // The stack icon reads as a point or an area when a compound variable follows it.
    bool compound = false;
    if (pos >= 1 && pos <= ProgramBuffer().count && ProgramBuffer()[pos - 1] == Heap) {
        StepBack();
        compound = TokenState().TokenClass == TokenPosition;
        NextToken();
    }
    auto restore = [&] {
        r.RunPos = pos;
        r.RunItemsLeft = left;
        FetchToken();
    };
    int form = StackOther;
    try {
        TEffectsOff scan;
        FetchToken();
        ReadStackNumber();
        if (IsVariableToken()) {
            while (IsVariableToken()) {
                if (TokenState().TokenCode == CmdInfinity)
                    NextToken();
                else if (SkipVariableReference(false) <= 0)
                    break;
            }
            const int op = ReadAssignmentOperator();
            if (op == OpAssign || op == OpAdd || op == OpSubtract)
                form = StackAssign;
        } else if (ReadAssignmentOperator() >= 0) {
            form = StackSave;
        }
    } catch (const ERunAborted &) {
        restore();
        throw;
    } catch (const EProgramError &) {
        form = StackOther;
    }
    restore();
    if (form == StackOther && compound)
        form = StackValue;
    return form;
}

namespace {

// "stack n op sources": the variables of the sources copied into, added to or removed from stack
// n (the live variables for none or 0).
void SaveVariablesToStack()
{
    const bool effects = EvaluationErrors().EffectsEnabled != 0;
    const int32_t n = ReadStackNumber();
    const int op = ReadAssignmentOperator();
    std::vector<TVarFileRecord> source = ReadSource();
    if (AcceptToken(CmdAnd)) {
        const std::vector<TVarFileRecord> second = ReadSource();
        KeepShared(source, second);
    } else if (AcceptToken(CmdOr)) {
        Merge(source, ReadSource());
    }
    if (!effects)
        return;
    const bool removes = op != OpAssign && op != OpAdd;
    std::vector<TVarFileRecord> result;
    if (op == OpAssign) {
        result = std::move(source);
    } else {
        result = StackContent(n);
        if (op == OpAdd)
            Merge(result, source);
        else
            Remove(result, source);
    }
    if (n == -1) {
        StoreVariableRecords(result, GlobalVariables(), CurrentLocals());
        // Removed from the live variables, they are no longer defined.
        if (removes)
            for (const TVarFileRecord &r : source)
                UndefineRecord(r, GlobalVariables(), CurrentLocals());
    } else {
        WriteVariableFile(n, result);
    }
    RefreshWatchPanelNow();
}

} // namespace

bool ExecuteStackCommand(bool &notHandled)
{
    notHandled = false;
    switch (ClassifyStackCommand()) {
    case StackSave:
        SaveVariablesToStack();
        return true;
    case StackAssign:
        LoadVariablesFromStack(ReadStackNumber());
        return true;
    case StackValue:
        notHandled = true;
        return false;
    default:
        break;
    }
    bool deleted = false;
    const int32_t n = ReadStackNumber(&deleted);
    if (IsVariableToken())
        return false;
    if (deleted && EvaluationErrors().EffectsEnabled != 0)
        DeleteVariableFile(n);
    return true;
}

TStackBlocks LoadStackBlocks(int32_t n)
{
    const std::vector<TVarFileRecord> stored = ReadVariableFile(n);
    TStackBlocks blocks{NewVariableBlock(), NewVariableBlock()};
    StoreVariableRecords(stored, blocks.globals.get(), blocks.locals.get());
    return blocks;
}

TValueKind EvalStackVariable(TStringValue &text, int32_t n, double &value)
{
    value = 0;
    const TIconCode code = TokenState().TokenCode;
    const int bank = BankOf(code);
    const int slot = SlotOf(code);
    if (!IsVariableBank(bank) || slot < 1 || slot > VariableSlots) {
        NumberState().NumberStartPos = RunPos();
        return KindBad;
    }
    const bool effects = EvaluationErrors().EffectsEnabled != 0;
    TVariableBlock *globals = GlobalVariables();
    TVariableBlock *locals = CurrentLocals();
    // The blocks live until the value has been read; a scan only passes over the reference.
    TStackBlocks stored;
    if (effects && n != 0 && n != -1) {
        stored = LoadStackBlocks(n);
        globals = stored.globals.get();
        locals = stored.locals.get();
    }
    const uint8_t type = ValueTypeOfBank(bank);
    TValueKind kind = type == TextType ? KindText : (type == RealType ? KindReal : KindInteger);
    if (IsArraySlot(slot)) {
        value = code;
        kind = EvalArrayElementValue(text, globals, locals, value);
    } else {
        int32_t index = 0;
        if (slot == IndexedSlot) {
            NextToken();
            ReadElementNumber(index, 0);
            StepBack();
        }
        TVariableBlock *block = IsLocalBank(bank) ? locals : globals;
        if (block) {
            kind = ReadVariableValue(text, value, *block, index, code);
        } else if (effects) {
            EvaluationErrors().ProgramErrorCode = 2;
            throw ESyntaxError(TUiText{CodedErrorText});
        }
    }
    if (effects)
        RefreshWatchPanelNow();
    return kind;
}

} // namespace tamrie
