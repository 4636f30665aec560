// Nested expressions are read once per place inside one outermost reading. The texts, kinds,
// faulty icons and reading positions must be exactly those of reading every place again, and a
// deep nesting must render at once instead of in time exponential in its depth.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/settings.h"
#include "language/hint_exp_tree.h"
#include "language/statement_text.h"
#include "language_fixture.h"

namespace tamrie {
namespace {

constexpr TIconCode IntA = 203001;
constexpr TIconCode RealA = 206001;
constexpr TIconCode TextA = 209001;
constexpr TIconCode IntArray = 203121;
constexpr TIconCode TextArray = 209121;

struct TRendered {
    std::string text;
    int32_t firstBad = 0;
    int32_t scanPos = 0;
    int32_t last = 0;
    int32_t bad = 0;
    std::string valueText;
    std::string scanText;
    bool operator==(const TRendered &) const = default;
};

std::ostream &operator<<(std::ostream &out, const TRendered &r)
{
    return out << "\"" << r.text << "\" bad " << r.firstBad << " pos " << r.scanPos << " last " << r.last
               << " checked bad " << r.bad << " value \"" << r.valueText << "\" scan \"" << r.scanText << "\"";
}

class ExpressionReadings : public LanguageFixture {
protected:
    TCurrent<TStatementTextState>::Scoped render;
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TExpressionReadingOptions>::Scoped options;

    TRendered Render(int32_t pos, bool remember)
    {
        ExpressionReadingOptions().Remember = remember;
        TTokenState &s = TokenState();
        s = TTokenState();
        TRendered r;
        ShortString text;
        RenderStatementText(pos, text);
        r.text = text.str();
        r.firstBad = s.FirstBadPos;
        r.scanPos = s.ScanPos;
        r.valueText = s.ValueText.str();
        r.scanText = s.ScanText.str();
        s = TTokenState();
        r.last = CheckStatementAt(pos, r.bad);
        return r;
    }
};

// A := Arr1 [ Arr1 [ ... [ 1 ] ... ] ] nested `depth` deep.
std::vector<TIconCode> NestedIndices(int depth)
{
    std::vector<TIconCode> codes{IntA, AssignOp};
    for (int i = 0; i < depth; ++i)
        codes.insert(codes.end(), {IntArray, IndexOpen});
    codes.push_back(DigitIcon(1));
    codes.insert(codes.end(), static_cast<size_t>(depth), IndexClose);
    codes.push_back(EndOfLine);
    return codes;
}

// A := length ( num2str ( length ( ... 1 ) ) ) nested `depth` deep.
std::vector<TIconCode> NestedLengths(int depth)
{
    std::vector<TIconCode> codes{IntA, AssignOp};
    for (int i = 0; i < depth; ++i)
        codes.insert(codes.end(), {StrLen, ParenOpen, Num2Str, ParenOpen});
    codes.push_back(DigitIcon(1));
    codes.insert(codes.end(), static_cast<size_t>(2 * depth), ParenClose);
    codes.push_back(EndOfLine);
    return codes;
}

TEST_F(ExpressionReadings, NestedOperandsRenderAsWhenEveryPlaceIsReadAgain)
{
    for (int depth = 1; depth <= 7; ++depth) {
        for (const auto &codes : {NestedIndices(depth), NestedLengths(depth)}) {
            Install(codes);
            const TRendered again = Render(0, false);
            EXPECT_EQ(Render(0, true), again) << "depth " << depth;
        }
    }
}

TEST_F(ExpressionReadings, ANestingBudgetSpentOnTheWayReadsAsWhenEveryPlaceIsReadAgain)
{
    // Where the budget runs out, a remembered reading must not stand in for one that would be
    // cut short at a deeper place.
    for (int32_t limit = 2; limit <= 40; ++limit) {
        StackBudget().Limit = limit;
        for (const auto &codes : {NestedIndices(6), NestedLengths(5)}) {
            Install(codes);
            const TRendered again = Render(0, false);
            EXPECT_EQ(Render(0, true), again) << "limit " << limit;
        }
    }
}

TEST_F(ExpressionReadings, DeepNestingRendersWithinTheTestsTime)
{
    // Read again at every level, these would take days; the test's timeout catches that. At
    // 160 levels the nesting budget runs out on the way.
    for (int depth : {40, 160}) {
        for (const auto &codes : {NestedIndices(depth), NestedLengths(depth)}) {
            Install(codes);
            const TRendered rendered = Render(0, true);
            EXPECT_NE(rendered.text, "") << depth;
            // Past the budget the check stops where the readers stopped.
            if (depth == 40) {
                EXPECT_EQ(rendered.last, static_cast<int32_t>(codes.size()) - 2);
            } else {
                EXPECT_GT(rendered.last, 0);
            }
        }
    }
}

// Random nested expressions of the grammar the readers know, some of them damaged afterwards.
class TExpressionMaker {
public:
    explicit TExpressionMaker(uint32_t seed) : random_(seed) {}

