// The words a find or name pattern holds, for comparing with a list.
#pragma once

#include <vector>

#include "editor/code_pattern.h"

namespace tamrie::test {

inline std::vector<TIconCode> Codes(const TCodePattern &p)
{
    return std::vector<TIconCode>(p.Codes.begin(), p.Codes.begin() + p.Count);
}

} // namespace tamrie::test
