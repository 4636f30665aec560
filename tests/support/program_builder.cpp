/*
 * Collects icon codes and their texts in memory, then writes both into the current document in one
 * go. The adding calls return the builder so they can be chained, and nothing reaches the document
 * before install(), which can be repeated because it leaves the builder unchanged.
 */
#include "support/program_builder.h"

#include "core/document.h"
#include "core/text_table.h"

namespace tamrie {

std::vector<TIconCode> PixelPoint(int x, int y)
{
    // The point (12, 5) becomes PixelX, 1, 2, PixelY, 5. A minus sign would not map to a digit
    // icon.
    std::vector<TIconCode> out{PixelX};
    for (char c : std::to_string(x))
        out.push_back(Digit(c - '0'));
    out.push_back(PixelY);
    for (char c : std::to_string(y))
        out.push_back(Digit(c - '0'));
    return out;
}

ProgramBuilder &ProgramBuilder::add(TIconCode code)
{
    codes_.push_back(code);
    return *this;
}

ProgramBuilder &ProgramBuilder::add(std::initializer_list<TIconCode> codes)
{
    codes_.insert(codes_.end(), codes.begin(), codes.end());
    return *this;
}

ProgramBuilder &ProgramBuilder::number(int64_t n)
{
    std::string digits = std::to_string(n);
    for (char c : digits)
        codes_.push_back(Digit(c - '0'));
    return *this;
}

ProgramBuilder &ProgramBuilder::add(const std::vector<TIconCode> &words, TIconCode marker, const std::string &text)
{
    for (TIconCode w : words) {
        if (w == marker)
            literal(text);
        else
            add(w);
    }
    return *this;
}

ProgramBuilder &ProgramBuilder::literal(const std::string &text)
{
    // A word's text key is the code mod 100000, so literals (310000 on) use keys from 10000.
    int32_t key = 10000 + nextKey_++;
    texts_.push_back({key, text});
    codes_.push_back(300000 + key);
    return *this;
}

ProgramBuilder &ProgramBuilder::comment(const std::string &text)
{
    // Shares its counter with literal(), without the 10000 offset: a first comment gets code
    // 300001 and a literal after it 310002.
    int32_t key = nextKey_++;
    texts_.push_back({key, text});
    codes_.push_back(300000 + key);
    return *this;
}

void ProgramBuilder::install() const
{
    TDocument &doc = Document();
    doc.Program.clear();
    doc.TextTable.clear();
    // Words beyond the buffer are dropped, though the texts of dropped words still enter the
    // table.
    size_t n = codes_.size() < static_cast<size_t>(MaxProgramWords) ? codes_.size()
                                                                    : static_cast<size_t>(MaxProgramWords);
    for (size_t i = 0; i < n; ++i)
        doc.Program.words[i] = codes_[i];
    doc.Program.count = static_cast<int16_t>(n);
    for (const Text &t : texts_)
        doc.TextTable.add(t.key, ShortString(t.text));
}

} // namespace tamrie
