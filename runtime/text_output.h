// The text output of running programs: a text or a value written onto the scene (or onto a
// picture that a caller gives) with the output font, alignment, word wrap, scrolling, item
// fonts and text layers.
#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/raster.h"
#include "platform/short_string.h"
#include "runtime/text_output_state.h"

namespace tamrie {

struct TOutputStyle;
struct TPictureSpec;

// No limit for the right and bottom edges of an output.
inline constexpr int32_t NoOutputLimit = 2147483647;

// Measures of the output font (through the one text measure).
int32_t TextHeightIn(const TOutputFont &font);
int32_t TextWidthIn(const TOutputFont &font, const QString &text);
// The height of "I" in OutputFont.
int32_t LineHeight();
// The width of a text (code page 1250) in OutputFont; 0 for the single backspace character.
int32_t TextWidthOf(std::string_view text);
// 1-based position of the character in the text, or its length + 1.
int32_t CharPosOrEnd(std::string_view text, char c);

// The n-th (from 1) group of 4 bytes of the text, high byte first; 0 when n is 0 or the text
// is too short. AppendPackedInt adds one such group when it fits in maximumLength.
int32_t ReadPackedInt(std::string_view text, int32_t n);
void AppendPackedInt(std::string &text, int32_t maximumLength, int32_t value);

// Text layers (0..100). Restore draws the saved scene pieces back and forgets them; Save keeps
// the scene under a rectangle (grown by a tenth of its larger side and kept inside the scene).
void RestoreTextLayer(int32_t n);
void SaveTextLayerBackground(int32_t n, const QRect &rect);

// The scene moves up by one line of the output font when y would reach its bottom.
void ScrollSceneForLine(int32_t &y, bool fontGiven);

// Where the line that starts at `start` of the text ends (exclusive): at a carriage return, or
// (with a right limit or a following cursor) after the last space before the line would pass
// the right limit; a line keeps at least one character.
size_t WrapPosition(std::string_view text, size_t start, int32_t x, int32_t right);

// Writes the text with word wrap from (x, y); lines after the first start at lineStart. A layer
// above 0 is restored first unless restoreLayer is off (a later line of the same output).
void DrawTextLine(TRaster &target, std::string_view text, int32_t &x, int32_t &y, int32_t layer,
                  const TOutputStyle &style, int32_t right, int32_t bottom, bool clip, int32_t lineStart,
                  bool restoreLayer = true, bool grow = false);

// Writes the characters (or the packed item codes) as items of the style's item font (number
// mode) or of the item-font table.
void DrawItemText(TRaster &target, std::string_view text, int32_t &x, bool numberMode, int32_t layer,
                  const TOutputStyle &style, int32_t &y);

// The style and the output font that the last font statement left for outputs that name
// no font of their own.
void TakeOutputDefaults(TOutputStyle &style);

// Renders the style at (x, y). With draw off only the style's text is filled with the
// formatted value of an old kind. grow lets a picture of its own grow to hold the text.
void RenderOutputText(TRaster &target, TOutputStyle &style, int32_t &x, bool clip, bool draw, int32_t layer,
                      int32_t bottom, int32_t right, int32_t &y, int32_t lineStart = 0, bool grow = false);

// After the transparency icon: a text layer (2..100) and transparent output, opaque, or a
// transparency argument; without it no layer (-1).
void ReadOutputTransparency(int32_t &layer, int32_t &transparency);

// The page of a text written into a picture file or onto the printer: three times the scene.
// (The printer's own page is known only once its dialog has been answered, after the text.)
inline constexpr int32_t PicturePageWidth = 1755;
inline constexpr int32_t PicturePageHeight = 870;

// The text-output statement on the scene (a text value standing as a statement) with RunPos
// on the value.
void ExecuteOutTextCommand();
// The same onto a side of a picture statement: the live scene, a border image, a picture or
// bank file (saved afterwards; noAsk or Freeze overwrites without asking) or the printer page
// (printed afterwards). With an area the text starts at its corner and stays inside it; a
// scene file cannot take a text (error code 18).
void ExecuteOutTextCommand(const TPictureSpec *target, bool noAsk);

// The readers of the value format after the Format icon, as the output argument reaches them
// (the format slot of the run).
void InstallOutputFormats();

} // namespace tamrie
