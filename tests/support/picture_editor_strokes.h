// What a child does in the picture editor opened by a test: a pixel drawn and the bank saved.
#pragma once

#include <QPoint>
#include <QTest>

#include "paint/paint_canvas_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_tools.h"
#include "paint/picture_editor_form.h"
#include "platform/palette.h"

namespace tamrie::test {

// One pixel of a palette colour drawn with the pixels tool at a point of the canvas, then the
// editor's Save.
inline void DrawPixelAndSave(TPictureEditorForm &window, QPoint at, int paletteIndex)
{
    window.SelectToolByTag(PixelsTool);
    SetForeColor(PaintContext(), PaletteIndexWord(paletteIndex));
    QTest::mouseClick(window.CanvasWidget().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    window.Run(TPaintCommand::FileSave);
}

} // namespace tamrie::test
