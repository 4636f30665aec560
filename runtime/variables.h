// The variables of a running program. A variable is named by a value icon, bank * 1000 + slot:
// banks 203, 206, 209 hold the global integer, real and text variables ("szuflady"), 204, 207,
// 210 the helper-local ones ("koszyki"); 202, 205, 208 are constants. The slot (1..150) means
// the same in every bank: plain variables, the indexed variables 120, 148 and 150, the arrays
// 121-135 and the point and area compounds 144-150 made of the plain slots 136-143.
//
// One TVariableBlock holds a whole set of them: GlobalVariables for the run, and one block per
// helper call (in its TCallFrame). Blocks are flat: a variable read or write is an index into a
// table, and array elements are addressed directly by their element number.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/program_buffer.h"
#include "interpreter/blocks.h"
#include "language/exp_tree.h"
#include "platform/state.h"
#include "runtime/text_values.h"

namespace tamrie {

inline constexpr int VariableSlots = 150;
inline constexpr int ArraysPerType = 15;
inline constexpr int MaxArrayDimensions = 10;
inline constexpr int FirstArraySlot = 121;
inline constexpr int LastArraySlot = 135;
inline constexpr int IndexedSlot = 120;
inline constexpr int IndexedPointSlot = 148;
inline constexpr int IndexedAreaSlot = 150;
// A scene cell in pixels.
inline constexpr int CellWidth = 39;
inline constexpr int CellHeight = 29;
// The size of a scene cell along a component: even components are x, odd ones y.
inline constexpr int CellSize(int component) { return component % 2 == 0 ? CellWidth : CellHeight; }

// Value types of a bank: 0 integer (202-204), 4 real (205-207), 0x20 text (208-210).
inline constexpr uint8_t IntegerType = 0;
inline constexpr uint8_t RealType = 0x04;
inline constexpr uint8_t TextType = 0x20;
uint8_t ValueTypeOfBank(int bank);
inline int BankOf(TIconCode code) { return code / 1000; }
inline int SlotOf(TIconCode code) { return code % 1000; }
// Banks 203-210 (variables, not constants).
inline bool IsVariableBank(int bank) { return bank >= 203 && bank <= 210 && bank != 205 && bank != 208; }
inline bool IsLocalBank(int bank) { return bank == 204 || bank == 207 || bank == 210; }
inline bool IsArraySlot(int slot) { return slot >= FirstArraySlot && slot <= LastArraySlot; }
inline bool IsIndexedSlot(int slot)
{
    return slot == IndexedSlot || slot == IndexedPointSlot || slot == IndexedAreaSlot;
}

// Value icons of banks 202-210 naming points (slots 144-148).
inline bool IsPointVariableCode(TIconCode code)
{
    return BankOf(code) >= 202 && BankOf(code) <= 210 && SlotOf(code) >= 144 && SlotOf(code) <= 148;
}

struct TIntCell {
    int32_t value = 0;
    uint8_t defined = 0;
};
struct TRealCell {
    double value = 0.0;
    uint8_t defined = 0;
};
// The text cell is a TStringValue whose `defined` byte is the defined flag.

// A node of an indexed list: the element's number and its four component cells (component 1
// only for slot 120; 2 for points, 4 for areas). The cells live in the element.
template <class Cell>
struct TIndexedNode {
    int32_t index = 0;
    std::array<Cell, 4> cells{};
    TIndexedNode *next = nullptr;
};

// An element as the readers see it: its number and the addresses of its component cells (all
// null for an element that is absent).
struct TIndexedElement {
    int32_t index = 0;
    std::array<void *, 4> components{};
};

// The list of an indexed variable: new elements go to the head; the map finds an element by
// its number without walking the list.
template <class Cell>
class TIndexedList {
public:
    TIndexedList() = default;
    TIndexedList(const TIndexedList &) = delete;
    TIndexedList &operator=(const TIndexedList &) = delete;
    ~TIndexedList() { clear(); }

