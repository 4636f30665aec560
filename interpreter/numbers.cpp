#include "interpreter/numbers.h"
#include "interpreter/operator_routine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/shared_helpers.h"
#include "interpreter/operands.h"
#include "interpreter/run_errors.h"
#include "interpreter/error_trapping.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/num_exp_tree.h"
#include "language/operand_reader.h"
#include "language/prog_exp_tree.h"
#include "language/stack_guard.h"
#include "runtime/variables.h"

namespace tamrie {

namespace {

// The scales of one ReadNumericExpression, put back when it ends so that a number read inside
// an operand does not change the scales of the expression around it.
class ScaleScope {
public:
    ScaleScope(int32_t resultScale, int32_t cellScale)
        : state_(NumberState()), result_(state_.ResultScale), cell_(state_.CellScale)
    {
        state_.ResultScale = resultScale;
        state_.CellScale = cellScale;
    }
    ~ScaleScope()
    {
        state_.ResultScale = result_;
        state_.CellScale = cell_;
    }
    ScaleScope(const ScaleScope &) = delete;
    ScaleScope &operator=(const ScaleScope &) = delete;

private:
    TNumberState &state_;
    int32_t result_;
    int32_t cell_;
};

void MoveRunPosTo(int32_t pos)
{
    TTokenReaderState &r = TokenReaderState();
    r.RunItemsLeft -= pos - r.RunPos;
    r.RunPos = pos;
    FetchToken();
}

// ---- The fast path ----
//
// Most expressions a program computes in its loops are short chains of whole numbers and plain
// variables joined by binary operators, perhaps in brackets. They are computed here directly,
// with the tree's rules for operator priority, value kinds and faults, so that no tree is built
// and nothing is allocated. Anything else (signs, prefix operators, functions, other operands,
// a date unit after a number) gives up before anything has had an effect, and the tree reads
// the expression from its start.

// The fast path reads the program's words itself, as FetchToken would classify them, and moves
// the reader once at the end: the common expressions of a loop cost no token reads.

// The words the reader may read end (exclusive) here, as FetchToken bounds them.
inline int32_t ReadableEnd(const TTokenReaderState &r, const TProgramBuffer &program)
{
    return r.RunSelectionOnly != 0 && r.RunRangeEnd < program.count ? r.RunRangeEnd : program.count;
}

// The word at pos as FetchToken reads its code: 0 outside the readable words. A word with
// display flags (only the editor's program has them) gives -1: the fast path leaves it to the
// tree.
inline TIconCode FastWord(const TProgramBuffer &program, int32_t pos, int32_t end)
{
    if (pos < 0 || pos >= end)
        return 0;
    const TIconCode code = program[pos];
    return (code & CodeMask) == code ? code : -1;
}

// The binary operators the fast path computes: the tree's operator table without the prefix
// operators and the short-circuit ones. 0 for any other word; CmdLess and CmdGreater fold with the
// word after them as the tree's reader folds them.
TIconCode FastOperatorAt(const TProgramBuffer &program, int32_t pos, int32_t end, int &length)
{
    const TIconCode code = FastWord(program, pos, end);
    length = 1;
    switch (code) {
    case TimesOp: case PlusOp: case MinusOp: case DivideOp: case ModuloOp: case CmdEqual:
    case BitAnd: case BitOr: case BitXor: case ShiftLeft: case ShiftRight: case ShiftRightLogical:
    case CmdExclusiveOr:
        return code;
    case CmdLess:
    case CmdGreater: {
        const TIconCode next = FastWord(program, pos + 1, end);
        if (next == CmdEqual || (code == CmdLess && next == CmdGreater)) {
            length = 2;
            return next == CmdGreater ? NotEqualOp : (code == CmdLess ? LessOrEqualOp : GreaterOrEqualOp);
        }
        return code;
    }
    default:
        return 0;
    }
}

// The priorities of the operators FastOperatorAt gives, by code - CommandCodeBase (the codes of the
// composed comparisons, LessOrEqualOp to NotEqualOp, included): the tree's table, looked up once.
std::array<uint8_t, 1000> MakeFastPriorities()
{
    std::array<uint8_t, 1000> t{};
    for (TIconCode code : {TimesOp, PlusOp, MinusOp, DivideOp, ModuloOp, CmdEqual, BitAnd, BitOr, BitXor, ShiftLeft,
                           ShiftRight, ShiftRightLogical, CmdExclusiveOr, CmdLess, CmdGreater, LessOrEqualOp,
                           GreaterOrEqualOp, NotEqualOp})
        t[static_cast<size_t>(code - CommandCodeBase)] = static_cast<uint8_t>(OperatorPriority(code));
    return t;
}
const std::array<uint8_t, 1000> FastPriorities = MakeFastPriorities();

inline int FastPriority(TIconCode op) { return FastPriorities[static_cast<size_t>(op - CommandCodeBase)]; }

} // namespace

// The numeric tree's binary operation on two computed values, effects on.
void FastBinarySlow(TEvaluationErrors &errors, TIconCode op, double a, TValueKind ka, double b, TValueKind kb,
                    double &value, TValueKind &kind)
{
    errors.TrappedErrorNumber = 0;
    TArithmeticFault fault = TArithmeticFault::None;
    // Sums, differences and products as ComputeBinary gives them.
    switch (op) {
    case PlusOp:
        value = a + b;
        break;
    case MinusOp:
        value = a - b;
        break;
    case TimesOp:
        value = a * b;
        break;
    // Comparisons, and remainders of whole numbers a double holds exactly, as ComputeBinary
    // gives them.
    case CmdEqual:
        value = a == b ? 1 : 0;
        break;
    case NotEqualOp:
        value = a != b ? 1 : 0;
        break;
    case CmdLess:
        value = a < b ? 1 : 0;
        break;
    case CmdGreater:
        value = a > b ? 1 : 0;
        break;
    case LessOrEqualOp:
        value = a <= b ? 1 : 0;
        break;
    case GreaterOrEqualOp:
        value = a >= b ? 1 : 0;
        break;
    case ModuloOp:
        if (ka == KindInteger && kb == KindInteger && std::fabs(a) < 0x1p53 && std::fabs(b) < 0x1p53 && b != 0) {
            const auto x = static_cast<int64_t>(a);
            const auto y = static_cast<int64_t>(b);
            // The 32-bit division is the quicker one, and what the common values need.
            if (x == static_cast<int32_t>(x) && y == static_cast<int32_t>(y) && y != -1)
                value = static_cast<double>(static_cast<int32_t>(x) % static_cast<int32_t>(y));
            else
                value = y == -1 ? 0.0 : static_cast<double>(x % y);
            break;
        }
        value = ComputeBinary(op % 1000, a, b, false, fault);
        break;
    default:
        value = ComputeBinary(op % 1000, a, b, false, fault);
        break;
    }
    if ((op == PlusOp || op == MinusOp || op == TimesOp) && !std::isfinite(value)) {
        fault = TArithmeticFault::Impossible;
        value = 0;
    }
    if (ka == KindBad || kb == KindBad) {
        kind = KindBad;
    } else if ((ka == KindNone || ka == KindDateTime) && (kb == KindNone || kb == KindDateTime)) {
        kind = KindDateTime;
    } else if (ka == KindReal || ka == KindDateTime || kb == KindReal || kb == KindDateTime) {
        kind = KindReal;
    } else {
        kind = ka == KindInteger && kb == KindInteger ? KindInteger : CombineValueKinds(ka, kb);
        int64_t whole = 0;
        if (fault == TArithmeticFault::None) {
            if (TruncToInt64(value, whole))
                value = static_cast<double>(whole);
            else
                fault = TArithmeticFault::Impossible;
        }
    }
    if (fault != TArithmeticFault::None) {
        const bool zero = fault == TArithmeticFault::ZeroDivide;
        errors.ProgramErrorCode = zero ? 1 : 6;
        errors.TrappedErrorNumber = zero ? -2 : -3;
        kind = KindBad;
        value = 0;
    }
}

namespace {

// The variable blocks, each looked up when an expression first reads a variable of it.
struct TFastBlocks {
    bool globalsLooked = false;
    bool localsLooked = false;
    TVariableBlock *globals = nullptr;
    TVariableBlock *locals = nullptr;
    TVariableBlock *of(int bank) { return (bank == 204 || bank == 207) ? local() : global(); }
    TVariableBlock *global()
    {
        if (!globalsLooked) {
            globalsLooked = true;
            globals = GlobalVariables();
        }
        return globals;
    }
    TVariableBlock *local()
    {
        if (!localsLooked) {
            localsLooked = true;
            locals = CurrentLocals();
        }
        return locals;
    }
};

// The mark of an array's opening index bracket among the fast path's pending operators.
constexpr TIconCode IndexMarker = -1;

inline bool IsFastMarker(TIconCode op) { return op == 0 || op == IndexMarker; }

// Replaces an index (value and kind) by the element of a one-dimensional numeric array it
// addresses, as ReadIndexList and the element lookup read it. False for anything that is not
// such an element (another shape, an index outside the array, an undeclared array): the tree
// reads it and reports what is wrong.
bool FastArrayElement(TFastBlocks &blocks, TIconCode array, double &value, TValueKind &kind)
{
    if (kind != KindInteger && kind != KindReal)
        return false;
    const uint32_t numeric = static_cast<uint32_t>(array) - 203000u;
    const int bank = static_cast<int>(numeric / 1000u) + 203;
    const size_t which = numeric % 1000u - static_cast<uint32_t>(FirstArraySlot);
    TVariableBlock *block = blocks.of(bank);
    return block && KeptArrayElement(*block, bank == 206 || bank == 207, which, value, value, kind);
}

// What a cached reading leaves besides its value, as the first reading left it: the reader
// behind the expression and the last operand's place.
inline bool FinishCachedExpression(const TFastCacheEntry &e, TNumberState &numbers, TTokenReaderState &r)
{
    numbers.NumberStartPos = e.lastOperand;
    r.RunItemsLeft -= e.words - 1;
    r.RunPos = e.pos + e.words - 1;
    FetchToken();
    return true;
}

// A plain variable's value for a cached operand step (what 1 or 2) from its block; false when the
// block is gone.
inline bool CachedVariable(const TFastCacheStep &step, TVariableBlock *block, double &v, TValueKind &k)
{
    if (!block)
        return false;
    if (step.what == 1) {
        v = block->ints[step.slot - 1].value;
        k = KindInteger;
    } else {
        v = block->reals[step.slot - 1].value;
        k = KindReal;
    }
    return true;
}

// A cached reading of any other shape: its steps computed in their order, nothing moved.
[[gnu::noinline]] bool CachedStepsValue(const TFastCacheEntry &e, bool scan, double &value, TValueKind &kind)
{
    TFastBlocks blocks;
    TEvaluationErrors &errors = EvaluationErrors();
    std::array<double, TFastCacheEntry::MaxWords> values;
    std::array<TValueKind, TFastCacheEntry::MaxWords> kinds;
    size_t n = 0;
    for (int i = 0; i < e.steps; ++i) {
        const TFastCacheStep &step = e.rpn[static_cast<size_t>(i)];
        switch (step.what) {
        case 0:
            values[n] = step.value;
            kinds[n++] = KindInteger;
            break;
        case 1:
        case 2:
            if (!CachedVariable(step, step.local ? blocks.local() : blocks.global(), values[n], kinds[n]))
                return false;
            ++n;
            break;
        case 3: {
            const size_t l = n - 2;
            if (scan) {
                values[l] = 0;
                kinds[l] = KindNone;
            } else {
                FastBinary(errors, step.op, values[l], kinds[l], values[l + 1], kinds[l + 1], values[l], kinds[l]);
            }
            --n;
            break;
        }
        default:
            // The array may have been declared anew, or the index be outside it now: the first
            // reading's path finds out what to do.
            if (!FastArrayElement(blocks, step.op, values[n - 1], kinds[n - 1]))
                return false;
            break;
        }
    }
    value = values[0];
    kind = kinds[0];
    return true;
}

// The shapes KeptExpressionAt gives the kept readings of an element alone, `array[x]`, and of an
// operand and an element with their operator, `y op array[x]` (x and y digits or plain
// variables), so that they are computed without the walk over the steps.
constexpr uint8_t ElementShape = 5;
constexpr uint8_t OperandAndElementShape = 6;

// A digit's or a plain variable's value for a cached operand step; false when its block is gone.
inline bool CachedOperand(const TFastCacheStep &step, TFastBlocks &blocks, double &v, TValueKind &k)
{
    if (step.what == 0) {
        v = step.value;
        k = KindInteger;
        return true;
    }
    return CachedVariable(step, step.local ? blocks.local() : blocks.global(), v, k);
}

// A kept reading of ElementShape or OperandAndElementShape computed as CachedStepsValue computes
// its steps, in their order.
bool KeptElementValue(const TFastCacheEntry &e, double &value, TValueKind &kind)
{
    TFastBlocks blocks;
    double a = 0;
    TValueKind ka = KindInteger;
    size_t at = 0;
    if (e.shape == OperandAndElementShape) {
        if (!CachedOperand(e.rpn[0], blocks, a, ka))
            return false;
        at = 1;
    }
    double x = 0;
    TValueKind kx = KindInteger;
    if (!CachedOperand(e.rpn[at], blocks, x, kx) || !FastArrayElement(blocks, e.rpn[at + 1].op, x, kx))
        return false;
    if (e.shape == ElementShape) {
        value = x;
        kind = kx;
        return true;
    }
    FastBinary(EvaluationErrors(), e.rpn[3].op, a, ka, x, kx, value, kind);
    return true;
}

// A cached reading of any other shape, the reader moved behind it.
bool CachedSteps(const TFastCacheEntry &e, bool scan, double &value, TValueKind &kind)
{
    return CachedStepsValue(e, scan, value, kind) && FinishCachedExpression(e, NumberState(), TokenReaderState());
}

// The words at start are still the words the entry was read from.
inline bool CachedWordsAgree(const TFastCacheEntry &e, const TTokenReaderState &r, const TProgramBuffer &program,
                             int32_t start)
{
    const int32_t end = ReadableEnd(r, program);
    if (e.plain && start + e.words <= end) {
        const TIconCode *words = &program.words[static_cast<size_t>(start)];
        for (int i = 0; i < e.words; ++i) {
            if (words[i] != e.codes[static_cast<size_t>(i)])
                return false;
        }
        return true;
    }
    for (int i = 0; i < e.words; ++i) {
        if (FastWord(program, start + i, end) != e.codes[static_cast<size_t>(i)])
            return false;
    }
    return true;
}


// The value of a cached reading of one operand, of two with their operator, or of three with two
// operators (either bracketing), computed in the order of its steps as the walk computes them;
// false when a block it reads is gone.
[[gnu::always_inline]] inline bool CachedShapeValue(const TFastCacheEntry &e, bool scan, double &value, TValueKind &kind)
{
    TVariableBlock *const globals = GlobalVariables();
    const auto operand = [&](const TFastCacheStep &step, double &v, TValueKind &k) __attribute__((always_inline)) {
        v = step.value;
        k = KindInteger;
        return step.what == 0 || CachedVariable(step, step.local ? CurrentLocals() : globals, v, k);
    };
    const auto binary = [&](TIconCode op, double &a, TValueKind &ka, double b, TValueKind kb) __attribute__((always_inline)) {
        if (scan) {
            a = 0;
            ka = KindNone;
        } else {
            FastBinary(EvaluationErrors(), op, a, ka, b, kb, a, ka);
        }
    };
    double a = 0;
    TValueKind ka = KindInteger;
    if (!operand(e.rpn[0], a, ka))
        return false;
    if (e.shape >= 2) {
        double b = 0;
        TValueKind kb = KindInteger;
        if (!operand(e.rpn[1], b, kb))
            return false;
        if (e.shape == 2) {
            binary(e.rpn[2].op, a, ka, b, kb);
        } else if (e.shape == 3) {
            // (a op b) op c
            binary(e.rpn[2].op, a, ka, b, kb);
            double c = 0;
            TValueKind kc = KindInteger;
            if (!operand(e.rpn[3], c, kc))
                return false;
            binary(e.rpn[4].op, a, ka, c, kc);
        } else {
            // a op (b op c)
            double c = 0;
            TValueKind kc = KindInteger;
            if (!operand(e.rpn[2], c, kc))
                return false;
            binary(e.rpn[3].op, b, kb, c, kc);
            binary(e.rpn[4].op, a, ka, b, kb);
        }
    }
    value = a;
    kind = ka;
    return true;
}

// The cached reading of the expression at RunPos, computed, with the reader moved behind it as
// a first reading moves it, when the words there are still the words it was read from; false,
// with nothing moved, when there is none. The two commonest shapes, one operand and two operands
// with their operator, are computed here; the others walk their steps.
bool CachedExpression(bool scan, double &value, TValueKind &kind)
{
    TTokenReaderState &r = TokenReaderState();
    TNumberState &numbers = NumberState();
    const int32_t start = r.RunPos;
    const TFastCacheEntry &e = (*numbers.FastCache)[static_cast<size_t>(start) & (TFastCacheEntryCount - 1)];
    if (e.pos != start || (scan && e.hasArray))
        return false;
    if (!CachedWordsAgree(e, r, ProgramBuffer(), start))
        return false;
    if (e.shape == 0)
        return CachedSteps(e, scan, value, kind);
    return CachedShapeValue(e, scan, value, kind) && FinishCachedExpression(e, numbers, r);
}

// The direct computation proper, for an expression not remembered.
bool ReadFastExpression(double &value, TValueKind &kind, bool stopAtOperand, bool scan)
{
    TTokenReaderState &r = TokenReaderState();
    const TProgramBuffer &program = ProgramBuffer();
    TNumberState &numbers = NumberState();
    const int32_t start = r.RunPos;
    const int32_t startLeft = r.RunItemsLeft;
    const int32_t startNumber = numbers.NumberStartPos;
    const int32_t end = ReadableEnd(r, program);
    TFastExpressionCache &cache = *numbers.FastCache;
    // What is read is kept for the next reading at this place, unless it needs more than an
    // entry holds or an operand the entry cannot hold (a literal with a point or an exponent).
    TFastCacheEntry recorded;
    bool recording = !stopAtOperand;
    auto record = [&](const TFastCacheStep &step) {
        if (!recording)
            return;
        if (recorded.steps == TFastCacheEntry::MaxWords) {
            recording = false;
            return;
        }
        recorded.rpn[static_cast<size_t>(recorded.steps++)] = step;
    };
    // The reader only moves for the literal reader, which the rare literals with a decimal point
    // or an exponent go to; giving up puts it back all the same.
    auto giveUp = [&]() {
        numbers.NumberStartPos = startNumber;
        r.RunPos = start;
        r.RunItemsLeft = startLeft;
        FetchToken();
        return false;
    };
    auto commit = [&](int32_t pos) {
        r.RunItemsLeft = startLeft - (pos - start);
        r.RunPos = pos;
        FetchToken();
        return true;
    };

    TFastBlocks blocks;
    TEvaluationErrors &errors = EvaluationErrors();
    // Only the entries below the counts are ever read.
    constexpr size_t Depth = 24;
    std::array<double, Depth> values;
    std::array<TValueKind, Depth> kinds;
    // 0 marks an opening bracket, IndexMarker an array's opening index bracket; the arrays whose
    // index is being read stand in arrays.
    std::array<TIconCode, Depth> ops;
    std::array<TIconCode, Depth> arrays;
    size_t nValues = 0;
    size_t nOps = 0;
    size_t nArrays = 0;
    auto reduce = [&]() {
        const TIconCode op = ops[--nOps];
        const size_t i = nValues - 2;
        if (scan) {
            values[i] = 0;
            kinds[i] = KindNone;
        } else {
            FastBinary(errors, op, values[i], kinds[i], values[i + 1], kinds[i + 1], values[i], kinds[i]);
        }
        --nValues;
        record({3, false, 0, op, 0});
    };

    int32_t pos = start;
    for (;;) {
        // An operand, after any opening brackets.
        TIconCode code = FastWord(program, pos, end);
        while (code == ParenOpen) {
            if (stopAtOperand || nOps == Depth)
                return giveUp();
            ops[nOps++] = 0;
            code = FastWord(program, ++pos, end);
        }
        if (nValues == Depth)
            return giveUp();
        // Each leaf of the tree marks its start when it is computed, and the tree computes its
        // leaves from left to right: a fault is shown at the last operand, as here.
        numbers.NumberStartPos = pos;
        double v = 0;
        TValueKind k = KindInteger;
        if (code >= DigitZero && code <= DigitNine) {
            // Digits alone, the common case, are added up here as the literal reader adds them;
            // a decimal point or an exponent after them goes to the literal reader.
            double whole = static_cast<double>(code - DigitZero);
            bool literal = false;
            while (pos + 1 < end) {
                const TIconCode next = program[pos + 1];
                if (next >= DigitZero && next <= DigitNine) {
                    whole = whole * 10.0 + static_cast<double>(next - DigitZero);
                    ++pos;
                    continue;
                }
                literal = next == DecimalPointIcon || next == ExponentIcon || (next & CodeMask) != next;
                break;
            }
            if (literal || !std::isfinite(whole)) {
                recording = false;
                const int32_t first = numbers.NumberStartPos;
                r.RunItemsLeft = startLeft - (first - start);
                r.RunPos = first;
                k = ReadNumericLiteral(v);
                if (k != KindInteger && k != KindReal)
                    return giveUp();
                pos = r.RunPos;
            } else {
                v = whole;
                record({0, false, 0, 0, whole});
            }
        } else {
            const uint32_t numeric = static_cast<uint32_t>(code) - 203000u;
            const uint32_t slot = numeric % 1000u;
            const int bank = static_cast<int>(numeric / 1000u) + 203;
            if (numeric >= 5000u || bank == 205 || slot < 1)
                return giveUp();
            if (slot >= static_cast<uint32_t>(IndexedSlot)) {
                // An array element: its index is read as an expression in brackets, and the
                // element is looked up when its bracket closes.
                if (stopAtOperand || scan || slot < static_cast<uint32_t>(FirstArraySlot) ||
                    slot > static_cast<uint32_t>(LastArraySlot) || FastWord(program, pos + 1, end) != IndexOpen ||
                    nOps == Depth)
                    return giveUp();
                ops[nOps++] = IndexMarker;
                arrays[nArrays++] = code;
                recorded.hasArray = true;
                pos += 2;
                continue;
            }
            TVariableBlock *block = blocks.of(bank);
            if (!block)
                return giveUp();
            if (bank == 203 || bank == 204) {
                v = block->ints[slot - 1].value;
            } else {
                v = block->reals[slot - 1].value;
                k = KindReal;
            }
            record({static_cast<uint8_t>(k == KindReal ? 2 : 1), bank == 204 || bank == 207,
                    static_cast<uint16_t>(slot), 0, 0});
        }
        values[nValues] = v;
        kinds[nValues] = k;
        ++nValues;
        code = FastWord(program, ++pos, end);
        if (code == TimeOf || code == DateOf)
            return giveUp(); // a date or time unit: the operand evaluator composes it
        if (stopAtOperand) {
            value = v;
            kind = k;
            return commit(pos);
        }
        // Closing brackets, then an operator or the end.
        while (code == ParenClose || code == IndexClose) {
            size_t marker = nOps;
            while (marker > 0 && !IsFastMarker(ops[marker - 1]))
                --marker;
            if (marker == 0)
                break; // it closes an enclosing construct
            if ((ops[marker - 1] == IndexMarker) != (code == IndexClose))
                return giveUp(); // brackets of different kinds: the tree reports it
            while (nOps > marker)
                reduce();
            --nOps;
            if (code == IndexClose) {
                const TIconCode array = arrays[--nArrays];
                if (!FastArrayElement(blocks, array, values[nValues - 1], kinds[nValues - 1]))
                    return giveUp();
                record({4, false, 0, array, 0});
            }
            code = FastWord(program, ++pos, end);
        }
        if (code == TimeOf || code == DateOf)
            return giveUp();
        int length = 1;
        const TIconCode op = FastOperatorAt(program, pos, end, length);
        if (op == 0) {
            if (code < 0 || (code != ParenClose && !FastEndsExpression(code)))
                return giveUp();
            for (size_t i = 0; i < nOps; ++i) {
                if (IsFastMarker(ops[i]))
                    return giveUp(); // an unclosed bracket: malformed, the tree reports it
            }
            while (nOps > 0)
                reduce();
            value = values[0];
            kind = kinds[0];
            if (recording && pos - start + 1 <= TFastCacheEntry::MaxWords) {
                TFastCacheEntry &entry = cache[static_cast<size_t>(start) & (TFastCacheEntryCount - 1)];
                entry.pos = start;
                entry.words = static_cast<int16_t>(pos - start + 1);
                entry.steps = recorded.steps;
                entry.lastOperand = numbers.NumberStartPos;
                entry.hasArray = recorded.hasArray;
                const auto operand = [&](int i) { return recorded.rpn[static_cast<size_t>(i)].what <= 2; };
                const auto op = [&](int i) { return recorded.rpn[static_cast<size_t>(i)].what == 3; };
                const bool three = recorded.steps == 5 && operand(0) && operand(1) && op(4);
                entry.shape = recorded.steps == 1 && operand(0)                               ? 1
                              : recorded.steps == 3 && operand(0) && operand(1) && op(2)      ? 2
                              : three && op(2) && operand(3)                                   ? 3
                              : three && operand(2) && op(3)                                   ? 4
                                                                                               : 0;
                entry.plain = true;
                for (int i = 0; i < entry.words; ++i) {
                    const TIconCode word = FastWord(program, start + i, end);
                    entry.codes[static_cast<size_t>(i)] = word;
                    if (start + i >= end || word != program[start + i])
                        entry.plain = false;
                }
                std::copy_n(recorded.rpn.begin(), recorded.steps, entry.rpn.begin());
            }
            return commit(pos);
        }
        const int priority = FastPriority(op);
        while (nOps > 0 && !IsFastMarker(ops[nOps - 1]) && FastPriority(ops[nOps - 1]) >= priority)
            reduce();
        if (nOps == Depth)
            return giveUp();
        ops[nOps++] = op;
        pos += length;
    }
}

// scan: read as the tree reads in scan mode, where only the words matter: an operation gives no
// value and no kind, and records no fault. Array elements are left to the tree there.
inline bool FastExpression(double &value, TValueKind &kind, bool stopAtOperand, bool scan = false)
{
    return (!stopAtOperand && CachedExpression(scan, value, kind)) ||
           ReadFastExpression(value, kind, stopAtOperand, scan);
}

// The tree refuses to read without an operand reader or past the nesting budget; in scan mode
// the direct reading does too, as only the words it passes over matter there.
bool TreeWouldRead() { return !StackLow() && OperandReader() != nullptr; }

// EvaluateExpressionAt past its short path, for a reader that has tried that already: the one
// operand asked for, or the tree.
TValueKind TreeExpressionAt(uint8_t mode, double &value, bool stopAtOperand)
{
    TNumberState &state = NumberState();
    if (state.OperandOnlyRequest) {
        state.OperandOnlyRequest = 0;
        return EvaluateOperand(mode, value);
    }
    return EvaluateNumber(mode, value, stopAtOperand, EvaluationErrors().EffectsEnabled != 0);
}

} // namespace

TValueKind ReadNumericExpression(uint8_t mode, double &value, uint8_t, int32_t resultScale, int32_t cellScale,
                                 bool stopAtOperand, int32_t)
{
    FetchToken();
    const TTokenClass cls = TokenState().TokenClass;
    if (cls != TokenNumberPart && cls != TokenOperator && cls != TokenOpenParen && cls != TokenNumeric)
        return KindNone;
    TNumberState &state = NumberState();
    state.NumberStartPos = RunPos();
    // The short path reads no scale: it needs no scope for them.
    TValueKind kind = KindInteger;
    const bool scan = EvaluationErrors().EffectsEnabled == 0;
    if (state.OperandOnlyRequest == 0 && state.ShortPathsOn && (!scan || TreeWouldRead()) &&
        FastExpression(value, kind, stopAtOperand, scan)) {
        value = value * resultScale;
        return kind;
    }
    ScaleScope scales(resultScale, cellScale);
    kind = TreeExpressionAt(mode, value, stopAtOperand);
    // The tree leaves RunPos where its reading ended; the token there becomes current, as after
    // every reader.
    FetchToken();
    value = value * resultScale;
    return kind;
}

TValueKind EvaluateExpressionAt(uint8_t mode, double &value, bool stopAtOperand)
{
    TNumberState &state = NumberState();
    const bool effects = EvaluationErrors().EffectsEnabled != 0;
    TValueKind kind = KindInteger;
    if (state.OperandOnlyRequest == 0 && state.ShortPathsOn && (effects || TreeWouldRead()) &&
        FastExpression(value, kind, stopAtOperand, !effects))
        return kind;
    return TreeExpressionAt(mode, value, stopAtOperand);
}

bool ReadShortNumber(double &value, TValueKind &kind)
{
    TNumberState &state = NumberState();
    if (state.OperandOnlyRequest != 0 || !state.ShortPathsOn || EvaluationErrors().EffectsEnabled == 0)
        return false;
    TTokenReaderState &r = TokenReaderState();
    const int32_t pos = r.RunPos;
    const int32_t left = r.RunItemsLeft;
    const int32_t number = state.NumberStartPos;
    if (!FastExpression(value, kind, false))
        return false;
    if (kind != KindBad)
        return true;
    // A bad number is reported by the general reader, which reads it again.
    r.RunPos = pos;
    r.RunItemsLeft = left;
    state.NumberStartPos = number;
    FetchToken();
    return false;
}

TValueKind EvaluateNumberQuick(uint8_t mode, double &value, bool stopAtOperand, bool effects)
{
    TValueKind kind = KindInteger;
    // The tree refuses to read without an operand reader or past the nesting budget; so does
    // this.
    if (effects && EvaluationErrors().EffectsEnabled != 0 && NumberState().ShortPathsOn && TreeWouldRead() &&
        FastExpression(value, kind, stopAtOperand))
        return kind;
    return EvaluateNumber(mode, value, stopAtOperand, effects);
}

bool KeptExpressionAt(int32_t pos, TFastCacheEntry &entry)
{
    const TFastCacheEntry &e = (*NumberState().FastCache)[static_cast<size_t>(pos) & (TFastCacheEntryCount - 1)];
    if (pos < 0 || e.pos != pos || !CachedWordsAgree(e, TokenReaderState(), ProgramBuffer(), pos))
        return false;
    entry = e;
    const auto operand = [&entry](size_t i) { return entry.rpn[i].what <= 2; };
    if (entry.shape == 0 && entry.steps == 2 && operand(0) && entry.rpn[1].what == 4)
        entry.shape = ElementShape;
    else if (entry.shape == 0 && entry.steps == 4 && operand(0) && operand(1) && entry.rpn[2].what == 4 &&
             entry.rpn[3].what == 3)
        entry.shape = OperandAndElementShape;
    return true;
}

bool ComputeKeptReading(const TFastCacheEntry &entry, double &value, TValueKind &kind)
{
    const bool computed = static_cast<uint8_t>(entry.shape - 1u) < 4u ? CachedShapeValue(entry, false, value, kind)
                          : entry.shape == 0                          ? CachedStepsValue(entry, false, value, kind)
                                                                      : KeptElementValue(entry, value, kind);
    return computed && kind != KindBad;
}

namespace {

// The chain's case for a link, told apart once: its mode, its operator's case and its operand's
// source.
void SetChainCase(TKeptChain::TLink &link, uint8_t mode)
{
    link.mode = mode;
    const TIconCode op = link.op;
    const auto found = std::find(std::begin(ChainCases), std::end(ChainCases), op);
    link.opCase = found == std::end(ChainCases) ? 0 : static_cast<uint8_t>(found - std::begin(ChainCases) + 1);
    // A divisor written out that the 32-bit division takes needs no asking each round.
    const double b = link.value;
    if (op == ModuloOp && link.source == 0 && std::fabs(b) < 0x1p31 && b != 0 && b != -1)
        link.opCase = TKeptChain::ModuloByLiteral;
    switch (mode) {
    case TKeptChain::JoinValue:
        link.dispatch = static_cast<uint8_t>(link.opCase * TKeptChain::Sources + link.source);
        break;
    case TKeptChain::JoinTerm:
        link.dispatch = static_cast<uint8_t>(TKeptChain::TermCases + link.opCase * TKeptChain::Sources + link.source);
        break;
    case TKeptChain::OpenTerm:
        link.dispatch = static_cast<uint8_t>(TKeptChain::OpenCases + link.source);
        break;
    default:
        link.dispatch = static_cast<uint8_t>(TKeptChain::CloseCases + link.opCase);
        break;
    }
}

// Reads the chain's links off the reading's steps, the order of the computation kept.
class TChainReader {
public:
    TChainReader(const TFastCacheEntry &entry, TKeptChain &chain) : entry_(entry), chain_(chain) {}

