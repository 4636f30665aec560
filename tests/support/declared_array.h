// An array of a variable block filled as its declaration and the stores of a program would
// leave it, for tests that read or assign elements without running the declaration.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/variables.h"

namespace tamrie::test {

// sizes: the array's dimensions; value(i): element i (row-major), marked defined.
template <class Array, class Value>
void FillDeclaredArray(TVariableBlock &block, Array &array, const std::vector<int32_t> &sizes, Value value)
{
    block.touched |= TouchedArrays;
    array.sizes.fill(-1);
    int32_t count = 1;
    for (size_t d = 0; d < sizes.size(); ++d) {
        array.sizes[d] = sizes[d];
        count *= sizes[d];
    }
    array.count = count;
    array.elements.assign(static_cast<size_t>(count), {});
    for (int32_t i = 0; i < count; ++i)
        array.elements[static_cast<size_t>(i)] = {value(i), 1};
}

} // namespace tamrie::test
