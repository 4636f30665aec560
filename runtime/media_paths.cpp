/*
 * Expands the folder placeholders in one pass from left to right, so inserted folder text is never
 * scanned again.
 */
#include "runtime/media_paths.h"

#include "interpreter/file_arguments.h"

namespace tamrie {

std::string ExpandPathPlaceholders(std::string_view src, std::size_t max, std::string_view programFolder)
{
    std::string dst;
    std::size_t i = 0;
    while (i < src.size() && dst.size() < max) {
        const char c = src[i];
        if ((c == '*' || c == '?') && i + 1 < src.size()) {
            if (src[i + 1] == '\\') {
                if (c == '*')
                    dst.append(programFolder);
                else
                    dst.append(GetTempFolder().view());
                i += 2;
                continue;
            }
            // Taking all three characters keeps the second "*" of "**\" from being read as a
            // placeholder.
            if (src[i + 1] == c && i + 2 < src.size() && src[i + 2] == '\\') {
                dst += c;
                dst += '\\';
                i += 3;
                continue;
            }
        }
        dst += c;
        ++i;
    }
    // A folder is appended whole and can overshoot: with max 10, 8 characters plus a folder of 5
    // make 13, cut to 10.
    if (dst.size() > max)
        dst.resize(max);
    return dst;
}

} // namespace tamrie
