// The generic expression engine: an operator-precedence parser that builds a node tree from a
// stream of tokens and evaluates it bottom-up over a value stack. It knows nothing of icons:
// what a token is, how strongly operators bind and what applying one means come from the
// virtual operations that the program trees supply.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/short_string.h"

namespace tamrie {

// 0 integer, 1 no value, 2 bad, 3 not a constant, 4-13 time and date kinds, 14 text, 15 real,
// 16 date and time held as a real.
using TValueKind = uint8_t;

// The kinds keep their numbers: code compares them as ranges (4 to 7, 9 to 11).
inline constexpr TValueKind KindInteger = 0;
inline constexpr TValueKind KindNone = 1;    // no value stands here, or a default was used
inline constexpr TValueKind KindBad = 2;     // could not be read or computed
inline constexpr TValueKind KindRunTime = 3; // known only at run time; an item code to the literal reader
inline constexpr TValueKind KindHours = 4;   // 4 to 7: a time of hours, minutes, seconds, milliseconds
inline constexpr TValueKind KindHoursMinutes = 5;
inline constexpr TValueKind KindHoursMinutesSeconds = 6;
inline constexpr TValueKind KindMilliseconds = 7;
inline constexpr TValueKind KindYear = 9;    // 9 to 11: a date of a year, a month, a day
inline constexpr TValueKind KindYearMonth = 10;
inline constexpr TValueKind KindYearMonthDay = 11;
inline constexpr TValueKind KindClockTime = 12; // the time of a file or of the stopwatch
inline constexpr TValueKind KindDate = 13;
inline constexpr TValueKind KindText = 14;
inline constexpr TValueKind KindReal = 15;
inline constexpr TValueKind KindDateTime = 16; // date and time held as a real number


struct TExpValue {
    int32_t code = 0;
    // 0 for an operand; operators and brackets carry any other value.
    uint8_t operatorFlag = 12;
    // What the numeric tree must still compute for an operand leaf: 0 nothing, 2 a condition or
    // file value, 15 a numeric operand.
    uint8_t leafKind = 0;
    // Which of the five quota counters a juxtaposed operand would use.
    uint8_t quotaClass = 0;
    // The number; for a leaf still to be computed, the program position of its first icon.
    double value = 0.0;
    TValueKind valueKind = KindNone;
    // The rendered text of a value that is no constant; null for none.
    std::unique_ptr<ShortString> text;

    TExpValue() = default;
    TExpValue(const TExpValue &other);
    TExpValue &operator=(const TExpValue &other);
    TExpValue(TExpValue &&) = default;
    TExpValue &operator=(TExpValue &&) = default;
};

using TExpValuePtr = std::unique_ptr<TExpValue>;
using TQuotaCell = std::array<uint8_t, 5>;

struct TExpNode {
    // 0 an operator still waiting for its operand, 1 an operand leaf, 2 a closed bracket group.
    uint8_t kind = 0;
    uint8_t operandFlag = 0;
    // Set for an operator placed between two operands; it needs both.
    bool binary = false;
    TExpValuePtr value;
    TQuotaCell quotaA{};
    TQuotaCell quotaB{};
    TExpNode *parent = nullptr;
    std::unique_ptr<TExpNode> left;
    std::unique_ptr<TExpNode> right;
    // The next operand joined without an operator; owned here so no chain is ever lost.
    std::unique_ptr<TExpNode> sibling;
    // The node this one was attached to as a child or sibling; null for one inserted above.
    TExpNode *anchor = nullptr;
    uint8_t evaluated = 0;
};

class tExpTree {
public:
    tExpTree() = default;
    virtual ~tExpTree();
    tExpTree(const tExpTree &) = delete;
    tExpTree &operator=(const tExpTree &) = delete;

    // Reads, builds and evaluates one expression. Null when it is empty or malformed. Exceptions
    // of the operations pass through after the stack and the last token are freed.
    TExpValuePtr Parse(bool stopAtOperand);
    // Whether the last Parse ended because of stopAtOperand.
    bool stopped() const { return stop_ != 0; }
    const TExpNode *root() const { return root_.get(); }

    // Insertion modes.
    enum : uint8_t { InsertAbove = 0, InsertChild = 1, InsertSibling = 2 };

protected:
    virtual bool IsPrefix(TExpValue &token, bool convertSign);
    virtual bool IsSign(const TExpValue &token);
    virtual bool IsBinaryOperator(const TExpValue &token);
    virtual bool IsOpenBracket(const TExpValue &token);
    virtual bool IsCloseBracket(const TExpValue &token);
    virtual bool IsOperand(const TExpValue &token);
    virtual TExpValuePtr ApplyBinary(const TExpValue &op, const TExpValue *left, const TExpValue *right);
    virtual TExpValuePtr ApplyUnary(const TExpValue &op, const TExpValue *operand);
    virtual bool BindsTighter(const TExpValue &op, const TExpValue &parentOp);
    virtual bool IsShortCircuit(const TExpValue &op);
    virtual bool ShortCircuitDecides(const TExpValue &op, const TExpValue &left);
    virtual TExpValuePtr CopyValue(const TExpValue *value);
    virtual void FreeValue(TExpValuePtr &value);
    // The next token, or null at the end; quota gets its quota cell.
    virtual TExpValuePtr ReadToken(TQuotaCell &quota);
    virtual ShortString ValueToText(const TExpValue *value);
    virtual bool TakeOperandQuota(const TExpValue &token, const TQuotaCell &cell, TQuotaCell &newCell);
    virtual void EvaluateLeaf(TExpValue &value);

private:
    TExpNode *InsertNode(TExpNode *at, uint8_t kind, uint8_t mode, const TQuotaCell &quotaA,
                         const TQuotaCell &quotaB, const TExpValue &token, uint8_t operandFlag);
    std::unique_ptr<TExpNode> &OwnerSlot(TExpNode *node);
    void FreeNodes(std::unique_ptr<TExpNode> &node);
    bool FitsBelow(const TExpValue &op, const TExpNode *node);
    void PushValue(TExpValuePtr value);
    TExpValuePtr PopValue();
    bool PlaceToken(TExpValue &token, const TQuotaCell &quota, bool stopAtOperand, bool &openedWithBracket);
    TExpValuePtr Evaluate();

    std::unique_ptr<TExpNode> root_;
    TExpNode *current_ = nullptr;
    std::vector<TExpValuePtr> stack_;
    uint8_t stop_ = 0;
};

// Trees are owned by their users and free themselves; these stay for the start-up and shutdown
// steps that name them.
inline void CreateExpTreeRegistry() {}
inline void FreeExpTreeRegistry() {}

} // namespace tamrie
