// The operator routine of the numeric tree's short readings: one binary operation on two computed
// values, with the tree's rules for value kinds, truncation and faults. Every kept form and the
// short path compute with it, so that they give what the tree gives.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/shared_helpers.h"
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

// The element of a one-dimensional numeric array (the array `which` of the block's whole-number
// or real arrays) that an index one below the index written addresses (at, in the 32-bit word
// arithmetic of WrappingDecrement), as ReadIndexList and the element lookup find it; false for
// anything that is no such element (an index outside the array, an array of more dimensions or not
// declared), which the tree reads and reports.
[[gnu::always_inline]] inline bool KeptArrayElementAt(const TVariableBlock &block, bool real, size_t which,
                                                      int32_t at, double &value, TValueKind &kind)
{
    if (at < 0)
        return false;
    const auto element = [at](const auto &a, auto &cell) __attribute__((always_inline)) {
        if (a.sizes[0] <= 0 || (MaxArrayDimensions > 1 && a.sizes[1] > 0) || at >= a.count ||
            static_cast<size_t>(at) >= a.elements.size())
            return false;
        cell = &a.elements[static_cast<size_t>(at)];
        return true;
    };
    if (!real) {
        const TIntCell *cell = nullptr;
        if (!element(block.intArrays[which], cell))
            return false;
        value = static_cast<double>(cell->value);
        kind = KindInteger;
    } else {
        const TRealCell *cell = nullptr;
        if (!element(block.realArrays[which], cell))
            return false;
        value = cell->value;
        kind = KindReal;
    }
    return true;
}

// An index (a whole number or a real) one below it, as TruncSafe truncates it and
// WrappingDecrement takes one from it; an index from 1 below 2^31, the common one, truncates
// without either.
[[gnu::always_inline]] inline int32_t KeptIndexBelow(double index)
{
    return index >= 1.0 && index < 0x1p31 ? static_cast<int32_t>(index) - 1 : WrappingDecrement(TruncSafe(index));
}

// The same for a whole-number index, which truncates to itself.
[[gnu::always_inline]] inline int32_t KeptIndexBelow(int32_t index)
{
    return static_cast<int32_t>(static_cast<uint32_t>(index) - 1u);
}

// KeptArrayElementAt for the element an index addresses.
[[gnu::always_inline]] inline bool KeptArrayElement(const TVariableBlock &block, bool real, size_t which,
                                                    double index, double &value, TValueKind &kind)
{
    return KeptArrayElementAt(block, real, which, KeptIndexBelow(index), value, kind);
}

