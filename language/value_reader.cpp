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
    if (StackLow())
        return 1;
    const TTokenClass cls = s.TokenClass;
    if (cls == 0 || cls == 22 || cls == 13 || cls == 15) {
        double value = 0;
        TValueKind kind = ExpressionToText(s.ValueText, ShortString::MaxLength, stopAtOperand, 1, value);
        s.ScanValue = value;
        return kind;
    }
    s.ScanValue = 0;
    return 1;
}

} // namespace tamrie
