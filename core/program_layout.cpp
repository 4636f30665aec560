#include "core/program_layout.h"

#include "core/icon_codes.h"
#include "core/text_table.h"
#include "platform/codepage.h"
#include "platform/fonts.h"

namespace tamrie {

int ProgramTextWidth(const ShortString &text)
{
    if (text.empty())
        return 0;
    return CurrentTextMeasure().textWidth(TFontSpec{}, ToQString(text));
}

int IconPixelWidth(TIconCode word)
{
    if (word & PlainIconFlag)
        return IconCellWidth;
    TIconCode code = word & CodeMask;
    if (!IsTextCode(code))
        return IconCellWidth;
    // The entry is looked for first: the colour tests would make an empty one.
    const TTextEntry *entry = CurrentTextTable().find(TextKeyOf(code));
    if (!entry || IsTextColourCode(code) || IsBackColourCode(code))
        return IconCellWidth;
    ShortString text = entry->text;
    if (IsLiteralCode(code) && !text.empty())
        text = text.mid(1);
    return ProgramTextWidth(text) + 47;
}

int TextWidthInCells(const ShortString &text) { return ProgramTextWidth(text) / IconCellWidth + 1; }

} // namespace tamrie