namespace kept_chain_detail {

// A literal's or a plain variable's value by its source (TKeptChain::TLink::source, 0 to 4).
template <int Source>
[[gnu::always_inline]] inline void Word(double literal, uint16_t cell, TVariableBlock *globals,
                                        TVariableBlock *locals, double &v, TValueKind &k)
{
    if constexpr (Source == 0) {
        v = literal;
        k = KindInteger;
    } else if constexpr (Source == 1 || Source == 3) {
        v = (Source == 1 ? globals : locals)->ints[cell].value;
        k = KindInteger;
    } else {
        v = (Source == 2 ? globals : locals)->reals[cell].value;
        k = KindReal;
    }
}

// The same by a source the chain tells when it runs (0 to 4).
[[gnu::always_inline]] inline void WordBySource(uint8_t source, double literal, uint16_t cell, TVariableBlock *globals,
                                                TVariableBlock *locals, double &v, TValueKind &k)
{
    switch (source) {
    case 0:
        Word<0>(literal, cell, globals, locals, v, k);
        break;
    case 1:
        Word<1>(literal, cell, globals, locals, v, k);
        break;
    case 2:
        Word<2>(literal, cell, globals, locals, v, k);
        break;
    case 3:
        Word<3>(literal, cell, globals, locals, v, k);
        break;
    default:
        Word<4>(literal, cell, globals, locals, v, k);
        break;
    }
}

// An element's value: its index read by its own source, then the element it addresses; false
// where that is no element the chain may read. The commonest index, a whole-number variable, is
// taken as the whole number it holds.
[[gnu::always_inline]] inline bool ElementOperand(const TKeptChain::TLink &link, TVariableBlock *globals,
                                                  TVariableBlock *locals, double &v, TValueKind &k)
{
    const TVariableBlock &block = *((link.element & TKeptChain::ElementLocal) ? locals : globals);
    const bool real = (link.element & TKeptChain::ElementReal) != 0;
    if (link.indexSource == 1 || link.indexSource == 3) {
        const int32_t index = (link.indexSource == 1 ? globals : locals)->ints[link.indexCell].value;
        return KeptArrayElementAt(block, real, link.cell, KeptIndexBelow(index), v, k);
    }
    double x = 0;
    TValueKind kx = KindInteger;
    WordBySource(link.indexSource, link.value, link.indexCell, globals, locals, x, kx);
    return KeptArrayElement(block, real, link.cell, x, v, k);
}

// A chain's operand by its source (TKeptChain::TLink::source); false where an element cannot be
// read.
template <int Source>
[[gnu::always_inline]] inline bool Operand(const TKeptChain::TLink &link, TVariableBlock *globals,
                                           TVariableBlock *locals, double &v, TValueKind &k)
{
    if constexpr (Source == TKeptChain::Element) {
        return ElementOperand(link, globals, locals, v, k);
    } else {
        Word<Source>(link.value, link.cell, globals, locals, v, k);
        return true;
    }
}

// a op b by the operator's case, written out where it is one of ChainCases.
template <int OpCase>
[[gnu::always_inline]] inline void Apply(TEvaluationErrors &errors, TIconCode op, double &a, TValueKind &ka,
                                         double b, TValueKind kb)
{
    double v = 0;
    TValueKind k = KindInteger;
    if constexpr (OpCase == TKeptChain::ModuloByLiteral)
        FastRemainderBy(errors, a, ka, b, v, k);
    else
        FastBinary(errors, OpCase == 0 ? op : ChainCases[OpCase - 1], a, ka, b, kb, v, k);
    a = v;
    ka = k;
}

// One link that reads an operand: the operand read, then joined by its operator to the value so
// far (a) or to the term (t), or the term begun with it; false where the operand cannot be read.
template <int Mode, int OpCase, int Source>
[[gnu::always_inline]] inline bool Join(TEvaluationErrors &errors, const TKeptChain::TLink &link,
                                        TVariableBlock *globals, TVariableBlock *locals, double &a, TValueKind &ka,
                                        double &t, TValueKind &kt)
{
    double b = 0;
    TValueKind kb = KindInteger;
    if (!Operand<Source>(link, globals, locals, b, kb))
        return false;
    if constexpr (Mode == TKeptChain::OpenTerm) {
        t = b;
        kt = kb;
    } else if constexpr (Mode == TKeptChain::JoinTerm) {
        Apply<OpCase>(errors, link.op, t, kt, b, kb);
    } else {
        Apply<OpCase>(errors, link.op, a, ka, b, kb);
    }
    return true;
}

// The chain's first operand, the value so far, by its source; false where an element cannot be
// read.
[[gnu::always_inline]] inline bool FirstOperand(const TKeptChain::TLink &first, TVariableBlock *globals,
                                                TVariableBlock *locals, double &a, TValueKind &ka)
{
    if (first.source == TKeptChain::Element)
        return ElementOperand(first, globals, locals, a, ka);
    WordBySource(first.source, first.value, first.cell, globals, locals, a, ka);
    return true;
}

inline constexpr int Sources = TKeptChain::Sources;

// An operand by its kind in a chain's shape (TKeptChain::OperandKinds), read as Operand reads it by
// its source; false where an element cannot be read.
template <int Kind>
[[gnu::always_inline]] inline bool KindOperand(const TKeptChain::TLink &link, TVariableBlock *globals,
                                               TVariableBlock *locals, double &v, TValueKind &k)
{
    if constexpr (Kind == TKeptChain::LiteralKind) {
        v = link.value;
        k = KindInteger;
    } else if constexpr (Kind == TKeptChain::WholeKind) {
        v = (link.source == 1 ? globals : locals)->ints[link.cell].value;
        k = KindInteger;
    } else if constexpr (Kind == TKeptChain::RealKind) {
        v = (link.source == 2 ? globals : locals)->reals[link.cell].value;
        k = KindReal;
    } else {
        return ElementOperand(link, globals, locals, v, k);
    }
    return true;
}

// A chain of one operand, as the walk computes it: the operand is the value.
template <int Kind>
[[gnu::always_inline]] inline bool OneOperand(const TKeptChain &chain, TVariableBlock *globals,
                                              TVariableBlock *locals, double &value, TValueKind &kind)
{
    double a = 0;
    TValueKind ka = KindInteger;
    if (!KindOperand<Kind>(chain.link[0], globals, locals, a, ka))
        return false;
    value = a;
    kind = ka;
    return ka != KindBad;
}

// A chain of two operands joined by the operator of the case, as the walk computes it: the first
// read, the second read, then the operator.
template <int First, int OpCase, int Second>
[[gnu::always_inline]] inline bool TwoOperands(const TKeptChain &chain, TEvaluationErrors &errors,
                                               TVariableBlock *globals, TVariableBlock *locals, double &value,
                                               TValueKind &kind)
{
    double a = 0;
    TValueKind ka = KindInteger;
    if (!KindOperand<First>(chain.link[0], globals, locals, a, ka))
        return false;
    double b = 0;
    TValueKind kb = KindInteger;
    if (!KindOperand<Second>(chain.link[1], globals, locals, b, kb))
        return false;
    Apply<OpCase>(errors, chain.link[1].op, a, ka, b, kb);
    value = a;
    kind = ka;
    return ka != KindBad;
}

// The blocks a chain reads, as the run has them: false where one it reads is gone. The globals
// are there in every run: only a chain that reads them asks.
[[gnu::always_inline]] inline bool ChainBlocks(const TKeptChain &chain, TVariablesState &variables,
                                               TVariableBlock *&globals, TVariableBlock *&locals)
{
    globals = variables.GlobalVariables.get();
    locals = nullptr;
    if (chain.locals) {
        locals = CurrentLocals();
        if (!locals) [[unlikely]]
            return false;
    }
    return !(chain.globals && !globals);
}

// The walk over a chain's links, its blocks there.
[[gnu::always_inline]] inline bool WalkKeptChain(const TKeptChain &chain, TEvaluationErrors &errors,
                                                 TVariableBlock *globals, TVariableBlock *locals, double &value,
                                                 TValueKind &kind)
{
    double a = 0;
    TValueKind ka = KindInteger;
    // The term being computed, of operators that bind tighter than the one that will join it.
    double t = 0;
    TValueKind kt = KindInteger;
    if (!FirstOperand(chain.link[0], globals, locals, a, ka)) [[unlikely]]
        return false;
    const TKeptChain::TLink *link = chain.link.data() + 1;
    const TKeptChain::TLink *const end = chain.link.data() + chain.links;
    for (; link != end; ++link) {
        bool read = true;
        switch (link->dispatch) {
#define TAMRIE_CHAIN_CASE(base, mode, o, source)                                                                       \
    case (base) + (o) * Sources + (source):                                                                            \
        read = Join<(mode), (o), (source)>(errors, *link, globals, locals, a, ka, t, kt);                              \
        break;
#define TAMRIE_CHAIN_LINK(base, mode, o)                                                                               \
    TAMRIE_CHAIN_CASE(base, mode, o, 0)                                                                                \
    TAMRIE_CHAIN_CASE(base, mode, o, 1)                                                                                \
    TAMRIE_CHAIN_CASE(base, mode, o, 2)                                                                                \
    TAMRIE_CHAIN_CASE(base, mode, o, 3)                                                                                \
    TAMRIE_CHAIN_CASE(base, mode, o, 4)                                                                                \
    TAMRIE_CHAIN_CASE(base, mode, o, 5)
#define TAMRIE_CHAIN_MODE(base, mode)                                                                                  \
    TAMRIE_CHAIN_LINK(base, mode, 0)                                                                                   \
    TAMRIE_CHAIN_LINK(base, mode, 1)                                                                                   \
    TAMRIE_CHAIN_LINK(base, mode, 2)                                                                                   \
    TAMRIE_CHAIN_LINK(base, mode, 3)                                                                                   \
    TAMRIE_CHAIN_LINK(base, mode, 4)                                                                                   \
    TAMRIE_CHAIN_LINK(base, mode, 5)                                                                                   \
    TAMRIE_CHAIN_LINK(base, mode, 6)                                                                                   \
    TAMRIE_CHAIN_LINK(base, mode, 7)                                                                                   \
    TAMRIE_CHAIN_CASE(base, mode, TKeptChain::ModuloByLiteral, 0)
            TAMRIE_CHAIN_MODE(0, TKeptChain::JoinValue)
            TAMRIE_CHAIN_MODE(TKeptChain::TermCases, TKeptChain::JoinTerm)
            TAMRIE_CHAIN_CASE(TKeptChain::OpenCases, TKeptChain::OpenTerm, 0, 0)
            TAMRIE_CHAIN_CASE(TKeptChain::OpenCases, TKeptChain::OpenTerm, 0, 1)
            TAMRIE_CHAIN_CASE(TKeptChain::OpenCases, TKeptChain::OpenTerm, 0, 2)
            TAMRIE_CHAIN_CASE(TKeptChain::OpenCases, TKeptChain::OpenTerm, 0, 3)
            TAMRIE_CHAIN_CASE(TKeptChain::OpenCases, TKeptChain::OpenTerm, 0, 4)
            TAMRIE_CHAIN_CASE(TKeptChain::OpenCases, TKeptChain::OpenTerm, 0, 5)
#undef TAMRIE_CHAIN_MODE
#undef TAMRIE_CHAIN_LINK
#undef TAMRIE_CHAIN_CASE
#define TAMRIE_CHAIN_CLOSE(o)                                                                                          \
    case TKeptChain::CloseCases + (o):                                                                                 \
        Apply<(o)>(errors, link->op, a, ka, t, kt);                                                                    \
        break;
            TAMRIE_CHAIN_CLOSE(0)
            TAMRIE_CHAIN_CLOSE(1)
            TAMRIE_CHAIN_CLOSE(2)
            TAMRIE_CHAIN_CLOSE(3)
            TAMRIE_CHAIN_CLOSE(4)
            TAMRIE_CHAIN_CLOSE(5)
            TAMRIE_CHAIN_CLOSE(6)
            TAMRIE_CHAIN_CLOSE(7)
#undef TAMRIE_CHAIN_CLOSE
        default:
            __builtin_unreachable();
        }
        if (!read) [[unlikely]]
            return false;
    }
    value = a;
    kind = ka;
    return ka != KindBad;
}

} // namespace kept_chain_detail