    bool read()
    {
        TKeptChain::TLink first;
        if (!operand(first) || !add(first, TKeptChain::JoinValue))
            return false;
        while (at_ < entry_.steps) {
            TKeptChain::TLink next;
            if (!operand(next))
                return false;
            if (isOperator()) {
                // The value so far joined with the operand.
                next.op = takeOperator();
                if (!add(next, TKeptChain::JoinValue))
                    return false;
                continue;
            }
            // A term that binds tighter, its operands each followed by its operator, then the
            // operator joining it to the value so far.
            if (!add(next, TKeptChain::OpenTerm))
                return false;
            for (;;) {
                TKeptChain::TLink inner;
                if (!operand(inner) || !isOperator())
                    return false;
                inner.op = takeOperator();
                if (!add(inner, TKeptChain::JoinTerm))
                    return false;
                if (isOperator()) {
                    TKeptChain::TLink close;
                    close.op = takeOperator();
                    if (!add(close, TKeptChain::CloseTerm))
                        return false;
                    break;
                }
            }
        }
        return true;
    }

private:
    const TFastCacheStep *step() const
    {
        return at_ < entry_.steps ? &entry_.rpn[static_cast<size_t>(at_)] : nullptr;
    }
    bool isOperator() const { return step() && step()->what == 3; }
    TIconCode takeOperator() { return entry_.rpn[static_cast<size_t>(at_++)].op; }

