/*
 * Copies area tables for a run and works out each resource row's picture rectangle from its
 * picture cell, through ParseCellRectangle.
 */
#include "interpreter/run_state.h"

#include "core/document.h"
#include "interpreter/resource_cells.h"

namespace tamrie {

void CopyAreas(TAreaList &target, const TAreaList &source, int32_t index)
{
    if (index >= AreaCount)
        return;
    const TAreaList copy = source;
    if (index < 0)
        target = copy;
    else
        target[static_cast<size_t>(index)] = copy[static_cast<size_t>(index)];
}

void ParsePictureRects()
{
    TRunState &s = RunState();
    const TResourceTable &table = Document().ResourceTable;
    for (int row = 0; row < ResourceRows; ++row) {
        bool given = false;
        TCellRect rect;
        ParseCellRectangle(table.cell(ColumnPictures, row), given, rect);
        TAreaRecord &r = s.PictureRects[static_cast<size_t>(row)];
        r.defined = given ? 1 : 0;
        r.x1 = rect.left;
        r.y1 = rect.top;
        r.x2 = rect.right;
        r.y2 = rect.bottom;
        // A cell that gives only one corner, such as 10,20 after the file name, leaves right at
        // CellMaxInt, so its flag stays 0 and the picture counts as having no size.
        s.PictureSizeGiven[static_cast<size_t>(row)] = rect.right != CellMaxInt ? 1 : 0;
    }
    s.PictureSizeGiven[ResourceRows] = 0;
}

} // namespace tamrie
