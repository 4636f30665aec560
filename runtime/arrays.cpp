/*
 * Declares arrays, finds their elements and copies values into slices of them. ReadIndexList turns
 * the program's indices, counted from 1, into a vector counted from 0; LocateArrayElement folds
 * that vector into one element number and gives the cell's address, which is untyped, so the bank
 * of the code decides how it is read. Fewer indices than dimensions name a slice, which the two
 * assign functions walk cell by cell. DimensionArray replaces an array's storage, so addresses
 * taken before it no longer hold.
 */
#include "runtime/arrays.h"

#include <algorithm>
#include <new>

#include "core/shared_helpers.h"
#include "interpreter/numbers.h"
#include "interpreter/run_errors.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/assignment.h"
#include "runtime/watch_panel.h"

namespace tamrie {

namespace {

// Window messages are let in every this many elements while a large array is built.
constexpr int64_t ElementsPerPump = 1024;

// The first array slot maps to index 0 of the block's arrays for that cell type. The code must
// name an array slot, since the subtraction is not checked here.
template <class Cell>
TArrayOf<Cell> *TypedArray(TVariableBlock &block, TIconCode code);

template <>
TArrayOf<TIntCell> *TypedArray<TIntCell>(TVariableBlock &block, TIconCode code)
{
    return &block.intArrays[static_cast<size_t>(SlotOf(code) - FirstArraySlot)];
}
template <>
TArrayOf<TRealCell> *TypedArray<TRealCell>(TVariableBlock &block, TIconCode code)
{
    return &block.realArrays[static_cast<size_t>(SlotOf(code) - FirstArraySlot)];
}
template <>
TArrayOf<TStringValue> *TypedArray<TStringValue>(TVariableBlock &block, TIconCode code)
{
    return &block.textArrays[static_cast<size_t>(SlotOf(code) - FirstArraySlot)];
}

// Fills a local vector and swaps it in when it is complete. Until then the array has its new sizes
// but a count of 0, so LocateArrayElement refuses every element if the build is cut short or
// looked at while messages are let in.
template <class Cell>
void BuildElements(TArrayOf<Cell> &array, const TIndexVector &sizes, int32_t count)
{
    // The old elements go first, so that the memory they held is free for the new ones.
    if (!array.elements.empty())
        ForgetLinksInto(array.elements.data(), array.elements.data() + array.elements.size());
    // Assigning a new vector gives the memory back; clear() would keep it as capacity.
    array.elements = std::vector<Cell>();
    // The changed epoch lets code that remembered an address notice that the storage was replaced.
    ++VariablesState().StorageEpoch;
    array.sizes = sizes;
    array.count = 0;
    std::vector<Cell> elements;
    // Reserving everything first makes a lack of memory show before any element is built, and
    // spares moving cells as the vector grows.
    elements.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        elements.emplace_back();
        if constexpr (std::is_same_v<Cell, TStringValue>)
            elements.back().defined = 0;
        // The first pump comes after element 1024, so an array of 3000 elements pumps twice and
        // one of 1000 not at all.
        if ((i + 1) % ElementsPerPump == 0)
            PumpOrAbort();
    }
    array.elements.swap(elements);
    array.count = count;
}

template <class Cell>
void *ElementAt(TArrayOf<Cell> &array, int64_t number)
{
    // The bound is the size of the vector itself, so the address is null whenever no such cell
    // exists, also while a build has not finished.
    if (!array.declared() || number < 0 || number >= static_cast<int64_t>(array.elements.size()))
        return nullptr;
    return &array.elements[static_cast<size_t>(number)];
}

// The address of the i-th cell after `first` in an array of the type's cells.
void *CellAfter(void *first, uint8_t flags, int64_t i)
{
    // The pointer must step by the real cell size, so flags have to describe the array that first
    // points into.
    if (flags & NodeText)
        return static_cast<TStringValue *>(first) + i;
    if (flags & NodeReal)
        return static_cast<TRealCell *>(first) + i;
    return static_cast<TIntCell *>(first) + i;
}

} // namespace

// Stores one value in each cell of the slice. A temporary node presents the cell as a single
// variable, so op is applied to every cell separately. If the run is stopped at a pump, the cells
// already written keep their new values.
void AssignValueToSlice(TVariableNode &target, TValueComponents &values, int op, bool pixel)
{
    if (!target.components[0])
        return;
    TVariableNode element;
    // Only the type bits are taken over, so no other flag of the target reaches the single cell.
    element.flags = static_cast<uint8_t>(target.flags & (NodeReal | NodeText));
    element.code = target.code;
    for (int64_t i = 0; i < target.sliceLength; ++i) {
        element.components[0] = CellAfter(target.components[0], target.flags, i);
        StoreVariableValue(element, values, op, nullptr, pixel);
        if ((i + 1) % ElementsPerPump == 0)
            PumpOrAbort();
    }
}

