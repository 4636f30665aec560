// Builds the document's program from icon codes, so a test reads like the program it runs:
//   ProgramBuilder().add({Digit(1), PlusOp, Digit(2)}).literal("\"abc").install();
// Literals and comments get fresh text-table keys with their texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/program_buffer.h"

namespace tamrie {

// The icon of digit d (0..9).
inline TIconCode Digit(int d) { return DigitIcon(d); }
// The icons of the pixel point (x, y) of non-negative coordinates.
std::vector<TIconCode> PixelPoint(int x, int y);

class ProgramBuilder {
public:
    ProgramBuilder &add(TIconCode code);
    ProgramBuilder &add(std::initializer_list<TIconCode> codes);
    // The digits of a non-negative whole number.
    ProgramBuilder &number(int64_t n);
    // A literal word whose text is `text` (code page 1250 bytes).
    ProgramBuilder &literal(const std::string &text);
    // The words, each one equal to `marker` given as a literal of `text` instead.
    ProgramBuilder &add(const std::vector<TIconCode> &words, TIconCode marker, const std::string &text);
    ProgramBuilder &comment(const std::string &text);
    const std::vector<TIconCode> &codes() const { return codes_; }
    // Puts the codes into the current document's program (cut at the buffer's size) and the
    // texts into its text table, replacing what both held.
    void install() const;

private:
    struct Text {
        int32_t key;
        std::string text;
    };
    std::vector<TIconCode> codes_;
    std::vector<Text> texts_;
    int32_t nextKey_ = 1;
};

} // namespace tamrie
