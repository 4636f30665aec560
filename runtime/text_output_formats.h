// The old digit-icon value formats that programs still carry: numbers with a fixed count of
// decimals, times and dates by digit patterns, blank fields; and the readers of the value kind
// and format after the Format icon of an output.
#pragma once

#include <cstdint>
#include <string>

#include "core/program_buffer.h"
#include "interpreter/output_argument.h"

namespace tamrie {

// The text of an old kind (0 number, 1 time, 2 date, 3 blank) as the style describes it. A
// negative time or date makes the style blank (kind 3) afterwards.
std::string FormatOldKindText(TOutputStyle &style);

// The current token continues a numeric expression (afterKeyboardChar: operators too).
bool IsNumberPart(TIconCode code, bool afterKeyboardChar);

// Reads the value kind after Format (looking ahead; RunPos stays) and where it ends.
bool ReadValueKindArgs(TOutputStyle &style, int32_t &end);
// Reads the format up to end and leaves RunPos there.
void ReadValueFormatArgs(TOutputStyle &style, bool noValue, int32_t end);

// The readers as the output argument reaches them.
class TOutputFormats final : public IOutputFormats {
public:
    bool ReadValueKindArgs(TOutputStyle &style, bool &end) override;
    void ReadValueFormatArgs(TOutputStyle &style, TValueKind valueKind, bool end) override;
    void DefaultValueText(TOutputStyle &style) override;

private:
    int32_t end_ = 0;
};

} // namespace tamrie