void AssignSliceFromSlice(TVariableNode &target, const TVariableNode &source, int op)
{
    if (!target.components[0] || !source.components[0])
        return;
    TVariableNode element;
    element.flags = static_cast<uint8_t>(target.flags & (NodeReal | NodeText));
    element.code = target.code;
    TRunValueBuffer &buffer = RunValueBuffer();
    // The shorter slice sets the length: 3 source cells copied into 5 target cells leave the last
    // two as they were.
    const int64_t n = std::min<int64_t>(target.sliceLength, source.sliceLength);
    for (int64_t i = 0; i < n; ++i) {
        TValueComponents values;
        void *from = CellAfter(source.components[0], source.flags, i);
        if (source.flags & NodeText) {
            const auto &t = *static_cast<TStringValue *>(from);
            // A text does not fit into the numeric cells, so it travels in the shared run value
            // buffer. The mask marks component 0 as text, and its cell carries the first character
            // as a number.
            StringValueAssign(buffer.texts[0], t);
            buffer.kind = "s";
            values.textMask = 1;
            values.cells[0] = {static_cast<double>(StringValueCharAt(t, 0)), 1};
        } else if (source.flags & NodeReal) {
            values.cells[0] = {static_cast<TRealCell *>(from)->value, 1};
        } else {
            values.cells[0] = {static_cast<double>(static_cast<TIntCell *>(from)->value), 1};
        }
        // A source cell supplies component 0 only; the other three are filled so that none is left
        // unset.
        for (size_t k = 1; k < 4; ++k)
            values.cells[k] = {1.0, 1};
        element.components[0] = CellAfter(target.components[0], target.flags, i);
        StoreVariableValue(element, values, op, nullptr, false);
        if ((i + 1) % ElementsPerPump == 0)
            PumpOrAbort();
    }
}

// Sizes are filled from the front, so the first one that is not positive ends the count: 4, 3, -1
// gives 2.
int DimensionCount(const TArrayDescriptor &descriptor)
{
    int n = 0;
    while (n < MaxArrayDimensions && descriptor.sizes[static_cast<size_t>(n)] > 0)
        ++n;
    return n;
}

// Multiplies the sizes from dimension first onwards. In a 4 by 3 by 2 array, first 1 gives 3 * 2 =
// 6; a first at or past the last dimension's end gives 1, a single cell.
int64_t SliceLength(const TArrayDescriptor &descriptor, int first)
{
    int64_t length = 1;
    const int n = DimensionCount(descriptor);
    for (int d = first < 0 ? 0 : first; d < n; ++d)
        length *= descriptor.sizes[static_cast<size_t>(d)];
    return length;
}

// Gives the part common to the three array types, so callers can use sizes and count without
// knowing the cell type.
TArrayDescriptor *ArrayDescriptorOf(TVariableBlock &block, TIconCode code)
{
    if (!IsArraySlot(SlotOf(code)))
        return nullptr;
    const uint8_t type = ValueTypeOfBank(BankOf(code));
    if (type == RealType)
        return TypedArray<TRealCell>(block, code);
    if (type == TextType)
        return TypedArray<TStringValue>(block, code);
    return TypedArray<TIntCell>(block, code);
}

void *ArrayElementAddress(TVariableBlock &block, TIconCode code, int64_t number)
{
    if (!IsArraySlot(SlotOf(code)))
        return nullptr;
    const uint8_t type = ValueTypeOfBank(BankOf(code));
    if (type == RealType)
        return ElementAt(*TypedArray<TRealCell>(block, code), number);
    if (type == TextType)
        return ElementAt(*TypedArray<TStringValue>(block, code), number);
    return ElementAt(*TypedArray<TIntCell>(block, code), number);
}

