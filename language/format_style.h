// A value format text read into the output style of a text output: its alignment, its kind and
// the value written by its pattern.
#pragma once

#include "interpreter/output_argument.h"
#include "platform/short_string.h"

namespace tamrie {

// The style is reset (kind 4, no text, width 0, flags 0 0 1, size 39, colour word 0, left),
// then takes the format's alignment and kind and the style's value formatted by the pattern.
// withSample is the preview of the format dialog: a sample text, item row, number or the
// current date and time stands in for the value.
void ParseFormatIntoStyle(TOutputStyle &style, const ShortString &format, bool withSample);

} // namespace tamrie