// A kept chain computed as ComputeKeptExpression computes its reading: the same operands read in
// the same order and the same operator routine, with the same reports of its operators; false
// where that gives no value (a block it reads is gone, before any operator ran; an element it
// cannot read; a fault). Inline, so that the statement computing it keeps its values in registers;
// each link goes straight to the code of its operator and operand.
[[gnu::always_inline]] inline bool ComputeKeptChain(const TKeptChain &chain, TEvaluationErrors &errors,
                                                    TVariablesState &variables, double &value, TValueKind &kind)
{
    using namespace kept_chain_detail;
    TVariableBlock *globals = nullptr;
    TVariableBlock *locals = nullptr;
    if (!ChainBlocks(chain, variables, globals, locals)) [[unlikely]]
        return false;
    return WalkKeptChain(chain, errors, globals, locals, value, kind);
}

// ComputeKeptChain where the chain has a shape (TKeptChain::shape), computed with the code for the
// kinds of its operands, which reads the same operands in the same order and joins them with the
// same operator routine. Only the statements that run most have it: an assignment's value and an
// element's index and value.
// The blocks are the run's globals and the current helper's locals as they are now (null where
// there are none), which a run of steps that calls no helper and declares nothing looks up once.
[[gnu::always_inline]] inline bool ComputeKeptShapedChainIn(const TKeptChain &chain, TEvaluationErrors &errors,
                                                            TVariableBlock *globals, TVariableBlock *locals,
                                                            double &value, TValueKind &kind)
{
    using namespace kept_chain_detail;
    if ((chain.locals && !locals) || (chain.globals && !globals)) [[unlikely]]
        return false;
    // A chain of no shape is walked as ComputeKeptChain walks it, asked first so that it pays no
    // more than it did there.
    if (chain.shape == 0)
        return WalkKeptChain(chain, errors, globals, locals, value, kind);
    switch (chain.shape) {
#define TAMRIE_SHAPE_ONE(k)                                                                                            \
    case TKeptChain::OneOperandShapes + (k):                                                                           \
        return OneOperand<(k)>(chain, globals, locals, value, kind);
#define TAMRIE_SHAPE_TWO(first, o, second)                                                                             \
    case TKeptChain::TwoOperandShape((first), (o), (second)):                                                          \
        return TwoOperands<(first), (o), (second)>(chain, errors, globals, locals, value, kind);
#define TAMRIE_SHAPE_OP(first, o)                                                                                      \
    TAMRIE_SHAPE_TWO(first, o, TKeptChain::LiteralKind)                                                                \
    TAMRIE_SHAPE_TWO(first, o, TKeptChain::WholeKind)                                                                  \
    TAMRIE_SHAPE_TWO(first, o, TKeptChain::RealKind)                                                                   \
    TAMRIE_SHAPE_TWO(first, o, TKeptChain::ElementKind)
#define TAMRIE_SHAPE_FIRST(first)                                                                                      \
    TAMRIE_SHAPE_ONE(first)                                                                                            \
    TAMRIE_SHAPE_OP(first, 1)                                                                                          \
    TAMRIE_SHAPE_OP(first, 2)                                                                                          \
    TAMRIE_SHAPE_OP(first, 3)                                                                                          \
    TAMRIE_SHAPE_TWO(first, TKeptChain::ModuloByLiteral, TKeptChain::LiteralKind)
        TAMRIE_SHAPE_FIRST(TKeptChain::LiteralKind)
        TAMRIE_SHAPE_FIRST(TKeptChain::WholeKind)
        TAMRIE_SHAPE_FIRST(TKeptChain::RealKind)
        TAMRIE_SHAPE_FIRST(TKeptChain::ElementKind)
#undef TAMRIE_SHAPE_FIRST
#undef TAMRIE_SHAPE_OP
#undef TAMRIE_SHAPE_TWO
#undef TAMRIE_SHAPE_ONE
    default:
        return WalkKeptChain(chain, errors, globals, locals, value, kind);
    }
}