    // A literal or a plain variable: its source, cell and value.
    static bool word(const TFastCacheStep &s, uint8_t &source, uint16_t &cell, double &value, bool &local)
    {
        if (s.what > 2)
            return false;
        source = static_cast<uint8_t>(s.what == 0 ? 0 : s.what + (s.local ? 2 : 0));
        cell = static_cast<uint16_t>(s.slot - 1);
        value = s.value;
        local = s.what != 0 && s.local;
        return true;
    }

    // The operand at the step: a word, or an element whose index is one.
    bool operand(TKeptChain::TLink &link)
    {
        const TFastCacheStep *s = step();
        bool local = false;
        if (!s || !word(*s, link.source, link.cell, link.value, local))
            return false;
        ++at_;
        note(link.source, local);
        const TFastCacheStep *e = step();
        if (!e || e->what != 4)
            return true;
        ++at_;
        // The index becomes the element's: the array's slot tells its block and kind.
        link.indexSource = link.source;
        link.indexCell = link.cell;
        link.source = TKeptChain::Element;
        const uint32_t numeric = static_cast<uint32_t>(e->op) - 203000u;
        const int bank = static_cast<int>(numeric / 1000u) + 203;
        const bool arrayLocal = bank == 204 || bank == 207;
        link.element = static_cast<uint8_t>((bank == 206 || bank == 207 ? TKeptChain::ElementReal : 0) |
                                            (arrayLocal ? TKeptChain::ElementLocal : 0));
        link.cell = static_cast<uint16_t>(numeric % 1000u - static_cast<uint32_t>(FirstArraySlot));
        note(1, arrayLocal);
        return true;
    }
    void note(uint8_t source, bool local)
    {
        if (source == 0)
            return;
        chain_.globals = chain_.globals || !local;
        chain_.locals = chain_.locals || local;
    }
    bool add(TKeptChain::TLink link, uint8_t mode)
    {
        if (chain_.links == chain_.link.size())
            return false;
        SetChainCase(link, mode);
        chain_.link[chain_.links++] = link;
        return true;
    }

