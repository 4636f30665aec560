// The interpreter's entrance to numbers: every command or function that needs a number ends in
// ReadNumericExpression, which decides whether a number starts at RunPos, remembers where it
// started and computes it, either as a whole expression through the numeric tree or, when the
// tree asks for one leaf, as a single operand.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/command_codes.h"
#include "core/program_buffer.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/exp_tree.h"
#include "language/operand_reader.h"
#include "language/stack_guard.h"
#include "platform/state.h"

namespace tamrie {

// One expression the short path has read, kept so that reading it again at the same place
// costs no reading of its words: the words it was read from (with the word that ended it) and
// its operands and operators in the order they are computed.
struct TFastCacheStep {
    // 0 a literal (value), 1 a whole-number variable, 2 a real variable (slot, global or local),
    // 3 an operator (op), 4 the element of the array op whose index the operand on top is.
    uint8_t what;
    bool local;
    uint16_t slot;
    TIconCode op;
    double value;
};
// Only the first `words` codes and `steps` steps of an entry are read; the cache itself starts
// zeroed.
struct TFastCacheEntry {
    static constexpr int MaxWords = 16;
    int32_t pos = -1;
    int16_t words = 0;
    int16_t steps = 0;
    // Where the last operand stands, which a fault is shown at.
    int32_t lastOperand = 0;
    // Every word read was inside the readable words and without display flags: the codes are the
    // program's words as they stand, and are compared as one block.
    bool plain = false;
    // An array element is read: not in scan mode, where the tree reads those.
    bool hasArray = false;
    // 1 one operand, 2 two operands and their operator, 3 (a op b) op c, 4 a op (b op c), 0
    // anything else: the commonest shapes are computed without the walk over the steps. A kept
    // copy (KeptExpressionAt) may also have one of the array element's shapes of numbers.cpp.
    uint8_t shape = 0;
    std::array<TIconCode, MaxWords> codes;
    std::array<TFastCacheStep, MaxWords> rpn;
};
inline constexpr size_t TFastCacheEntryCount = 256;
using TFastExpressionCache = std::array<TFastCacheEntry, TFastCacheEntryCount>;

// A kept reading held flat, its operands and operators in the order the steps compute them, so
// that computing it needs no stack of values: each operator joins the value computed so far with
// the operand written right after it, as most conditions are (`(a * b) % 3 = 0`, `i < n`), or
// with a term of operators that bind tighter (`s + i % 7`, `a * b + c * d`), which is computed
// beside it first. An operand is a digit, a plain variable or an element of a one-dimensional
// array whose index is one of those. Nothing else of the reading is held: the reading itself
// stays beside it.
struct TKeptChain {
    struct TLink {
        // 0 a literal (value), 1 a whole-number and 2 a real global, 3 and 4 the same locals, 5 an
        // array element (Element).
        uint8_t source = 0;
        // What the link does with its operand (JoinValue, OpenTerm, JoinTerm, CloseTerm).
        uint8_t mode = 0;
        // The operator joining the operand (or the term) to the value before it (none for the first
        // and for a term's first operand), and which of the commonest it is (0 another,
        // ModuloByLiteral a remainder by a literal the 32-bit division takes), so that each is
        // computed with its own code.
        uint8_t opCase = 0;
        // The case of the computation's switch: the mode, opCase and source together.
        uint8_t dispatch = 0;
        // A variable's cell in its block (its slot - 1); an element's array among its block's
        // arrays of its kind.
        uint16_t cell = 0;
        // An element's index: its source (0 to 4 as above) and a variable's cell, the value being
        // a digit's; the array's kind and block (ElementReal, ElementLocal).
        uint8_t indexSource = 0;
        uint8_t element = 0;
        uint16_t indexCell = 0;
        TIconCode op = 0;
        double value = 0;
    };
    static constexpr uint8_t Element = 5;
    static constexpr uint8_t Sources = 6;
    static constexpr uint8_t ElementReal = 1;
    static constexpr uint8_t ElementLocal = 2;
    static constexpr uint8_t ModuloByLiteral = 8;
    static constexpr uint8_t OpCases = 9;
    // The value so far joined with the operand (the first operand: the value so far); a term
    // begun with the operand; the term joined with the operand; the value so far joined with the
    // term (no operand).
    static constexpr uint8_t JoinValue = 0;
    static constexpr uint8_t OpenTerm = 1;
    static constexpr uint8_t JoinTerm = 2;
    static constexpr uint8_t CloseTerm = 3;
    // Where the cases of each mode begin in the switch.
    static constexpr uint8_t TermCases = OpCases * Sources;
    static constexpr uint8_t OpenCases = 2 * OpCases * Sources;
    static constexpr uint8_t CloseCases = OpenCases + Sources;
    // 0: the reading is no such chain.
    uint8_t links = 0;
    // The variable blocks its operands read.
    bool globals = false;
    bool locals = false;
    // Every link joins the value so far to a digit or a plain variable: a condition's commonest
    // chain, which may be computed with its links written out.
    bool valueJoinsOnly = false;
    // A chain of one operand, or of two joined by a sum, a difference, a product or a remainder by
    // a literal, told apart once by the kinds of its operands, so that it is computed with code of
    // its own for them (0: any other chain). An operand's kind: a literal, a whole-number or a real
    // variable of either block, an element.
    static constexpr uint8_t LiteralKind = 0;
    static constexpr uint8_t WholeKind = 1;
    static constexpr uint8_t RealKind = 2;
    static constexpr uint8_t ElementKind = 3;
    static constexpr uint8_t OperandKinds = 4;
    static constexpr uint8_t OneOperandShapes = 1;
    static constexpr uint8_t TwoOperandShapes = OneOperandShapes + OperandKinds;
    static constexpr uint8_t OperandKindOf(uint8_t source)
    {
        return source == 0 ? LiteralKind : source == Element ? ElementKind : source % 2 == 1 ? WholeKind : RealKind;
    }
    static constexpr bool ShapedOperator(uint8_t opCase) { return (opCase >= 1 && opCase <= 3) || opCase == ModuloByLiteral; }
    static constexpr uint8_t TwoOperandShape(uint8_t first, uint8_t opCase, uint8_t second)
    {
        return static_cast<uint8_t>(TwoOperandShapes + ((first * (OpCases - 1) + opCase - 1) * OperandKinds + second));
    }
    uint8_t shape = 0;
    // A term's closing takes a link of its own.
    std::array<TLink, TFastCacheEntry::MaxWords / 2 + 4> link;
};

// The head of a while or for loop as its first round read it, kept in the run's table of kept
// forms (interpreter/kept_forms.h) so that the rounds after it cost no reading of its words. Only a head whose every part the short path read is kept: its expressions
// (a while loop's condition; a for loop's start, end and step) with the words between them and
// its body plain (separators, line ends, one block bracket).
struct TLoopHeadForm {
    // The loop's word; -1 nothing kept.
    int32_t pos = -1;
    // The for loop's plain numeric variable (0 for a while loop) and how many expressions the
    // head has: 1 the condition, 2 or 3 the for loop's start, end and step.
    TIconCode variable = 0;
    uint8_t expressions = 0;
    // The word behind the head's expressions (the for loop's closing bracket passed), and the
    // body's first word, where the reader stands when the loop is entered.
    int32_t argumentsEnd = 0;
    int32_t bodyPos = 0;
    // The repeat entry's count: 0 the body is a block, -1 one statement.
    int32_t count = -1;
    std::array<TFastCacheEntry, 3> parts;
    // For the for loop's rounds, told apart once: its variable's cell (a helper's local or a
    // global, a real or a whole number, the index in the block), where the last part's reading
    // leaves the number's start, which parts are a literal (bit i for part i) and their values
    // (a step not written is 1), which no round computes again.
    bool local = false;
    bool real = false;
    uint16_t cell = 0;
    int32_t lastOperand = 0;
    uint8_t literals = 0;
    std::array<double, 3> values = {0, 0, 1};
    // A whole-number variable's step that is a whole literal, as a whole number: the variable steps
    // without the store's conversions, which give the same for it.
    bool wholeStep = false;
    int32_t step = 1;
    // Every part a literal besides the whole step: a round after the first steps the variable and
    // compares it with the end as they were kept.
    bool literalRound = false;
    // The tokens FetchToken gives at argumentsEnd and at bodyPos where it classifies the word by
    // its code alone; class NoKeptToken: the word is fetched each round.
    static constexpr uint8_t NoKeptToken = NotInlineClass;
    TIconCode argumentsCode = 0;
    TIconCode bodyCode = 0;
    uint8_t argumentsClass = NoKeptToken;
    uint8_t bodyClass = NoKeptToken;
    // The same for the loop's own word, where a jump back to the head leaves the reader.
    TIconCode headCode = 0;
    uint8_t headClass = NoKeptToken;
    // The for variable's mark in its block's marks: the word and the bit of its cell.
    uint8_t markWord = 0;
    uint64_t markBit = 0;
    // A while head's condition as a chain, where it is one (links 0 where not, and for a for head).
    TKeptChain chain;
};

// A plain assignment (a plain numeric variable, an assignment operator, a number the short path
// reads, or nothing after an increase or a decrease) as its first reading found it, kept in the
// run's table at the place of its variable so that carrying it out again costs no reading of its
// words.
struct TKeptAssignment {
    // The variable's word; -1 nothing kept.
    int32_t pos = -1;
    // The reading kept for the value begins here (its entry in the expression cache, which must
    // still be that reading's); -1: no value, an increase or a decrease by 1.
    int32_t valuePos = -1;
    // The word the statement's reading ends on.
    int32_t end = 0;
    TIconCode variable = 0;
    // The TAssignOperator; -1: kept as one the short path does not read.
    int16_t op = -1;
    // The token FetchToken gives at end where it classifies the word by its code alone, which
    // stays so while the program stands; class NotInlineClass: the word is fetched each round.
    uint8_t endClass = NotInlineClass;
    TIconCode endCode = 0;
};

struct TNumberState {
    // RunPos at the start of the number being read, or where a reader found a fault; readers
    // move RunPos back to it before they raise, so the error is shown at that word.
    int32_t NumberStartPos = 0;
    // One-shot: the next EvaluateExpressionAt computes one operand instead of building a tree.
    uint8_t OperandOnlyRequest = 0;
    // The scales of the innermost ReadNumericExpression, which the operand evaluator uses:
    // pixel values are divided by the result scale, the character's cell coordinates
    // multiplied by the cell scale.
    int32_t ResultScale = 1;
    int32_t CellScale = 1;
    // The short paths of the readers (numbers computed without a tree, plain assignments) are
    // taken; tests turn them off to check them against the general paths.
    bool ShortPathsOn = true;
    // The expressions of this run the short path has read, by their place in the program.
    std::unique_ptr<TFastExpressionCache> FastCache = std::make_unique<TFastExpressionCache>();
};

inline TNumberState &NumberState() { return Current<TNumberState>(); }

// Whether the word code, standing after an operand where no operator of the fast path stands,
// ends the expression: anything but another operator. An operand or a bracket standing right
// after an operand ends it too, as the tree joins no operands side by side (the next argument
// of a command often follows that way).
inline bool FastEndsExpression(TIconCode code)
{
    const uint32_t command = static_cast<uint32_t>(code) - static_cast<uint32_t>(CommandCodeBase);
    if (command >= 1000u)
        return true;
    const uint8_t cls = CommandRunClasses[command];
    return cls != TokenComparison && cls != TokenOperator && !(code >= BitAnd && code <= ShiftRightLogical);
}

// The numeric expression at RunPos. 1 (nothing moved) when the word there cannot begin a
// number; otherwise the value's kind, with the value multiplied by resultScale. A bad number
// gives 2 and is never raised here: the readers below report it. `unused` is carried for the
// callers that pass their own mode in it; `variables` is -1 at every caller.
TValueKind ReadNumericExpression(uint8_t mode, double &value, uint8_t unused, int32_t resultScale,
                                 int32_t cellScale, bool stopAtOperand, int32_t variables = -1);

// Runs inside ReadNumericExpression and shares its scales with the operand evaluator.
TValueKind EvaluateExpressionAt(uint8_t mode, double &value, bool stopAtOperand);

// The short path of ReadNumericExpression (0, value, 0, 1, 1, false): true when it computed the
// number at RunPos, with ReadNumericExpression's results, and the number is no bad one; false,
// with nothing moved, when ReadNumericExpression must read it. The plain assignment calls it.
bool ReadShortNumber(double &value, TValueKind &kind);

// EvaluateNumber of the numeric tree (language/num_exp_tree.h), the same arguments and the same
// results (value, kind, RunPos, error codes, NumberStartPos), with the short path in front when
// effects are on: the condition reader calls it for every condition.
TValueKind EvaluateNumberQuick(uint8_t mode, double &value, bool stopAtOperand, bool effects);

// The short path's reading of the expression at pos, copied into entry: false when it holds none
// for the words there as they stand.
bool KeptExpressionAt(int32_t pos, TFastCacheEntry &entry);
// Whether kept readings may be computed now as the short paths of EvaluateNumberQuick (effects
// on) and of ReadShortNumber compute them: effects on, the short paths on, no single operand
// asked for, the tree able to read. Asked once before a statement's kept readings are computed.
// The states given, where the statement has them looked up already.
inline bool KeptReadingsComputable(const TNumberState &numbers, const TEvaluationErrors &errors,
                                   const TStackBudget &budget)
{
    // What TreeWouldRead asks, without counting a spent budget: the general path that follows a
    // refusal counts it.
    return numbers.ShortPathsOn && numbers.OperandOnlyRequest == 0 && errors.EffectsEnabled != 0 &&
           budget.Depth < budget.Limit && OperandReader() != nullptr;
}
inline bool KeptReadingsComputable()
{
    return KeptReadingsComputable(NumberState(), EvaluationErrors(), StackBudget());
}
// ComputeKeptExpression past a literal.
bool ComputeKeptReading(const TFastCacheEntry &entry, double &value, TValueKind &kind);
// The expression of a kept reading computed from the variables as they are now, as those short
// paths compute it where the reading was made, KeptReadingsComputable having said yes; nothing
// is moved and nothing of the readers' state changes but what its operators report for a value
// they compute. False where they would give no value for it: a fault, or an element they cannot
// give.
inline bool ComputeKeptExpression(const TFastCacheEntry &entry, double &value, TValueKind &kind)
{
    if (entry.shape == 1 && entry.rpn[0].what == 0) {
        value = entry.rpn[0].value;
        kind = KindInteger;
        return true;
    }
    return ComputeKeptReading(entry, value, kind);
}
// The reading as a chain (chain.links 0 where it is none: an element whose index is more than
// one word, brackets nested deeper than a term).
void KeptChainOf(const TFastCacheEntry &entry, TKeptChain &chain);
// The expression cache's reading at pos when it is still there (the words cannot change while a
// run lasts, so the place tells the reading); null when another took its entry.
inline const TFastCacheEntry *CachedReadingAt(int32_t pos)
{
    const TFastCacheEntry &e = (*NumberState().FastCache)[static_cast<size_t>(pos) & (TFastCacheEntryCount - 1)];
    return e.pos == pos ? &e : nullptr;
}

// 0 no number (nothing consumed), 1 a whole number, 2 a real. A bad number raises the syntax
// error at its start, or with error trapping records it and goes on after it with 0.
uint8_t ReadNumber(uint8_t mode, double &value);
// As ReadNumber; the value truncated.
uint8_t ReadInteger(uint8_t mode, int32_t &value);
// ReadInteger in scan mode: passes over an integer expression.
uint8_t SkipIntegerExpression(uint8_t mode);
// One operand with the given scales; true when a number was read.
bool ReadScaledNumber(double &value, int32_t resultScale, int32_t cellScale);

// Whether the word at RunPos holds a bad-number report that the caller must raise: sets RunPos
// back to NumberStartPos and raises the coded syntax error when the run stops on errors,
// otherwise records the trapped error and puts RunPos back. Used by the readers above and by
// the output argument.
void ReportBadNumber();

} // namespace tamrie