    TIndexedNode<Cell> *head() const { return head_; }
    TIndexedNode<Cell> *find(int32_t index) const
    {
        auto it = map_.find(index);
        return it == map_.end() ? nullptr : it->second;
    }
    TIndexedNode<Cell> &findOrAdd(int32_t index)
    {
        if (TIndexedNode<Cell> *n = find(index))
            return *n;
        auto node = std::make_unique<TIndexedNode<Cell>>();
        node->index = index;
        if constexpr (std::is_same_v<Cell, TStringValue>)
            for (TStringValue &t : node->cells)
                t.defined = 0;
        node->next = head_;
        map_.emplace(index, node.get());
        head_ = node.release();
        return *head_;
    }
    size_t size() const { return map_.size(); }
    void clear()
    {
        while (head_) {
            TIndexedNode<Cell> *n = head_;
            head_ = n->next;
            delete n;
        }
        map_.clear();
    }

private:
    TIndexedNode<Cell> *head_ = nullptr;
    std::unordered_map<int32_t, TIndexedNode<Cell> *> map_;
};

// One array: up to 10 dimension sizes (a shorter list ends with -1), their product and the
// elements 0 .. count-1 in row-major order. Declared when it has elements.
struct TArrayDescriptor {
    std::array<int32_t, MaxArrayDimensions> sizes{};
    int32_t count = 0;
};

template <class Cell>
struct TArrayOf : TArrayDescriptor {
    std::vector<Cell> elements;
    bool declared() const { return !elements.empty(); }
};

// The slots of one type whose cells may hold a value: bit (slot - 1).
struct TSlotMarks {
    std::array<uint64_t, 3> words{};
    void mark(size_t cell) { words[cell >> 6] |= uint64_t(1) << (cell & 63); }
    // Calls clear(cell) for every marked cell, then unmarks them all.
    template <class Clear>
    void clearMarked(Clear &&clear)
    {
        // A helper's block is emptied at every call: most of its marks are none.
        if ((words[0] | words[1] | words[2]) == 0)
            return;
        for (size_t w = 0; w < words.size(); ++w) {
            for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1)
                clear(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
            words[w] = 0;
        }
    }
};

struct TVariableBlock {
    std::array<TIntCell, VariableSlots> ints{};
    std::array<TRealCell, VariableSlots> reals{};
    std::array<TStringValue, VariableSlots> texts{};
    // Lists of slots 120, 148, 150 for each type.
    std::array<TIndexedList<TIntCell>, 3> intLists;
    std::array<TIndexedList<TRealCell>, 3> realLists;
    std::array<TIndexedList<TStringValue>, 3> textLists;
    // Arr1 .. Arr15 for each type.
    std::array<TArrayOf<TIntCell>, ArraysPerType> intArrays;
    std::array<TArrayOf<TRealCell>, ArraysPerType> realArrays;
    std::array<TArrayOf<TStringValue>, ArraysPerType> textArrays;

    // What may hold values, so that emptying a block for the next helper call costs only what
    // the call used: the plain slots one by one (MarkSlot), the lists and arrays as a whole
    // (TouchedLists, TouchedArrays). VariableSlotAddress, FindOrAddIndexedElement and the array
    // declaration set them; code that writes into a block reaches its cells through those.
    TSlotMarks intMarks;
    TSlotMarks realMarks;
    TSlotMarks textMarks;
    uint8_t touched = 0;

