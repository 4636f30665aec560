// The messages the picture editor's windows send each other over the message bus. The first
// four go to every window (BroadcastToThreadWindows), the others to one window.
#pragma once

#include <cstdint>

#include "platform/message_bus.h"

namespace tamrie {

struct TPaintContext;

// WParam 0 after a painting step, 1 after a cancelled frame operation; LParam the paint
// context, whose dirty rectangles the receivers repaint.
inline constexpr uint32_t PM_PAPERCHANGED = 0x04C8;
// WParam 1 the foreground, 0 the background colour changed; LParam the paint context.
inline constexpr uint32_t PM_COLORCHANGED = 0x04C9;
// A click that closes a tool fly-out, offered to the control under it first.
inline constexpr uint32_t PM_FLYOUTCLICK = 0x04CA;
// WParam the zoom factor; LParam a TShowAreaRecord.
inline constexpr uint32_t PM_SHOWAREA = 0x04CB;
// LParam the paper point under the mouse, X in the low and Y in the high 16 bits (signed).
inline constexpr uint32_t PM_TRACKPOINT = 0x04CC;
// WParam the hint number, sent to the canvas.
inline constexpr uint32_t PM_TOOLHINT = 0x04CD;
// WParam the popup 0..2, LParam the paper point (Y high word, X low word); posted to the canvas.
inline constexpr uint32_t PM_CANVASPOPUP = 0x04CE;
// WParam 1 before and 0 after a modal box of the editor.
inline constexpr uint32_t PM_MODALBOX = 0x04CF;

// Every box and dialog of the editor keeps the tool windows still while it is open.
class TModalBracket {
public:
    TModalBracket() { BroadcastToThreadWindows(PM_MODALBOX, 1, 0); }
    ~TModalBracket() { BroadcastToThreadWindows(PM_MODALBOX, 0, 0); }
    TModalBracket(const TModalBracket &) = delete;
    TModalBracket &operator=(const TModalBracket &) = delete;
};

// What PM_SHOWAREA asks the editor to show: the paper point and why (2 the zoom tool's click,
// 3 an item clicked with the item tool).
struct TShowAreaRecord {
    TPaintContext *Context = nullptr;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Kind = 0;
};
inline constexpr int32_t ShowAreaZoomClick = 2;
inline constexpr int32_t ShowAreaItemClick = 3;

// A paper point packed into one message parameter: X in the low, Y in the high 16 bits.
inline constexpr intptr_t PackPaperPoint(int x, int y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
inline constexpr int PackedPointX(intptr_t p) { return static_cast<int16_t>(static_cast<uint32_t>(p) & 0xFFFF); }
inline constexpr int PackedPointY(intptr_t p) { return static_cast<int16_t>((static_cast<uint32_t>(p) >> 16) & 0xFFFF); }

} // namespace tamrie
