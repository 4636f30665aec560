// The rules of the small controls around the paint canvas, without their windows: the palette
// bar's cells and clicks, the colour well's cross, the tool fly-out's handling of clicks
// elsewhere, the tool indicator's face and the actual-size window's view of the paper.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace tamrie {

// ---- Palette bar ----

inline constexpr int PaletteCellCount = 16;
// The inside of colour cell i, filled with its colour (the mark goes at its top-left).
QRect PaletteColorRect(int index, QSize client);
// The colour clicked at a point; -1 for none (the border row below, or beyond the 16 cells).
int PaletteColorAt(QPoint point, QSize client);
// The cells to paint again when the mark moves from one colour to another (-1 = none).
std::vector<int> PaletteMarkChange(int oldMarked, int newMarked);

// ---- Colour well ----

// The square the cross is drawn in: height x height centred in a wide well, width x width in a
// tall one.
QRect ColorWellCrossSquare(QSize client);

// ---- Tool fly-out ----

enum class TFlyoutEvent { MouseMove, ButtonPress, ButtonRelease, Activation, Other };
enum class TFlyoutAction {
    Pass,       // delivered as usual
    Drop,       // taken and forgotten
    OfferClick, // the fly-out closes; the click is offered to its target and, unless the
                // target takes it, delivered after all
    Hide,       // taken; the fly-out closes
};
// What happens to an event while a fly-out may be open.
TFlyoutAction FlyoutFilterAction(bool flyoutOpen, TFlyoutEvent event, bool addressedToFlyout);
// A button let go inside the fly-out closes it, unless it was on a disabled button.
inline bool FlyoutClosesOnRelease(bool onDisabledControl) { return !onDisabledControl; }

// ---- Tool indicator ----

// The face behind the glyph: the glyph's bottom-left colour, the button face without one.
QColor ToolIndicatorFace(const QImage &glyph, const QColor &buttonFace);
// Where the glyph sits: in the middle.
QPoint ToolIndicatorGlyphPos(QSize client, QSize glyph);

// ---- Actual-size window ----

// The paper point at the window's top-left: the centre point in the middle, held so the view
// never passes the paper's right or bottom end.
QPoint ActualSizeOrigin(QPoint centre, QSize client, QSize paper);
inline constexpr QSize ActualSizeMinimum(32, 32);
// The largest window: the paper and the frame (the least size without a paper).
QSize ActualSizeMaximum(bool hasPaper, QSize paper, QSize frame);

// Open modal boxes of the editor, counted from their PM_MODALBOX messages.
class TModalCounter {
public:
    // WParam 1 opens one, 0 closes one. Returns whether the window may be used now.
    bool Apply(int wParam);
    bool Enabled() const { return count_ == 0; }

private:
    int count_ = 0;
};

} // namespace tamrie
