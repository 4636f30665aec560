/*
 * Supplies what the picture statements share: classifying a transfer's side, rectangle arithmetic,
 * and reading the transparency and copy-mode options behind a side. The option readers work on the
 * interpreter's current token and move the reader on, so they must be called where the option
 * stands in the program. ReadDrawModeOptions reads the options for their values, while
 * SkipDrawModeOptions passes over them and drops the results. The name and rectangle helpers
 * depend on their arguments alone.
 */
#include "runtime/picture_options.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/icon_codes.h"
#include "core/text_table.h"
#include "interpreter/colour_arguments.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/positions.h"
#include "interpreter/token_reader.h"
#include "core/token_state.h"

namespace tamrie {

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The extension of a name: its last '.' and what follows, or empty.
std::string ExtensionOf(const ShortString &name)
{
    const std::string text(name.view());
    const size_t dot = text.find_last_of('.');
    // A dot before the last separator belongs to a folder: "a.b\c" has no extension.
    const size_t sep = text.find_last_of("\\/");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return {};
    return text.substr(dot);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

ShortString NumberedFileExtension(int32_t number, char letter, char highLetter)
{
    // Adding the modulus back keeps the remainder non-negative, as % keeps the sign of number: -1
    // gives 199 and 99, so the high letter and "99".
    const int32_t rest200 = ((number % 200) + 200) % 200;
    const int32_t rest100 = ((number % 100) + 100) % 100;
    std::string text = ".";
    text += rest200 < 100 ? letter : highLetter;
    text += static_cast<char>('0' + rest100 / 10);
    text += static_cast<char>('0' + rest100 % 10);
    return ShortString(text);
}

void SplitColonPrefix(const ShortString &name, bool &flag, ShortString &rest)
{
    // The length is tested first, so an empty name is never indexed. One colon goes: "::a" leaves
    // ":a".
    flag = name.length() > 0 && name.view()[0] == ':';
    rest = flag ? name.mid(1) : name;
}

TSideKind FileKindOfName(const ShortString &name)
{
    const std::string ext = ExtensionOf(name);
    // Both digits are required before the letter counts, so ".BMP" stays a picture file though it
    // begins with B.
    if (ext.size() == 4 && IsDigit(ext[2]) && IsDigit(ext[3])) {
        const char c = UpperAscii(ext[1]);
        if (c == 'S')
            return TSideKind::SceneFile;
        if (c == 'B' || c == 'C')
            return TSideKind::BankFile;
    }
    return TSideKind::PictureFile;
}

// The blank names are tested before the extension, since FileKindOfName would call them picture
// files.
TSideKind SideKindOf(const TPictureSpec &side)
{
    if (!side.IsFile)
        return TSideKind::LiveScene;
    if (side.Name.length() == 0)
        return TSideKind::NoName;
    if (side.Name.view() == "   ")
        return TSideKind::Printer;
    if (side.Name.view() == " ")
        return TSideKind::Border;
    return FileKindOfName(side.Name);
}

int32_t SignOf(int32_t x) { return x < 0 ? -1 : (x > 0 ? 1 : 0); }

QRect RectFromOriginSize(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // With x = 10 and width = -4 the rectangle starts at 6 and covers 6 to 9; the origin's own
    // column is left out.
    const int left = width < 0 ? x + width : x;
    const int top = height < 0 ? y + height : y;
    return QRect(left, top, std::abs(width), std::abs(height));
}

void FitRectsToSmaller(QRect &a, QRect &b)
{
    // Both sizes are taken before either rectangle changes.
    const int w = std::min(a.width(), b.width());
    const int h = std::min(a.height(), b.height());
    a.setSize(QSize(w, h));
    b.setSize(QSize(w, h));
}

void ExtendRectEnd(TEdges &r)
{
    auto extend = [](int32_t from, int32_t &to) {
        // An unset end must not be stepped: adding 1 to 2147483647 would overflow.
        if (to == RectUnset || to == -RectUnset)
            return;
        // 3 to 9 becomes 3 to 10, 9 to 3 becomes 9 to 2, and equal ends grow by 1.
        to += to < from ? -1 : 1;
    };
    extend(r.left, r.right);
    extend(r.top, r.bottom);
}

void NormalizeRect(TEdges &r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}

// The point is written only with modes -3 and -4; otherwise the caller's value stays.
void ReadTransparencyArgument(int32_t &mode, QPoint &point)
{
    FetchToken();
    if (CurrentTokenCode() == CmdTransparent) {
        NextToken();
        mode = TransparencyBottomLeftPixel;
        point = QPoint(0, 28);
        return;
    }
    if (CurrentTokenClass() == TokenPosition) {
        int32_t x = 0, y = 28;
        EvaluatePointExpressionInt(0, x, y, 0, 28);
        FetchToken();
        mode = TransparencyColourAtPoint;
        point = QPoint(x, y);
        return;
    }
    if (IsTextColourCode(CurrentTokenCode())) {
        int32_t colour = TransparencyColourAtPoint;
        ReadColourArgument(colour, TransparencyColourAtPoint, 0);
        FetchToken();
        mode = colour;
        return;
    }
    if (IsValueStart(false)) {
        int32_t n = 0;
        ReadIntArgument(0, n);
        FetchToken();
        // A number here is a switch, not a colour index: 5 gives -2, not colour 5.
        if (n == 0) {
            mode = TransparencyNone;
        } else if (n == -1) {
            mode = TransparencyBottomLeftPixel;
            point = QPoint(0, 28);
        } else {
            mode = TransparencyOwnColour;
        }
        return;
    }
    mode = TransparencyOwnColour;
}

int32_t ReadXorModeValue()
{
    int32_t value = DefaultXorMode;
    if (!ReadIntArgument(0, value))
        value = DefaultXorMode;
    FetchToken();
    return std::clamp<int32_t>(value, 0, MaxXorMode);
}

// drawMode changes only when an xor keyword is found, so the caller sets it beforehand; with one
// on each side of the transparency option, the later wins.
int32_t ReadDrawModeOptions(int32_t defaultTransparency, int32_t &drawMode, bool &transparent, QPoint &point)
{
    int32_t mode = defaultTransparency;
    if (AcceptToken(CmdXor))
        drawMode = ReadXorModeValue();
    if (AcceptToken(CmdTransparent))
        ReadTransparencyArgument(mode, point);
    if (AcceptToken(CmdXor))
        drawMode = ReadXorModeValue();
    // Also true when no option was given and the default itself is -2.
    transparent = mode == TransparencyOwnColour;
    return mode;
}

void SkipDrawModeOptions()
{
    for (int i = 0; i < 2; ++i) {
        FetchToken();
        if (CurrentTokenCode() != CmdXor && CurrentTokenCode() != CmdTransparent)
            return;
        const bool transparency = CurrentTokenCode() == CmdTransparent;
        NextToken();
        // A doubled transparency keyword is complete in itself, so no value is skipped after it.
        if (transparency && CurrentTokenCode() == CmdTransparent) {
            NextToken();
            continue;
        }
        if (CurrentTokenClass() == TokenPosition) {
            int32_t x = 0, y = 0;
            EvaluatePointExpressionInt(0, x, y, 0, 0);
        } else if (IsTextColourCode(CurrentTokenCode())) {
            SkipColourArgument();
        } else if (IsValueStart(false)) {
            SkipIntegerExpression(0);
        }
        FetchToken();
    }
}

TIconCode NewNumberLiteral(int32_t n)
{
    TIconCode code = LiteralIcon;
    // Without a free entry the bare LiteralIcon is returned and no text is written.
    if (!AllocateTextCode(code))
        return LiteralIcon;
    // The code's last five digits index the text table; n = 12 is stored as "012".
    TextTableEntry(code % 100000).text = ShortString("0" + std::to_string(n));
    return code;
}

} // namespace tamrie