[[gnu::always_inline]] inline bool ComputeKeptShapedChain(const TKeptChain &chain, TEvaluationErrors &errors,
                                                          TVariablesState &variables, double &value,
                                                          TValueKind &kind)
{
    using namespace kept_chain_detail;
    TVariableBlock *globals = nullptr;
    TVariableBlock *locals = nullptr;
    if (!ChainBlocks(chain, variables, globals, locals)) [[unlikely]]
        return false;
    return ComputeKeptShapedChainIn(chain, errors, globals, locals, value, kind);
}

// ComputeKeptExpression into values of their own, whose addresses leave the routine: the caller's
// stay in registers, as a chain's do.
[[gnu::always_inline]] inline bool ComputeKeptExpressionApart(const TFastCacheEntry &entry, double &value,
                                                              TValueKind &kind)
{
    double v = 0;
    TValueKind k = KindInteger;
    const bool computed = ComputeKeptExpression(entry, v, k);
    value = v;
    kind = k;
    return computed;
}

// A kept reading computed through its chain where it is one (chain.links not 0), by
// ComputeKeptExpression where not: the same value either way.
[[gnu::always_inline]] inline bool ComputeKeptValue(const TFastCacheEntry &entry, const TKeptChain &chain,
                                                    TEvaluationErrors &errors, TVariablesState &variables,
                                                    double &value, TValueKind &kind)
{
    if (chain.links != 0)
        return ComputeKeptChain(chain, errors, variables, value, kind);
    return ComputeKeptExpressionApart(entry, value, kind);
}

// ComputeKeptValue with ComputeKeptShapedChainIn for the chain, the blocks given.
[[gnu::always_inline]] inline bool ComputeKeptShapedValueIn(const TFastCacheEntry &entry, const TKeptChain &chain,
                                                            TEvaluationErrors &errors, TVariableBlock *globals,
                                                            TVariableBlock *locals, double &value, TValueKind &kind)
{
    if (chain.links != 0)
        return ComputeKeptShapedChainIn(chain, errors, globals, locals, value, kind);
    return ComputeKeptExpressionApart(entry, value, kind);
}

// ComputeKeptValue with ComputeKeptShapedChain for the chain.
[[gnu::always_inline]] inline bool ComputeKeptShapedValue(const TFastCacheEntry &entry, const TKeptChain &chain,
                                                          TEvaluationErrors &errors, TVariablesState &variables,
                                                          double &value, TValueKind &kind)
{
    if (chain.links != 0)
        return ComputeKeptShapedChain(chain, errors, variables, value, kind);
    return ComputeKeptExpressionApart(entry, value, kind);
}

} // namespace tamrie
