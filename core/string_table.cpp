/*
 * Turns tab-separated text files into a map from number to code page 1250 text. loadBuiltIn passes
 * each compiled-in file to loadText, which splits it into lines, checks the id, unescapes the text
 * and converts it; StringTable fills the one shared table that way. A bad line or an unreadable
 * file does not stop the loading: it is noted in errors_ and the next one is read.
 */
#include "core/string_table.h"

#include <QDir>
#include <QFile>

#include "platform/codepage.h"

namespace tamrie {

std::string UnescapeStringTableText(std::string_view field)
{
    if (field.find('\\') == std::string_view::npos)
        return std::string(field);
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (c != '\\' || i + 1 == field.size()) {
            out.push_back(c);
            continue;
        }
        char e = field[++i];
        switch (e) {
        case 's': out.push_back(' '); break;
        case 't': out.push_back('\t'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case '\\': out.push_back('\\'); break;
        default:
            // An unknown escape stays as written: texts such as "*\" end in a backslash.
            out.push_back('\\');
            out.push_back(e);
            break;
        }
    }
    return out;
}

void TStringTable::loadText(std::string_view utf8, std::string_view fileName)
{
    int lineNo = 0;
    size_t pos = 0;
    // pos equals size() after a final line break; that pass sees one empty line and leaves through
    // the end test.
    while (pos <= utf8.size()) {
        size_t end = utf8.find('\n', pos);
        if (end == std::string_view::npos)
            end = utf8.size();
        std::string_view line = utf8.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#') {
            if (end == utf8.size())
                break;
            continue;
        }
        auto where = [&] { return std::string(fileName) + ":" + std::to_string(lineNo) + ": "; };
        size_t tab = line.find('\t');
        // Without a tab this is the whole line, which the tab test below then rejects.
        std::string_view idText = line.substr(0, tab);
        int id = 0;
        // At most eight digits are accepted, so 99999999 is the largest id.
        bool ok = !idText.empty() && idText.size() < 9;
        for (char c : idText) {
            if (c < '0' || c > '9') {
                ok = false;
                break;
            }
            id = id * 10 + (c - '0');
        }
        if (!ok || tab == std::string_view::npos) {
            errors_.push_back(where() + "expected <id><TAB><text>");
        } else if (auto [at, added] = entries_.try_emplace(id); !added) {
            // The first entry of an id keeps its text, also when the second stands in another
            // file, since entries_ is shared by all loadText calls.
            errors_.push_back(where() + "id " + std::to_string(id) + " appears twice");
        } else {
            // Unescaping works on the UTF-8 bytes before conversion; a backslash byte never occurs
            // inside a multi-byte UTF-8 character.
            at->second = Utf8ToCp1250(UnescapeStringTableText(line.substr(tab + 1)));
        }
        if (end == utf8.size())
            break;
    }
}

void TStringTable::loadBuiltIn()
{
    QDir dir(QStringLiteral(":/resources/strings"));
    // Sorting by name fixes which file wins when two hold the same id.
    const auto names = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            errors_.push_back(name.toStdString() + ": cannot be read");
            continue;
        }
        QByteArray bytes = f.readAll();
        loadText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                 name.toStdString());
    }
}

std::optional<std::string> TStringTable::find(int id) const
{
    auto it = entries_.find(id);
    if (it == entries_.end())
        return std::nullopt;
    return it->second;
}

TStringTable &StringTable()
{
    // Built once, on the first call. Callers get the table itself, so a later set() or clear() is
    // seen by all of them.
    static TStringTable table = [] {
        TStringTable t;
        t.loadBuiltIn();
        return t;
    }();
    return table;
}

} // namespace tamrie
