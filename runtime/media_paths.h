// Path placeholders in texts that name files: "*\" stands for the program's folder and "?\"
// for the temporary folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tamrie {

// src with "*\" replaced by programFolder and "?\" by the temporary folder (both end with a
// separator); "**\" and "??\" stand for the literal "*\" and "?\". The result is cut to max
// characters.
std::string ExpandPathPlaceholders(std::string_view src, std::size_t max, std::string_view programFolder);

} // namespace tamrie
