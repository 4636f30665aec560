#include "platform/ini_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <unordered_set>

#include "platform/codepage.h"
#include "platform/file_system.h"

namespace tamrie {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The value of a key line: what follows its first '=', trimmed.
std::string_view ValueText(const std::string &line) { return Trim(std::string_view(line).substr(line.find('=') + 1)); }

// Names compare without regard to letter case, in code page 1250, so settings files written
// elsewhere read the same.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() == b.size()) {
        bool same = true;
        for (size_t i = 0; i < a.size() && same; ++i) {
            unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
            if (x >= 128 || y >= 128) {
                same = false;
                break;
            }
            if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
            if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
            if (x != y)
                return false;
        }
        if (same)
            return true;
    }
    return DecodeCodePage(a).compare(DecodeCodePage(b), Qt::CaseInsensitive) == 0;
}

// Optional blanks and sign, decimal or "$"/"0x" hexadecimal, int32 range; anything else gives
// the default.
bool ParseInteger(std::string_view s, int &out)
{
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    unsigned long long v = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return false;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFull)
            return false;
    }
    if (base == 16) {
        // Hexadecimal texts cover the whole 32 bits ("$FFFFFFFF" is -1).
        int32_t r = static_cast<int32_t>(static_cast<uint32_t>(v));
        out = negative ? static_cast<int>(-static_cast<int64_t>(r)) : r;
        return true;
    }
    long long sv = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    if (sv < INT_MIN || sv > INT_MAX)
        return false;
    out = static_cast<int>(sv);
    return true;
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : fileName_(fileName) { Reload(); }

TIniFile::Line TIniFile::parseLine(std::string text)
{
    Line l;
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '[') {
        size_t close = t.find(']');
        if (close != std::string_view::npos) {
            l.kind = Line::Section;
            l.section = std::string(Trim(t.substr(1, close - 1)));
        }
    } else {
        size_t eq = t.find('=');
        if (eq != std::string_view::npos && eq > 0) {
            l.kind = Line::Key;
            l.key = std::string(Trim(t.substr(0, eq)));
            if (l.key.empty())
                l.kind = Line::Other;
        }
    }
    l.text = std::move(text);
    return l;
}

void TIniFile::Reload()
{
    lines_.clear();
    dirty_ = false;
    std::string bytes;
    if (!ReadFileBytes(fileName_, bytes, nullptr, 16 * 1024 * 1024))
        return; // a missing or unreadable file reads as empty
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        size_t next = end == std::string::npos ? bytes.size() : end + 1;
        size_t stop = end == std::string::npos ? bytes.size() : end;
        if (stop > pos && bytes[stop - 1] == '\r')
            --stop;
        lines_.push_back(parseLine(bytes.substr(pos, stop - pos)));
        pos = next;
    }
}

int TIniFile::findSection(std::string_view section) const
{
    std::string_view s = Trim(section);
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && SameName(lines_[i].section, s))
            return static_cast<int>(i);
    return -1;
}

int TIniFile::sectionEnd(int sectionLine) const
{
    size_t i = static_cast<size_t>(sectionLine) + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Section)
        ++i;
    return static_cast<int>(i);
}

int TIniFile::findKey(int sectionLine, std::string_view key) const
{
    if (sectionLine < 0)
        return -1;
    std::string_view k = Trim(key);
    int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i)
        if (lines_[static_cast<size_t>(i)].kind == Line::Key &&
            SameName(lines_[static_cast<size_t>(i)].key, k))
            return i;
    return -1;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const
{
    int k = findKey(findSection(section), key);
    if (k < 0)
        return std::string(defaultValue);
    return std::string(ValueText(lines_[static_cast<size_t>(k)].text));
}

ShortString TIniFile::ReadShortString(std::string_view section, std::string_view key,
                                      const ShortString &defaultValue) const
{
    return ShortString(ReadString(section, key, defaultValue.view()));
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    if (!ValueExists(section, key))
        return defaultValue;
    int v;
    return ParseInteger(ReadString(section, key, ""), v) ? v : defaultValue;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view section) const { return findSection(section) >= 0; }

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const
{
    return findKey(findSection(section), key) >= 0;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    int s = findSection(section);
    if (s < 0)
        return keys;
    int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i)
        if (lines_[static_cast<size_t>(i)].kind == Line::Key)
            keys.push_back(lines_[static_cast<size_t>(i)].key);
    return keys;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> values;
    const int s = findSection(section);
    if (s < 0)
        return values;
    const int end = sectionEnd(s);
    // Keys in capitals, to find the first of each spelling at once.
    std::unordered_set<std::string> seen;
    for (int i = s + 1; i < end; ++i) {
        const Line &l = lines_[static_cast<size_t>(i)];
        if (l.kind != Line::Key)
            continue;
        std::string folded = l.key;
        bool ascii = true;
        for (char &c : folded) {
            if (static_cast<unsigned char>(c) >= 128)
                ascii = false;
            else if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
        }
        if (!ascii)
            folded = DecodeCodePage(l.key).toUpper().toStdString();
        if (!seen.insert(std::move(folded)).second)
            continue;
        values.emplace_back(l.key, std::string(ValueText(l.text)));
    }
    return values;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string sec(Trim(section));
    std::string k(Trim(key));
    std::string text = k + "=" + std::string(Trim(value));
    // A line end inside a value would make a new line of the file.
    for (char &c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    int s = findSection(sec);
    if (s < 0) {
        if (!lines_.empty() && !Trim(lines_.back().text).empty())
            lines_.push_back(parseLine(""));
        lines_.push_back(parseLine("[" + sec + "]"));
        lines_.push_back(parseLine(text));
    } else if (int at = findKey(s, k); at >= 0) {
        lines_[static_cast<size_t>(at)] = parseLine(text);
    } else {
        // After the section's last non-blank line.
        int end = sectionEnd(s);
        while (end - 1 > s && Trim(lines_[static_cast<size_t>(end - 1)].text).empty())
            --end;
        lines_.insert(lines_.begin() + end, parseLine(text));
    }
    changed();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::EraseSection(std::string_view section)
{
    bool any = false;
    for (int s = findSection(section); s >= 0; s = findSection(section)) {
        lines_.erase(lines_.begin() + s, lines_.begin() + sectionEnd(s));
        any = true;
    }
    if (any)
        changed();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    int k = findKey(findSection(section), key);
    if (k < 0)
        return;
    lines_.erase(lines_.begin() + k);
    changed();
}

void TIniFile::changed()
{
    dirty_ = true;
    if (updateDepth_ == 0)
        UpdateFile();
}

void TIniFile::BeginUpdate() { ++updateDepth_; }

void TIniFile::EndUpdate()
{
    if (updateDepth_ > 0 && --updateDepth_ == 0)
        UpdateFile();
}

void TIniFile::UpdateFile()
{
    if (!dirty_)
        return;
    std::string bytes;
    for (const Line &l : lines_) {
        bytes += l.text;
        bytes += "\r\n";
    }
    QString error;
    if (!WriteFileReplacing(fileName_, bytes, &error))
        throw EIniFileError(error.toStdString());
    dirty_ = false;
}

} // namespace tamrie
