/*
 * Computes the layout and event decisions of the controls around the canvas from plain sizes,
 * points and flags, so no window is needed to use them. The functions keep no state; TModalCounter
 * alone remembers something, the number of open boxes.
 */
#include "paint/paint_controls.h"

#include <algorithm>

namespace tamrie {

QRect PaletteColorRect(int index, QSize client)
{
    // The division drops the remainder, which stays as a strip at the right. A client of 320 x 20
    // has cells 20 wide, so index 3 gives x 62, y 2, size 16 x 16.
    const int cell = client.width() / PaletteCellCount;
    return QRect(index * cell + 2, 2, cell - 4, client.height() - 4);
}

int PaletteColorAt(QPoint point, QSize client)
{
    const int cell = client.width() / PaletteCellCount;
    // A bar narrower than 16 pixels has cells of width 0; leaving here avoids dividing by it.
    // Negative points go too, as division would round them towards cell 0.
    if (cell <= 0 || client.height() <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const int row = point.y() / client.height();
    const int index = point.x() / cell + row;
    return row < 1 && index < PaletteCellCount ? index : -1;
}

std::vector<int> PaletteMarkChange(int oldMarked, int newMarked)
{
    std::vector<int> cells;
    if (oldMarked == newMarked)
        return cells;
    if (oldMarked >= 0 && oldMarked < PaletteCellCount)
        cells.push_back(oldMarked);
    if (newMarked >= 0 && newMarked < PaletteCellCount)
        cells.push_back(newMarked);
    return cells;
}

QRect ColorWellCrossSquare(QSize client)
{
    const int side = std::min(client.width(), client.height());
    return QRect((client.width() - side) / 2, (client.height() - side) / 2, side, side);
}

TFlyoutAction FlyoutFilterAction(bool flyoutOpen, TFlyoutEvent event, bool addressedToFlyout)
{
    if (!flyoutOpen)
        return TFlyoutAction::Pass;
    switch (event) {
    case TFlyoutEvent::MouseMove: return addressedToFlyout ? TFlyoutAction::Pass : TFlyoutAction::Drop;
    case TFlyoutEvent::ButtonPress:
    case TFlyoutEvent::ButtonRelease: return addressedToFlyout ? TFlyoutAction::Pass : TFlyoutAction::OfferClick;
    // Applies even to an activation addressed to the fly-out itself.
    case TFlyoutEvent::Activation: return TFlyoutAction::Hide;
    case TFlyoutEvent::Other: return TFlyoutAction::Pass;
    }
    return TFlyoutAction::Pass;
}

QColor ToolIndicatorFace(const QImage &glyph, const QColor &buttonFace)
{
    if (glyph.isNull())
        return buttonFace;
    // The pixel may only be read from a glyph that has one, hence the null test before.
    return QColor(glyph.pixel(0, glyph.height() - 1));
}

QPoint ToolIndicatorGlyphPos(QSize client, QSize glyph)
{
    return {(client.width() - glyph.width()) / 2, (client.height() - glyph.height()) / 2};
}

QPoint ActualSizeOrigin(QPoint centre, QSize client, QSize paper)
{
    // The outer max has the last word: a paper smaller than the client gives 0, not a negative
    // origin. With centre 90, client 40 and paper 100, 70 is held to 60.
    return {std::max(0, std::min(centre.x() - client.width() / 2, paper.width() - client.width())),
            std::max(0, std::min(centre.y() - client.height() / 2, paper.height() - client.height()))};
}

QSize ActualSizeMaximum(bool hasPaper, QSize paper, QSize frame)
{
    return hasPaper ? paper + frame : ActualSizeMinimum;
}

bool TModalCounter::Apply(int wParam)
{
    // Other values leave the count alone. Boxes may nest: after two opens, the window is enabled
    // again only by the second close.
    count_ += wParam == 1 ? 1 : (wParam == 0 ? -1 : 0);
    // A close without an open (a box from before this window) leaves the count at zero.
    count_ = std::max(0, count_);
    return Enabled();
}

} // namespace tamrie
