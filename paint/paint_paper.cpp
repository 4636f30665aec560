/*
 * Sizes the paper, taking a negative side as zero, and later empties it; ending leaves the
 * transparency table as it was.
 */
#include "paint/paint_paper.h"

#include "platform/palette.h"

#include <algorithm>

namespace tamrie {

void InitPaper(TPaper &paper, QSize size)
{
    paper.Width = std::max(0, size.width());
    paper.Height = std::max(0, size.height());
    paper.Picture.resize(paper.Width, paper.Height, PalettePixel(0));
    paper.TransColorTable.fill(NoTransparency);
}

void DonePaper(TPaper &paper)
{
    paper.Picture = TRaster();
    paper.Width = 0;
    paper.Height = 0;
}

} // namespace tamrie
