// The operator routine of the numeric tree's short readings: one binary operation on two computed
// values, with the tree's rules for value kinds, truncation and faults. Every kept form and the
// short path compute with it, so that they give what the tree gives.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "interpreter/numbers.h"
#include "language/evaluation_errors.h"
#include "language/exp_tree.h"
#include "runtime/variables.h"

namespace tamrie {

// The numeric tree's binary operation on two computed values, effects on.
void FastBinarySlow(TEvaluationErrors &errors, TIconCode op, double a, TValueKind ka, double b, TValueKind kb,
                    double &value, TValueKind &kind);

namespace operator_routine_detail {

// FastBinarySlow into values of its own: the caller's value and kind, whose addresses are then
// never taken, stay in registers on the inline paths.
[[gnu::always_inline]] inline void Slow(TEvaluationErrors &errors, TIconCode op, double a, TValueKind ka, double b,
                                        TValueKind kb, double &value, TValueKind &kind)
{
    double v = 0;
    TValueKind k = KindInteger;
    FastBinarySlow(errors, op, a, ka, b, kb, v, k);
    value = v;
    kind = k;
}

// A whole number the 32-bit operations or a comparison gave, which goes through no check: it
// lies far inside what a double holds exactly, and has no sign as zero.
[[gnu::always_inline]] inline void Whole(TEvaluationErrors &errors, double v, double &value, TValueKind &kind)
{
    errors.TrappedErrorNumber = 0;
    value = v;
    kind = KindInteger;
}

} // namespace operator_routine_detail

// The common case of FastBinarySlow inline: sums, differences, products and comparisons of
// two whole numbers whose result a double holds exactly, which need none of its fault rules, and
// sums, differences and products with a real.
[[gnu::always_inline]] inline void FastBinary(TEvaluationErrors &errors, TIconCode op, double a, TValueKind ka, double b, TValueKind kb,
                       double &value, TValueKind &kind)
{
    using operator_routine_detail::Slow;
    using operator_routine_detail::Whole;
    if (ka == KindInteger && kb == KindInteger) {
        double v;
        switch (op) {
        case PlusOp:
            v = a + b;
            break;
        case MinusOp:
            v = a - b;
            break;
        case TimesOp:
            v = a * b;
            break;
        case CmdEqual:
            Whole(errors, a == b ? 1 : 0, value, kind);
            return;
        case CmdLess:
            Whole(errors, a < b ? 1 : 0, value, kind);
            return;
        case CmdGreater:
            Whole(errors, a > b ? 1 : 0, value, kind);
            return;
        case ModuloOp:
            // The 32-bit division of the slow path, for the values it takes.
            if (std::fabs(a) < 0x1p31 && std::fabs(b) < 0x1p31 && b != 0 && b != -1) {
                Whole(errors, static_cast<double>(static_cast<int32_t>(a) % static_cast<int32_t>(b)), value, kind);
                return;
            }
            Slow(errors, op, a, ka, b, kb, value, kind);
            return;
        default:
            Slow(errors, op, a, ka, b, kb, value, kind);
            return;
        }
        if (std::fabs(v) < 0x1p53) {
            errors.TrappedErrorNumber = 0;
            // Through a whole number, as the slow path does: a product of zero has no sign.
            value = static_cast<double>(static_cast<int64_t>(v));
            kind = KindInteger;
            return;
        }
    } else if ((ka == KindReal || ka == KindInteger) && (kb == KindReal || kb == KindInteger) &&
               (op == PlusOp || op == MinusOp || op == TimesOp)) {
        // A real on either side: the sum, difference or product as it is, which the slow path
        // gives as a real unless it is no finite number.
        const double v = op == PlusOp ? a + b : (op == MinusOp ? a - b : a * b);
        if (std::isfinite(v)) {
            errors.TrappedErrorNumber = 0;
            value = v;
            kind = KindReal;
            return;
        }
    }
    Slow(errors, op, a, ka, b, kb, value, kind);
}

// FastBinary's remainder of a whole number by a literal divisor the 32-bit division takes
// (TKeptChain::ModuloByLiteral): the divisor's checks were made when the chain was kept.
[[gnu::always_inline]] inline void FastRemainderBy(TEvaluationErrors &errors, double a, TValueKind ka, double b,
                                                   double &value, TValueKind &kind)
{
    if (ka == KindInteger && std::fabs(a) < 0x1p31) {
        operator_routine_detail::Whole(
            errors, static_cast<double>(static_cast<int32_t>(a) % static_cast<int32_t>(b)), value, kind);
        return;
    }
    operator_routine_detail::Slow(errors, ModuloOp, a, ka, b, KindInteger, value, kind);
}

// The operators a kept chain computes with code of their own (TKeptChain::TLink::opCase - 1).
inline constexpr TIconCode ChainCases[] = {PlusOp, MinusOp, TimesOp, CmdEqual, CmdLess, CmdGreater, ModuloOp};

namespace kept_chain_detail {

// A chain's operand by its source (TKeptChain::TLink::source).
template <int Source>
[[gnu::always_inline]] inline void Operand(const TKeptChain::TLink &link, TVariableBlock *globals,
                                           TVariableBlock *locals, double &v, TValueKind &k)
{
    if constexpr (Source == 0) {
        v = link.value;
        k = KindInteger;
    } else if constexpr (Source == 1 || Source == 3) {
        v = (Source == 1 ? globals : locals)->ints[link.cell].value;
        k = KindInteger;
    } else {
        v = (Source == 2 ? globals : locals)->reals[link.cell].value;
        k = KindReal;
    }
}

// One link: its operand read, then joined to the value so far by its operator, written out where
// it is one of ChainCases.
template <int OpCase, int Source>
[[gnu::always_inline]] inline void Join(TEvaluationErrors &errors, const TKeptChain::TLink &link,
                                        TVariableBlock *globals, TVariableBlock *locals, double &a, TValueKind &ka)
{
    double b = 0;
    TValueKind kb = KindInteger;
    Operand<Source>(link, globals, locals, b, kb);
    double v = 0;
    TValueKind k = KindInteger;
    if constexpr (OpCase == TKeptChain::ModuloByLiteral)
        FastRemainderBy(errors, a, ka, b, v, k);
    else
        FastBinary(errors, OpCase == 0 ? link.op : ChainCases[OpCase - 1], a, ka, b, kb, v, k);
    a = v;
    ka = k;
}

inline constexpr int Sources = TKeptChain::Sources;

} // namespace kept_chain_detail

// A kept chain computed as ComputeKeptExpression computes its reading: the same operands read in
// the same order and the same operator routine, with the same reports of its operators; false
// where that gives no value (a block it reads is gone, before any operator ran; a fault). Inline,
// so that the statement computing it keeps its values in registers; each link goes straight to
// the code of its operator and operand.
[[gnu::always_inline]] inline bool ComputeKeptChain(const TKeptChain &chain, TEvaluationErrors &errors,
                                                    TVariablesState &variables, double &value, TValueKind &kind)
{
    using namespace kept_chain_detail;
    TVariableBlock *const globals = chain.globals ? variables.GlobalVariables.get() : nullptr;
    TVariableBlock *const locals = chain.locals ? CurrentLocals() : nullptr;
    if ((chain.globals && !globals) || (chain.locals && !locals)) [[unlikely]]
        return false;
    double a = 0;
    TValueKind ka = KindInteger;
    const TKeptChain::TLink &first = chain.link[0];
    switch (first.source) {
    case 0:
        Operand<0>(first, globals, locals, a, ka);
        break;
    case 1:
        Operand<1>(first, globals, locals, a, ka);
        break;
    case 2:
        Operand<2>(first, globals, locals, a, ka);
        break;
    case 3:
        Operand<3>(first, globals, locals, a, ka);
        break;
    default:
        Operand<4>(first, globals, locals, a, ka);
        break;
    }
    const TKeptChain::TLink *link = chain.link.data() + 1;
    const TKeptChain::TLink *const end = chain.link.data() + chain.links;
    for (; link != end; ++link) {
        switch (link->dispatch) {
#define TAMRIE_CHAIN_LINK(o)                                                                                           \
    case (o) * Sources + 0:                                                                                            \
        Join<(o), 0>(errors, *link, globals, locals, a, ka);                                                          \
        break;                                                                                                         \
    case (o) * Sources + 1:                                                                                            \
        Join<(o), 1>(errors, *link, globals, locals, a, ka);                                                          \
        break;                                                                                                         \
    case (o) * Sources + 2:                                                                                            \
        Join<(o), 2>(errors, *link, globals, locals, a, ka);                                                          \
        break;                                                                                                         \
    case (o) * Sources + 3:                                                                                            \
        Join<(o), 3>(errors, *link, globals, locals, a, ka);                                                          \
        break;                                                                                                         \
    case (o) * Sources + 4:                                                                                            \
        Join<(o), 4>(errors, *link, globals, locals, a, ka);                                                          \
        break;
            TAMRIE_CHAIN_LINK(0)
            TAMRIE_CHAIN_LINK(1)
            TAMRIE_CHAIN_LINK(2)
            TAMRIE_CHAIN_LINK(3)
            TAMRIE_CHAIN_LINK(4)
            TAMRIE_CHAIN_LINK(5)
            TAMRIE_CHAIN_LINK(6)
            TAMRIE_CHAIN_LINK(7)
#undef TAMRIE_CHAIN_LINK
        case TKeptChain::ModuloByLiteral * Sources + 0:
            Join<TKeptChain::ModuloByLiteral, 0>(errors, *link, globals, locals, a, ka);
            break;
        default:
            __builtin_unreachable();
        }
    }
    value = a;
    kind = ka;
    return ka != KindBad;
}

// A kept reading computed through its chain where it is one (chain.links not 0), by
// ComputeKeptExpression where not: the same value either way.
[[gnu::always_inline]] inline bool ComputeKeptValue(const TFastCacheEntry &entry, const TKeptChain &chain,
                                                    TEvaluationErrors &errors, TVariablesState &variables,
                                                    double &value, TValueKind &kind)
{
    if (chain.links != 0)
        return ComputeKeptChain(chain, errors, variables, value, kind);
    // Into values of their own, whose addresses leave the routine: the chain's stay in registers.
    double v = 0;
    TValueKind k = KindInteger;
    const bool computed = ComputeKeptExpression(entry, v, k);
    value = v;
    kind = k;
    return computed;
}

} // namespace tamrie
