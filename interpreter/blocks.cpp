#include "interpreter/blocks.h"

namespace tamrie {

void InitBlockRunState()
{
    TBlockState &b = BlockState();
    b.RepeatDepth = 0;
    b.CallDepth = 0;
    b.ValueCallNesting = 0;
    b.WaitMultiplier = 1;
    if (b.CallStack.size() != static_cast<size_t>(MaxCallDepth))
        b.CallStack.assign(static_cast<size_t>(MaxCallDepth), TCallFrame{});
}

void FreeBlockRunState()
{
    TBlockState &b = BlockState();
    b.RepeatDepth = 0;
    for (uint16_t i = 0; i < b.CallDepth; ++i)
        b.CallStack[i] = TCallFrame{};
    b.CallDepth = 0;
    b.ValueCallNesting = 0;
}

bool RangeMayEnd()
{
    const TBlockState &b = BlockState();
    if (b.RepeatDepth <= HelperBaseDepth())
        return true;
    return b.RepeatCount[static_cast<size_t>(b.RepeatDepth - 1)] >= -1;
}

} // namespace tamrie
