// The pieces the picture statements share: one side of a picture transfer, the transparency
// and copy-mode options that follow a side, and small rectangle and file-name helpers.
#pragma once

#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>

#include "core/program_buffer.h"
#include "platform/short_string.h"

namespace tamrie {

inline constexpr int32_t RectUnset = 2147483647;

// The copy mode every transfer starts from (plain copy).
inline constexpr int32_t DrawModeDefault = 5;

// Side numbers beyond the scene files 0..99.
inline constexpr int32_t BankSideBase = 1000;
inline constexpr int32_t PrinterSide = 2000;
inline constexpr int32_t PictureRowSideBase = 2000;
inline constexpr int32_t BorderTopSide = 6666;
inline constexpr int32_t BorderRightSide = 6669;

// What a side stands for, by its file name.
enum class TSideKind { LiveScene, SceneFile, BankFile, PictureFile, Printer, Border, NoName };

// One side of "target = source".
struct TPictureSpec {
    // The keyword was doubled: a scene target is cleared first, a picture target starts blank.
    uint8_t New = 0;
    uint8_t NameFromText = 0;
    // The text began with ':' (removed from the name).
    uint8_t Colon = 0;
    // Something other than the live scene.
    uint8_t IsFile = 0;
    // The full file name; three blanks for the printer page, one blank for a border image.
    ShortString Name;
    int32_t Number = 0;
    int32_t AreaCount = 0;
    // Left, top, right, bottom in pixels, inclusive.
    std::array<int32_t, 4> Area{0, 0, 584, 289};
    uint8_t RightGiven = 0;
    uint8_t BottomGiven = 0;
    int32_t Transparency = -1;
    QPoint TransparencyPoint{0, 0};
    // Of our own: the keyword that named the side, its copy mode, and whether AnyObject asked
    // for a copy of scene cells.
    TIconCode Keyword = 0;
    int32_t DrawMode = DrawModeDefault;
    uint8_t Cells = 0;
};

// "." + letter when number mod 200 is below 100, else highLetter, then number mod 100 in two
// digits: (7, 'S') gives ".S07", (107, 'B', 'C') ".C07".
ShortString NumberedFileExtension(int32_t number, char letter, char highLetter);
// A leading ':' is removed and sets the flag.
void SplitColonPrefix(const ShortString &name, bool &flag, ShortString &rest);
// What a side's name stands for.
TSideKind SideKindOf(const TPictureSpec &side);
// The kind of a file name by its extension: SceneFile (.Snn), BankFile (.Bnn, .Cnn) or
// PictureFile.
TSideKind FileKindOfName(const ShortString &name);

int32_t SignOf(int32_t x);
// Negative sizes reach to the left or up.
QRect RectFromOriginSize(int32_t x, int32_t y, int32_t width, int32_t height);
// Both keep their top-left corners and take the smaller width and height of the two.
void FitRectsToSmaller(QRect &a, QRect &b);

// A rectangle as the drawing statements keep it: four edges, right and bottom inclusive or exclusive.
struct TEdges {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const TEdges &, const TEdges &) = default;
};
// The right and bottom move one step away from the left and top (an inclusive end becomes an
// exclusive one); a coordinate not given (|value| = 2147483647) stays.
void ExtendRectEnd(TEdges &r);
// Orders left/right and top/bottom.
void NormalizeRect(TEdges &r);

// Transparency modes of drawing arguments (0 and above: a palette colour index).
inline constexpr int32_t TransparencyNone = -1;
inline constexpr int32_t TransparencyOwnColour = -2;
inline constexpr int32_t TransparencyColourAtPoint = -3;
inline constexpr int32_t TransparencyBottomLeftPixel = -4;
// Xor mode value when the program gives none; given values are kept within 0..15.
inline constexpr int32_t DefaultXorMode = 6;
inline constexpr int32_t MaxXorMode = 15;

inline int32_t TransparencyModeOf(bool transparent)
{
    return transparent ? TransparencyOwnColour : TransparencyNone;
}

// After the transparency icon: a second one gives -4 at (0, 28); a number gives -1 for 0, -4
// at (0, 28) for -1 and -2 for others; a text or pen colour gives that colour; a position gives
// -3 at that point; anything else -2.
void ReadTransparencyArgument(int32_t &mode, QPoint &point);
// An optional integer, 6 without one, kept within 0..15.
int32_t ReadXorModeValue();
// The xor keyword with its value before and after the transparency option; transparent is
// set when the result is -2.
int32_t ReadDrawModeOptions(int32_t defaultTransparency, int32_t &drawMode, bool &transparent, QPoint &point);
// Scan mode: up to two xor or transparency keywords with an integer expression each.
void SkipDrawModeOptions();

// The integer-constant icon 132 + n of bank 202.
inline TIconCode ConstantIconCode(int32_t n) { return 202132 + n; }
// A new literal whose text is "0" and n in decimal (a numeric literal).
TIconCode NewNumberLiteral(int32_t n);

} // namespace tamrie
