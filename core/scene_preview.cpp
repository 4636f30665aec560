/*
 * Recognises scene files by their extension and paints their grid of icon codes onto a raster.
 * LoadScenePreview checks the name, sizes the bitmap and hands it to DrawSceneFile, which reads
 * the file and draws the cells that are not empty.
 */
#include "core/scene_preview.h"

#include <string>

#include "core/program_words.h"
#include "core/scene.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/palette.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

constexpr int CellsOffset = 19;

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

int32_t Get32(const std::string &bytes, size_t at)
{
    uint32_t v = 0;
    // Bytes are stored lowest first, so 01 02 00 00 gives 513; the cast to uint8_t stops sign
    // extension. The caller must ensure that four bytes remain at the offset.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

} // namespace

bool IsScenePreviewName(const ShortString &fileName)
{
    const std::string name(fileName.view());
    const size_t dot = name.find_last_of('.');
    const size_t sep = name.find_last_of("\\/");
    // A point before the last separator belongs to a folder: DIR.S01\FILE is refused.
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return false;
    const std::string ext = name.substr(dot, 4);
    return ext.size() == 4 && (ext[1] == 'S' || ext[1] == 's') && IsDigitChar(ext[2]) && IsDigitChar(ext[3]);
}

void DrawSceneFile(TRaster &canvas, const ShortString &fileName)
{
    std::string bytes;
    if (!ReadFileBytes(ToQString(fileName), bytes, nullptr, int64_t(1) << 20))
        throw EScenePreviewNotFound(fileName.str());
    TCanvas target(canvas);
    for (int c = 0; c < SceneColumns; ++c) {
        for (int r = 0; r < SceneRows; ++r) {
            // Cells are stored column by column: with 10 rows, column 2, row 3 is cell 23 at byte
            // 111, drawn at (78, 87).
            const size_t at = CellsOffset + 4 * static_cast<size_t>(c * SceneRows + r);
            if (at + 4 > bytes.size())
                return;
            const TIconCode code = Get32(bytes, at);
            if (code != EmptySceneCell)
                DrawProgramIcon(target, code, c * 39, r * 29, 0, false, false);
        }
    }
}

bool LoadScenePreview(const ShortString &fileName, TRaster &bitmap)
{
    if (!IsScenePreviewName(fileName))
        return false;
    // Sized before reading, so a file that cannot be opened leaves a black bitmap behind the
    // exception.
    bitmap.resize(585, 290, PalettePixel(0));
    DrawSceneFile(bitmap, fileName);
    return true;
}

} // namespace tamrie
