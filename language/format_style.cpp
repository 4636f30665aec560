/*
 * Resets an output style and refills it from a format text. The first character picks the
 * alignment, GetFormatKind picks the kind, and for kinds 6 and 7 ApplyValueFormat writes the text
 * from the style's number.
 */
#include "language/format_style.h"

#include "language/value_format.h"

namespace tamrie {

void ParseFormatIntoStyle(TOutputStyle &style, const ShortString &format, bool withSample)
{
    // The style's value is left out of this reset: without a sample, kinds 6 and 7 format the
    // number the caller has put there.
    style.kind = OutputKindText;
    style.text = ShortString();
    style.width = 0;
    style.itemFontOn = 0;
    style.fontGiven = 0;
    style.packedItems = 1;
    style.size = 39;
    style.background = 0;
    style.alignment = 0;
    if (format.empty())
        return;
    switch (format[0]) {
    case '<':
        style.alignment = 0;
        break;
    case '+':
        style.alignment = 1;
        break;
    case '>':
        style.alignment = 2;
        break;
    default:
        break;
    }
    style.kind = GetFormatKind(format);
    switch (style.kind) {
    case 4:
        if (withSample)
            style.text = ShortString("TextText");
        break;
    case 5:
        if (withSample) {
            style.width = 1;
            OutputBuffers().OutputItems[0] = 12;
            OutputBuffers().OutputItems[1] = 13;
        }
        break;
    case 6:
        // The sample overwrites the style's value, so the caller's number is gone after a preview.
        if (withSample)
            style.value = 1234567.89012;
        style.text = ApplyValueFormat(format, style.value);
        break;
    case 7:
        if (withSample)
            style.value = NowInDays();
        style.text = ApplyValueFormat(format, style.value);
        break;
    default:
        break;
    }
}

} // namespace tamrie
