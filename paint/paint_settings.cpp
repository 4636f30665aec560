/*
 * Resetting restores every field's declared default; ending replaces only the font.
 */
#include "paint/paint_settings.h"

namespace tamrie {

void InitPaintSettings(TPaintSettings &settings) { settings = TPaintSettings(); }

void FreePaintSettings(TPaintSettings &settings) { settings.Font = TFontSpec(); }

} // namespace tamrie