    const TFastCacheEntry &entry_;
    TKeptChain &chain_;
    int at_ = 0;
};

} // namespace

void KeptChainOf(const TFastCacheEntry &entry, TKeptChain &chain)
{
    chain = TKeptChain();
    if (entry.steps < 1 || !TChainReader(entry, chain).read()) {
        chain = TKeptChain();
        return;
    }
    chain.valueJoinsOnly = true;
    for (size_t i = 0; i < chain.links; ++i)
        if (chain.link[i].mode != TKeptChain::JoinValue || chain.link[i].source == TKeptChain::Element)
            chain.valueJoinsOnly = false;
    const TKeptChain::TLink &first = chain.link[0];
    const TKeptChain::TLink &second = chain.link[1];
    if (chain.links == 1)
        chain.shape = static_cast<uint8_t>(TKeptChain::OneOperandShapes + TKeptChain::OperandKindOf(first.source));
    else if (chain.links == 2 && second.mode == TKeptChain::JoinValue && TKeptChain::ShapedOperator(second.opCase))
        chain.shape = TKeptChain::TwoOperandShape(TKeptChain::OperandKindOf(first.source), second.opCase,
                                                  TKeptChain::OperandKindOf(second.source));
}

void ReportBadNumber()
{
    TEvaluationErrors &errors = EvaluationErrors();
    const int32_t remembered = RunPos();
    MoveRunPosTo(NumberState().NumberStartPos);
    if (errors.EffectsEnabled && StopsOnError())
        throw ESyntaxError(TUiText{CodedErrorText});
    if (errors.EffectsEnabled)
        RaiseOrRecordRuntimeError(errors.TrappedErrorNumber);
    MoveRunPosTo(remembered);
}

uint8_t ReadNumber(uint8_t mode, double &value)
{
    value = 0;
    const TValueKind kind = ReadNumericExpression(0, value, mode, 1, 1, false, -1);
    if (kind == KindNone)
        return 0;
    if (kind == KindBad) {
        ReportBadNumber();
        return 0;
    }
    return (kind == KindReal || kind == KindDateTime) ? 2 : 1;
}

uint8_t ReadInteger(uint8_t mode, int32_t &value)
{
    double number = 0;
    const uint8_t result = ReadNumber(mode, number);
    value = TruncSafe(number);
    return result;
}

uint8_t SkipIntegerExpression(uint8_t mode)
{
    // Put back what was set before, so that a skip inside a skipped block keeps scan mode.
    TEffectsOff scan;
    int32_t value = 0;
    return ReadInteger(mode, value);
}

bool ReadScaledNumber(double &value, int32_t resultScale, int32_t cellScale)
{
    const TValueKind kind = ReadNumericExpression(0, value, 0, resultScale, cellScale, true, -1);
    if (kind == KindNone)
        return false;
    if (kind == KindBad) {
        if (EvaluationErrors().EffectsEnabled)
            ReportBadNumber();
        else
            MoveRunPosTo(NumberState().NumberStartPos);
        return false;
    }
    return true;
}

} // namespace tamrie
