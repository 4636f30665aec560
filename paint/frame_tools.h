// The two tools with a floating frame: the selection (a part of the picture lifted off it,
// which can be moved, stamped, resized, flipped, rotated, copied and deleted) and the text
// tool (a short text in a frame through which the picture shows). While a frame exists its
// content is painted into the paper at the frame's place; what lies under it is kept in the
// context's UnderFrame, so moving the frame puts that back and takes the new place's copy.
// The frame is the context's ShapeLeft, ShapeTop, ShapeWidth and ShapeHeight.
#pragma once

#include "paint/drawing_tools.h"
#include "platform/service_slot.h"

#include <QSize>
#include <optional>
#include <vector>

namespace tamrie {

// Which frame edges a drag moves; none = the whole frame moves.
enum TFrameEdge : uint8_t { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };
// How near (screen pixels) to the frame the mouse takes hold of it.
inline constexpr int FrameGrabMargin = 4;

class TFrameTool : public TShapeTool {
public:
    TFrameTool(const TToolHints *hints, int16_t cursor, bool cutMode)
        : TShapeTool(hints, cursor, TShapeKind::Rectangle), CutMode(cutMode)
    {
    }

    int32_t GrabX = 0; // where in the frame the mouse took hold (paper pixels)
    int32_t GrabY = 0;
    uint8_t EdgeFlags = 0;
    // The standard move and size cursors: inside, top or bottom, left or right, top-left or
    // bottom-right, top-right or bottom-left.
    int16_t MoveCursor = -22;
    int16_t NSCursor = -7;
    int16_t WECursor = -9;
    int16_t NWSECursor = -8;
    int16_t NESWCursor = -6;
    // The floating picture is drawn without its background-colour pixels.
    bool Transparent = false;
    // True: what lies under a new frame becomes the background colour (the selection); false:
    // the picture shows through (the text).
    const bool CutMode;
    // The item clip box the operation started with, while the paper's clipping is lifted for
    // it: the part of the paper outside it must come back as it was.
    std::optional<QRect> OutsideRegion;
    // The alternate button went down on the frame and has not moved yet.
    bool RightPressed = false;
    // A rubber band for a new frame is being dragged.
    bool Banding = false;

    // The frame's own operations.
    // A press outside any frame: true when a rubber band for a new frame starts.
    virtual bool BeginNewFrame(TPaintContext &ctx, QPoint point) = 0;
    virtual void ShowFramePopup(TPaintContext &ctx, QPoint point) = 0;
    // Takes the content for a new frame from the paper; false when it cannot.
    virtual bool GrabFrame(TPaintContext &ctx) = 0;
    virtual void FreeFrame(TPaintContext &ctx) = 0;
    virtual bool ResizeFrame(TPaintContext &ctx, int oldWidth, int oldHeight) = 0;
    // The content drawn into a picture with its top-left at (x, y).
    virtual void DrawFrame(TRaster &target, int x, int y, TPaintContext &ctx) = 0;

    // A frame with its content is there.
    bool HasFrame(const TPaintContext &ctx) const;
    QRect FrameRect(const TPaintContext &ctx) const;

    uint8_t GetState(TPaintContext &ctx) override;
    void AdjustHint(TPaintContext &ctx, int32_t &hint) override;
    bool GetSize(TPaintContext &ctx, int32_t &width, int32_t &height) override;
    void PaperChanging(TPaintContext &ctx, TPaper *newPaper) override;
    void Cancel(TPaintContext &ctx) override;
    void DrawOverlay(TRasterDC &dc, int scrollX, int scrollY, TPaintContext &ctx, int zoom) override;
    QPoint TrackCursor(TRasterDC *dc, TPaintContext &ctx, int zoom, int newX, int newY, int oldX, int oldY) override;
    void Deactivate(TPaintContext &ctx) override;
    bool Activate(TPaintContext &ctx) override;
    int16_t GetCursor(int x, int y, TPaintContext &ctx, int zoom) override;
    // The mouse rules are the same for both frames; the slots above make the difference.
    void LeftDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void LeftMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
    void LeftUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void RightDown(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;
    void RightMove(TPaintContext &ctx, TShiftState shift, int x, int y) override;
    void RightUp(TPaintContext &ctx, TMouseButton button, int x, int y, TShiftState shift) override;

protected:
    void PrepareClipRegion(TPaintContext &ctx);
    // True on a hit: a move or a resize is under way.
    bool HitTestFrame(TPaintContext &ctx, int x, int y);
    void MoveFrame(TPaintContext &ctx, bool stamp, bool restoreOutside, int x, int y);
    // Ends a resize; false when no resize was under way.
    bool FinishFrameDrag(TPaintContext &ctx, bool alternate);
    void NormaliseFrame(TPaintContext &ctx, bool clamp);
    bool TakeFrame(TPaintContext &ctx, QPoint position, bool cut, QSize size);
    // UnderFrame back onto the paper at the frame (or only outside the item clip).
    void RestoreUnder(TPaintContext &ctx);
    void RestoreUnderOutside(TPaintContext &ctx);
    // The paper under the frame into UnderFrame.
    void SaveUnder(TPaintContext &ctx);
    // The frame area repainted (with its dotted outline), modified or not.
    void FrameDirty(TPaintContext &ctx, bool modified);
    void DropFrame(TPaintContext &ctx);
    // The frame goes with its content: the paper shows again what was under it.
    void DeleteFrame(TPaintContext &ctx);
    void ShowIdleHint(TPaintContext &ctx);
    int EdgesAt(const TPaintContext &ctx, int zx, int zy, int zoom, bool &hit) const;
};

// Tool 14.
class TSelectionTool : public TFrameTool, public TSelectionCommands {
public:
    TSelectionTool(const TToolHints *hints, int16_t cursor) : TFrameTool(hints, cursor, true) {}

