// The numeric expression tree of a run: reads an expression through the interpreter
// (OperandReader()) at RunPos and computes its value. Operand leaves are computed only when
// the evaluation reaches them, so a short-circuited right operand has no effects at all.
#pragma once

#include <cstdint>

#include "language/prog_exp_tree.h"

namespace tamrie {

class tNumExpTree : public tProgExpTree {
public:
    // effects 0: binary operators only skip (a fresh value of kind 1); mode goes on to the
    // operand evaluation.
    tNumExpTree(uint8_t effects, uint8_t mode) : effects_(effects), mode_(mode) {}
    int32_t savedRunPos() const { return savedRunPos_; }
    int32_t savedItemsLeft() const { return savedItemsLeft_; }

protected:
    TExpValuePtr ApplyBinary(const TExpValue &op, const TExpValue *left, const TExpValue *right) override;
    TExpValuePtr ApplyUnary(const TExpValue &op, const TExpValue *operand) override;
    bool IsShortCircuit(const TExpValue &op) override;
    bool ShortCircuitDecides(const TExpValue &op, const TExpValue &left) override;
    TExpValuePtr ReadToken(TQuotaCell &quota) override;
    ShortString ValueToText(const TExpValue *value) override;
    void EvaluateLeaf(TExpValue &value) override;

private:
    uint8_t effects_;
    uint8_t mode_;
    int32_t savedRunPos_ = 0;
    int32_t savedItemsLeft_ = 0;
};

// Computes the expression at RunPos; RunPos and RunItemsLeft end on the first word behind it.
// A malformed expression gives kind 2 and moves one word on, setting no error code; an
// arithmetic fault leaves ProgramErrorCode 1 (division by zero) or 6. ERunAborted passes.
TValueKind EvaluateNumber(uint8_t mode, double &value, bool stopAtOperand, bool effects);

// The unary operators of both trees on a folded number: by item (code mod 1000) 39 not, 42/223
// plus, 43/222 minus, 142 to real, 241 bitwise not. kind is the operand's and may change.
bool ComputeUnary(int item, double operand, double &value, TValueKind &kind);

} // namespace tamrie
