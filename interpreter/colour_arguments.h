// The colour and transparency arguments of running programs: a palette colour, a colour value,
// red, green and blue, or a colour literal, each mapped to the colour the scene can show; and
// the transparency prefix of the conjure and picture statements with its scan-mode skip.
#pragma once

#include <cstdint>

#include "core/command_codes.h"
#include "core/program_buffer.h"
#include "platform/state.h"

namespace tamrie {

// A palette colour n as a colour argument holds this plus n.
inline constexpr int32_t PaletteColourBase = 16777216;

struct TColourArgumentState {
    // The transparency the transparency prefix leaves for the one statement that follows it.
    int32_t StatementTransparency = -1;
};

inline TColourArgumentState &ColourArgumentState() { return Current<TColourArgumentState>(); }


// A colour argument at RunPos; colour := the default when none stands there. Numbers are read
// as arguments (plainExpression 0) or as integer expressions (1). A colour of 0 or more ends
// as the nearest colour the scene shows. Gives the number read: the palette number, the colour
// value, the combined red, green and blue, or the literal's number.
int32_t ReadColourArgument(int32_t &colour, int32_t defaultColour, uint8_t plainExpression);
// Passes over a colour argument in scan mode.
void SkipColourArgument();

// The step loop's conjuring prefixes, with code the statement's command and RunPos on the word
// after it: a minus sign or the transparency icon in front of an item, Screen or AnyObject is
// taken with it (code becomes that word); a transparency statement sets CurrentTransparency
// and makes code -1 (the statement is complete).
void TransparencyPrefix(TIconCode &code);
// Passes over what follows the transparency icon, in scan mode.
void SkipTransparencyArgument();

} // namespace tamrie
