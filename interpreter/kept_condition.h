// The condition of a kept if or while head computed from its kept chain. A condition is short: one
// to three operators joining the value so far to the next operand (`i < n`, `(a * b) % 3 = 0`).
// Such a chain is computed here with its links written out one after the other rather than walked
// in a loop, which keeps the statement's values in registers; every other reading goes through
// ComputeKeptValue. Either way it is the same computation: the same operands read in the same
// order, the same operator routine, the same reports.
#pragma once

#include "interpreter/operator_routine.h"

namespace tamrie {

namespace kept_condition_detail {

// One link of the chain joined to the value so far, as the walk of ComputeKeptChain joins it.
[[gnu::always_inline]] inline void JoinLink(TEvaluationErrors &errors, const TKeptChain::TLink &link,
                                            TVariableBlock *globals, TVariableBlock *locals, double &a, TValueKind &ka)
{
    using namespace kept_chain_detail;
    // A value join reads no term.
    double t = 0;
    TValueKind kt = KindInteger;
    switch (link.dispatch) {
#define TAMRIE_CONDITION_LINK(o)                                                                                       \
    case (o) * Sources + 0:                                                                                            \
        Join<TKeptChain::JoinValue, (o), 0>(errors, link, globals, locals, a, ka, t, kt);                              \
        break;                                                                                                         \
    case (o) * Sources + 1:                                                                                            \
        Join<TKeptChain::JoinValue, (o), 1>(errors, link, globals, locals, a, ka, t, kt);                              \
        break;                                                                                                         \
    case (o) * Sources + 2:                                                                                            \
        Join<TKeptChain::JoinValue, (o), 2>(errors, link, globals, locals, a, ka, t, kt);                              \
        break;                                                                                                         \
    case (o) * Sources + 3:                                                                                            \
        Join<TKeptChain::JoinValue, (o), 3>(errors, link, globals, locals, a, ka, t, kt);                              \
        break;                                                                                                         \
    case (o) * Sources + 4:                                                                                            \
        Join<TKeptChain::JoinValue, (o), 4>(errors, link, globals, locals, a, ka, t, kt);                              \
        break;
        TAMRIE_CONDITION_LINK(0)
        TAMRIE_CONDITION_LINK(1)
        TAMRIE_CONDITION_LINK(2)
        TAMRIE_CONDITION_LINK(3)
        TAMRIE_CONDITION_LINK(4)
        TAMRIE_CONDITION_LINK(5)
        TAMRIE_CONDITION_LINK(6)
        TAMRIE_CONDITION_LINK(7)
#undef TAMRIE_CONDITION_LINK
    case TKeptChain::ModuloByLiteral * Sources + 0:
        Join<TKeptChain::JoinValue, TKeptChain::ModuloByLiteral, 0>(errors, link, globals, locals, a, ka, t, kt);
        break;
    default:
        __builtin_unreachable();
    }
}

// The chain of Joins + 1 links, as ComputeKeptChain computes it.
template <int Joins>
[[gnu::always_inline]] inline bool ComputeShortChain(const TKeptChain &chain, TEvaluationErrors &errors,
                                                     TVariablesState &variables, double &value, TValueKind &kind)
{
    using namespace kept_chain_detail;
    TVariableBlock *const globals = chain.globals ? variables.GlobalVariables.get() : nullptr;
    TVariableBlock *const locals = chain.locals ? CurrentLocals() : nullptr;
    if ((chain.globals && !globals) || (chain.locals && !locals)) [[unlikely]]
        return false;
    double a = 0;
    TValueKind ka = KindInteger;
    // A chain of value joins has no element to fail on.
    FirstOperand(chain.link[0], globals, locals, a, ka);
    JoinLink(errors, chain.link[1], globals, locals, a, ka);
    if constexpr (Joins > 1)
        JoinLink(errors, chain.link[2], globals, locals, a, ka);
    if constexpr (Joins > 2)
        JoinLink(errors, chain.link[3], globals, locals, a, ka);
    value = a;
    kind = ka;
    return ka != KindBad;
}

} // namespace kept_condition_detail

// ComputeKeptValue of a condition's kept reading, its chain of two to four links written out.
[[gnu::always_inline]] inline bool ComputeKeptCondition(const TFastCacheEntry &entry, const TKeptChain &chain,
                                                        TEvaluationErrors &errors, TVariablesState &variables,
                                                        double &value, TValueKind &kind)
{
    using namespace kept_condition_detail;
    if (!chain.valueJoinsOnly)
        return ComputeKeptValue(entry, chain, errors, variables, value, kind);
    switch (chain.links) {
    case 2:
        return ComputeShortChain<1>(chain, errors, variables, value, kind);
    case 3:
        return ComputeShortChain<2>(chain, errors, variables, value, kind);
    case 4:
        return ComputeShortChain<3>(chain, errors, variables, value, kind);
    default:
        return ComputeKeptValue(entry, chain, errors, variables, value, kind);
    }
}

} // namespace tamrie
