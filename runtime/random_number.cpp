/*
 * Reads a random-number operand and draws its value: a parenthesis, number or interval gives a
 * whole number between ordered bounds, and with none of these the result is a real.
 */
#include "runtime/variables.h"

#include <algorithm>
#include <cstdint>

#include "interpreter/numbers.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "platform/clock.h"

namespace tamrie {

TValueKind EvalRandomNumber(double &value)
{
    NextToken();
    const bool paren = AcceptToken(ParenOpen);
    int32_t a = INT32_MAX;
    const bool read = ReadInteger(0, a) != 0;
    if (!read)
        a = INT32_MAX;
    FetchToken();
    TValueKind kind = KindReal;
    if (paren || read || TokenState().TokenCode == CmdInterval) {
        int64_t lo = a;
        int64_t hi = 0;
        if (AcceptToken(CmdInterval)) {
            int32_t b = 0;
            ReadInteger(0, b);
            hi = b;
        } else {
            // A lone count is itself excluded: 6 gives bounds 5 and 0, swapped below into 0 to 5.
            lo = static_cast<int64_t>(a) - 1;
        }
        if (paren && !AcceptToken(ParenClose)) {
            if (EvaluationErrors().EffectsEnabled)
                RaiseCodedError(4);
        }
        if (lo > hi)
            std::swap(lo, hi);
        // Counted in 64 bits: the full range of whole numbers has 2^32 values.
        const int64_t n = hi - lo + 1;
        int64_t r = 0;
        if (n > 65535) {
            // Every value of the range can come out, each as often.
            const auto q = static_cast<int32_t>(n / 65535);
            // For n = 100000, q is 1 and draws span 0 to 131069; those from 100000 up are drawn
            // again, as folding them back would favour some values.
            do
                r = static_cast<int64_t>(Random(q + 1)) * 65535 + Random(65535);
            while (r >= n);
        } else {
            r = Random(static_cast<int32_t>(n));
        }
        value = static_cast<double>(lo + r);
        kind = KindInteger;
    } else {
        value = CurrentRandom().RandomReal();
    }
    // Steps back one icon, so position and remaining count must change together.
    TTokenReaderState &reader = TokenReaderState();
    reader.RunPos -= 1;
    reader.RunItemsLeft += 1;
    FetchToken();
    return kind;
}

} // namespace tamrie
