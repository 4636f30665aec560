// Reading one value or expression at the scan position and telling its kind.
#pragma once

#include "language/exp_tree.h"

namespace tamrie {

// A number, prefix operator, opening bracket or numeric value at ScanPos starts an expression,
// read with ExpressionToText into ValueText (its value into ScanValue). Anything else, and a
// spent nesting budget, give 1 with ScanPos unchanged.
TValueKind ReadValueAt(bool stopAtOperand);

} // namespace tamrie