// Reads all sizes before it touches the array, so a missing bracket or a total that is too large
// leaves the old elements in place. Once BuildElements starts they are gone, even if memory then
// runs out.
void DimensionArray(TIconCode code)
{
    const int bank = BankOf(code);
    TVariableBlock *block = BlockForBank(bank);
    if (!block) {
        EvaluationErrors().ProgramErrorCode = 2;
        throw ESyntaxError(TUiText{2120});
    }
    NextToken();
    // The statement is the array followed by "=".
    AcceptToken(CmdEqual);
    const bool bracket = AcceptToken(IndexOpen);
    TIndexVector sizes;
    sizes.fill(-1);
    int n = 0;
    int64_t count = 1;
    bool tooLarge = false;
    int64_t cellSize = ValueTypeOfBank(bank) == TextType
                           ? static_cast<int64_t>(sizeof(TStringValue))
                           : (ValueTypeOfBank(bank) == RealType ? static_cast<int64_t>(sizeof(TRealCell))
                                                                : static_cast<int64_t>(sizeof(TIntCell)));
    while (n < MaxArrayDimensions) {
        int32_t size = 0;
        const int32_t before = RunPos();
        ReadInteger(0, size);
        // An unmoved reader means that no further size follows, which ends the list.
        if (RunPos() == before)
            break;
        if (size < 1) {
            // The message names what is wrong: the array's size.
            RaiseCodedError(9);
        }
        sizes[static_cast<size_t>(n++)] = size;
        // Checked as it grows, so the product never overflows.
        if (!tooLarge) {
            count *= size;
            // An excess is only noted, so the remaining sizes and the bracket are still read and
            // their errors come first. Sizes 50000 and 50000 make 2500000000, above INT32_MAX, and
            // are refused whatever the cell size.
            if (count * cellSize > MaxArrayBytes || count > INT32_MAX)
                tooLarge = true;
        }
        AcceptSeparator();
    }
    if (bracket && !AcceptToken(IndexClose)) {
        EvaluationErrors().ProgramErrorCode = 4;
        throw ESyntaxError(TUiText{CodedErrorText});
    }
    if (tooLarge)
        throw ESyntaxError(TUiText{2140});
    try {
        const auto c = static_cast<int32_t>(count);
        const uint8_t type = ValueTypeOfBank(bank);
        // Marked before the build, so the block counts as touched even if the build is cut short.
        block->touched |= TouchedArrays;
        if (type == RealType)
            BuildElements(*TypedArray<TRealCell>(*block, code), sizes, c);
        else if (type == TextType)
            BuildElements(*TypedArray<TStringValue>(*block, code), sizes, c);
        else
            BuildElements(*TypedArray<TIntCell>(*block, code), sizes, c);
    } catch (const std::bad_alloc &) {
        throw ESyntaxError(TUiText{2140});
    } catch (const ESyntaxError &) {
        throw ESyntaxError(TUiText{CodedErrorText});
    }
    DelayNextStep();
    // The variables panel shows the new array.
    RefreshWatchPanelNow();
}

// Gives 0 when every dimension has an index, 1 when some are open, and 2 after an error, with the
// error code and position already set.
uint8_t ReadIndexList(TIndexVector &vector, int dimensionCount, int &given)
{
    // This vector is the answer when no bracket follows: it folds to element 0, and with given at
    // 0 the slice is the whole array.
    vector.fill(-1);
    vector[0] = 0;
    given = 0;
    FetchToken();
    if (TokenState().TokenCode != IndexOpen)
        return 1;
    NextToken();
    const bool effects = EvaluationErrors().EffectsEnabled != 0;
    int32_t previous = 0;
    bool bad = false;
    while (given < MaxArrayDimensions) {
        int32_t number = 0;
        const int32_t before = RunPos();
        // An index left out repeats the one before it, so "3," reads as 3, 3. A first index left
        // out is element 0.
        int32_t index = previous;
        if (ReadInteger(0, number) != 0 || RunPos() != before) {
            index = WrappingDecrement(number);
            // Only the first bad index is noted, and reading goes on to the closing bracket; if
            // that is missing, its error replaces this one. In scan mode the numbers are not
            // judged.
            if (index < 0 && effects && !bad) {
                EvaluationErrors().ProgramErrorCode = 9;
                NumberState().NumberStartPos = before;
                bad = true;
            }
        }
        vector[static_cast<size_t>(given++)] = index;
        previous = index;
        if (!AcceptSeparator())
            break;
    }
    if (!AcceptToken(IndexClose)) {
        EvaluationErrors().ProgramErrorCode = 4;
        NumberState().NumberStartPos = RunPos();
        return 2;
    }
    if (bad)
        return 2;
    // Open dimensions start at 0: index 2 alone in a 4 by 3 array becomes 1, 0, the first cell of
    // the second row.
    for (int d = given; d < MaxArrayDimensions; ++d)
        vector[static_cast<size_t>(d)] = d < dimensionCount ? 0 : -1;
    // Indices beyond the array's dimensions are read but dropped.
    for (int d = dimensionCount; d < MaxArrayDimensions && d < given; ++d)
        vector[static_cast<size_t>(d)] = -1;
    return given < dimensionCount ? 1 : 0;
}

void SkipIndexList()
{
    // With effects off, an index below 1 raises no error while the list is passed over.
    TEffectsOff scan;
    TIndexVector v;
    int given = 0;
    ReadIndexList(v, MaxArrayDimensions, given);
}

