/*
 * Keeps a settings file in memory as one text buffer plus a record per line, and writes the whole
 * file back after a change. Reload groups the lines into sections; a read goes from a folded
 * section name to a section number, then through a key index built when first needed. Lines and
 * sections are referred to by number, so deleted lines are marked Gone instead of being removed,
 * and new ones go at the end of lines_ while added_ gives their place. A change is written at once
 * unless BeginUpdate is open.
 */
#include "platform/ini_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <algorithm>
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
std::string_view ValueText(std::string_view line) { return Trim(std::string_view(line).substr(line.find('=') + 1)); }

// Names compare without regard to letter case, in code page 1250, so settings files written
// elsewhere read the same: equal names fold to the same text. A name of plain ASCII folds to
// capitals without decoding; only a name with other letters is decoded, and its fold (UTF-8 of
// the case-folded text) holds bytes past 127, so it never meets an ASCII fold.
std::string FoldName(std::string_view name)
{
    std::string folded(name);
    for (char &c : folded) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 128)
            return DecodeCodePage(name).toCaseFolded().toStdString();
        if (u >= 'a' && u <= 'z')
            c = static_cast<char>(u - 32);
    }
    return folded;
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
        // Checked after each digit, so v fits 32 bits before the next multiplication and can't
        // wrap.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    if (base == 16) {
        // Hexadecimal texts cover the whole 32 bits ("$FFFFFFFF" is -1).
        int32_t r = static_cast<int32_t>(static_cast<uint32_t>(v));
        // Negated in 64 bits because -INT_MIN doesn't fit an int; "-$80000000" comes out as
        // INT_MIN again.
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

TIniFile::TWork &TIniFile::Work()
{
    static TWork work;
    return work;
}

TIniFile::TIniFile(const QString &fileName) : fileName_(fileName) { Reload(); }

// Sorts a line into header, key or Other; an Other line is only kept and written back. "[ Main ]
// x" is a header named Main, "[Main" is Other, and "; note = x" is a key named "; note", since no
// character marks a remark here.
void TIniFile::parseLine(Line &l) const
{
    const std::string_view raw = textOf(l);
    l.kind = Other;
    l.nameBegin = l.nameSize = 0;
    const std::string_view t = Trim(raw);
    std::string_view name;
    if (!t.empty() && t.front() == '[') {
        const size_t close = t.find(']');
        if (close == std::string_view::npos)
            return;
        l.kind = SectionLine;
        name = Trim(t.substr(1, close - 1));
    } else {
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos || eq == 0)
            return;
        name = Trim(t.substr(0, eq));
        if (name.empty())
            return;
        l.kind = Key;
    }
    // Counted from the start of the line, not of text_, so compactText can move a line without
    // parsing it again.
    l.nameBegin = static_cast<uint32_t>(name.data() - raw.data());
    l.nameSize = static_cast<uint32_t>(name.size());
}

// Drops changes not yet written, along with the indexes, and reads the file afresh. An open
// BeginUpdate stays open.
void TIniFile::Reload()
{
    ++Work().Parses;
    text_.clear();
    lines_.clear();
    // Section 0 holds the lines before the first header. It gets no entry in sectionIndex_, so its
    // keys can't be looked up, only written back.
    sections_.assign(1, Section{});
    added_.clear();
    sectionIndex_.clear();
    keyIndexes_.clear();
    liveBytes_ = 0;
    dirty_ = false;
    if (!ReadFileBytes(fileName_, text_, nullptr, 16 * 1024 * 1024))
        text_.clear(); // a missing or unreadable file reads as empty
    lines_.reserve(static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1);
    size_t pos = 0;
    while (pos < text_.size()) {
        const size_t end = text_.find('\n', pos);
        const size_t next = end == std::string::npos ? text_.size() : end + 1;
        size_t stop = end == std::string::npos ? text_.size() : end;
        // Line ends are not stored: UpdateFile puts CR LF after each line, also where the file had
        // a bare LF or nothing at its end.
        if (stop > pos && text_[stop - 1] == '\r')
            --stop;
        Line l;
        l.begin = static_cast<uint32_t>(pos);
        l.size = static_cast<uint32_t>(stop - pos);
        parseLine(l);
        liveBytes_ += l.size;
        if (l.kind == SectionLine) {
            sections_.back().end = static_cast<uint32_t>(lines_.size());
            lines_.push_back(l);
            const auto first = static_cast<uint32_t>(lines_.size());
            sectionIndex_[FoldName(nameOf(l))].push_back(static_cast<uint32_t>(sections_.size()));
            sections_.push_back(Section{first, first, false});
        } else {
            lines_.push_back(l);
        }
        pos = next;
    }
    sections_.back().end = static_cast<uint32_t>(lines_.size());
    sections_.shrink_to_fit();
}

