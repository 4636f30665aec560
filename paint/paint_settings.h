// What the host keeps of the picture editor between two openings: the tool, the colours, the
// text font, the slider values, the item grid and where the canvas was scrolled and zoomed.
#pragma once

#include "platform/fonts.h"
#include "platform/palette.h"

#include <QPoint>
#include <cstdint>

namespace tamrie {

struct TPaintSettings {
    // The tag of the chosen tool button: low byte the tool index, for the zoom tool the high
    // byte its factor; -1 = none.
    int32_t Tool = -1;
    TColorWord ForeColor = PaletteIndexWord(15);
    TColorWord BackColor = PaletteIndexWord(0);
    TFontSpec Font{QStringLiteral("MS Sans Serif"), 8};
    int32_t LineWidth = 0;     // slider value 0..17
    int32_t SprayDensity = 12; // slider value 1..35
    bool ItemGrid = false;
    QPoint ScrollPos{-1, -1}; // paper pixels; negative = keep
    int32_t Zoom = -1;        // -1 = keep

    friend bool operator==(const TPaintSettings &, const TPaintSettings &) = default;
};

void InitPaintSettings(TPaintSettings &settings);
// The record owns nothing that needs freeing; kept so both ends of its life read alike.
void FreePaintSettings(TPaintSettings &settings);

} // namespace tamrie
