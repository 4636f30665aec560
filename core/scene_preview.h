// A scene file drawn as a picture: its 15 x 10 cells from the program's banks, 585 x 290
// pixels. The picture statements of a run show scene files this way.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

// A scene file that cannot be opened; what() is its name (code page 1250).
class EScenePreviewNotFound : public std::runtime_error {
public:
    explicit EScenePreviewNotFound(const std::string &cp1250Name) : std::runtime_error(cp1250Name) {}
};

// Whether the name's extension (with its point, at most four characters) is a scene
// extension: four characters, "S" or "s" second, then two digits.
bool IsScenePreviewName(const ShortString &fileName);

// Draws the scene file's cells into the canvas at (column * 39, row * 29); a file shorter than
// a scene record draws the cells it holds. Raises EScenePreviewNotFound when it cannot be read.
void DrawSceneFile(TRaster &canvas, const ShortString &fileName);

// False (bitmap untouched) when the name is no scene file name; otherwise the bitmap becomes
// 585 x 290 (black), the scene is drawn into it and the result is true.
bool LoadScenePreview(const ShortString &fileName, TRaster &bitmap);

} // namespace tamrie