uint32_t TIniFile::appendLine(std::string_view text)
{
    // Done before begin is taken, as it shifts the text; the argument must therefore not point
    // into text_. With 10,000 live bytes the buffer is packed once it passes 85,536.
    if (text_.size() > 2 * liveBytes_ + 65536)
        compactText();
    Line l;
    l.begin = static_cast<uint32_t>(text_.size());
    l.size = static_cast<uint32_t>(text.size());
    text_.append(text);
    parseLine(l);
    liveBytes_ += l.size;
    lines_.push_back(l);
    return static_cast<uint32_t>(lines_.size() - 1);
}

// The text of replaced and deleted lines stays behind in text_ until it outweighs the rest.
void TIniFile::compactText()
{
    std::string kept;
    kept.reserve(static_cast<size_t>(liveBytes_));
    // text_ must stay whole until the loop ends, because textOf still reads from it. Gone lines
    // keep a begin that no longer means anything.
    for (Line &l : lines_) {
        if (l.kind == Gone)
            continue;
        const auto begin = static_cast<uint32_t>(kept.size());
        kept.append(textOf(l));
        l.begin = begin;
    }
    text_ = std::move(kept);
}

bool TIniFile::blankLine(uint32_t line) const
{
    const Line &l = lines_[line];
    // Gone is tested first because such a line may have no valid text. Counting it as blank lets
    // WriteString step back over deleted lines.
    return l.kind == Gone || Trim(textOf(l)).empty();
}

template <class F> void TIniFile::forEachLine(int s, F f) const
{
    const Section &sec = sections_[static_cast<size_t>(s)];
    const auto added = added_.find(static_cast<uint32_t>(s));
    const uint32_t cut = added == added_.end() ? sec.end : added->second.cut;
    auto run = [&](uint32_t from, uint32_t to) {
        for (uint32_t i = from; i < to; ++i)
            if (lines_[i].kind != Gone)
                f(i);
    };
    run(sec.first, cut);
    if (added != added_.end())
        for (const uint32_t i : added->second.lines)
            if (lines_[i].kind != Gone)
                f(i);
    run(cut, sec.end);
}

int TIniFile::findSection(std::string_view section) const
{
    const auto it = sectionIndex_.find(FoldName(Trim(section)));
    return it == sectionIndex_.end() || it->second.empty() ? -1 : static_cast<int>(it->second.front());
}

// Built on the first lookup in a section. try_emplace leaves an existing entry alone, so the first
// of several equal keys wins. The reference holds until DeleteKey, EraseSection or Reload drops
// the index.
const TIniFile::NameIndex &TIniFile::keyIndex(int s) const
{
    std::unique_ptr<NameIndex> &index = keyIndexes_[static_cast<uint32_t>(s)];
    if (!index) {
        index = std::make_unique<NameIndex>();
        forEachLine(s, [&](uint32_t i) {
            ++Work().LinesWalked;
            if (lines_[i].kind == Key)
                index->try_emplace(FoldName(nameOf(lines_[i])), i);
        });
    }
    return *index;
}

int TIniFile::findKey(int s, std::string_view key) const
{
    if (s < 0)
        return -1;
    const NameIndex &index = keyIndex(s);
    const auto it = index.find(FoldName(Trim(key)));
    return it == index.end() ? -1 : static_cast<int>(it->second);
}

// The default is for a missing key only: "Name=" gives an empty text. If a section name occurs
// twice, only the first section is searched.
std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const
{
    const int k = findKey(findSection(section), key);
    if (k < 0)
        return std::string(defaultValue);
    return std::string(ValueText(textOf(lines_[static_cast<size_t>(k)])));
}

ShortString TIniFile::ReadShortString(std::string_view section, std::string_view key,
                                      const ShortString &defaultValue) const
{
    return ShortString(ReadString(section, key, defaultValue.view()));
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    const int k = findKey(findSection(section), key);
    int v;
    // v is set only when ParseInteger succeeds; an empty or malformed value gives the default.
    return k >= 0 && ParseInteger(ValueText(textOf(lines_[static_cast<size_t>(k)])), v) ? v : defaultValue;
}

