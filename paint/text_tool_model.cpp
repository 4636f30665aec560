/*
 * Decides what a text dialog does without touching any window: how large it must be, which font
 * styles are set, which typed sizes count, and what a key leads to. The functions keep no state,
 * so the caller passes in the font, the key and the focus, and acts on the answer.
 */
#include "paint/text_tool_model.h"

#include "platform/codepage.h"
#include "platform/key_codes.h"

#include <algorithm>

namespace tamrie {

QStringList TextToolSizeItems()
{
    return {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
            QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
            QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("28"),
            QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("76")};
}

QSize TextToolClientSize(QSize frame, int edgeWidth, int edgeHeight, int memoTop)
{
    // Each side is raised to the minimum on its own: a 300 x 50 frame with edges of 2 and memoTop
    // 30 gives 304 x 100, since 50 + 4 + 30 = 84 is too low.
    return {std::max(TextToolMinimumClientSize.width(), frame.width() + 2 * edgeWidth),
            std::max(TextToolMinimumClientSize.height(), frame.height() + 2 * edgeHeight + memoTop)};
}

void SetTextStyle(TFontSpec &font, int button, bool down)
{
    switch (button) {
    case StyleBold: font.bold = down; break;
    case StyleItalic: font.italic = down; break;
    case StyleUnderline: font.underline = down; break;
    case StyleStrikeOut: font.strikeOut = down; break;
    default: break;
    }
}

bool TextStyleOf(const TFontSpec &font, int button)
{
    switch (button) {
    case StyleBold: return font.bold;
    case StyleItalic: return font.italic;
    case StyleUnderline: return font.underline;
    case StyleStrikeOut: return font.strikeOut;
    default: return false;
    }
}

std::optional<int> ParseTextSize(const QString &text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // A font of no size (or a giant one) shows nothing a child could use.
    if (!ok || size < 1 || size > 1000)
        return std::nullopt;
    return size;
}

TTextToolKey TextToolKeyAction(int virtualKey, bool ctrl, bool isCharacter, bool sizeBoxActive)
{
    // Character events are settled first, so a carriage return is dropped in the size box but
    // still passes as a new line elsewhere.
    if (isCharacter)
        return virtualKey == VK_RETURN && sizeBoxActive ? TTextToolKey::Drop : TTextToolKey::Pass;
    if (virtualKey == VK_RETURN)
        return ctrl ? TTextToolKey::Confirm : TTextToolKey::ApplySize;
    if (virtualKey == VK_ESCAPE)
        return TTextToolKey::Cancel;
    return TTextToolKey::Pass;
}

ShortString TextToolResult(const QString &text, int maxLength)
{
    ShortString s = ToShortString(text);
    std::string bytes = s.str();
    // The limit counts bytes of the converted string, not QString characters; a negative maxLength
    // yields an empty text.
    if (static_cast<int>(bytes.size()) > std::max(0, maxLength))
        bytes.resize(static_cast<size_t>(std::max(0, maxLength)));
    return ShortString(bytes);
}

} // namespace tamrie
