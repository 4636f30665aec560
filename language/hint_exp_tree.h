// The expression tree of hints: reads an expression through the icon scanner at ScanPos, folds
// the parts whose operands are constants and renders the rest as one line of C-like text.
#pragma once

#include <cstdint>

#include "language/prog_exp_tree.h"
#include "platform/short_string.h"
#include "language/reading_memory.h"
#include "language/value_text.h"

namespace tamrie {

class tHintExpTree : public tProgExpTree {
public:
    // mode 1 folds and renders; 0 only parses (every operator gives a value of kind 1).
    explicit tHintExpTree(uint8_t mode) : mode_(mode) {}
    // ScanPos of the last token read (the one that ended the expression).
    int32_t lastPosition() const { return lastPosition_; }
    ShortString ValueToText(const TExpValue *value) override;

protected:
    TExpValuePtr ApplyBinary(const TExpValue &op, const TExpValue *left, const TExpValue *right) override;
    TExpValuePtr ApplyUnary(const TExpValue &op, const TExpValue *operand) override;
    TExpValuePtr ReadToken(TQuotaCell &quota) override;

private:
    uint8_t mode_;
    int32_t lastPosition_ = 0;
};

// Reads the expression at ScanPos: its text (at most maxLength characters), its kind and, for a
// constant, its value. ScanPos ends on the first icon behind the expression; an empty or
// malformed one gives kind 2 and ScanPos one icon on.
TValueKind ExpressionToText(ShortString &text, int maxLength, bool stopAtOperand, uint8_t mode,
                            double &value);

// One token for the hint tree, moving ScanPos on first (position gets it). Operands: numbers
// and numeric values with the kind ClassifyValueAt gives; state queries, items, positions and
// texts as "<cond>" of kind 3. Brackets and the operators of the table (comparison pairs folded)
// with operator flag 15. Gives 1 when no token stands here or the nesting budget is spent.
TValueKind ReadHintToken(ShortString &text, uint8_t &operatorFlag, int32_t &position, double &value,
                         int32_t &token);

} // namespace tamrie
