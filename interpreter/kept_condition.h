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

// The switch's cases of the links a short chain holds (JoinValue links only): the operator cases
// by their sources, and the remainder by a literal.
inline constexpr uint8_t ShortChainCases = TKeptChain::ModuloByLiteral * kept_chain_detail::Sources + 1;

// A link of the operator case and operand source given joined to the value so far, then done
// told the outcome: a comparison of two whole numbers its truth (done.Compared), as FastBinary
// gives it (the whole number 1 or 0), any other link the value and kind it gave (done).
template <int OpCase, int Source, class Done>
[[gnu::always_inline]] inline auto LinkThen(TEvaluationErrors &errors, const TKeptChain::TLink &link,
                                            TVariableBlock *globals, TVariableBlock *locals, double &a,
                                            TValueKind &ka, Done &done)
{
    using namespace kept_chain_detail;
    constexpr bool comparison = OpCase >= 4 && OpCase <= 6;
    static_assert(!comparison || (ChainCases[3] == CmdEqual && ChainCases[4] == CmdLess &&
                                  ChainCases[5] == CmdGreater));
    if constexpr (comparison) {
        double b = 0;
        TValueKind kb = KindInteger;
        Operand<Source>(link, globals, locals, b, kb);
        if (ka == KindInteger && kb == KindInteger) {
            errors.TrappedErrorNumber = 0;
            return done.Compared(OpCase == 4 ? a == b : OpCase == 5 ? a < b : a > b, a, ka);
        }
        Apply<OpCase>(errors, link.op, a, ka, b, kb);
    } else {
        // A value join reads no term.
        double t = 0;
        TValueKind kt = KindInteger;
        Join<TKeptChain::JoinValue, OpCase, Source>(errors, link, globals, locals, a, ka, t, kt);
    }
    return done(a, ka);
}

// One link of the chain joined to the value so far, as the walk of ComputeKeptChain joins it, then
// done told the outcome (LinkThen) in the link's own case, where the compiler sees what its
// operator gave.
template <class Done>
[[gnu::always_inline]] inline auto JoinLinkThen(TEvaluationErrors &errors, const TKeptChain::TLink &link,
                                                TVariableBlock *globals, TVariableBlock *locals, double &a,
                                                TValueKind &ka, Done &done)
{
    using namespace kept_chain_detail;
    // A short chain's links are no others (ShortChainCases). The mask and the cases past them up to
    // it, which go as another case goes, tell the switch every value it may see: it then needs no
    // test of its range.
    static_assert(ShortChainCases == 49);
    switch (link.dispatch & 63u) {
#define TAMRIE_CONDITION_CASE(o, source)                                                                               \
    case (o) * Sources + (source):                                                                                     \
        return LinkThen<(o), (source)>(errors, link, globals, locals, a, ka, done);
#define TAMRIE_CONDITION_LINK(o)                                                                                       \
    TAMRIE_CONDITION_CASE(o, 0)                                                                                        \
    TAMRIE_CONDITION_CASE(o, 1)                                                                                        \
    TAMRIE_CONDITION_CASE(o, 2)                                                                                        \
    TAMRIE_CONDITION_CASE(o, 3)                                                                                        \
    TAMRIE_CONDITION_CASE(o, 4)
        TAMRIE_CONDITION_LINK(0)
        TAMRIE_CONDITION_LINK(1)
        TAMRIE_CONDITION_LINK(2)
        TAMRIE_CONDITION_LINK(3)
        TAMRIE_CONDITION_LINK(4)
        TAMRIE_CONDITION_LINK(5)
        TAMRIE_CONDITION_LINK(6)
        TAMRIE_CONDITION_LINK(7)
        TAMRIE_CONDITION_CASE(TKeptChain::ModuloByLiteral, 0)
#undef TAMRIE_CONDITION_LINK
#undef TAMRIE_CONDITION_CASE
    // The cases past them.
    case 49: case 50: case 51: case 52: case 53: case 54: case 55: case 56:
    case 57: case 58: case 59: case 60: case 61: case 62: case 63:
        return LinkThen<0, 0>(errors, link, globals, locals, a, ka, done);
    default:
        __builtin_unreachable();
    }
}

// What a link before the last does with its outcome: the value so far is its value.
struct TValueSoFar {
    void operator()(double, TValueKind) const {}
    void Compared(bool truth, double &a, TValueKind &ka) const
    {
        a = truth ? 1 : 0;
        ka = KindInteger;
    }
};

// One link of the chain joined to the value so far.
[[gnu::always_inline]] inline void JoinLink(TEvaluationErrors &errors, const TKeptChain::TLink &link,
                                            TVariableBlock *globals, TVariableBlock *locals, double &a, TValueKind &ka)
{
    TValueSoFar done;
    JoinLinkThen(errors, link, globals, locals, a, ka, done);
}

// The variable blocks a chain reads, looked up where it reads them.
struct TBlocksLookedUp {
    TVariablesState &variables;
    TVariableBlock *Globals() const { return variables.GlobalVariables.get(); }
    TVariableBlock *Locals() const { return CurrentLocals(); }
};

// The same blocks where the caller has looked them up already.
struct TBlocksAtHand {
    TVariableBlock *globals;
    TVariableBlock *locals;
    TVariableBlock *Globals() const { return globals; }
    TVariableBlock *Locals() const { return locals; }
};