    TVariableBlock();
};

inline constexpr uint8_t TouchedLists = 0x08;
inline constexpr uint8_t TouchedArrays = 0x10;

// 0 for slot 120, 1 for 148, 2 for 150.
inline int IndexedListNumber(int slot) { return slot == IndexedSlot ? 0 : (slot == IndexedPointSlot ? 1 : 2); }

// Flag bits of a variable reference and of an evaluated value.
inline constexpr uint8_t NodeInCells = 0x01; // XY in scene cells (with NodePoint)
inline constexpr uint8_t NodeSlice = 0x02;   // several elements of an array
inline constexpr uint8_t NodeReal = 0x04;
inline constexpr uint8_t NodePoint = 0x08;
inline constexpr uint8_t NodeArea = 0x18;
inline constexpr uint8_t NodeText = 0x20;

// A reference to one variable: the addresses of its value cells (TIntCell, TRealCell or
// TStringValue by the type bits). For an array slice, component 1 is the slice's first element
// and sliceLength the number of elements from it; index is then the array's negative element
// count.
struct TVariableNode {
    uint8_t flags = 0;
    std::array<void *, 4> components{};
    TIconCode code = 0;
    int32_t index = 0;
    int32_t sliceLength = 0;
    // The component count: 1, 2 or 4.
    int count() const { return (flags & NodeArea) == NodeArea ? 4 : ((flags & NodePoint) ? 2 : 1); }
};

// A list of references that lives on the machine stack of the statement that reads it: a few
// nodes without allocating, more on the heap.
class TVariableNodeList {
public:
    TVariableNode &append();
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    TVariableNode &operator[](size_t i) { return i < inline_.size() ? inline_[i] : extra_[i - inline_.size()]; }
    TVariableNode &back() { return (*this)[size_ - 1]; }
    void clear()
    {
        size_ = 0;
        extra_.clear();
    }

private:
    std::array<TVariableNode, 4> inline_{};
    std::vector<TVariableNode> extra_;
    size_t size_ = 0;
};

// The evaluated right-hand side of an assignment: its type bits (NodeSlice when it is a whole
// array slice) and up to four numeric components. Text components are in RunValueBuffer.
struct TValueCell {
    double value = 0.0;
    uint8_t valid = 0;
};
struct TValueComponents {
    uint8_t flags = 0;
    std::array<TValueCell, 4> cells{};
    // Bit k: component k is a text (RunValueBuffer().texts[k]).
    uint8_t textMask = 0;
};

// The texts of the last evaluated value: its kind text ("s" or "S" marks a text) and one text
// per component; texts[0] is also the data buffer of file records.
struct TRunValueBuffer {
    ShortString kind;
    std::array<TStringValue, 4> texts;
    bool holdsText() const { return kind.length() > 0 && (kind[0] == 's' || kind[0] == 'S'); }
};

// A link between a helper's parameter and the caller's variable it was bound to: a store into
// the watched cells is copied into the target cells. Scale 1 multiplies by the cell size, -1
// divides by it, 0 copies.
struct TParameterLink {
    uint8_t targetFlags = 0;
    std::array<void *, 4> target{};
    uint8_t watchedFlags = 0;
    std::array<void *, 4> watched{};
    int32_t scale = 0;
    TParameterLink *next = nullptr;
};

// Parameter links no frame holds any more, kept for the next calls' links: a helper called
// with variables in a loop does not allocate its links at every call. They go with the run.
class TSpareParameterLinks {
public:
    TSpareParameterLinks() = default;
    TSpareParameterLinks(const TSpareParameterLinks &) = delete;
    TSpareParameterLinks &operator=(const TSpareParameterLinks &) = delete;
    ~TSpareParameterLinks();
    // A link to fill in: a kept one, or a new one.
    TParameterLink *take();
    void give(TParameterLink *link);

private:
    TParameterLink *head_ = nullptr;
};

struct TVariablesState {
    std::unique_ptr<TVariableBlock> GlobalVariables;
    TRunValueBuffer RunValueBuffer;
    // Bumped whenever array elements are rebuilt, so that a statement holding references to
    // them across a nested helper run notices.
    uint32_t StorageEpoch = 0;
    // Parameter links alive in all frames; stores skip the propagation while there are none.
    uint32_t ParameterLinkCount = 0;
    TSpareParameterLinks SpareLinks;
    // Local blocks of returned helpers, emptied, for the next calls: a helper called in a loop
    // does not make and free a whole block every time.
    std::vector<std::unique_ptr<TVariableBlock>> SpareBlocks;
};

inline TVariablesState &VariablesState() { return Current<TVariablesState>(); }
inline TVariableBlock *GlobalVariables() { return VariablesState().GlobalVariables.get(); }
inline TRunValueBuffer &RunValueBuffer() { return VariablesState().RunValueBuffer; }


// A block with every variable undefined and zero, texts empty, lists and arrays empty. Out of
// memory: ProgramErrorCode 17 and the coded syntax error.
std::unique_ptr<TVariableBlock> NewVariableBlock();
void FreeVariableBlock(std::unique_ptr<TVariableBlock> &block);
// Every variable of the block undefined and zero again, lists and arrays emptied.
void ClearVariableBlock(TVariableBlock &block);
void ApplyInitialGlobals();

// The address of a slot's cell in the block (TIntCell, TRealCell or TStringValue by the bank),
// null for another bank or a slot outside 1..150. Every store and many reads look a slot up
// here: it is inline.
inline void *VariableSlotAddress(TVariableBlock &block, int bank, int slot)
{
    if (slot < 1 || slot > VariableSlots)
        return nullptr;
    const auto i = static_cast<size_t>(slot - 1);
    switch (bank) {
    case 203:
    case 204:
        block.intMarks.mark(i);
        return &block.ints[i];
    case 206:
    case 207:
        block.realMarks.mark(i);
        return &block.reals[i];
    case 209:
    case 210:
        block.textMarks.mark(i);
        return &block.texts[i];
    default:
        return nullptr;
    }
}

// The cell of a plain numeric slot (index = slot - 1, below VariableSlots) marked as written, as
// VariableSlotAddress gives it, for a caller that has told the kind and the slot apart before.
inline void *NumericCellAddress(TVariableBlock &block, bool real, size_t index)
{
    if (real) {
        block.realMarks.mark(index);
        return &block.reals[index];
    }
    block.intMarks.mark(index);
    return &block.ints[index];
}

// Indexed lists (slots 120, 148, 150) of a block for a type.
TIndexedElement FindIndexedElement(TVariableBlock &block, uint8_t type, int slot, int32_t index);
bool HasIndexedElement(TVariableBlock &block, uint8_t type, int slot, int32_t index);
TIndexedElement FindOrAddIndexedElement(TVariableBlock &block, uint8_t type, int slot, int32_t index);
void FreeElementList(TVariableBlock &block, uint8_t type, int slot);

// Reference nodes.
bool HasVariableNode(TVariableNodeList &list, TIconCode code, int32_t index);
// Fills a node, adding the type bits of the code's bank to flags.
void SetVariableNode(TVariableNode &node, TIconCode code, int32_t index, const std::array<void *, 4> &components,
                     uint8_t flags);

// Helper frames (TCallFrame of interpreter/blocks.h) own their Locals and ParameterLinks
// through these calls. BindHelperArguments (runtime/assignment.h) fills the frame at index
// CallDepth before the caller counts it; FreeHelperVariables frees the links of the frame at
// index CallDepth after the caller has popped it, and its block unless an outer frame keeps it
// for its next call. AttachFreshLocals gives a frame an empty local block and link list (a call's
// binding, a block run that starts inside a helper): the block it kept, emptied, or a new one. The end of a run (interpreter/run.cpp) frees
// what frames still hold before the call stack goes.
struct TCallFrame;
void FreeHelperVariables();
void FreeFrameVariables(TCallFrame &frame);
void AttachFreshLocals(TCallFrame &frame);
TParameterLink *NewHelperAuxList();
void FreeParameterLinks(TParameterLink *&list);

// The frames of the outer call levels keep their block between calls, for a helper called in a
// loop; deeper ones give theirs back at the return.
inline constexpr size_t FramesKeepingBlocks = 64;

// Whether the frame just popped, frame (b.CallStack[b.CallDepth]), has nothing to give back: it
// keeps its block and holds no links, as a helper's return in a loop finds it.
inline bool ReturnedFrameKeepsAll(const TBlockState &b, const TCallFrame &frame)
{
    return b.CallDepth < FramesKeepingBlocks && !frame.ParameterLinks;
}
// FreeHelperVariables for the frame just popped.
inline void FreeReturnedFrameVariables(const TBlockState &b, const TCallFrame &frame)
{
    if (ReturnedFrameKeepsAll(b, frame)) [[likely]]
        return;
    FreeHelperVariables();
}

// The block made a new one but for the plain whole-number and real cells whose marks are given
// (bit slot - 1, as TSlotMarks holds them), which the caller stores a value into at once: those
// may keep what they held (and stay marked), every other variable is undefined and zero, texts,
// lists and arrays empty. Once the caller has stored them the block is exactly a new one with
// those stores. A helper's block kept from its last call costs only what that call used besides
// its parameters.
void RenewVariableBlockSlow(TVariableBlock &block, const std::array<uint64_t, 3> &intKeep,
                            const std::array<uint64_t, 3> &realKeep);
// The plain numeric cells whose marks are given (bits, of the marks' word w) emptied and unmarked.
template <class Cell, size_t N>
[[gnu::always_inline]] inline void EmptyMarkedCells(std::array<Cell, N> &cells, TSlotMarks &marks, size_t w,
                                                    uint64_t bits)
{
    if (bits == 0)
        return;
    marks.words[w] &= ~bits;
    do {
        cells[w * 64 + static_cast<size_t>(std::countr_zero(bits))] = Cell{};
        bits &= bits - 1;
    } while (bits != 0);
}
inline void RenewVariableBlockBut(TVariableBlock &block, const std::array<uint64_t, 3> &intKeep,
                                  const std::array<uint64_t, 3> &realKeep)
{
    const auto &i = block.intMarks.words;
    const auto &f = block.realMarks.words;
    const auto &t = block.textMarks.words;
    // Every call asks: the first two words of each kind are taken together.
    using TWordPair = uint64_t __attribute__((vector_size(16)));
    const auto pair = [](const uint64_t *words) {
        TWordPair v;
        std::memcpy(&v, words, sizeof v);
        return v;
    };
    const TWordPair intExtra = pair(i.data()) & ~pair(intKeep.data());
    const TWordPair realExtra = pair(f.data()) & ~pair(realKeep.data());
    const TWordPair firstTwo = intExtra | realExtra;
    const TWordPair texts = pair(t.data());
    const uint64_t rest = texts[0] | texts[1] | (i[2] & ~intKeep[2]) | (f[2] & ~realKeep[2]) | t[2] | block.touched;
    if ((firstTwo[0] | firstTwo[1] | rest) == 0) [[likely]]
        return;
    if (rest != 0) [[unlikely]] {
        RenewVariableBlockSlow(block, intKeep, realKeep);
        return;
    }
    // A helper's own locals besides its parameters are a few plain numbers in the first slots:
    // emptied here, one by one.
    EmptyMarkedCells(block.ints, block.intMarks, 0, intExtra[0]);
    EmptyMarkedCells(block.ints, block.intMarks, 1, intExtra[1]);
    EmptyMarkedCells(block.reals, block.realMarks, 0, realExtra[0]);
    EmptyMarkedCells(block.reals, block.realMarks, 1, realExtra[1]);
}

// The block a code belongs to: globals for banks 203/206/209, the innermost helper's locals for
// 204/207/210 (null outside helpers).
TVariableBlock *BlockForBank(int bank);
// The innermost helper's local block, null at the top level. Every read of a local asks: inline.
inline TVariableBlock *CurrentLocals()
{
    const TCallFrame *frame = TopCallFrame();
    return frame ? frame->Locals : nullptr;
}

// An element number or similar optional whole number at RunPos: a bracketed expression or a
// plain number, truncated; the default when none stands there.
void ReadElementNumber(int32_t &value, int32_t defaultValue);

// The value of the variable code (with index for indexed slots) of block: 0 an integer (as a
// double), 15 a real, 14 a text (copied into text). A slot outside 1..150 or a missing element
// gives 0 with value 0.
TValueKind ReadVariableValue(TStringValue &text, double &number, TVariableBlock &block, int32_t index,
                             TIconCode code);
// An integer or real slot or indexed element; 0 when absent.
double ReadNumericVariable(TVariableBlock &block, TIconCode code, int32_t index);

// A number written with icons at RunPos: digit icons (with a decimal point and an exponent) or
// a number literal. 0 integer, 15 real, 16 date and time, 1 when no number stands there (nothing
// moved), 2 bad (ProgramErrorCode 6, or the literal's text cannot be read). RunPos ends on the
// number's last icon.
TValueKind ReadNumericLiteral(double &value);

// The random-number function at RunPos (the function icon): an integer in a range, or a real
// in [0, 1) without arguments. RunPos ends on the function's last icon.
TValueKind EvalRandomNumber(double &value);

} // namespace tamrie
