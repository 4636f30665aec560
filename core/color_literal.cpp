/*
 * Turns a literal's text, such as C4 or t255, into a colour and paints the icon for it.
 * ParseColorLiteral finds the text by the code's key, takes the kind and the background flag from
 * the letter and the colour from the number. DrawColorLiteralIcon calls it first and draws nothing
 * when it fails; otherwise it copies an icon cell of the second command sheet and paints the
 * swatch where a mask cell of the same sheet is not black.
 */
#include "core/color_literal.h"

#include <charconv>
#include <string_view>

#include "core/command_banks.h"
#include "core/text_table.h"
#include "platform/palette.h"
#include "platform/raster_ops.h"

namespace tamrie {

namespace {

constexpr int SwatchMaskCell = 99; // +1 for a background colour

bool ReadNumber(std::string_view digits, int32_t &value)
{
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ')
        digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty())
        return false;
    const char *end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // The number must fill the whole rest of the text: T12x stops from_chars before the end and
    // fails, as does a value too big for 32 bits.
    return ec == std::errc() && ptr == end;
}

} // namespace

int32_t StandardColorRGB(int n)
{
    if (n < 0 || n >= kPaletteEntryCount)
        return 0xFFFFFF;
    const TPaletteEntry &e = StandardColors[static_cast<size_t>(n)];
    return RgbWord(e.red, e.green, e.blue);
}

bool ParseColorLiteral(TIconCode code, int32_t &colour, int &kind, bool &background)
{
    code &= CodeMask;
    if (!IsLiteralCode(code) || !TextTableHas(TextKeyOf(code)))
        return false;
    const ShortString &text = TextTableEntry(TextKeyOf(code)).text;
    if (text.empty())
        return false;
    const char letter = text[0];
    if (letter != 'C' && letter != 'c' && letter != 'T' && letter != 't')
        return false;
    int32_t number = 0;
    if (!ReadNumber(text.view().substr(1), number))
        return false;
    // The outputs are written only once the number has read, so a false result leaves the caller's
    // variables as they were.
    background = letter == 'c' || letter == 't';
    if (letter == 'C' || letter == 'c') {
        kind = 0;
        colour = StandardColorRGB(number);
    } else {
        kind = 1;
        colour = number;
    }
    return true;
}

void DrawColorLiteralIcon(TRaster &canvas, TIconCode code, int left, int top)
{
    int32_t colour = 0;
    int kind = 0;
    bool background = false;
    if (!ParseColorLiteral(code, colour, kind, background))
        return;
    const TRaster &sheet = SecondCommandSheet();
    // The four colour-literal icons follow each other: text, background, then their value forms.
    const int icon = static_cast<int>(TextColourLiteral) + 2 * kind + (background ? 1 : 0);
    // Cells count from 1: code 200246 gives 246 - 151 + 1 = 96, column 5 of row 6, so (195, 174).
    const QPoint from = CommandCellOrigin(icon - SecondSheetFirstCode + 1);
    BitBlt(canvas, left, top, CommandCellWidth, CommandCellHeight, sheet, from.x(), from.y(), SRCCOPY);

    // A standard colour shows as its palette entry; a colour value as the device shows it.
    const QRgb swatch = ColorWordToPixel(NearestDeviceColor(colour));
    const QPoint mask = CommandCellOrigin(SwatchMaskCell + (background ? 1 : 0) + 1);
    for (int y = 0; y < CommandCellHeight; ++y)
        for (int x = 0; x < CommandCellWidth; ++x)
            if (RgbOf(sheet.pixel(mask.x() + x, mask.y() + y)) != 0 && sheet.contains(mask.x() + x, mask.y() + y))
                canvas.setPixel(left + x, top + y, swatch);
}

} // namespace tamrie
