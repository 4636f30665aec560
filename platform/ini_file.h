// The settings file in the Windows profile format: "[Section]" lines and "Key=Value" lines.
// Sections and keys are found without regard to letter case; values are raw code page 1250 bytes
// (no quoting, no escapes), trimmed of blanks around them. A missing or unreadable file reads as
// empty. Every change is written through at once, as the Windows profile functions do, unless a
// BeginUpdate/EndUpdate pair gathers several changes into one write. The file is replaced by
// rename, so a failed write leaves the old file as it was; the failure raises EIniFileError.
// Lines the class does not understand are kept, and the file keeps its order.
#pragma once

#include <QString>
#include <stdexcept>
#include <string>
#include <string_view>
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

private:
    struct Line {
        std::string text;     // the line as in the file, without its line end
        std::string section;  // for a section line: its name
        std::string key;      // for a key line: its key (trimmed)
        enum Kind { Other, Section, Key } kind = Other;
    };
    int findSection(std::string_view section) const;
    int findKey(int sectionLine, std::string_view key) const;
    int sectionEnd(int sectionLine) const;
    void changed();
    static Line parseLine(std::string text);

    QString fileName_;
    std::vector<Line> lines_;
    int updateDepth_ = 0;
    bool dirty_ = false;
};

} // namespace tamrie
