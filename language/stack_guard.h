// The describers and the expression trees call each other recursively over a program's
// nesting. Instead of looking at the machine stack, every nested expression takes one step of
// a depth budget; when the budget is spent, readers stop as if the expression ended there.
#pragma once

#include <cstdint>

#include "platform/state.h"

namespace tamrie {

struct TStackBudget {
    int32_t Depth = 0;
    // Far above any nesting a person writes, far below what the machine stack holds.
    int32_t Limit = 200;
    // The deepest nesting reached so far, and how often a reader found the budget spent: a
    // remembered reading may stand for a new one only where the budget cannot have changed it.
    int32_t Deepest = 0;
    int32_t SpentCount = 0;
};

inline TStackBudget &StackBudget() { return Current<TStackBudget>(); }

// True when no further nesting step is left.
inline bool StackLow()
{
    TStackBudget &budget = StackBudget();
    if (budget.Depth < budget.Limit)
        return false;
    ++budget.SpentCount;
    return true;
}

// One nesting step for the lifetime of the object.
class TStackStep {
public:
    TStackStep()
    {
        TStackBudget &budget = StackBudget();
        if (++budget.Depth > budget.Deepest)
            budget.Deepest = budget.Depth;
    }
    ~TStackStep() { --StackBudget().Depth; }
    TStackStep(const TStackStep &) = delete;
    TStackStep &operator=(const TStackStep &) = delete;
};

} // namespace tamrie
