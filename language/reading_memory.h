// The readers of expressions pass over an operand and then render it, and each does the same
// for the operands nested in it: read again at every level, a nested expression would take time
// exponential in its nesting. Inside one outermost reading the program cannot change, so each
// reading of a place is done once and a second reading of the same place gives back what the
// first gave, with the token state it left.
#pragma once

#include <cstdint>
#include <functional>

#include "language/exp_tree.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

// A test turns remembering off to compare both ways.
struct TExpressionReadingOptions {
    bool Remember = true;
};
inline TExpressionReadingOptions &ExpressionReadingOptions() { return Current<TExpressionReadingOptions>(); }

enum class TReadingKind : uint8_t { Expression, Rendering };

// What a reading depends on besides the program: where it starts (and, for a rendering, where
// the rendered value ends) and its own arguments.
struct TReadingKey {
    TReadingKind what;
    int32_t pos;
    int32_t end;
    int32_t first;
    int32_t second;
    uint8_t mode;
    double value = 0;
    bool operator==(const TReadingKey &) const = default;
};

// Runs read (text, value) -> kind, or gives back what it gave for the same key before within the
// same outermost reading. A reading that found the nesting budget spent is given back only at
// the depth it started at; any other only where the budget lasts for all of it.
TValueKind RememberedReading(const TReadingKey &key, ShortString &text, double &value,
                             const std::function<TValueKind(ShortString &, double &)> &read);

} // namespace tamrie
