/*
 * Turns the comma-separated words of a help picture's source into program codes, and draws those
 * codes with the program view's own word drawing. Parsing and drawing are separate steps joined by
 * the code list; the drawing measures the rows first because the raster needs its size up front.
 */
#include "core/help_pictures.h"

#include <QStringList>
#include <algorithm>

#include "core/command_codes.h"
#include "core/program_layout.h"
#include "core/program_words.h"
#include "platform/palette.h"
#include "platform/raster_draw.h"

namespace tamrie {

namespace {

constexpr int CellWidth = 39;
constexpr int CellHeight = 29;

// The match is exact, including case; code is left unchanged when no row matches.
bool CommandOfName(const QString &name, TIconCode &code)
{
    for (const TCommandInfo &row : CommandTable)
        if (name == QLatin1String(row.name)) {
            code = row.code;
            return true;
        }
    return false;
}

} // namespace

bool ParseHelpIcons(const QString &spec, std::vector<TIconCode> &codes)
{
    codes.clear();
    for (const QString &raw : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString token = raw.trimmed();
        TIconCode code = 0;
        const qsizetype dot = token.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            bool okBank = false, okItem = false;
            const int bank = token.left(dot).toInt(&okBank);
            const int item = token.mid(dot + 1).toInt(&okItem);
            if (!okBank || !okItem || bank < 0 || bank > 210 || item < 1 || item > 150)
                return false;
            // The two numbers make one code: "0.61" gives 61 and "2.5" gives 2005. On failure the
            // codes already read stay in the list.
            code = bank * 1000 + item;
        } else if (!CommandOfName(token, code)) {
            return false;
        }
        codes.push_back(code);
    }
    return true;
}

QImage DrawHelpIcons(const std::vector<TIconCode> &codes)
{
    if (codes.empty())
        return {};
    // Rows of the program: each ends after its line-end icon.
    std::vector<std::vector<TIconCode>> rows(1);
    for (TIconCode c : codes) {
        rows.back().push_back(c);
        if (c == EndOfLine)
            rows.emplace_back();
    }
    // A list that ends with EndOfLine has opened one more row; dropping it avoids a blank line at
    // the bottom.
    if (rows.back().empty())
        rows.pop_back();
    int width = 0;
    for (const auto &row : rows) {
        int w = 0;
        for (TIconCode c : row)
            w += std::max(IconPixelWidth(c), CellWidth);
        width = std::max(width, w);
    }
    TRaster raster(width, CellHeight * static_cast<int>(rows.size()), PalettePixel(15));
    TCanvas canvas(raster);
    canvas.setStandardPalette(true);
    for (size_t r = 0; r < rows.size(); ++r) {
        int x = 0;
        for (TIconCode c : rows[r]) {
            const int cells = DrawProgramWord(canvas, c, x, static_cast<int>(r) * CellHeight, 0, false, false, true);
            // Advances by one cell at least, so a word reported as taking none is not drawn over
            // by the next.
            x += std::max(cells, 1) * CellWidth;
        }
    }
    return raster.toImage();
}

} // namespace tamrie