void *LocateArrayElement(TVariableBlock *globals, TVariableBlock *locals, TIconCode code, int32_t &number,
                         TIndexVector &vector)
{
    const int bank = BankOf(code);
    // These three banks live in the global block, all others in the local one.
    TVariableBlock *block = (bank == 203 || bank == 206 || bank == 209) ? globals : locals;
    number = 0;
    if (!block)
        return nullptr;
    TArrayDescriptor *d = ArrayDescriptorOf(*block, code);
    if (!d)
        return nullptr;
    const int dims = DimensionCount(*d);
    int64_t element = 0;
    for (int k = 0; k < dims; ++k) {
        const int32_t i = vector[static_cast<size_t>(k)];
        if (i < 0)
            continue;
        // The last index runs fastest: in a 4 by 3 array the vector 2, 1 gives 2 * 3 + 1 = 7.
        element = element * d->sizes[static_cast<size_t>(k)] + i;
        // Cutting at each step keeps the next product within 64 bits. The cut value is still
        // refused below, because count - 1 is less than INT32_MAX.
        if (element > INT32_MAX)
            element = INT32_MAX;
    }
    // From here vector carries the array's sizes instead of the indices. It and number are set
    // before the range check, so the caller has them on failure too.
    vector = d->sizes;
    number = static_cast<int32_t>(element);
    if (element > static_cast<int64_t>(d->count) - 1)
        return nullptr;
    return ArrayElementAddress(*block, code, element);
}

TValueKind EvalArrayElementByIndex(TStringValue &text, TVariableBlock *globals, TVariableBlock *locals,
                                   TIndexVector &vector, TIconCode code, double &value)
{
    int32_t number = 0;
    void *cell = LocateArrayElement(globals, locals, code, number, vector);
    if (!cell) {
        NumberState().NumberStartPos = RunPos() - 1;
        return KindBad;
    }
    const uint8_t type = ValueTypeOfBank(BankOf(code));
    if (type == TextType) {
        StringValueAssign(text, *static_cast<TStringValue *>(cell));
        return KindText;
    }
    if (type == RealType) {
        value = static_cast<TRealCell *>(cell)->value;
        return KindReal;
    }
    value = static_cast<TIntCell *>(cell)->value;
    return KindInteger;
}

bool ReadArrayReference(TArrayReference &ref, TVariableBlock *globals, TVariableBlock *locals)
{
    ref = TArrayReference{};
    ref.code = TokenState().TokenCode;
    const int bank = BankOf(ref.code);
    TVariableBlock *block = (bank == 203 || bank == 206 || bank == 209) ? globals : locals;
    TArrayDescriptor *d = block ? ArrayDescriptorOf(*block, ref.code) : nullptr;
    const int dims = d ? DimensionCount(*d) : 0;
    NextToken();
    TIndexVector vector;
    int given = 0;
    ref.result = ReadIndexList(vector, dims, given);
    // The caller tells the failures apart by result: 2 means the index list was wrong, anything
    // else that the array or element was not found.
    if (ref.result == 2 || !d)
        return false;
    ref.first = LocateArrayElement(globals, locals, ref.code, ref.number, vector);
    ref.count = d->count;
    if (!ref.first)
        return false;
    // Index 2 alone in a 4 by 3 array starts at element 3 and covers 3 cells.
    ref.length = ref.result == 1 ? SliceLength(*d, given) : 1;
    return true;
}

TValueKind EvalArrayElementValue(TStringValue &text, TVariableBlock *globals, TVariableBlock *locals,
                                 double &value)
{
    FetchToken();
    TArrayReference ref;
    const bool found = ReadArrayReference(ref, globals, locals);
    TTokenReaderState &r = TokenReaderState();
    // The index list leaves the reader one word past the reference. Position and items left must
    // move together to put it back on the last word.
    r.RunPos -= 1;
    r.RunItemsLeft += 1;
    FetchToken();
    // ReadIndexList has already set the position of its error, so it must not be overwritten as it
    // is below.
    if (ref.result == 2)
        return KindBad;
    if (!found) {
        NumberState().NumberStartPos = RunPos();
        return KindBad;
    }
    // When the reference names a slice, its first cell is the value.
    const uint8_t type = ValueTypeOfBank(BankOf(ref.code));
    if (type == TextType) {
        StringValueAssign(text, *static_cast<TStringValue *>(ref.first));
        return KindText;
    }
    if (type == RealType) {
        value = static_cast<TRealCell *>(ref.first)->value;
        return KindReal;
    }
    value = static_cast<TIntCell *>(ref.first)->value;
    return KindInteger;
}

} // namespace tamrie