// The chain of Joins + 1 links, as ComputeKeptChain computes it, then done told the last link's
// outcome in its case; done.Gone() where a block it reads is gone.
template <int Joins, class Done, class Blocks>
[[gnu::always_inline]] inline auto ShortChainThen(const TKeptChain &chain, TEvaluationErrors &errors, Done &done,
                                                  const Blocks &blocks)
{
    using namespace kept_chain_detail;
    TVariableBlock *const globals = chain.globals ? blocks.Globals() : nullptr;
    TVariableBlock *const locals = chain.locals ? blocks.Locals() : nullptr;
    if ((chain.globals && !globals) || (chain.locals && !locals)) [[unlikely]]
        return done.Gone();
    double a = 0;
    TValueKind ka = KindInteger;
    // A chain of value joins has no element to fail on.
    WordBySource(chain.link[0].source, chain.link[0].value, chain.link[0].cell, globals, locals, a, ka);
    if constexpr (Joins > 1)
        JoinLink(errors, chain.link[1], globals, locals, a, ka);
    if constexpr (Joins > 2)
        JoinLink(errors, chain.link[2], globals, locals, a, ka);
    return JoinLinkThen(errors, chain.link[Joins], globals, locals, a, ka, done);
}

// A condition's truth where its value is a number, as a short chain gives it.
enum class TTruth : uint8_t { None, False, True };

// The truth of a condition's value where it is a number (a whole number's is its whole part's: no
// fraction below 1 counts, a NaN does); None for any other value.
[[gnu::always_inline]] inline TTruth NumberTruth(double value, TValueKind kind)
{
    if (kind != KindInteger && kind != KindReal)
        return TTruth::None;
    return (kind == KindInteger ? !(std::fabs(value) < 1.0) : value != 0) ? TTruth::True : TTruth::False;
}

// The last link's outcome as ComputeKeptCondition gives it.
struct TConditionValue {
    double &value;
    TValueKind &kind;
    bool Gone() const { return false; }
    bool operator()(double a, TValueKind ka) const
    {
        value = a;
        kind = ka;
        return ka != KindBad;
    }
    bool Compared(bool truth, double &, TValueKind &) const
    {
        value = truth ? 1 : 0;
        kind = KindInteger;
        return true;
    }
};

// The last link's outcome as KeptConditionTruth gives it.
struct TConditionTruth {
    TTruth Gone() const { return TTruth::None; }
    TTruth operator()(double a, TValueKind ka) const { return NumberTruth(a, ka); }
    TTruth Compared(bool holds, double &, TValueKind &) const { return holds ? TTruth::True : TTruth::False; }
};

} // namespace kept_condition_detail

// ComputeKeptValue of a condition's kept reading, its chain of two to four links written out.
[[gnu::always_inline]] inline bool ComputeKeptCondition(const TFastCacheEntry &entry, const TKeptChain &chain,
                                                        TEvaluationErrors &errors, TVariablesState &variables,
                                                        double &value, TValueKind &kind)
{
    using namespace kept_condition_detail;
    if (!chain.valueJoinsOnly)
        return ComputeKeptValue(entry, chain, errors, variables, value, kind);
    TConditionValue done{value, kind};
    switch (chain.links) {
    case 2:
        return ShortChainThen<1>(chain, errors, done, TBlocksLookedUp{variables});
    case 3:
        return ShortChainThen<2>(chain, errors, done, TBlocksLookedUp{variables});
    case 4:
        return ShortChainThen<3>(chain, errors, done, TBlocksLookedUp{variables});
    default:
        return ComputeKeptValue(entry, chain, errors, variables, value, kind);
    }
}

// The truth of a condition's kept reading where its value is a number, as ComputeKeptCondition
// computes the value; false where it gives none or no number. A short chain's truth is taken in
// its last link's case, where a comparison's truth is its outcome.
// blocks: the variable blocks a short chain reads, looked up where it reads them
// (kept_condition_detail::TBlocksLookedUp) or by the caller (TBlocksAtHand).
template <class Blocks>
[[gnu::always_inline]] inline bool KeptConditionTruth(const TFastCacheEntry &entry, const TKeptChain &chain,
                                                      TEvaluationErrors &errors, TVariablesState &variables,
                                                      bool &truth, const Blocks &blocks)
{
    using namespace kept_condition_detail;
    TConditionTruth done;
    TTruth t = TTruth::None;
    switch (chain.valueJoinsOnly ? chain.links : 0) {
    case 2:
        t = ShortChainThen<1>(chain, errors, done, blocks);
        break;
    case 3:
        t = ShortChainThen<2>(chain, errors, done, blocks);
        break;
    case 4:
        t = ShortChainThen<3>(chain, errors, done, blocks);
        break;
    default: {
        double value = 0;
        TValueKind kind = KindInteger;
        if (ComputeKeptValue(entry, chain, errors, variables, value, kind))
            t = NumberTruth(value, kind);
        break;
    }
    }
    truth = t == TTruth::True;
    return t != TTruth::None;
}

// The same with the blocks looked up where the chain reads them.
[[gnu::always_inline]] inline bool KeptConditionTruth(const TFastCacheEntry &entry, const TKeptChain &chain,
                                                      TEvaluationErrors &errors, TVariablesState &variables,
                                                      bool &truth)
{
    return KeptConditionTruth(entry, chain, errors, variables, truth,
                              kept_condition_detail::TBlocksLookedUp{variables});
}

} // namespace tamrie
