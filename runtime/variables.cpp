/*
 * Keeps a run's variables in flat blocks of cells and passes those blocks between helper calls. A
 * variable's code splits into a bank, which decides the block and value type, and a slot, which
 * picks a cell or, for the indexed slots, a list searched by element number. Clearing visits only
 * what the marks and touched bits name, so a store that bypasses them would survive into the next
 * call. Call frames own their block and parameter links through raw pointers; at return these go
 * to shared spare pools, or the block stays with an outer frame. Initial global values and numbers
 * written as icons are also read here.
 */
#include "runtime/variables.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <new>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/text_table.h"
#include "interpreter/blocks.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/number_text.h"

namespace tamrie {

namespace {

bool IsDigitIcon(TIconCode code) { return code >= DigitZero && code <= DigitNine; }

// The word after RunPos, without moving.
TIconCode PeekNextCode()
{
    TTokenReaderState &r = TokenReaderState();
    // A command word (other than the two that look further ahead) reads as itself, and the
    // current token stays what it is: no need to move there and back.
    const TProgramBuffer &program = ProgramBuffer();
    const int32_t next = r.RunPos + 1;
    if (next >= 0 && next < program.count && r.RunSelectionOnly == 0) {
        const TIconCode code = program[next];
        // The unsigned subtraction lets one comparison reject codes on both sides of the command
        // bank: a code one below CommandCodeBase wraps to 4294967295.
        const uint32_t command = static_cast<uint32_t>(code) - static_cast<uint32_t>(CommandCodeBase);
        if (command < CommandBankSize && CommandRunClasses[command] < TokenStackLookAhead)
            return code;
    }
    // The slow way really moves, fetches and moves back. The second FetchToken is needed because
    // callers hold a reference to the token state and expect the current token in it again.
    ++r.RunPos;
    FetchToken();
    TIconCode code = TokenState().TokenCode;
    --r.RunPos;
    FetchToken();
    return code;
}

} // namespace

uint8_t ValueTypeOfBank(int bank)
{
    if (bank >= 205 && bank <= 207)
        return RealType;
    if (bank >= 208 && bank <= 210)
        return TextType;
    return IntegerType;
}

// The inline node is reset on reuse, since clear() only sets the size to zero. A reference to one
// of the first four nodes survives further appends; one to a later node may not, as extra_ can
// move when it grows.
TVariableNode &TVariableNodeList::append()
{
    if (size_ < inline_.size()) {
        inline_[size_] = TVariableNode{};
        return inline_[size_++];
    }
    extra_.emplace_back();
    ++size_;
    return extra_.back();
}

TVariableBlock::TVariableBlock()
{
    for (TStringValue &t : texts)
        t.defined = 0;
}

// Running out of memory becomes coded error 17; no return follows the handler, so RaiseCodedError
// must not come back.
std::unique_ptr<TVariableBlock> NewVariableBlock()
{
    try {
        return std::make_unique<TVariableBlock>();
    } catch (const std::bad_alloc &) {
        RaiseCodedError(17);
    }
}

void FreeVariableBlock(std::unique_ptr<TVariableBlock> &block) { block.reset(); }

namespace {

// Spare blocks kept at most; texts that grew larger than this give their memory back.
constexpr size_t MaxSpareBlocks = 64;
constexpr size_t SpareTextCapacity = 256;

template <class Cell>
void ClearArrays(std::array<TArrayOf<Cell>, ArraysPerType> &arrays)
{
    // A fresh vector is assigned because clear() would keep the capacity. The count is tested as
    // well, so a descriptor with a count but no elements is also reset.
    for (TArrayOf<Cell> &a : arrays) {
        if (a.declared() || a.count != 0) {
            a.elements = std::vector<Cell>();
            a.sizes = {};
            a.count = 0;
        }
    }
}

} // namespace

// Plain cells stay at their addresses and are only reset, but list nodes and array elements are
// freed, so references to those must not be used afterwards.
void ClearVariableBlock(TVariableBlock &block)
{
    block.intMarks.clearMarked([&](size_t i) { block.ints[i] = TIntCell{}; });
    block.realMarks.clearMarked([&](size_t i) { block.reals[i] = TRealCell{}; });
    block.textMarks.clearMarked([&](size_t i) {
        TStringValue &t = block.texts[i];
        // Swapping with a temporary string releases a large buffer; clear() keeps a small one for
        // the next text stored in this slot.
        if (t.chars.capacity() > SpareTextCapacity)
            std::string().swap(t.chars);
        else
            t.chars.clear();
        t.defined = 0;
        t.editPosition = -1;
        t.forward = 1;
    });
    if (block.touched & TouchedLists) {
        for (auto &l : block.intLists)
            l.clear();
        for (auto &l : block.realLists)
            l.clear();
        for (auto &l : block.textLists)
            l.clear();
    }
    if (block.touched & TouchedArrays) {
        ClearArrays(block.intArrays);
        ClearArrays(block.realArrays);
        ClearArrays(block.textArrays);
    }
    block.touched = 0;
}

void RenewVariableBlockSlow(TVariableBlock &block, const std::array<uint64_t, 3> &intKeep,
                            const std::array<uint64_t, 3> &realKeep)
{
    // Any text, list or array makes a full clear simpler. The kept cells then lose their values
    // and marks too, which is allowed only because the caller stores into them at once.
    if ((block.touched | block.textMarks.words[0] | block.textMarks.words[1] | block.textMarks.words[2]) != 0) {
        ClearVariableBlock(block);
        return;
    }
    // Only plain numeric cells hold values: the ones not kept are emptied one by one, and the kept
    // ones stay marked, as the caller's stores would mark them. A helper's own locals are few, so
    // most words have none to empty.
    for (size_t w = 0; w < 3; ++w) {
        // With marks 1011 and keep 0001 in binary, bits is 1010: slots 2 and 4 are emptied and the
        // mark word becomes 0001.
        if (uint64_t bits = block.intMarks.words[w] & ~intKeep[w]) {
            block.intMarks.words[w] &= intKeep[w];
            for (; bits != 0; bits &= bits - 1)
                block.ints[w * 64 + static_cast<size_t>(std::countr_zero(bits))] = TIntCell{};
        }
        if (uint64_t bits = block.realMarks.words[w] & ~realKeep[w]) {
            block.realMarks.words[w] &= realKeep[w];
            for (; bits != 0; bits &= bits - 1)
                block.reals[w * 64 + static_cast<size_t>(std::countr_zero(bits))] = TRealCell{};
        }
    }
}

void ApplyInitialGlobals()
{
    TVariableBlock *globals = GlobalVariables();
    if (!globals)
        return;
    const TIconNameTable &names = Current<TDocument>().IconNames;
    // Stops at 143 because the point and area compounds above it have no plain cells of their own
    // to preset. A slot whose table text is empty stays undefined.
    for (int slot = 1; slot <= 143; ++slot) {
        for (int bank : {203, 206, 209}) {
            ShortString text = IconEntryValue(names.entry(bank, slot));
            if (text.empty())
                continue;
            if (bank == 203) {
                // Decimal conversion; a bad text gives 0.
                std::string s = text.str();
                char *end = nullptr;
                long long v = std::strtoll(s.c_str(), &end, 10);
                // The whole text must be a number that fits 32 bits: "12" gives 12, while "12a"
                // and "3000000000" both give 0. The cell becomes defined either way.
                bool ok = end && *end == '\0' && !s.empty() && v >= INT32_MIN && v <= INT32_MAX;
                auto &cell = *static_cast<TIntCell *>(VariableSlotAddress(*globals, bank, slot));
                cell.value = ok ? static_cast<int32_t>(v) : 0;
                cell.defined = 1;
            } else if (bank == 206) {
                double v = 0.0;
                // Both error fields are put back after the parse, so a bad initial text cannot
                // show up as an error of the running program.
                int32_t savedCode = EvaluationErrors().ProgramErrorCode;
                int32_t savedTrapped = EvaluationErrors().TrappedErrorNumber;
                ParseNumberText(v, text, false, 0.0);
                EvaluationErrors().ProgramErrorCode = savedCode;
                EvaluationErrors().TrappedErrorNumber = savedTrapped;
                auto &cell = *static_cast<TRealCell *>(VariableSlotAddress(*globals, bank, slot));
                cell.value = std::isfinite(v) ? v : 0.0;
                cell.defined = 1;
            } else {
                auto &cell = *static_cast<TStringValue *>(VariableSlotAddress(*globals, bank, slot));
                StringValueFromShort(cell, text);
                cell.defined = 1;
            }
        }
    }
}

namespace {

// The addresses point into the node itself, which is allocated on its own, so they hold while
// other elements are added and end when the list is cleared. All four are filled in even where the
// slot uses fewer components.
template <class Cell>
TIndexedElement ElementView(TIndexedNode<Cell> *node)
{
    TIndexedElement e;
    if (!node)
        return e;
    e.index = node->index;
    for (size_t k = 0; k < 4; ++k)
        e.components[k] = &node->cells[k];
    return e;
}

} // namespace

// Looks up without creating or marking anything. The slot must be 120, 148 or 150:
// IndexedListNumber sends every other number to list 2, the one of slot 150.
TIndexedElement FindIndexedElement(TVariableBlock &block, uint8_t type, int slot, int32_t index)
{
    const auto l = static_cast<size_t>(IndexedListNumber(slot));
    if (type == RealType)
        return ElementView(block.realLists[l].find(index));
    if (type == TextType)
        return ElementView(block.textLists[l].find(index));
    return ElementView(block.intLists[l].find(index));
}

bool HasIndexedElement(TVariableBlock &block, uint8_t type, int slot, int32_t index)
{
    return FindIndexedElement(block, type, slot, index).components[0] != nullptr;
}

TIndexedElement FindOrAddIndexedElement(TVariableBlock &block, uint8_t type, int slot, int32_t index)
{
    const auto l = static_cast<size_t>(IndexedListNumber(slot));
    // Set before the element is added, so the next clear visits the lists even if the allocation
    // throws.
    block.touched |= TouchedLists;
    if (type == RealType)
        return ElementView(&block.realLists[l].findOrAdd(index));
    if (type == TextType) {
        return ElementView(&block.textLists[l].findOrAdd(index));
    }
    return ElementView(&block.intLists[l].findOrAdd(index));
}

// The touched bit stays set, as the block's other lists may still hold elements; at worst the next
// clear walks empty lists.
void FreeElementList(TVariableBlock &block, uint8_t type, int slot)
{
    const auto l = static_cast<size_t>(IndexedListNumber(slot));
    if (type == RealType)
        block.realLists[l].clear();
    else if (type == TextType)
        block.textLists[l].clear();
    else
        block.intLists[l].clear();
}

bool HasVariableNode(TVariableNodeList &list, TIconCode code, int32_t index)
{
    const int slot = SlotOf(code);
    // Only array and indexed codes need the index to tell references apart: 203120 with index 3
    // and with index 7 differ, but 203005 matches whatever the index.
    const bool compareIndex = (slot >= 120 && slot <= 135) || slot == 148 || slot == 150;
    for (size_t i = 0; i < list.size(); ++i) {
        const TVariableNode &n = list[i];
        if (n.code == code && (!compareIndex || n.index == index))
            return true;
    }
    return false;
}

// Type bits share their values with NodeReal and NodeText, so they can be combined directly: code
// 206005 with NodePoint gives 0x08 | 0x04 = 0x0C. sliceLength is left as it was, so a slice has to
// set it separately.
void SetVariableNode(TVariableNode &node, TIconCode code, int32_t index, const std::array<void *, 4> &components,
                     uint8_t flags)
{
    node.code = code;
    node.index = index;
    node.components = components;
    node.flags = static_cast<uint8_t>(flags | ValueTypeOfBank(BankOf(code)));
}

TSpareParameterLinks::~TSpareParameterLinks()
{
    while (head_) {
        TParameterLink *next = head_->next;
        delete head_;
        head_ = next;
    }
}

// The caller owns the link it gets. ParameterLinkCount is not changed here, although
// FreeParameterLinks lowers it for each link it returns.
TParameterLink *TSpareParameterLinks::take()
{
    if (!head_)
        return new TParameterLink;
    TParameterLink *link = head_;
    // The head must move on before the link is reset, because the reset wipes next.
    head_ = link->next;
    *link = TParameterLink{};
    return link;
}

// Takes over ownership and overwrites next, so a caller walking a list has to read next first, as
// FreeParameterLinks does.
void TSpareParameterLinks::give(TParameterLink *link)
{
    link->next = head_;
    head_ = link;
}

void FreeParameterLinks(TParameterLink *&list)
{
    TVariablesState &v = VariablesState();
    uint32_t &alive = v.ParameterLinkCount;
    while (list) {
        TParameterLink *next = list->next;
        v.SpareLinks.give(list);
        list = next;
        // The guard keeps the unsigned count from wrapping to 4294967295, which would make stores
        // look for links when there are none.
        if (alive > 0)
            --alive;
    }
}

// An empty link list is simply a null pointer, so a call without linked parameters allocates
// nothing.
TParameterLink *NewHelperAuxList() { return nullptr; }

void FreeFrameVariables(TCallFrame &frame)
{
    // Ownership moves out of the frame before anything else, so the frame never points at a block
    // that is already in the pool or freed.
    std::unique_ptr<TVariableBlock> locals(frame.Locals);
    frame.Locals = nullptr;
    FreeParameterLinks(frame.ParameterLinks);
    if (!locals)
        return;
    auto &spare = VariablesState().SpareBlocks;
    if (spare.size() < MaxSpareBlocks) {
        // Emptied on the way into the pool, so AttachFreshLocals can hand it out without clearing
        // it again.
        ClearVariableBlock(*locals);
        spare.push_back(std::move(locals));
    } else {
        FreeVariableBlock(locals);
    }
}

void FreeHelperVariables()
{
    TBlockState &b = BlockState();
    // The caller has already lowered CallDepth, so that index is the popped frame; a stack with no
    // entry there has nothing to free.
    if (b.CallDepth >= b.CallStack.size())
        return;
    TCallFrame &frame = b.CallStack[b.CallDepth];
    // The frame at index 63 still keeps its block, while the one at index 64 gives it up.
    if (b.CallDepth >= FramesKeepingBlocks) {
        FreeFrameVariables(frame);
        return;
    }
    // The links go at once, as every store asks whether any are alive. The block stays with the
    // frame, out of sight above the innermost one, and is emptied by the next call at this depth.
    if (frame.ParameterLinks)
        FreeParameterLinks(frame.ParameterLinks);
}

void AttachFreshLocals(TCallFrame &frame)
{
    if (frame.Locals) {
        // A block the frame kept from its last call: emptied, it is exactly a new one.
        if (frame.ParameterLinks)
            FreeParameterLinks(frame.ParameterLinks);
        ClearVariableBlock(*frame.Locals);
        return;
    }
    // Leftover links go back first; replacing the pointer below without this would lose them and
    // leave ParameterLinkCount too high.
    FreeParameterLinks(frame.ParameterLinks);
    auto &spare = VariablesState().SpareBlocks;
    if (!spare.empty()) {
        // release() turns the block into the frame's raw pointer; FreeFrameVariables later takes
        // it back into a unique_ptr.
        frame.Locals = spare.back().release();
        spare.pop_back();
    } else {
        frame.Locals = NewVariableBlock().release();
    }
    frame.ParameterLinks = NewHelperAuxList();
}

// The constant banks 202, 205 and 208 belong to no block and give null, as does a local bank at
// the top level, so callers must check.
TVariableBlock *BlockForBank(int bank)
{
    if (bank == 203 || bank == 206 || bank == 209)
        return GlobalVariables();
    if (IsLocalBank(bank))
        return CurrentLocals();
    return nullptr;
}

// For code 206005 the bank is 206 and the slot 5, so the value comes from reals[4]. The defined
// flag is not consulted, and text is written only when KindText is returned.
TValueKind ReadVariableValue(TStringValue &text, double &number, TVariableBlock &block, int32_t index,
                             TIconCode code)
{
    const int bank = BankOf(code);
    const int slot = SlotOf(code);
    const uint8_t type = ValueTypeOfBank(bank);
    number = 0.0;
    if (slot < 1 || slot > VariableSlots)
        return KindInteger;
    void *cell = nullptr;
    // Reading an absent element does not create it. A plain slot goes through VariableSlotAddress,
    // which marks it even for a read; that merely adds one cell to the next clear.
    if (IsIndexedSlot(slot))
        cell = FindIndexedElement(block, type, slot, index).components[0];
    else
        cell = VariableSlotAddress(block, bank, slot);
    if (!cell)
        return KindInteger;
    if (type == TextType) {
        StringValueAssign(text, *static_cast<TStringValue *>(cell));
        return KindText;
    }
    if (type == RealType) {
        number = static_cast<TRealCell *>(cell)->value;
        return KindReal;
    }
    number = static_cast<TIntCell *>(cell)->value;
    return KindInteger;
}

double ReadNumericVariable(TVariableBlock &block, TIconCode code, int32_t index)
{
    const int bank = BankOf(code);
    const int slot = SlotOf(code);
    const uint8_t type = ValueTypeOfBank(bank);
    // Text banks are refused before any cast, as their cells are not numbers.
    if (type == TextType || slot < 1 || slot > VariableSlots)
        return 0.0;
    void *cell = IsIndexedSlot(slot) ? FindIndexedElement(block, type, slot, index).components[0]
                                     : VariableSlotAddress(block, bank, slot);
    if (!cell)
        return 0.0;
    return type == RealType ? static_cast<TRealCell *>(cell)->value
                            : static_cast<double>(static_cast<TIntCell *>(cell)->value);
}

TValueKind ReadNumericLiteral(double &value)
{
    FetchToken();
    // This is a live reference: NextToken changes what it shows, and PeekNextCode restores it
    // before returning.
    TTokenState &t = TokenState();
    if (t.TokenClass != TokenNumberPart)
        return KindNone;
    value = 0.0;
    if (t.TokenCode == LiteralIcon) {
        // The editor keeps number literals with a kind mark: '0' for whole numbers.
        const TIconCode word = ProgramBuffer().at(RunPos());
        const ShortString &text = CurrentTextTable().entry(TextKeyOf(word)).text;
        TValueKind kind = (text.length() > 0 && text[0] == '0') ? KindInteger : KindReal;
        uint8_t parsed = ParseNumberText(value, text.mid(1), false, 0.0);
        // The number reader that called us has the error position at this literal already.
        if (parsed == 2)
            return KindBad;
        // A date and time overrides the kind mark at the start of the literal.
        if (parsed == 16)
            return KindDateTime;
        return kind;
    }
    TValueKind kind = KindInteger;
    double result = 0.0;
    // Whole part.
    while (IsDigitIcon(t.TokenCode)) {
        // Accumulates in a double, so 1, 2, 3 runs through 1, 12 and 123, and a long number loses
        // precision instead of overflowing an integer.
        result = result * 10.0 + static_cast<double>(t.TokenCode - DigitZero);
        const TIconCode next = PeekNextCode();
        // Looking before moving leaves RunPos on the last digit when nothing more of the number
        // follows.
        if (!IsDigitIcon(next) && next != DecimalPointIcon && next != ExponentIcon)
            break;
        NextToken();
    }
    if (t.TokenCode == DecimalPointIcon) {
        kind = KindReal;
        double scale = 1.0;
        while (IsDigitIcon(PeekNextCode())) {
            NextToken();
            // For .25 the scale goes 0.1, then 0.01, adding 0.2 and 0.05.
            scale /= 10.0;
            result += static_cast<double>(t.TokenCode - DigitZero) * scale;
        }
        if (PeekNextCode() == ExponentIcon)
            NextToken();
    }
    if (t.TokenCode == ExponentIcon) {
        kind = KindReal;
        bool negative = false;
        TIconCode next = PeekNextCode();
        // A sign may stand here as either the binary or the unary icon, so both forms are
        // accepted.
        if (next == MinusOp || next == UnaryMinus || next == PlusOp || next == UnaryPlus) {
            NextToken();
            negative = next == MinusOp || next == UnaryMinus;
        }
        double exponent = 0.0;
        while (IsDigitIcon(PeekNextCode())) {
            NextToken();
            exponent = exponent * 10.0 + static_cast<double>(t.TokenCode - DigitZero);
        }
        // 15, the exponent icon, minus and 2 give 15 * 10^-2 = 0.15. Without exponent digits the
        // factor is 1.
        result *= std::pow(10.0, negative ? -exponent : exponent);
    }
    // Catches infinity from a huge exponent or too many digits, and the NaN of zero times
    // infinity. value keeps the 0 set earlier.
    if (!std::isfinite(result)) {
        EvaluationErrors().ProgramErrorCode = 6;
        return KindBad;
    }
    value = result;
    return kind;
}

} // namespace tamrie