    bool BeginNewFrame(TPaintContext &ctx, QPoint point) override;
    void ShowFramePopup(TPaintContext &ctx, QPoint point) override;
    bool GrabFrame(TPaintContext &ctx) override;
    void FreeFrame(TPaintContext &ctx) override;
    bool ResizeFrame(TPaintContext &ctx, int oldWidth, int oldHeight) override;
    void DrawFrame(TRaster &target, int x, int y, TPaintContext &ctx) override;

    void KeyDown(TPaintContext &ctx, uint16_t &key, TShiftState shift) override;
    void Copy(TPaintContext &ctx, TBusWindow *window) override;
    void Paste(TPaintContext &ctx, TBusWindow *window) override;
    void Delete(TPaintContext &ctx) override;
    bool CanCopy(TPaintContext &ctx) override;
    bool CanPaste(TPaintContext &ctx) override;

    void FlipSelection(TPaintContext &ctx, bool horizontal, bool vertical) override;
    void RotateSelection(TPaintContext &ctx, bool clockwise) override;
    void SelectRect(TPaintContext &ctx, const QRect &rect) override;
    void SetFrameTransparent(TPaintContext &ctx, bool transparent) override;
    bool FrameTransparent() const override { return Transparent; }
};

// The text dialog as the text tool asks for it: the text (at most maxLength characters) and
// the font, starting from a frame of the size given; false = cancelled. The window layer
// installs the real dialog; without one every request is cancelled.
class TTextToolDialogs {
public:
    virtual ~TTextToolDialogs() = default;
    virtual bool Execute(ShortString &text, int maxLength, QSize size, TFontSpec &font)
    {
        (void)text;
        (void)maxLength;
        (void)size;
        (void)font;
        return false;
    }
};
using TextToolDialogSlot = TServiceSlot<TTextToolDialogs>;

// What a text needs at most, word-wrapped into a width, each side held to 1170 x 580.
inline constexpr int TextMeasureLimitWidth = 585;
inline constexpr int TextMeasureLimitHeight = 290;
QSize MeasureText(const ShortString &text, const TFontSpec &font, QSize limit);
// The lines of a text word-wrapped into a width (a word wider than the width keeps a line of
// its own).
std::vector<QString> WrapText(const QString &text, const TFontSpec &font, int width);

// Tool 16.
class TTextTool : public TFrameTool, public TTextFrameCommands {
public:
    TTextTool(const TToolHints *hints, int16_t cursor) : TFrameTool(hints, cursor, false) {}

    bool BeginNewFrame(TPaintContext &ctx, QPoint point) override;
    void ShowFramePopup(TPaintContext &ctx, QPoint point) override;
    bool GrabFrame(TPaintContext &ctx) override;
    void FreeFrame(TPaintContext &ctx) override;
    bool ResizeFrame(TPaintContext &ctx, int oldWidth, int oldHeight) override;
    void DrawFrame(TRaster &target, int x, int y, TPaintContext &ctx) override;

    void Properties(TPaintContext &ctx) override;
    // Escape leaves the text in the picture and ends its frame; Delete takes it out.
    void KeyDown(TPaintContext &ctx, uint16_t &key, TShiftState shift) override;
    void Delete(TPaintContext &ctx) override;
    void Copy(TPaintContext &ctx, TBusWindow *window) override;
    void Paste(TPaintContext &ctx, TBusWindow *window) override;
    bool CanCopy(TPaintContext &ctx) override;
    bool CanPaste(TPaintContext &ctx) override;

    void RedrawFrame(TPaintContext &ctx) override;
};

} // namespace tamrie
