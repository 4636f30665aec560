// The string table: every text of the program by number, read from the UTF-8 files in
// resources/strings/ (compiled in) and held in code page 1250.
//
// File format: one entry a line, "id<TAB>text". Lines that are empty or begin with '#' are
// skipped. In the text, "\\" is a backslash, "\t", "\n" and "\r" are control characters and "\s"
// is a blank, so leading and trailing blanks survive editors that trim lines.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamrie {

class TStringTable {
public:
    // Parses one file's text; duplicates and malformed lines go to errors() ("name:line: ...").
    void loadText(std::string_view utf8, std::string_view fileName);
    // Loads every *.txt file of the compiled-in folder ":/resources/strings".
    void loadBuiltIn();

    // Code page 1250 text of the id; nullopt when the table has no such entry.
    std::optional<std::string> find(int id) const;
    bool contains(int id) const { return entries_.count(id) != 0; }
    const std::map<int, std::string> &entries() const { return entries_; }
    const std::vector<std::string> &errors() const { return errors_; }

    void set(int id, std::string cp1250Text) { entries_[id] = std::move(cp1250Text); }
    void clear() { entries_.clear(); errors_.clear(); }

private:
    std::map<int, std::string> entries_;
    std::vector<std::string> errors_;
};

// The table the program uses, loaded from the built-in files on first use.
TStringTable &StringTable();

// Unescapes one text field of the file format above.
std::string UnescapeStringTableText(std::string_view field);

} // namespace tamrie
