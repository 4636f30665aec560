// Arrays (slots 121-135 of every variable bank, "Arr1" .. "Arr15") of up to ten dimensions:
// their declaration, index lists, element lookup, element values and whole-slice assignment.
// Index lists are 1-based in programs and 0-based here; elements are numbered row-major.
#pragma once

#include <array>
#include <cstdint>

#include "core/command_codes.h"
#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "runtime/variables.h"

namespace tamrie {

using TIndexVector = std::array<int32_t, MaxArrayDimensions>;

// The most elements one declaration may make, whatever their type: beyond it the declaration
// fails as running out of memory would, instead of exhausting it.
inline constexpr int64_t MaxArrayBytes = int64_t(512) * 1024 * 1024;

// Number of positive sizes (at most 10).
int DimensionCount(const TArrayDescriptor &descriptor);
// Product of the sizes from dimension `first` on.
int64_t SliceLength(const TArrayDescriptor &descriptor, int first);

// The descriptor of array `code` in block (null for a code that is no array).
TArrayDescriptor *ArrayDescriptorOf(TVariableBlock &block, TIconCode code);
// The address of element `number` of array `code` (TIntCell, TRealCell or TStringValue), or
// null when the array is not declared or the number is outside it.
void *ArrayElementAddress(TVariableBlock &block, TIconCode code, int64_t number);

// The array declaration statement; RunPos at the array icon.
void DimensionArray(TIconCode code);

// An index list at RunPos ("[" i1, i2, ... "]"): 0 a full index, 1 a slice (fewer indices than
// dimensions, or no list), 2 an error (ProgramErrorCode 9 for an index below 1, 4 for a
// missing "]"). given counts the indices written.
uint8_t ReadIndexList(TIndexVector &vector, int dimensionCount, int &given);
// Passes over "[" ... "]" in scan mode.
void SkipIndexList();

// The element the vector addresses, or null; the vector then holds the array's sizes.
void *LocateArrayElement(TVariableBlock *globals, TVariableBlock *locals, TIconCode code, int32_t &number,
                         TIndexVector &vector);
// 0 integer (as a double), 15 real, 14 text (copied into text), 2 a missing element.
TValueKind EvalArrayElementByIndex(TStringValue &text, TVariableBlock *globals, TVariableBlock *locals,
                                   TIndexVector &vector, TIconCode code, double &value);
// An array element as an operand: on entry value holds the array's code and RunPos stands on
// the array icon; RunPos ends on the last icon of the reference.
TValueKind EvalArrayElementValue(TStringValue &text, TVariableBlock *globals, TVariableBlock *locals,
                                 double &value);

// What an array reference names: the first element and the number of elements (1 for a full
// index). Fails (false) when the element is missing; result is then ReadIndexList's.
struct TArrayReference {
    TIconCode code = 0;
    void *first = nullptr;
    int32_t number = 0;
    int64_t length = 0;
    int32_t count = 0; // the array's element count
    uint8_t result = 0;
};
// The icon at RunPos is consumed and its index list read. RunPos ends after the list.
bool ReadArrayReference(TArrayReference &ref, TVariableBlock *globals, TVariableBlock *locals);

// Slices: stores one value into every element of the target slice, or walks a source slice
// alongside it. Called by StoreVariableValue.
void AssignValueToSlice(TVariableNode &target, TValueComponents &values, int op, bool pixel);
void AssignSliceFromSlice(TVariableNode &target, const TVariableNode &source, int op);

} // namespace tamrie
