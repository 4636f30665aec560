// The value argument of the text output command: one value (a row of items, a text, a file
// value or a numeric expression), then an optional position and optional format parameters.
// The reader fills the command's output style with the value's kind, number and first
// characters and leaves the whole text or the item row in the output buffers, which the
// command renders right after the call.
#pragma once

#include <array>
#include <cstdint>

#include "language/exp_tree.h"
#include "platform/short_string.h"
#include "platform/service_slot.h"
#include "platform/state.h"

namespace tamrie {

// Which value a text output shows; stored programs' output styles keep these numbers.
inline constexpr uint8_t OutputKindOldNumber = 0; // a number in the old digit format
inline constexpr uint8_t OutputKindTime = 1;
inline constexpr uint8_t OutputKindDate = 2;
inline constexpr uint8_t OutputKindBlank = 3;
inline constexpr uint8_t OutputKindText = 4;
inline constexpr uint8_t OutputKindItems = 5;
inline constexpr uint8_t OutputKindNumber = 6;
inline constexpr uint8_t OutputKindDateTime = 7;

// The output style of one text output, as the text output keeps it.
struct TOutputStyle {
    uint8_t kind = 0;
    ShortString text;
    double value = 0.0;
    // Field width; for an item row the index of its last item.
    int32_t width = 0;
    uint8_t itemFontOn = 0;
    uint8_t fontGiven = 0;
    uint8_t packedItems = 1;
    int32_t itemFont = 0;
    int16_t size = 39;
    int32_t background = 0;
    uint8_t alignment = 0;
};

inline constexpr int OutputCharCells = 5299;
// The cell that carries the file slot when the output goes to a file.
inline constexpr int OutputFileSlotCell = 5148;
inline constexpr int MaxOutputItems = 50;

struct TOutputCell {
    int32_t ch = 0;
    uint8_t flag = 0;
};

struct TOutputBuffers {
    // A text one character a cell, then a cell holding 0.
    std::array<TOutputCell, OutputCharCells> OutputChars{};
    // Cells of the text read, its closing 0 included; 0 when the value is no text.
    int32_t OutputTextLength = 0;
    // Cells of a file record formatted as text, its closing 0 included.
    int32_t OutputCharsLength = 0;
    std::array<int32_t, MaxOutputItems + 1> OutputItems{};
    int32_t OutputItemCount = 0;
    uint8_t OutputToFile = 0;
    uint8_t OutputToFileFormat = 0;
    uint8_t OutputInPixels = 0;
    // The command sets it before the call; a position in the argument clears it.
    uint8_t OutputAtCursor = 1;
};

inline TOutputBuffers &OutputBuffers() { return Current<TOutputBuffers>(); }

// The format parameters and default value texts belong to the text output; it installs them
// here. Without them a Format argument stops the run and a value keeps the text it was read
// with.
class IOutputFormats {
public:
    virtual ~IOutputFormats() = default;
    // After Format: the old value kind and its format, or false when no kind stands there.
    virtual bool ReadValueKindArgs(TOutputStyle &style, bool &end) = 0;
    virtual void ReadValueFormatArgs(TOutputStyle &style, TValueKind valueKind, bool end) = 0;
    // The default text of the value.
    virtual void DefaultValueText(TOutputStyle &style) = 0;
};

using OutputFormatsSlot = TServiceSlot<IOutputFormats>;

// The style kind of a value kind: 6 number, 1 time, 2 date, 4 text, 7 date and time, 0 else.
uint8_t OutputStyleKindOf(TValueKind kind);

// Reads at RunPos (the word after the output command). x and y are the output position in
// scene pixels, given by the command and replaced when a position follows.
void ReadOutputArgument(TOutputStyle &style, int32_t &x, int32_t &y);

} // namespace tamrie