    std::vector<TIconCode> statement()
    {
        std::vector<TIconCode> codes{IntA, AssignOp};
        number(codes, 0);
        codes.push_back(EndOfLine);
        // A damage in one of three: a word dropped or replaced.
        const int damage = chance(3) ? static_cast<int>(below(codes.size())) : -1;
        if (damage > 1) {
            if (chance(2))
                codes.erase(codes.begin() + damage);
            else
                codes[static_cast<size_t>(damage)] = Noise[below(std::size(Noise))];
        }
        return codes;
    }

private:
    static constexpr TIconCode Noise[] = {IndexClose, ParenClose, ParenOpen, CommaSeparator, PlusOp, CmdStep, TextA};

    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    bool chance(size_t n) { return below(n) == 0; }

    void number(std::vector<TIconCode> &out, int depth)
    {
        term(out, depth);
        while (chance(3)) {
            static constexpr TIconCode Ops[] = {PlusOp, MinusOp, TimesOp, DivideOp, CmdAnd, CmdLess, CmdEqual};
            out.push_back(Ops[below(std::size(Ops))]);
            term(out, depth);
        }
    }

    void term(std::vector<TIconCode> &out, int depth)
    {
        const size_t choice = depth > 6 ? below(3) : below(9);
        switch (choice) {
        case 0: out.push_back(DigitIcon(static_cast<int>(below(10)))); if (chance(2)) out.push_back(DigitIcon(2)); break;
        case 1: out.push_back(IntA); break;
        case 2: out.push_back(RealA); break;
        case 3:
            out.insert(out.end(), {IntArray, IndexOpen});
            number(out, depth + 1);
            if (chance(3)) {
                out.push_back(CommaSeparator);
                number(out, depth + 1);
            }
            out.push_back(IndexClose);
            break;
        case 4: out.push_back(ParenOpen); number(out, depth + 1); out.push_back(ParenClose); break;
        case 5: out.insert(out.end(), {StrLen, ParenOpen}); text(out, depth + 1); out.push_back(ParenClose); break;
        case 6: out.push_back(UnaryMinus); term(out, depth + 1); break;
        case 7: out.push_back(FceReal); term(out, depth + 1); break;
        default: out.push_back(CmdNot); term(out, depth + 1); break;
        }
    }

    void text(std::vector<TIconCode> &out, int depth)
    {
        switch (below(3)) {
        case 0: out.push_back(TextA); break;
        case 1: out.insert(out.end(), {Num2Str, ParenOpen}); number(out, depth + 1); out.push_back(ParenClose); break;
        default: out.insert(out.end(), {TextArray, IndexOpen}); number(out, depth + 1); out.push_back(IndexClose); break;
        }
    }

    std::mt19937 random_;
};

TEST_F(ExpressionReadings, RandomExpressionsRenderAsWhenEveryPlaceIsReadAgain)
{
    TExpressionMaker maker(20261215);
    for (int round = 0; round < 400; ++round) {
        const std::vector<TIconCode> codes = maker.statement();
        Install(codes);
        for (int32_t pos = 0; pos < static_cast<int32_t>(codes.size()); pos += 3) {
            const TRendered again = Render(pos, false);
            ASSERT_EQ(Render(pos, true), again) << "round " << round << " at " << pos;
        }
    }
}

} // namespace
} // namespace tamrie
