// Fonts of running programs: the font arguments of the font statement and of outputs, the
// statement itself, and the packed font value (font number, style, size and colour in one
// integer) of the font functions.
#pragma once

#include <cstdint>

#include "platform/short_string.h"
#include "runtime/text_output_state.h"

namespace tamrie {

struct TOutputStyle;

inline constexpr uint32_t DefaultPackedFontValue = 0xFF000A0Fu;

// What the font arguments named, besides the output font they set.
struct TFontArguments {
    bool anyGiven = false;   // at least one argument was read
    bool nameGiven = false;
    bool itemFont = false;   // an item (or AnyObject) was named
    int32_t itemCode = 0;
    int32_t size = 10;       // the number as written
    bool sizeGiven = false;  // a number was written
    uint8_t style = 0;       // bits 1 bold, 2 italic, 4 underline, 8 strike-out
    TColorWord textColour = PaletteIndexWord(15);
    TColorWord backColour = PaletteIndexWord(0);
    ShortString name;
};

// "B" bold 1, "I" italic 2, "U" underline 4, "S" strike-out 8, either case; others nothing.
uint8_t FontStyleFromLetters(const ShortString &text);
// Name, style, size and colour of source into target.
void AssignFont(TOutputFont &target, const TOutputFont &source);

// The font arguments at RunPos into OutputFont and the style (size 39, item font as named, font
// given); gives what was named.
TFontArguments ReadFontArguments(TOutputStyle &style);
void SkipFontArguments();
// The font statement: the arguments become the defaults of later outputs.
void ExecuteFontCommand();
// The defaults of later outputs from a style and OutputFont, as the font statement sets them.
void TakeFontDefaults(const TOutputStyle &style);

int32_t DefaultPackedFont();
int32_t PackFont(const TFontArguments &args, const TOutputFont &font);
// The font arguments at RunPos as one packed font value.
int32_t EvalFontValue();

} // namespace tamrie
