#include "interpreter/file_arguments.h"

#include <QDir>
#include <cctype>
#include <vector>

#include "core/document.h"
#include "platform/codepage.h"
#include "platform/file_system.h"

namespace tamrie {

namespace {

// Every entry of a folder: read-only, hidden, system, folder, archive.
constexpr int SearchAttributes = 55;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A path that names its own root: a leading separator or a drive letter and a colon.
bool HasRoot(const ShortString &path)
{
    if (path.empty())
        return false;
    if (IsSeparator(path[0]))
        return true;
    return path.length() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

ShortString CurrentFolder() { return ToShortString(QDir::currentPath()); }

// The path with "." and ".." components resolved, as making a path full does. The root (a
// drive, a leading separator) stays; ".." never climbs above it.
ShortString NormalizeComponents(const ShortString &path)
{
    const std::string_view text = path.view();
    size_t start = 0;
    std::string root;
    if (text.size() >= 2 && text[1] == ':') {
        start = 2;
        root = std::string(text.substr(0, 2));
    }
    if (start < text.size() && IsSeparator(text[start])) {
        root += text[start];
        ++start;
    }
    const char separator = !root.empty() && root.back() == '/' ? '/' : '\\';
    std::vector<std::string_view> parts;
    size_t i = start;
    while (i <= text.size()) {
        size_t j = i;
        while (j < text.size() && !IsSeparator(text[j]))
            ++j;
        const std::string_view part = text.substr(i, j - i);
        const bool last = j >= text.size();
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (part != "." && !(part.empty() && !last)) {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string result = root;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0)
            result += separator;
        result += parts[k];
    }
    return ShortString(result);
}

} // namespace

// Declared here for the path marks until the temporary-file services of the data files exist;
// those services are to take it over.
ShortString GetTempFolder()
{
    QString folder = QDir::tempPath();
    if (!folder.endsWith('/'))
        folder += '/';
    return ToShortString(folder);
}

ShortString ExpandPathArgument(const ShortString &path, bool relativeToProgram)
{
    ShortString p = path;
    const bool colon = !p.empty() && p[0] == ':';
    if (colon)
        p = p.mid(1);
    bool quoted = !p.empty() && p[0] == '"';
    if (quoted)
        p = p.mid(1);
    if (p.length() >= 2 && p[0] == '*' && p[1] == '\\')
        p = Document().ProgramFolder + p.mid(2);
    else if (p.length() >= 2 && p[0] == '?' && p[1] == '\\')
        p = GetTempFolder() + p.mid(2);
    else if (relativeToProgram && !p.empty() && !HasRoot(p))
        p = Document().ProgramFolder + p;
    if (!HasRoot(p)) {
        ShortString folder = CurrentFolder();
        if (!folder.empty() && !IsSeparator(folder[folder.length() - 1]))
            folder += '/';
        p = folder + p;
    }
    p = NormalizeComponents(p);
    if (!quoted && p.find(' ') >= 0) {
        p += '"';
        quoted = true;
    }
    if (quoted)
        p = ShortString("\"") + p;
    if (colon)
        p = ShortString(":") + p;
    return p;
}

ShortString NthFolderEntry(const ShortString &folder, int32_t n, bool wantFolders)
{
    if (n < 1)
        return {};
    int32_t count = 0;
    for (const TFoundEntry &entry : ListFolder(ToQString(folder), "*", SearchAttributes)) {
        if (((entry.Attributes & faDirectory) != 0) != wantFolders)
            continue;
        if (++count == n) {
            ShortString result = folder;
            if (result.empty() || !IsSeparator(result[result.length() - 1]))
                result += '\\';
            return result + ToShortString(entry.Name);
        }
    }
    return {};
}

} // namespace tamrie
