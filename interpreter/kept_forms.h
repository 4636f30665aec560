// The statements of a run as their first reading kept them. The program's words change only at
// the compaction that starts a run and at the restores that end it, so a statement read once in
// effect mode can be carried out in later rounds from what that reading found: the places of its
// parts, its readings, its block's first word. The table is the run's own (it lives in the run's
// number state), indexed by the statement's compacted position, made for one revision of the
// program and dropped when the revision changes; where it cannot be had (no memory), every
// statement takes the general path.
#pragma once

#include <array>
#include <new>
#include <cstdint>
#include <vector>

#include "core/document.h"
#include "interpreter/helper_labels.h"
#include "interpreter/numbers.h"
#include "interpreter/token_reader.h"
#include "platform/state.h"

namespace tamrie {

// The kinds of statement with a kept form, the pass over an if's statement after a false
// condition and the block an if's round begins behind it (both kept in the if's form). Each can be
// turned off on its own (the tests compare every kind's kept form with the general path).
enum class TKeptKind : uint8_t { WhileHead, ForHead, Assignment, If, IfPass, Parameter, ElsePass, HelperCall, ElementAssignment, BlockEnd, RepeatStart, IfBlock, Count };
inline constexpr size_t KeptKindCount = static_cast<size_t>(TKeptKind::Count);

// An if statement whose condition the short path read: the condition's reading and the word the
// reader stands on behind it.
struct TKeptIf {
    int32_t argumentsEnd = 0;
    // The word behind the condition may be an empty one, which a true condition passes over.
    bool lineEndsBehind = true;
    // Where a false condition leaves the reader once the statement behind it, the line ends and
    // an else are passed over, and where that pass left the number's start: -1 not passed over
    // yet, -2 passed over each time (words whose passing may depend on the run's state). The pass
    // is kept only from a nesting depth no deeper than the first pass's, so the nesting budget it
    // needs is there.
    int32_t skipEnd = -1;
    int32_t skipNumberStart = 0;
    int32_t skipDepth = 0;
    // The word a true condition leaves the reader on and the one its kept pass does, where the
    // reader's inline reading gives its class and it is the next command as it stands (no double
    // zero): the code and the class, or NoKeptWord where the reader reads it.
    static constexpr uint8_t NoKeptWord = NotInlineClass;
    TIconCode behindWord = 0;
    uint8_t behindClass = NoKeptWord;
    TIconCode skipWord = 0;
    uint8_t skipClass = NoKeptWord;
    // Where either word is a block's bracket and the word behind it is one the reader reads inline,
    // that word, kept as those are, and the bracket is kept here instead (the word and class above
    // no kept word): the block that runs once is begun in the if's own round.
    TIconCode behindBlockWord = 0;
    uint8_t behindBlockClass = NoKeptWord;
    TIconCode skipBlockWord = 0;
    uint8_t skipBlockClass = NoKeptWord;
    TFastCacheEntry condition;
    // The condition flat, where its reading is a chain of operands and operators.
    TKeptChain chain;
};

// The pass over an else's statement, met as a statement once the if's own statement has run:
// where it leaves the reader and the number's start, as TKeptIf keeps the pass after a false
// condition.
struct TKeptElse {
    int32_t end = -1;
    int32_t numberStart = 0;
    int32_t depth = 0;
    // The word the pass leaves the reader on, as TKeptIf keeps the one behind its pass.
    TIconCode endWord = 0;
    uint8_t endClass = NotInlineClass;
};

// A plain assignment as TKeptAssignment records it, with its value's reading kept beside it; so is
// a helper's local given a number in a call.
struct TKeptAssignmentForm {
    TKeptAssignment head;
    TFastCacheEntry value;
    // The value as a chain, where it is one: computed inline, as the kept if computes its condition.
    TKeptChain chain;
    // The variable told apart once: a helper's local or a global, a real or a whole number, and
    // its cell's index in the block, and its mark among the block's marks of its kind (the word
    // and the bit in it).
    bool local = false;
    bool real = false;
    uint16_t cell = 0;
    uint8_t markWord = 0;
    uint64_t markBit = 0;
};

// A helper call whose label is a number written in digits, as its first readings found it: the
// call statement or a helper called for a value (the frame's kind it was kept for), the label's
// reading, the parameters given a number in their order (the run's kept parameter forms), the
// words the binding passes over, and where the label table found the helper.
struct TKeptHelperCall {
    static constexpr size_t MaxParameters = 8;
    uint8_t callKind = 0;
    // Where the label's reading leaves the number's start, and the word behind the label.
    int32_t labelLastOperand = 0;
    int32_t labelEnd = 0;
    // The arguments in brackets.
    bool bracket = false;
    // The first parameter's word, where the general binding begins when parameters are not kept.
    int32_t firstArgument = 0;
    // The parameters' forms, by their index in the assignments' list, with the slot each gives
    // a value (a whole number or a real local).
    struct TParameter {
        uint32_t form = 0;
        uint16_t slot = 0;
        bool real = false;
        // A value of one operand: the blocks its chain reads and its link, copied out of the
        // parameter's form, so that the binding reads the call's form alone.
        bool globals = false;
        bool locals = false;
        TKeptChain::TLink operand;
    };
    uint8_t parameters = 0;
    std::array<TParameter, MaxParameters> parameterForms{};
    // Every kept parameter's value is of one operand, and where the last one's reading leaves the
    // number's start.
    bool oneOperandValues = true;
    int32_t parametersNumberStart = 0;
    // Those slots as a block's marks of its whole-number and real slots hold them.
    std::array<uint64_t, 3> intSlots{};
    std::array<uint64_t, 3> realSlots{};
    // The word the general binding goes on from after the kept parameters (one it does not keep,
    // or the words behind them that are no bracket it expects); -1 where the kept parameters end
    // the arguments, the reader then standing on returnPos.
    int32_t rest = -1;
    int32_t returnPos = 0;
    THelperStart helper;
    // The word the reader stands on at returnPos and at the helper's first word, where the
    // reader's inline reading gives its class: the code and the class, or NoKeptWord where the
    // reader reads it.
    static constexpr uint8_t NoKeptWord = NotInlineClass;
    TIconCode returnWord = 0;
    uint8_t returnClass = NoKeptWord;
    TIconCode entryWord = 0;
    uint8_t entryClass = NoKeptWord;
};

// An assignment to an element of a one-dimensional numeric array, `array[index] op value`, as its
// reading found it: the index's reading and the value's. The array itself is looked up every
// round (it may be declared anew, and the index fall outside it).
struct TKeptElementAssignment {
    int32_t pos = -1;
    TIconCode array = 0;
    // The word the statement's reading ends on, and the TAssignOperator.
    int32_t end = 0;
    int16_t op = -1;
    TFastCacheEntry index;
    TFastCacheEntry value;
    // Both as chains where they are ones.
    TKeptChain indexChain;
    TKeptChain valueChain;
};

// A counted repeat whose count is digits alone, as its first reading found it: the count, and the
// word behind the digits, a block's bracket or the one statement repeated.
struct TKeptRepeatStart {
    int32_t pos = -1;
    int32_t count = 0;
    int32_t follower = 0;
    bool block = false;
    // The word the reader stands on once the repeat is begun, where the reader's inline reading
    // classifies it: its code and class, or NotInlineClass where the reader reads it.
    TIconCode startCode = 0;
    uint8_t startClass = NotInlineClass;
};

struct TKeptForms {
    // What each compacted position holds: 0 nothing tried yet, NotKept a statement the general
    // path carries out, otherwise the kind (high byte) and the form's number in its kind's list
    // plus one.
    static constexpr uint32_t NotKept = 0xffffffffu;
    std::vector<uint32_t> at;
    // The program's revision the table was made for, and whether it was made; the entries' first
    // and their count, for the lookup every statement makes.
    uint32_t revision = 0;
    bool made = false;
    uint32_t *entries = nullptr;
    uint32_t entryCount = 0;
    // No memory for the table: every statement goes the general way.
    bool unavailable = false;
    std::vector<TLoopHeadForm> heads;
    std::vector<TKeptAssignmentForm> assignments;
    std::vector<TKeptIf> ifs;
    std::vector<TKeptElse> elses;
    std::vector<TKeptHelperCall> calls;
    std::vector<TKeptElementAssignment> elements;
    std::vector<TKeptRepeatStart> repeats;
    // Every kind on unless a test turns it off.
    std::array<bool, KeptKindCount> on = [] {
        std::array<bool, KeptKindCount> all{};
        all.fill(true);
        return all;
    }();
    // Rounds carried out from a kept form, by kind (for the tests and the benchmark).
    std::array<uint64_t, KeptKindCount> rounds{};
};

inline TKeptForms &KeptForms() { return Current<TKeptForms>(); }

// The entry of the table for the statement at pos past KeptFormAt's common case: the table made
// (anew when the program's revision is not the one it was made for) or found missing. Null where
// there is no table (no memory, a position outside the program) or the kind is off.
uint32_t *KeptEntryAtSlow(int32_t pos, TKeptKind kind);

// The kind a table entry holds, and its form's index. The kind is stored plus one, so that neither
// an entry not tried (0) nor NotKept reads as a kind.
inline TKeptKind KeptEntryKind(uint32_t entry) { return static_cast<TKeptKind>((entry >> 24) - 1u); }
inline size_t KeptEntryIndex(uint32_t entry) { return (entry & 0xffffffu) - 1u; }
inline uint32_t KeptEntry(TKeptKind kind, size_t index)
{
    return ((static_cast<uint32_t>(kind) + 1u) << 24) | static_cast<uint32_t>(index + 1);
}

// Adds a form to its kind's list and records it at entry; false (nothing recorded, the entry left
// to be tried again) when there is no memory for it.
template <class T>
bool AddKeptForm(std::vector<T> &list, uint32_t &entry, TKeptKind kind, const T &form)
{
    if (list.size() >= 0xffffffu)
        return false;
    try {
        list.push_back(form);
    } catch (const std::bad_alloc &) {
        return false;
    }
    entry = KeptEntry(kind, list.size() - 1);
    return true;
}

// The form of the kind kept for the statement at pos in its kind's list, made by keep(made) the
// first time the statement is met: keep gives 1 kept, 0 not yet (its readings are made by the
// general path this time; the next time tries again), -1 never (the general path reads it each
// time). Null where the general path must read the words.
// revision() gives the program's revision, where the caller has the document at hand.
template <class T, class Keep, class Revision>
[[gnu::always_inline]] inline const T *KeptFormAt(TKeptForms &forms, std::vector<T> &list, int32_t pos,
                                                  TKeptKind kind, Keep keep, Revision revision)
{
    // Every statement a kept form may stand for asks here first, so the common cases are inline.
    uint32_t *entry = nullptr;
    if (static_cast<uint32_t>(pos) < forms.entryCount) [[likely]] {
        const uint32_t found = forms.entries[pos];
        // Asked only where a form is to be run or made, so that NotKept costs no more than its load.
        const auto current = [&] {
            return forms.revision == revision() && forms.on[static_cast<size_t>(kind)];
        };
        if (KeptEntryKind(found) == kind) [[likely]] {
            if (current()) [[likely]]
                return &list[KeptEntryIndex(found)];
        } else if (found != 0) {
            // NotKept (whose kind is no kind) and a form of another kind both go the general way,
            // which is right for any revision of the program and with any kind off: they need no
            // further asking.
            return nullptr;
        } else if (current()) {
            entry = forms.entries + pos;
        }
    }
    if (!entry) {
        entry = KeptEntryAtSlow(pos, kind);
        if (!entry)
            return nullptr;
        if (KeptEntryKind(*entry) == kind)
            return &list[KeptEntryIndex(*entry)];
    }
    if (KeptEntryKind(*entry) != kind) [[unlikely]] {
        if (*entry != 0)
            return nullptr;
        T made;
        const int kept = keep(made);
        if (kept < 0)
            *entry = TKeptForms::NotKept;
        if (kept <= 0 || !AddKeptForm(list, *entry, kind, made))
            return nullptr;
    }
    return &list[KeptEntryIndex(*entry)];
}

// The form of the kind the table holds for the statement at pos where it was kept for the program
// as it stands (revision) and the kind is on: the look-up a step makes at every round, inline.
// Null where not; KeptFormAt then makes it, looks it up anew or leaves it to the general path.
template <class T>
[[gnu::always_inline]] inline const T *KeptFormHeldAt(const TKeptForms &forms, const std::vector<T> &list,
                                                      int32_t pos, TKeptKind kind, uint32_t revision)
{
    if (static_cast<uint32_t>(pos) < forms.entryCount) [[likely]] {
        const uint32_t found = forms.entries[pos];
        if (KeptEntryKind(found) == kind && forms.revision == revision && forms.on[static_cast<size_t>(kind)])
            [[likely]]
            return &list[KeptEntryIndex(found)];
    }
    return nullptr;
}

// The same with the current document's revision.
template <class T, class Keep>
[[gnu::always_inline]] inline const T *KeptFormAt(TKeptForms &forms, std::vector<T> &list, int32_t pos,
                                                  TKeptKind kind, Keep keep)
{
    return KeptFormAt(forms, list, pos, kind, keep, [] { return Document().ProgramRevision; });
}

// Whether the table holds a form of the kind for the statement at pos, which the step may then
// carry out without the dispatch; the form's own lookup asks the rest (revision, switch).
inline bool KeptFormOfKindAt(const TKeptForms &forms, int32_t pos, TKeptKind kind)
{
    return static_cast<uint32_t>(pos) < forms.entryCount && KeptEntryKind(forms.entries[pos]) == kind;
}

// Whether KeptFormAt may give a form of the kind for the statement at pos: the table holds one,
// the entry is not tried yet, or the table does not reach pos (KeptFormAt makes it). A reader that
// looks up the run's states for its form asks this first, so that a statement read each time
// costs no lookup.
inline bool KeptFormMayBeAt(const TKeptForms &forms, int32_t pos, TKeptKind kind)
{
    if (static_cast<uint32_t>(pos) >= forms.entryCount)
        return true;
    const uint32_t entry = forms.entries[pos];
    return entry == 0 || KeptEntryKind(entry) == kind;
}

// Every form dropped, the memory given back (the program is restored; the run's end).
void DropKeptForms();

inline void CountKeptRound(TKeptForms &forms, TKeptKind kind) { ++forms.rounds[static_cast<size_t>(kind)]; }

} // namespace tamrie
