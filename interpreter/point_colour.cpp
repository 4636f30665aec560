/*
 * Samples one scene pixel as an operand value. The position defaults to the cell in front of the
 * character, and a colour word before it chooses between a plain colour and a palette number.
 */
#include "interpreter/point_colour.h"

#include "core/icon_codes.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/positions.h"
#include "interpreter/run_scene.h"
#include "interpreter/token_reader.h"
#include "platform/palette.h"
#include "runtime/drawing_shapes.h"

namespace tamrie {

TValueKind ReadPointColour(int32_t &colour)
{
    int32_t x = 0, y = 0;
    GetCellAheadPosition(x, y);
    NextToken();
    bool asPaletteNumber = false;
    if (IsTextColourCode(TokenState().TokenCode)) {
        asPaletteNumber = TokenState().TokenCode == TextPaletteColour;
        NextToken();
    }
    EvaluatePointExpressionInt(0, x, y, x, y);
    const TRaster &scene = RunSceneState().SceneBackground;
    if (x >= 0 && y >= 0 && x < scene.width() && y < scene.height()) {
        // What the window shows: the pending changes are brought there first.
        FlushScene();
        // The work raster is asked first; a point it does not contain is taken from the
        // background.
        const QRgb pixel = RunSceneState().SceneWork.contains(x, y) ? RunSceneState().SceneWork.pixel(x, y)
                                                                      : scene.pixel(x, y);
        const TColorWord rgb = PixelToColorWord(pixel);
        colour = asPaletteNumber ? NearestBankColor(rgb) : rgb;
    } else {
        colour = 0;
    }
    // Back onto the last word read.
    TTokenReaderState &r = TokenReaderState();
    // Position and remaining count move in opposite directions to stay in step; FetchToken then
    // reloads the token found there.
    r.RunPos -= 1;
    r.RunItemsLeft += 1;
    FetchToken();
    return KindInteger;
}

} // namespace tamrie
