// Painting the program view: the visible cells with statement joins, fault marks, the colours
// of block brackets by depth, crossed-out commented cells and the chequered selection, the
// rest of every painted row and the space below the program black. The painter decides the
// marks; drawing goes through two virtual calls, so a test can record them.
#pragma once

#include <QRect>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>

#include "core/program_buffer.h"
#include "platform/raster.h"
#include "platform/raster_draw.h"

namespace tamrie {

// Bits 8-11 of a cell's flags: the depth of the blocks around it.
inline constexpr int BlockDepthShift = 8;

// What the cells before a cell leave open: comments, block brackets and a line split.
struct TCommentState {
    bool LineComment = false;
    int32_t BlockComment = 0;
    int32_t Depth = 0;
    bool AfterSplit = false;
};

// How one cell is marked: crossed out inside a comment, its bracket depth, and a block end
// that no block opened.
struct TCellMarks {
    bool Crossed = false;
    int32_t Depth = 0;
    bool UnopenedBlockEnd = false;
};

// Moves the state over the cell at i and tells how the cell itself is marked; the printed
// pages follow the program the same way.
TCellMarks AdvanceCommentState(TCommentState &s, TIconCode code, int32_t i);

// Which cells a paint draws: the indices in [First1, Last1] or [First2, Last2] (both ends
// included) whose cell meets the clip (view pixels; empty = the whole view).
struct TPaintRequest {
    int32_t First1 = 0;
    int32_t Last1 = -1;
    int32_t First2 = 0;
    int32_t Last2 = -1;
    QRect Clip;
    // The selection painted (normally the stored one).
    int32_t SelectionFrom = 0;
    int32_t SelectionTo = 0;
};

class TProgramViewPainter {
public:
    explicit TProgramViewPainter(TRaster &view) : view_(view), canvas_(view) {}
    virtual ~TProgramViewPainter() = default;

    // Paints what the request names onto the view raster.
    void Paint(const TPaintRequest &request);
    // The part of the raster the paints so far changed.
    QRect Dirty() const { return dirty_; }

protected:
    // One cell at view cell (viewColumn, viewRow); returns nothing, the width is the layout's.
    virtual void DrawProgramViewIcon(TIconCode code, int32_t viewColumn, int flags, bool selected, bool crossed,
                                     int32_t viewRow);
    virtual void FillBlack(const QRect &rect);

    TRaster &view_;
    TCanvas canvas_;
    QRect dirty_;
};

// A whole repaint of the view with the stored selection.
TPaintRequest WholeViewRequest();

} // namespace tamrie
