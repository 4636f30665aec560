/*
 * Sorts the icon at ScanPos by its class: one that can start an expression goes to
 * ExpressionToText, any other gives KindNone with ScanValue set to 0.
 */
#include "language/value_reader.h"

#include "language/hint_exp_tree.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"

namespace tamrie {

TValueKind ReadValueAt(bool stopAtOperand)
{
    TTokenState &s = TokenState();
    ScanIcon();
    // ScanValue keeps its earlier content on this exit, unlike the KindNone at the end.
    if (StackLow())
        return KindNone;
    const TTokenClass cls = s.TokenClass;
    if (cls == TokenNumberPart || cls == TokenOperator || cls == TokenOpenParen || cls == TokenNumeric) {
        double value = 0;
        TValueKind kind = ExpressionToText(s.ValueText, ShortString::MaxLength, stopAtOperand, 1, value);
        s.ScanValue = value;
        return kind;
    }
    s.ScanValue = 0;
    return KindNone;
}

} // namespace tamrie