// Any number but 0 is true; a word such as "yes" is no number and gives the default.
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
    const int s = findSection(section);
    if (s < 0)
        return keys;
    forEachLine(s, [&](uint32_t i) {
        ++Work().LinesWalked;
        if (lines_[i].kind == Key)
            keys.emplace_back(nameOf(lines_[i]));
    });
    return keys;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> values;
    const int s = findSection(section);
    if (s < 0)
        return values;
    std::unordered_set<std::string> seen;
    forEachLine(s, [&](uint32_t i) {
        ++Work().LinesWalked;
        const Line &l = lines_[i];
        // Only the first of equal keys is taken, which matches what ReadString returns;
        // ReadSection lists the repeats too.
        if (l.kind == Key && seen.insert(FoldName(nameOf(l))).second)
            values.emplace_back(nameOf(l), ValueText(textOf(l)));
    });
    return values;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string sec(Trim(section));
    const std::string k(Trim(key));
    std::string text = k + "=" + std::string(Trim(value));
    // A line end inside a value would make a new line of the file.
    for (char &c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    int s = findSection(sec);
    if (s < 0) {
        // Asked before the header is appended, while lines_ can still be empty: the first header
        // of an empty file gets no blank line above it.
        const bool blankBefore = !lines_.empty() && !lastLineBlank();
        const uint32_t header = appendLine("[" + sec + "]");
        s = static_cast<int>(sections_.size());
        sections_.push_back(Section{header + 1, header + 1, blankBefore});
        sectionIndex_[FoldName(nameOf(lines_[header]))].push_back(static_cast<uint32_t>(s));
    } else if (const int at = findKey(s, k); at >= 0) {
        // The same key, so the section's index stays as it is.
        Line &old = lines_[static_cast<size_t>(at)];
        // old may not be used past appendLine, which can move lines_. The new record then takes
        // over the old line's number, so section ranges and indexes stay right, and the spare at
        // the end is removed.
        liveBytes_ -= old.size;
        const uint32_t line = appendLine(text);
        lines_[static_cast<size_t>(at)] = lines_[line];
        lines_.pop_back();
        changed();
        return;
    }
    const Section &target = sections_[static_cast<size_t>(s)];
    auto [added, fresh] = added_.try_emplace(static_cast<uint32_t>(s));
    if (fresh) {
        // After the section's last line that is not blank.
        uint32_t cut = target.end;
        while (cut > target.first && blankLine(cut - 1)) {
            ++Work().LinesWalked;
            --cut;
        }
        // Fixed at the first addition; later keys follow it in the order they were written.
        added->second.cut = cut;
    }
    const uint32_t line = appendLine(text);
    added->second.lines.push_back(line);
    // For a section that existed, findKey has already built the index, so the new key must be
    // entered or later lookups would miss it. A section just made has no index yet.
    if (const auto index = keyIndexes_.find(static_cast<uint32_t>(s)); index != keyIndexes_.end() && index->second &&
                                                                        lines_[line].kind == Key)
        index->second->try_emplace(FoldName(nameOf(lines_[line])), line);
    changed();
}

// Goes backwards through what UpdateFile would write: a section's lines, its header, then its
// blankBefore line. An erased section can still count, since its blankBefore line may remain.
bool TIniFile::lastLineBlank() const
{
    for (size_t s = sections_.size(); s-- > 0;) {
        int last = -1;
        forEachLine(static_cast<int>(s), [&](uint32_t i) { last = static_cast<int>(i); });
        if (last >= 0)
            return blankLine(static_cast<uint32_t>(last));
        if (s > 0 && lines_[sections_[s].first - 1].kind != Gone)
            return false; // a header line
        if (sections_[s].blankBefore)
            return true;
    }
    return true;
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

// The record stays in lines_ because sections, added_ and the key indexes refer to lines by
// number. Dropping a line twice would lower liveBytes_ twice.
void TIniFile::drop(uint32_t line)
{
    liveBytes_ -= lines_[line].size;
    lines_[line].kind = Gone;
}

// Removes every section of that name, not just the one findSection gives. The entries in sections_
// stay so that the numbers hold; a later write to the name opens a new section at the end.
void TIniFile::EraseSection(std::string_view section)
{
    const auto it = sectionIndex_.find(FoldName(Trim(section)));
    if (it == sectionIndex_.end())
        return;
    for (const uint32_t s : it->second) {
        drop(sections_[s].first - 1);
        forEachLine(static_cast<int>(s), [&](uint32_t i) { drop(i); });
        // The empty line that set off the next section belonged to this one.
        if (s + 1 < sections_.size())
            sections_[s + 1].blankBefore = false;
        added_.erase(s);
        keyIndexes_.erase(s);
    }
    sectionIndex_.erase(it);
    changed();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view key)
{
    const int s = findSection(section);
    const int k = findKey(s, key);
    if (k < 0)
        return;
    drop(static_cast<uint32_t>(k));
    // A later key of the same name now comes first; the index is made again when asked.
    keyIndexes_.erase(static_cast<uint32_t>(s));
    changed();
}
// Outside BeginUpdate each change rewrites the file, even one that stores the same value again. If
// writing throws, the change stays in memory.
void TIniFile::changed()
{
    dirty_ = true;
    if (updateDepth_ == 0)
        UpdateFile();
}

void TIniFile::BeginUpdate() { ++updateDepth_; }

// Calls nest and only the outermost end writes; an end without a begin does nothing.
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
    bytes.reserve(static_cast<size_t>(liveBytes_) + 2 * lines_.size() + 2 * sections_.size());
    for (size_t s = 0; s < sections_.size(); ++s) {
        if (sections_[s].blankBefore)
            bytes += "\r\n";
        if (s > 0 && lines_[sections_[s].first - 1].kind != Gone) {
            bytes += textOf(lines_[sections_[s].first - 1]);
            bytes += "\r\n";
        }
        forEachLine(static_cast<int>(s), [&](uint32_t i) {
            bytes += textOf(lines_[i]);
            bytes += "\r\n";
        });
    }
    QString error;
    // dirty_ is cleared only after a successful write, so the next UpdateFile tries again after an
    // exception.
    if (!WriteFileReplacing(fileName_, bytes, &error))
        throw EIniFileError(error.toStdString());
    dirty_ = false;
}

} // namespace tamrie
