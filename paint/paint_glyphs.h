// The pictures on the picture editor's buttons, drawn once in code: a normal and a disabled
// state side by side, magenta as the transparent colour.
#pragma once

#include <QImage>

namespace tamrie {

enum class TPaintGlyph {
    ZoomGroup, DrawGroup, PaintGroup, SelectGroup, ItemGroup, ItemGrid, Animator,
    Zoom100, Zoom2, Zoom4, Zoom6, Zoom8,
    Pixels, Freehand, Rays, Line, Rectangle, FilledRectangle, Ellipse, FilledEllipse,
    RoundSpray, RectSpray, Fill, ColorEraser, RoundEraser, RectEraser, Text,
    Selection, FlipHorizontal, FlipVertical, RotateLeft, Rotate180, RotateRight,
    ItemMove, Transparency, ManagerOff,
    StampOpaque, StampTransparent,
    PreviousBank, NextBank, Exit, Use,
};

inline constexpr int PaintGlyphSize = 22;

// Two states of PaintGlyphSize x PaintGlyphSize.
QImage PaintGlyph(TPaintGlyph glyph);

} // namespace tamrie
