/*
 * Drives the tExpTree parser through a toy one-character language and checks values, tree shapes,
 * tokens consumed, skipped leaves and long inputs. The parser controls the flow and calls back
 * into TinyTree, whose overrides hand out tokens, classify them, rank operators and do the
 * arithmetic. Each parsing test builds a fresh tree over a token string, calls Parse once, and
 * then inspects the result, stopped(), position() or root(). The last test needs no parser and
 * checks how a TExpValue is copied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/exp_tree.h"

namespace tamrie {
namespace {

// A small language over single characters: digits are operands, + - * & | are binary (with
// priorities 2, 2, 3, 1, 0), ~ is a prefix, 's' is a sign (binary after an operand, prefix
// before one), ( and ) are brackets.
class TinyTree : public tExpTree {
public:
    explicit TinyTree(std::string tokens) : tokens_(std::move(tokens)) {}
    int leafEvaluations = 0;
    size_t position() const { return next_; }

protected:
    bool IsPrefix(TExpValue &t, bool convertSign) override
    {
        // Rewriting the sign to 'm' lifts its priority from 2 to 4, so "s4+5" gives (-4)+5 = 1 and
        // not -(4+5) = -9. ApplyUnary negates only for 'm'; a sign left as 's' would return its
        // operand unchanged.
        if (t.code == 's' && convertSign)
            t.code = 'm';
        return t.code == '~' || t.code == '(' || t.code == 's' || t.code == 'm';
    }
    bool IsSign(const TExpValue &t) override { return t.code == 's'; }
    bool IsBinaryOperator(const TExpValue &t) override { return Priority(t.code) >= 0 && t.operatorFlag != 0; }
    bool IsOpenBracket(const TExpValue &t) override { return t.code == '('; }
    bool IsCloseBracket(const TExpValue &t) override { return t.code == ')'; }
    bool IsOperand(const TExpValue &t) override { return t.operatorFlag == 0; }
    bool BindsTighter(const TExpValue &op, const TExpValue &parent) override
    {
        // The comparison is strict so that equal priorities group to the left: "8s3s2" is (8-3)-2
        // = 3, while >= would claim the second 's' binds tighter than the first.
        return Priority(op.code) > Priority(parent.code);
    }
    bool IsShortCircuit(const TExpValue &op) override { return op.code == '&' || op.code == '|'; }
    bool ShortCircuitDecides(const TExpValue &op, const TExpValue &left) override
    {
        // Only a left value of exactly 1 decides '|'. With "5|7" the right side is still
        // evaluated, and ApplyBinary then reduces the pair to 1.
        return (op.code == '&' && left.value == 0) || (op.code == '|' && left.value == 1);
    }
    TExpValuePtr ApplyBinary(const TExpValue &op, const TExpValue *l, const TExpValue *r) override
    {
        auto v = std::make_unique<TExpValue>();
        v->valueKind = KindInteger;
        double a = l->value, b = r->value;
        switch (op.code) {
        case '+': v->value = a + b; break;
        case 's': v->value = a - b; break;
        case '*': v->value = a * b; break;
        case '&': v->value = (a != 0 && b != 0) ? 1 : 0; break;
        case '|': v->value = (a != 0 || b != 0) ? 1 : 0; break;
        default: v->value = 0;
        }
        return v;
    }
    TExpValuePtr ApplyUnary(const TExpValue &op, const TExpValue *o) override
    {
        // Starting from a copy keeps the operand's kind; only the value is replaced.
        auto v = std::make_unique<TExpValue>(*o);
        v->value = op.code == 'm' ? -o->value : (op.code == '~' ? (o->value == 0 ? 1 : 0) : o->value);
        return v;
    }
    TExpValuePtr ReadToken(TQuotaCell &quota) override
    {
        // The quota is handed back empty for every token, so two adjacent digits are never joined.
        quota = {};
        if (next_ >= tokens_.size())
            return nullptr;
        // next_ advances for each token handed out, even one the parser then leaves unused, so
        // "1+2)" ends at position 4.
        char c = tokens_[next_++];
        auto v = std::make_unique<TExpValue>();
        v->code = c;
        if (c >= '0' && c <= '9') {
            // Zero marks an operand. Other characters keep the nonzero default of TExpValue, which
            // IsBinaryOperator relies on.
            v->operatorFlag = 0;
            v->valueKind = KindInteger;
            v->value = c - '0';
        }
        return v;
    }
    // ReadToken has already set the value, so this only counts the leaves the parser chose to
    // evaluate.
    void EvaluateLeaf(TExpValue &) override { ++leafEvaluations; }

private:
    static int Priority(int code)
    {
        switch (code) {
        case '+': case 's': return 2;
        case '*': return 3;
        case '&': return 1;
        case '|': return 0;
        case '~': case 'm': return 4;
        default: return -1;
        }
    }
    std::string tokens_;
    size_t next_ = 0;
};

// One Parse call and its expected outcome; value is compared only when hasResult is true.
struct ParseCase {
    std::string tokens;
    bool stopAtOperand;
    bool hasResult;
    double value;
    bool stopped;
    size_t tokensRead;
};

TEST(ExpTree, Parse_ValuesPrecedenceAndEnds)
{
    // With stopAtOperand set, parsing ends after the first complete operand, prefixes and brackets
    // included: "(1+2)3" stops after five tokens with 3. In that mode "s4" yields nothing, whereas
    // the ready-made prefix in "m45" works and gives -4.
    const std::vector<ParseCase> cases = {
        {"2+3*4", false, true, 14, false, 5},
        {"2*3+4", false, true, 10, false, 5},
        {"8s3s2", false, true, 3, false, 5},
        {"(2+3)*4", false, true, 20, false, 7},
        {"s4+5", false, true, 1, false, 4},
        {"~0", false, true, 1, false, 2},
        // A closing bracket without an opening one is left for the caller.
        {"1+2)", false, true, 3, false, 4},
        {"57", true, true, 5, true, 1},
        {"s4", true, false, 0, false, 1},
        {"m45", true, true, -4, true, 2},
        {"(1+2)3", true, true, 3, true, 5},
        {"~45", true, true, 0, true, 2},
        // Malformed or empty.
        {"3+", false, false, 0, false, 2},
        {"(1+2", false, false, 0, false, 4},
        {"()", false, false, 0, false, 2},
        {"", false, false, 0, false, 0},
        {"+", false, false, 0, false, 1},
        // A second operand with no quota to join ends the expression.
        {"12", false, true, 1, false, 2},
    };
    for (const ParseCase &c : cases) {
        TinyTree tree(c.tokens);
        TExpValuePtr result = tree.Parse(c.stopAtOperand);
        ASSERT_EQ(result != nullptr, c.hasResult) << c.tokens;
        if (result) {
            EXPECT_EQ(result->value, c.value) << c.tokens;
        }
        EXPECT_EQ(tree.stopped(), c.stopped) << c.tokens;
        EXPECT_EQ(tree.position(), c.tokensRead) << c.tokens;
    }
}

TEST(ExpTree, Parse_TreeShapes)
{
    TinyTree sum("2+3*4");
    ASSERT_TRUE(sum.Parse(false));
    // Fatal checks come first because the following lines dereference the root.
    ASSERT_EQ(sum.root()->value->code, '+');
    EXPECT_EQ(sum.root()->left->value->code, '2');
    EXPECT_EQ(sum.root()->right->value->code, '*');

    TinyTree product("2*3+4");
    ASSERT_TRUE(product.Parse(false));
    EXPECT_EQ(product.root()->value->code, '+');
    EXPECT_EQ(product.root()->left->value->code, '*');

    TinyTree left("8s3s2");
    ASSERT_TRUE(left.Parse(false));
    EXPECT_EQ(left.root()->left->value->code, 's');
    EXPECT_EQ(left.root()->right->value->code, '2');
}

TEST(ExpTree, Parse_ShortCircuitSkipsRightLeaf)
{
    struct Case {
        std::string tokens;
        double value;
        int leaves;
    };
    // In "0&(1+2)" the whole bracket is skipped, leaving one leaf instead of three.
    const std::vector<Case> cases = {
        {"0&7", 0, 1}, {"1|7", 1, 1}, {"5|7", 1, 2}, {"1&0", 0, 2}, {"0&(1+2)", 0, 1},
    };
    for (const Case &c : cases) {
        TinyTree tree(c.tokens);
        TExpValuePtr result = tree.Parse(false);
        ASSERT_TRUE(result) << c.tokens;
        EXPECT_EQ(result->value, c.value) << c.tokens;
        EXPECT_EQ(tree.leafEvaluations, c.leaves) << c.tokens;
    }
}

// Recursion per operator or prefix would go 20000 levels deep here. The sum is 1 plus 20000 ones,
// and the even number of '~' cancels out, giving 0 again.
TEST(ExpTree, Parse_LongChainsNeedNoDeepRecursion)
{
    std::string sum = "1";
    std::string prefixes;
    for (int i = 0; i < 20000; ++i) {
        sum += "+1";
        prefixes += "~";
    }
    TinyTree chain(sum);
    TExpValuePtr result = chain.Parse(false);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value, 20001);
    TinyTree nested(prefixes + "0");
    result = nested.Parse(false);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value, 0);
}

TEST(ExpTree, ValueCopy_OwnsItsText)
{
    TExpValue a;
    a.text = std::make_unique<ShortString>("x + 1");
    TExpValue b(a);
    // Changing the source after the copy shows whether the two share one string. The flag and kind
    // were never set, so they show the defaults carried over.
    a.text->append(std::string_view("!"));
    EXPECT_EQ(*b.text, "x + 1");
    EXPECT_EQ(b.operatorFlag, 12);
    EXPECT_EQ(b.valueKind, KindNone);
}

} // namespace
} // namespace tamrie
