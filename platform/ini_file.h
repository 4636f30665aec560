// The settings file in the Windows profile format: "[Section]" lines and "Key=Value" lines.
// Sections and keys are found without regard to letter case; values are raw code page 1250 bytes
// (no quoting, no escapes), trimmed of blanks around them. A missing or unreadable file reads as
// empty. Every change is written through at once, as the Windows profile functions do, unless a
// BeginUpdate/EndUpdate pair gathers several changes into one write. The file is replaced by
// rename, so a failed write leaves the old file as it was; the failure raises EIniFileError.
// Lines the class does not understand are kept, and the file keeps its order. Of two equal
// sections or keys the first in the file is the one read and written.
//
// The file is read once, into its bytes and a small record per line; a section's or a key's
// name is found through an index, so reading, writing and the whole file cost time and memory
// in proportion to its size, however long a section is.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/short_string.h"

namespace tamrie {

class EIniFileError : public std::runtime_error {
public:
    explicit EIniFileError(const std::string &message) : std::runtime_error(message) {}
};

class TIniFile {
public:
    // The path goes through the path layer (file_system.h).
    explicit TIniFile(const QString &fileName);
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    const QString &FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    ShortString ReadShortString(std::string_view section, std::string_view key,
                                const ShortString &defaultValue) const;
    // Decimal, "$hex" or "0xhex" with an optional sign, in the 32-bit range; anything else
    // (also an empty value) gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // An integer that is not 0; the default when the value is not an integer.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // The keys of a section in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // The keys of a section with their values, in file order, read in one pass: the way to read
    // a numbered list, whose length the file itself may overstate. A key held twice comes once,
    // with the value ReadString gives it.
    std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value); // "1" / "0"
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

    // Changes between the two are written once, by the EndUpdate that closes the outermost pair.
    void BeginUpdate();
    void EndUpdate();
    // Writes the file now when changes are pending.
    void UpdateFile();

    // Reads the file again, dropping changes not yet written.
    void Reload();

    // The work of every settings file object of the process, for tests and measurements:
    // the reads of a file (Reload, also by the constructor) and the lines looked at to find a
    // key or to gather a section.
    struct TWork {
        uint64_t Parses = 0;
        uint64_t LinesWalked = 0;
    };
    static TWork &Work();

private:
    enum Kind : uint8_t { Other, SectionLine, Key, Gone };
    // A line of the file: its text in text_ (without its line end) and, for a key or section
    // line, where its name lies in that text.
    struct Line {
        uint32_t begin = 0, size = 0;
        uint32_t nameBegin = 0, nameSize = 0;
        Kind kind = Other;
    };
    // Lines [first, end) of lines_ follow the header line first - 1 (section 0 holds the lines
    // before the first section and has no header). Lines written later into a section go to
    // its `added` list, shown after line `cut` (the line after its last one that is not blank).
    struct Section {
        uint32_t first = 0, end = 0;
        bool blankBefore = false; // a section added by a write is set off by an empty line
    };
    struct Added {
        uint32_t cut = 0;
        std::vector<uint32_t> lines;
    };
    using NameIndex = std::unordered_map<std::string, uint32_t>;

    std::string_view textOf(const Line &l) const { return std::string_view(text_).substr(l.begin, l.size); }
    std::string_view nameOf(const Line &l) const { return textOf(l).substr(l.nameBegin, l.nameSize); }
    uint32_t appendLine(std::string_view text);
    void parseLine(Line &l) const;
    bool blankLine(uint32_t line) const;
    // Whether the file's last line is blank (true for no line at all).
    bool lastLineBlank() const;
    void drop(uint32_t line);
    // The first section of that name, or -1.
    int findSection(std::string_view section) const;
    // The first key of that name in section s (lines_ index), or -1.
    int findKey(int s, std::string_view key) const;
    const NameIndex &keyIndex(int s) const;
    // Calls f(line) for the lines of section s in file order, its header aside.
    template <class F> void forEachLine(int s, F f) const;
    void compactText();
    void changed();

    QString fileName_;
    // The file's bytes, and after them the text of the lines written since.
    std::string text_;
    uint64_t liveBytes_ = 0;
    std::vector<Line> lines_;
    std::vector<Section> sections_;
    std::unordered_map<uint32_t, Added> added_;
    // Folded section name -> its sections in file order.
    std::unordered_map<std::string, std::vector<uint32_t>> sectionIndex_;
    // Folded key -> its first line, made for a section at its first key lookup.
    mutable std::unordered_map<uint32_t, std::unique_ptr<NameIndex>> keyIndexes_;
    int updateDepth_ = 0;
    bool dirty_ = false;
};

} // namespace tamrie
