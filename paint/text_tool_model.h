// The rules of the text dialog, without its window: the window's size for a frame, the font
// the choices make, the size box's check and what each key does.
#pragma once

#include "platform/fonts.h"
#include "platform/short_string.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace tamrie {

// The sizes the size box offers.
QStringList TextToolSizeItems();

// The client area that shows a frame of the given size in the text box, never smaller than
// 257 x 100.
QSize TextToolClientSize(QSize frame, int edgeWidth, int edgeHeight, int memoTop);
inline constexpr QSize TextToolMinimumClientSize(257, 100);

// The style buttons, by their tags.
enum TTextStyleButton : int { StyleBold = 0, StyleItalic = 1, StyleUnderline = 2, StyleStrikeOut = 3 };
void SetTextStyle(TFontSpec &font, int button, bool down);
bool TextStyleOf(const TFontSpec &font, int button);

// The size typed into the size box; nothing unless it is a whole number of 1 or more.
std::optional<int> ParseTextSize(const QString &text);

enum class TTextToolKey {
    Pass,      // the key goes on to the control
    Confirm,   // Ctrl+Enter: OK
    ApplySize, // Enter: the size box's value is taken, nothing else
    Cancel,    // Escape
    Drop,      // a carriage return typed while the size box is active
};
// What a key does in the dialog (the window sees every key first).
TTextToolKey TextToolKeyAction(int virtualKey, bool ctrl, bool isCharacter, bool sizeBoxActive);

// The text as the dialog gives it back: cut to 255 and then to the maximum length.
ShortString TextToolResult(const QString &text, int maxLength);

} // namespace tamrie
