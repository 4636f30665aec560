// The rules of the colour choice dialog: which of the 16 colour cells is lowered, the text of
// the colour literal the choice stands for (C or T and the colour, lower case for a
// background), which three colour command icons are offered, and what the dialog answers.
// The literal is put into the program's text table only when the dialog is confirmed, so a
// cancelled dialog or a chosen icon leaves no text behind.
#pragma once

#include <array>
#include <cstdint>

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr int ColorCellCount = 16;
inline constexpr int PaletteColourKind = 0;
inline constexpr int TrueColourKind = 1;

class TColorChoiceModel {
public:
    // The dialog opens: on a colour (kind 0 a standard colour, 1 a true colour) or without
    // one, when the foreground palette choice and the colour it had last stay.
    void Start(bool hasColour, int32_t colour, bool background, int kind);

    // A colour cell pressed: the palette kind and the cell's colour.
    void PressCell(int index);
    void SetKind(int kind);
    // The full colour dialog confirmed a colour: the true-colour kind and that colour.
    void ChooseTrueColour(int32_t colour);
    void SetBackground(bool background);

    int Kind() const { return kind_; }
    bool Background() const { return background_; }
    // The colour word the choice stands for (with the palette kind a standard colour).
    int32_t Colour() const { return colour_; }
    // The lowered colour cell, -1 with the true-colour kind.
    int LoweredCell() const;
    // "C5", "c5", "T255", "t255".
    ShortString LiteralText() const;
    // The three icon buttons shown: the foreground ones or the background ones.
    std::array<TIconCode, 3> IconButtons() const;

    // What Execute answers. OK: a new literal holding LiteralText (-1 when the text table has
    // no free key); an icon button: its code; anything else -1.
    TIconCode Confirm() const;
    TIconCode ClickIcon(int button) const;

private:
    void normalise();

    int kind_ = PaletteColourKind;
    bool background_ = false;
    int32_t colour_ = 0;
};

} // namespace tamrie

namespace tamrie {

class TRaster;
// The 39x29 preview of the literal the choice stands for, drawn as the program draws it; the
// text it needs lives in the text table only while it is drawn.
void DrawColorChoicePreview(TRaster &target, const TColorChoiceModel &model);

} // namespace tamrie
