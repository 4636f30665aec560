#include "language/reading_memory.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "core/token_state.h"
#include "language/stack_guard.h"

namespace tamrie {

namespace {

// One reading inside the outermost one: what it gave and what it left in the
// token state. An operand is passed over and then rendered, and each does it for the operands
// nested in it, so without remembering, a reading would take time exponential in the nesting.
struct TRememberedReading {
    ShortString text;
    TValueKind kind = KindNone;
    double value = 0;
    // How much deeper than its start the reading went, and whether it found the nesting budget
    // spent on the way.
    int32_t depthUsed = 0;
    bool spent = false;
    TTokenState after;
    // Which fields the reading changed: only those are given back.
    bool scanValue = false, scanText = false, valueText = false, firstBad = false, lastKind = false,
         rangeEnd = false;
};

// The key of a reading at one depth, or at any depth (-1).
struct TDepthKey {
    TReadingKey key;
    int32_t depth;
    bool operator==(const TDepthKey &) const = default;
};

struct TDepthKeyHash {
    size_t operator()(const TDepthKey &k) const
    {
        const TReadingKey &r = k.key;
        size_t h = std::hash<double>()(r.value);
        for (int64_t part : {int64_t(r.what), int64_t(r.pos), int64_t(r.end), int64_t(r.first), int64_t(r.second),
                             int64_t(r.mode), int64_t(k.depth)})
            h = h * 1000003u ^ std::hash<int64_t>()(part);
        return h;
    }
};

struct TExpressionReadings {
    // Readings nested in the outermost one; the program cannot change while it lasts.
    int32_t Nesting = 0;
    std::unordered_map<TDepthKey, TRememberedReading, TDepthKeyHash> Readings;
};

TExpressionReadings &ExpressionReadings() { return Current<TExpressionReadings>(); }

constexpr int32_t UnmarkedBad = INT32_MIN;

// A text no reader writes: what a shared text holds while a reading has not written it.
const ShortString &UnwrittenText()
{
    static const ShortString text(std::string_view("\x7f\x01unwritten\x01\x7f"));
    return text;
}

struct TWritten {
    bool firstBad = false, valueText = false, scanText = false;
};

TRememberedReading Remember(const TTokenState &before, const TTokenState &after)
{
    TRememberedReading r;
    r.after = after;
    r.scanValue = after.ScanValue != before.ScanValue;
    r.scanText = after.ScanText != before.ScanText;
    r.valueText = after.ValueText != before.ValueText;
    r.firstBad = after.FirstBadPos != before.FirstBadPos;
    r.lastKind = after.LastValueKind != before.LastValueKind;
    r.rangeEnd = after.TargetEndsWithRange != before.TargetEndsWithRange;
    return r;
}

void GiveBack(const TRememberedReading &r, TTokenState &s)
{
    s.TokenCode = r.after.TokenCode;
    s.TokenClass = r.after.TokenClass;
    s.ScanPos = r.after.ScanPos;
    if (r.scanValue)
        s.ScanValue = r.after.ScanValue;
    if (r.scanText)
        s.ScanText = r.after.ScanText;
    if (r.valueText)
        s.ValueText = r.after.ValueText;
    if (r.firstBad)
        s.FirstBadPos = r.after.FirstBadPos;
    if (r.lastKind)
        s.LastValueKind = r.after.LastValueKind;
    if (r.rangeEnd)
        s.TargetEndsWithRange = r.after.TargetEndsWithRange;
}

// Keeps count of the readings nested in each other, and forgets what they read when the
// outermost one ends.
class TReadingNest {
public:
    TReadingNest(TExpressionReadings &memo, TStackBudget &budget)
        : memo_(memo), budget_(budget), deepestBefore_(budget.Deepest)
    {
        ++memo_.Nesting;
        budget_.Deepest = budget_.Depth;
    }
    ~TReadingNest()
    {
        budget_.Deepest = std::max(budget_.Deepest, deepestBefore_);
        if (--memo_.Nesting == 0)
            memo_.Readings.clear();
    }
    TReadingNest(const TReadingNest &) = delete;
    TReadingNest &operator=(const TReadingNest &) = delete;

private:
    TExpressionReadings &memo_;
    TStackBudget &budget_;
    int32_t deepestBefore_;
};

} // namespace

TValueKind RememberedReading(const TReadingKey &key, ShortString &text, double &value,
                             const std::function<TValueKind(ShortString &, double &)> &read)
{
    TTokenState &s = TokenState();
    TStackBudget &budget = StackBudget();
    TExpressionReadings &memo = ExpressionReadings();
    const bool remember = ExpressionReadingOptions().Remember;
    const TDepthKey anyDepth{key, -1};
    const TDepthKey thisDepth{key, budget.Depth};
    if (remember && memo.Nesting > 0) {
        auto found = memo.Readings.find(anyDepth);
        // Only where the nesting budget cannot run out on the way does it read the same again.
        if (found == memo.Readings.end() || budget.Depth + found->second.depthUsed >= budget.Limit)
            found = memo.Readings.find(thisDepth);
        if (found != memo.Readings.end()) {
            const TRememberedReading &r = found->second;
            GiveBack(r, s);
            // The readings around this one went as deep as it did the first time, and found
            // the budget spent where it did.
            budget.Deepest = std::max(budget.Deepest, budget.Depth + r.depthUsed);
            if (r.spent)
                ++budget.SpentCount;
            text = r.text;
            value = r.value;
            return r.kind;
        }
    }
    const TTokenState before = s;
    const int32_t spentBefore = budget.SpentCount;
    const int32_t start = budget.Depth;
    const TReadingNest nest(memo, budget);
    // A faulty icon marked during the reading must be told from one marked before it, even
    // where both are the same icon: the mark is the one thing a reading may leave as it found.
    // The same holds for the two shared texts.
    s.FirstBadPos = UnmarkedBad;
    s.ValueText = UnwrittenText();
    s.ScanText = UnwrittenText();
    auto untouched = [&s, &before] {
        TWritten w;
        w.firstBad = s.FirstBadPos != UnmarkedBad;
        w.valueText = s.ValueText != UnwrittenText();
        w.scanText = s.ScanText != UnwrittenText();
        if (!w.firstBad)
            s.FirstBadPos = before.FirstBadPos;
        if (!w.valueText)
            s.ValueText = before.ValueText;
        if (!w.scanText)
            s.ScanText = before.ScanText;
        return w;
    };
    TValueKind kind = KindNone;
    try {
        kind = read(text, value);
    } catch (...) {
        untouched();
        throw;
    }
    const TWritten written = untouched();
    if (remember && memo.Nesting > 1) {
        TRememberedReading r = Remember(before, s);
        r.firstBad = written.firstBad;
        r.valueText = written.valueText;
        r.scanText = written.scanText;
        r.text = text;
        r.kind = kind;
        r.value = value;
        r.depthUsed = budget.Deepest - start;
        // A reading cut short by the spent budget would read further from a shallower place.
        r.spent = budget.SpentCount != spentBefore;
        memo.Readings.insert_or_assign(r.spent ? thisDepth : anyDepth, std::move(r));
    }
    return kind;
}

} // namespace tamrie
