/*
 * Holds the kind, the colour and the foreground or background choice, and turns them into literal
 * text or a command code. While the kind is palette, colour_ is kept a standard colour, which
 * normalise sees to after a change of kind. Confirm and the preview both store LiteralText under a
 * fresh text key; Confirm leaves it there, the preview deletes it.
 */
#include "editor/color_choice_model.h"

#include <string>

#include "core/color_literal.h"
#include "core/command_codes.h"
#include "core/text_table.h"
#include "runtime/drawing_shapes.h"

namespace tamrie {

void TColorChoiceModel::Start(bool hasColour, int32_t colour, bool background, int kind)
{
    if (hasColour) {
        kind_ = kind == TrueColourKind ? TrueColourKind : PaletteColourKind;
        background_ = background;
        // Only the low 24 bits count: 0x010000FF becomes 255.
        colour_ = colour & 0xFFFFFF;
    }
    normalise();
}

void TColorChoiceModel::normalise()
{
    // The exact colour is lost here, so going to palette and back to true colour keeps the
    // standard one.
    if (kind_ == PaletteColourKind)
        colour_ = StandardColorRGB(NearestBankColor(colour_));
}

void TColorChoiceModel::PressCell(int index)
{
    if (index < 0 || index >= ColorCellCount)
        return;
    kind_ = PaletteColourKind;
    colour_ = StandardColorRGB(index);
}

void TColorChoiceModel::SetKind(int kind)
{
    kind_ = kind == TrueColourKind ? TrueColourKind : PaletteColourKind;
    normalise();
}

void TColorChoiceModel::ChooseTrueColour(int32_t colour)
{
    kind_ = TrueColourKind;
    colour_ = colour & 0xFFFFFF;
}

void TColorChoiceModel::SetBackground(bool background) { background_ = background; }

int TColorChoiceModel::LoweredCell() const
{
    return kind_ == PaletteColourKind ? NearestBankColor(colour_) : -1;
}

ShortString TColorChoiceModel::LiteralText() const
{
    // A palette literal holds the cell's number, a true one the colour word in decimal: 0x010203
    // as a background gives "t66051".
    std::string text;
    if (kind_ == PaletteColourKind)
        text = std::string(background_ ? "c" : "C") + std::to_string(NearestBankColor(colour_));
    else
        text = std::string(background_ ? "t" : "T") + std::to_string(colour_);
    return ShortString(text);
}

std::array<TIconCode, 3> TColorChoiceModel::IconButtons() const
{
    if (background_)
        return {BackPaletteColour, BackColourValue, BackColourRgb};
    return {TextPaletteColour, TextColourValue, TextColourRgb};
}

// Each successful call takes another text key, so call it once per confirmed choice.
TIconCode TColorChoiceModel::Confirm() const
{
    TIconCode code = LiteralIcon;
    if (!AllocateTextCode(code))
        return -1;
    TextTableEntry(code % 100000).text = LiteralText();
    return code;
}

TIconCode TColorChoiceModel::ClickIcon(int button) const
{
    if (button < 0 || button >= 3)
        return -1;
    return IconButtons()[static_cast<size_t>(button)];
}

} // namespace tamrie

#include "core/program_words.h"
#include "platform/raster_draw.h"

namespace tamrie {

void DrawColorChoicePreview(TRaster &target, const TColorChoiceModel &model)
{
    target.resize(39, 29);
    TIconCode code = LiteralIcon;
    // With no free key the target has its new size but nothing is drawn.
    if (!AllocateTextCode(code))
        return;
    TextTableEntry(TextKeyOf(code)).text = model.LiteralText();
    TCanvas canvas(target);
    DrawProgramIcon(canvas, code, 0, 0, 0, false, false);
    // The dialog draws this on each refresh, so a key left behind would use up the table click by
    // click.
    TextTableDelete(TextKeyOf(code));
}

} // namespace tamrie
