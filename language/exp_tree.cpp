/*
 * Reads an expression token by token into a tree, then computes its value from that tree. Parse
 * clears the previous tree and value stack, passes tokens from ReadToken to PlaceToken, and hands
 * over to Evaluate when the expression ends. What a token means is asked of small hooks such as
 * IsOperand, BindsTighter and ApplyBinary; the bodies here accept nothing. Both phases share
 * current_: while building, the node where the next token attaches, and while evaluating, the node
 * being visited.
 */
#include "language/exp_tree.h"

#include <utility>

namespace tamrie {

TExpValue::TExpValue(const TExpValue &other)
    : code(other.code), operatorFlag(other.operatorFlag), leafKind(other.leafKind),
      quotaClass(other.quotaClass), value(other.value), valueKind(other.valueKind),
      text(other.text ? std::make_unique<ShortString>(*other.text) : nullptr)
{
}

TExpValue &TExpValue::operator=(const TExpValue &other)
{
    if (this != &other) {
        // The copy is complete before this value changes, so a failed allocation leaves it intact.
        // The next line relies on a move assignment in the class; without one it would call this
        // same operator endlessly.
        TExpValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

tExpTree::~tExpTree() { FreeNodes(root_); }

bool tExpTree::IsPrefix(TExpValue &, bool) { return false; }
bool tExpTree::IsSign(const TExpValue &) { return false; }
bool tExpTree::IsBinaryOperator(const TExpValue &) { return false; }
bool tExpTree::IsOpenBracket(const TExpValue &) { return false; }
bool tExpTree::IsCloseBracket(const TExpValue &) { return false; }
bool tExpTree::IsOperand(const TExpValue &) { return false; }
TExpValuePtr tExpTree::ApplyBinary(const TExpValue &, const TExpValue *, const TExpValue *) { return nullptr; }
TExpValuePtr tExpTree::ApplyUnary(const TExpValue &, const TExpValue *) { return nullptr; }
bool tExpTree::BindsTighter(const TExpValue &, const TExpValue &) { return false; }
bool tExpTree::IsShortCircuit(const TExpValue &) { return false; }
bool tExpTree::ShortCircuitDecides(const TExpValue &, const TExpValue &) { return false; }
TExpValuePtr tExpTree::CopyValue(const TExpValue *value)
{
    return value ? std::make_unique<TExpValue>(*value) : nullptr;
}
void tExpTree::FreeValue(TExpValuePtr &value) { value.reset(); }
TExpValuePtr tExpTree::ReadToken(TQuotaCell &quota)
{
    quota = {};
    return nullptr;
}
ShortString tExpTree::ValueToText(const TExpValue *) { return {}; }
bool tExpTree::TakeOperandQuota(const TExpValue &, const TQuotaCell &, TQuotaCell &newCell)
{
    newCell = {};
    return false;
}
void tExpTree::EvaluateLeaf(TExpValue &) {}

// Finds the unique_ptr that owns a node, so that InsertNode can put another in its place. The
// parent is tried first because a child has its parent as anchor too. The node must belong to this
// tree, since root_ is the answer when nothing else matches.
std::unique_ptr<TExpNode> &tExpTree::OwnerSlot(TExpNode *node)
{
    if (node->parent) {
        if (node->parent->left.get() == node)
            return node->parent->left;
        return node->parent->right;
    }
    if (node->anchor && node->anchor->sibling.get() == node)
        return node->anchor->sibling;
    return root_;
}

TExpNode *tExpTree::InsertNode(TExpNode *at, uint8_t kind, uint8_t mode, const TQuotaCell &quotaA,
                               const TQuotaCell &quotaB, const TExpValue &token, uint8_t operandFlag)
{
    auto node = std::make_unique<TExpNode>();
    node->kind = kind;
    node->operandFlag = operandFlag;
    node->quotaA = quotaA;
    node->quotaB = quotaB;
    node->value = CopyValue(&token);
    TExpNode *raw = node.get();
    if (!at) {
        FreeNodes(root_);
        root_ = std::move(node);
    } else if (mode == InsertAbove) {
        // The slot must be found while at->parent still names the old parent. For 1 + 2 * 3, with
        // * binding tighter, * takes the right slot of + and 2 becomes its left.
        std::unique_ptr<TExpNode> &slot = OwnerSlot(at);
        raw->parent = at->parent;
        raw->binary = true;
        std::unique_ptr<TExpNode> below = std::move(slot);
        slot = std::move(node);
        below->parent = raw;
        raw->left = std::move(below);
    } else if (mode == InsertChild) {
        raw->parent = at;
        raw->anchor = at;
        // A prefix gets its operand on the left; a binary operator already has its left from
        // InsertAbove, so the next operand goes right.
        if (!at->left)
            at->left = std::move(node);
        else
            at->right = std::move(node);
    } else {
        // Joined without an operator: at the end of the chain, so no earlier sibling is lost.
        TExpNode *last = at;
        while (last->sibling)
            last = last->sibling.get();
        raw->anchor = last;
        last->sibling = std::move(node);
    }
    current_ = raw;
    return raw;
}

// Iterative, so a long chain of operators cannot exhaust the machine stack.
void tExpTree::FreeNodes(std::unique_ptr<TExpNode> &node)
{
    std::vector<std::unique_ptr<TExpNode>> pending;
    if (node)
        pending.push_back(std::move(node));
    while (!pending.empty()) {
        std::unique_ptr<TExpNode> n = std::move(pending.back());
        pending.pop_back();
        // Links are moved out before n is destroyed, which leaves its destructor nothing to
        // recurse into.
        if (n->left)
            pending.push_back(std::move(n->left));
        if (n->right)
            pending.push_back(std::move(n->right));
        if (n->sibling)
            pending.push_back(std::move(n->sibling));
        FreeValue(n->value);
    }
    current_ = nullptr;
}

// A null node lies above the top and ends the climb in PlaceToken. If BindsTighter says no for
// equal operators, 8 - 3 - 2 groups from the left and gives 3. For an open bracket it must say
// yes, or the operator would climb out of the group.
bool tExpTree::FitsBelow(const TExpValue &op, const TExpNode *node)
{
    return node == nullptr || BindsTighter(op, *node->value);
}

void tExpTree::PushValue(TExpValuePtr value) { stack_.push_back(std::move(value)); }

TExpValuePtr tExpTree::PopValue()
{
    if (stack_.empty())
        return nullptr;
    TExpValuePtr top = std::move(stack_.back());
    stack_.pop_back();
    return top;
}

// Places one token; false when the token ends the expression.
bool tExpTree::PlaceToken(TExpValue &token, const TQuotaCell &quota, bool stopAtOperand,
                          bool &openedWithBracket)
{
    // No node or kind 0 waits for an operand or prefix. Kinds 1 and 2 are complete and take a
    // closing bracket, a binary operator, or another operand if a quota allows it.
    const TQuotaCell empty{};
    if (!current_) {
        if (stopAtOperand && IsSign(token))
            return false;
        if (!IsPrefix(token, false) && !IsOperand(token))
            return false;
        if (IsPrefix(token, true)) {
            InsertNode(nullptr, 0, InsertAbove, empty, empty, token, 0);
        } else {
            InsertNode(nullptr, 1, InsertAbove, quota, empty, token, 1);
            if (stopAtOperand)
                stop_ = 1;
        }
        openedWithBracket = IsOpenBracket(token);
        return true;
    }
    if (current_->kind == 0) {
        if (!IsOperand(token) && !IsPrefix(token, false))
            return false;
        if (IsPrefix(token, true)) {
            InsertNode(current_, 0, InsertChild, empty, empty, token, 0);
        } else {
            InsertNode(current_, 1, InsertChild, quota, empty, token, 1);
            // Unless the first token was an open bracket, one operand ends the reading; after a
            // bracket it runs until the root bracket closes.
            if (stopAtOperand && !openedWithBracket)
                stop_ = 1;
        }
        return true;
    }
    if (current_->kind == 1 || current_->kind == 2) {
        if (IsCloseBracket(token)) {
            TExpNode *n = current_;
            // A closed bracket holds the closing token instead, so it no longer matches: in ((1))
            // the second ) starts at the inner group and moves on to the outer one.
            while (n && !IsOpenBracket(*n->value))
                n = n->parent;
            if (!n)
                return false; // it belongs to an enclosing construct
            n->value = CopyValue(&token);
            n->kind = 2;
            current_ = n;
            if (stopAtOperand && n == root_.get())
                stop_ = 1;
            return true;
        }
        if (IsOperand(token)) {
            TExpNode *n = current_;
            TQuotaCell reduced{};
            // Looks outward for a node with quota left for this operand. parent leads through
            // operators and brackets, anchor back along a sibling chain. The new node keeps the
            // reduced cell as quotaB, for operands that follow.
            while (n) {
                if (TakeOperandQuota(token, n->quotaA, reduced) || TakeOperandQuota(token, n->quotaB, reduced))
                    break;
                n = n->parent ? n->parent : n->anchor;
            }
            if (!n)
                return false;
            InsertNode(n, 1, InsertSibling, quota, reduced, token, 1);
            return true;
        }
        if (IsBinaryOperator(token)) {
            TExpNode *n = current_;
            while (!FitsBelow(token, n->parent))
                n = n->parent;
            InsertNode(n, 0, InsertAbove, empty, empty, token, 0);
            return true;
        }
        return false;
    }
    return true; // other node kinds do not occur; the token is skipped
}

// Walks without recursion, down to unevaluated operands and back by parent, with results waiting
// on stack_. For 1 + 2 * 3 it holds 1, 2, 3, then 1, 6, then 7. Siblings are not visited.
TExpValuePtr tExpTree::Evaluate()
{
    current_ = root_.get();
    while (current_) {
        TExpNode *n = current_;
        if (n->kind == 1) {
            EvaluateLeaf(*n->value);
            PushValue(CopyValue(n->value.get()));
            n->evaluated = 1;
            current_ = n->parent;
            continue;
        }
        if (n->left && !n->left->evaluated) {
            current_ = n->left.get();
            continue;
        }
        if (n->right && !n->right->evaluated) {
            if (IsShortCircuit(*n->value) && !stack_.empty() && stack_.back() &&
                ShortCircuitDecides(*n->value, *stack_.back())) {
                // The left value alone decides: the right operand is never computed.
                PushValue(CopyValue(stack_.back().get()));
                // The next pass now calls ApplyBinary with the left value on both sides, so it
                // must give the deciding result for such a pair.
                n->right->evaluated = 1;
                continue;
            }
            current_ = n->right.get();
            continue;
        }
        // Catches a missing right operand, a bracket left open and a prefix with nothing after it.
        // For 1 + 2 * the values 1 and 2 remain on stack_, and Parse drops them.
        const bool malformed = (!n->right && (n->binary || (!IsPrefix(*n->value, false) &&
                                                             !IsCloseBracket(*n->value)))) ||
                               IsOpenBracket(*n->value) || !n->left;
        if (malformed)
            return nullptr;
        if (IsCloseBracket(*n->value)) {
            // The group's inner value stays on the stack.
        } else if (!n->right) {
            // A hook may have returned null for the operand, so ApplyUnary and ApplyBinary must
            // cope with null.
            TExpValuePtr operand = PopValue();
            TExpValuePtr result = ApplyUnary(*n->value, operand.get());
            FreeValue(operand);
            PushValue(std::move(result));
        } else {
            // The right operand was pushed last and comes off first; swapped, 5 - 2 would give -3.
            TExpValuePtr right = PopValue();
            TExpValuePtr left = PopValue();
            TExpValuePtr result = ApplyBinary(*n->value, left.get(), right.get());
            FreeValue(left);
            FreeValue(right);
            PushValue(std::move(result));
        }
        n->evaluated = 1;
        current_ = n->parent;
    }
    TExpValuePtr top = PopValue();
    TExpValuePtr result = CopyValue(top.get());
    FreeValue(top);
    return result;
}

// Gives null when nothing was accepted or the expression is malformed. With stopAtOperand, (1 + 2)
// * 3 ends at the bracket and gives 3.
TExpValuePtr tExpTree::Parse(bool stopAtOperand)
{
    stack_.clear();
    FreeNodes(root_);
    // Empties the value stack however Parse is left, also when a hook throws.
    struct Cleanup {
        tExpTree &tree;
        ~Cleanup() { tree.stack_.clear(); }
    } cleanup{*this};

    TQuotaCell quota{};
    TExpValuePtr token = ReadToken(quota);
    stop_ = 0;
    bool openedWithBracket = false;
    while (token && stop_ == 0) {
        // A refused token has already been taken by ReadToken, whereas once stop_ is set no
        // further token is read.
        if (!PlaceToken(*token, quota, stopAtOperand, openedWithBracket))
            break;
        if (stop_ != 0)
            break;
        FreeValue(token);
        token = ReadToken(quota);
    }
    FreeValue(token);
    return Evaluate();
}

} // namespace tamrie
