/*
 * Puts the position icons of a program into words. PositionText renders one position,
 * PositionExpressionWalk chains several of them with operators, and AreaOrPictureText builds the
 * argument of a whole command from these or from an area number. They all read and move the shared
 * token state that S() gives, so the order of ScanIcon and ScanNext calls matters: each function
 * leaves ScanPos where the next one starts reading. The words come by number from GetCommandWord.
 */
#include "language/position_text.h"

#include "core/command_codes.h"
#include "core/shared_helpers.h"
#include "language/argument_text.h"
#include "language/describer.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/scanner.h"
#include "core/token_state.h"
#include "language/value_reader.h"
#include "language/value_text.h"

namespace tamrie {

namespace {

using describe::S;

bool IsPointOrAreaVariable(TIconCode code)
{
    // The code splits into a bank (thousands) and an item (the rest): 203145 gives bank 203 and
    // item 145, which passes.
    const int bank = static_cast<int>(code / 1000);
    const int item = static_cast<int>(code % 1000);
    return bank >= 202 && bank <= 299 && item >= 144 && item <= 150;
}

// The objects whose coordinates the XY forms name (the coordinates of the character, the
// output cursor, the mouse, a picture ...).
bool IsCoordinatesOfObject(TIconCode code)
{
    return code == ObjectPosition || code == ObjectCell || code == CmdTamrie || code == TamriesDirection ||
           code == OutText || code == MousePointer || (code >= MouseLeftButton && code <= MouseNoButton) ||
           code == CmdPicture;
}

int MouseWord(TIconCode code)
{
    // The index is the distance from MouseLeftButton, so the codes from there to TheMouse must
    // span no more than these six entries. A code outside that range gets 82.
    static const int words[] = {61, 62, 63, 64, 79, 82};
    return code >= MouseLeftButton && code <= TheMouse ? words[code - MouseLeftButton] : 82;
}

// The value argument at ScanPos rendered; a missing one counts as `missing`.
ShortString NumberArgumentText(const char *missing, TValueKind &kind, double &value)
{
    TTokenState &s = S();
    // Kept before the scan, because rendering has to begin at the argument's first icon.
    const int32_t start = s.ScanPos;
    kind = ScanValueArgument();
    value = s.ScanValue;
    if (kind == KindNone) {
        // The number that goes with a missing argument is 1, so a caller that passes "1" as the
        // missing text can use value without a special case.
        value = 1;
        return ShortString(missing);
    }
    ShortString text;
    RenderExpressionText(text, kind, start, value);
    return text;
}

// The null for any other code is what ends the loop of PositionExpressionWalk.
const char *OperatorSpelling(TIconCode code)
{
    switch (code) {
    case PlusOp: return " + ";
    case MinusOp: return " - ";
    case TimesOp: return " * ";
    case DivideOp: return " / ";
    case ModuloOp: return " % ";
    default: return nullptr;
    }
}

// A mouse icon's word and the text after it that asks for the release position instead of
// the press position: both are one position.
ShortString MouseText(TIconCode code)
{
    ShortString text = GetCommandWord(MouseWord(code));
    ScanNext();
    ScanIcon();
    if (describe::IsTextToken()) {
        ShortString release;
        DescribeTextExpression(release, false, 0);
        text += release;
    }
    return text;
}

} // namespace

// ScanIcon comes first, so the answer is about the icon now at ScanPos and not about an older
// token; callers go on to test TokenCode right after this call.
bool IsPositionStart()
{
    ScanIcon();
    const TIconCode code = S().TokenCode;
    return S().TokenClass == TokenPosition || code == PixelsPrefix || code == CellsPrefix ||
           (code >= MouseLeftButton && code <= TheMouse) || IsPointOrAreaVariable(code);
}

// The special forms are tried one after another and each returns by itself. What is left, a plain
// position icon or a run of axis modifiers, reaches the loop at the end.
void PositionText(ShortString &text, bool several)
{
    TTokenState &s = S();
    text.clear();
    ScanIcon();
    const TIconCode code = s.TokenCode;
    if (code == Heap) {
        text = GetCommandWord(169);
        ScanNext();
        TValueKind kind = KindNone;
        double value = 0;
        text += NumberArgumentText("", kind, value);
        text.append(" ");
        return;
    }
    if (code == PixelsPrefix || code == CellsPrefix) {
        ScanNext();
        const TIconCode next = s.TokenCode;
        if (IsCoordinatesOfObject(next)) {
            DescribeCoordinatesOf(text);
        } else if (next == CommaSeparator || (next != AniIDDef && next != Area && IsValueStart(false))) {
            // Explicit values: " współrzędne (x, y)", the current one for a value left out.
            const describe::TReadValue x = next == CommaSeparator ? describe::TReadValue{} : describe::ReadArgument();
            // y stays empty unless a comma with a value behind it follows. With only 5 given, the
            // text is word 10, "5", word 11, word 18 for the current Y, and word 12.
            describe::TReadValue y;
            if (ScanAccept(CommaSeparator) && IsValueStart(false))
                y = describe::ReadArgument();
            text = GetCommandWord(142) + GetCommandWord(10) + (x.none() ? GetCommandWord(17) : x.text) +
                   GetCommandWord(11) + (y.none() ? GetCommandWord(18) : y.text) + GetCommandWord(12);
        } else if (IsPointOrAreaVariable(next)) {
            // Of the banks 202 to 299 that pass as point or area variables, only 203 gets word 142
            // before its name.
            if (next / 1000 == 203)
                text = GetCommandWord(142);
            ShortString name;
            ValueIconNameText(name, next);
            text += name;
            ScanNext();
        } else if (next >= MouseLeftButton && next <= TheMouse) {
            // The buttons up to MouseNoButton were already taken by the IsCoordinatesOfObject
            // branch, so only the codes after them, up to TheMouse, arrive here.
            text = GetCommandWord(MouseWord(next));
            ScanNext();
        } else if (next == AniIDDef || next == Area) {
            text = GetCommandWord(next == AniIDDef ? 80 : 57);
            ScanNext();
            TValueKind kind = KindNone;
            double value = 0;
            ShortString number = NumberArgumentText("1", kind, value);
            if (kind == KindBad) {
                number = "???";
                MarkBad();
            }
            text += number;
            // KindNone is usable here because value is then 1: an area icon without a number shows
            // the coordinates of area 1. A bad number gets no coordinates.
            if (next == Area && (kind == KindNone || NumericKinds(kind)))
                text += AreaCoordinatesText(TruncSafe(value), 0);
        } else {
            // Nothing that fits follows the prefix. The icon behind it is not taken and stays for
            // the caller.
            text = GetCommandWord(81);
        }
        return;
    }
    if (IsPointOrAreaVariable(code)) {
        ValueIconNameText(text, code);
        ScanNext();
        return;
    }
    if (code >= MouseLeftButton && code <= TheMouse) {
        text = GetCommandWord(142) + MouseText(code);
        return;
    }
    // The coordinates icons alone stand for the item's own place, which the axes below read.
    const TIconCode ahead = describe::PeekCode();
    // ObjectPosition and ObjectCell count as the coordinates of an object only when the icon of
    // another object comes next. Followed by anything else, such as an axis modifier, they go on
    // to the loop below. The other object icons need no such look ahead.
    const bool objectAhead = (code != ObjectPosition && code != ObjectCell) ||
                             (IsCoordinatesOfObject(ahead) && ahead != ObjectPosition && ahead != ObjectCell);
    if (IsCoordinatesOfObject(code) && objectAhead) {
        DescribeCoordinatesOf(text);
        return;
    }
    // Current means no modifier was seen for the axis, Empty that one came without a value, Read
    // that its value is in part. Only Read keeps its text at the end.
    enum TPart { Current, Read, Empty };
    TPart state[2] = {Current, Current};
    ShortString part[2];
    bool yRead = false;
    bool any = false;
    // Each pass takes one axis modifier with its value. If the very first icon is no modifier, any
    // stays false and that icon is skipped after the loop, so the walk over several positions
    // still moves on.
    for (;;) {
        ScanIcon();
        const TIconCode modifier = s.TokenCode;
        const bool isX = modifier == CellX || modifier == PixelX;
        const bool isY = modifier == CellY || modifier == PixelY;
        // Without several, a Y modifier closes the position: in X, Y, X the last X is left at
        // ScanPos.
        if (!(isX || isY) || (yRead && !several))
            break;
        any = true;
        const int axis = isX ? 0 : 1;
        ScanNext();
        // A position icon straight after the modifier means that the value was left out; reading a
        // value here would start on the next modifier.
        if (s.TokenClass == TokenPosition) {
            state[axis] = Empty;
        } else {
            const int32_t start = s.ScanPos;
            const TValueKind kind = ReadValueAt(true);
            if (kind == KindDate) {
                part[axis] += GetCommandWord(axis == 0 ? 269 : 270);
            } else if (kind != KindNone) {
                ShortString value;
                RenderExpressionText(value, kind, start, s.ScanValue);
                // Values of repeated modifiers of the same axis are joined in one part.
                part[axis] += value;
            }
            state[axis] = kind == KindNone ? Empty : Read;
        }
        if (axis == 1)
            yRead = true;
    }
    // Another position icon names no axis: it stands for the current position.
    if (!any)
        ScanNext();
    // The last modifier of an axis decides: if it had no value, the word for the current
    // coordinate replaces whatever earlier ones gathered.
    for (int axis = 0; axis < 2; ++axis)
        if (state[axis] != Read)
            part[axis] = GetCommandWord(axis == 0 ? 17 : 18);
    text = GetCommandWord(10) + part[0] + GetCommandWord(11) + part[1] + GetCommandWord(12);
}

namespace {

// True when the walk ended on the last icon of a position (it stepped back one).
bool PositionExpressionWalk(ShortString &text, bool several)
{
    TTokenState &s = S();
    text.clear();
    ShortString op;
    bool readOperator = false;
    bool stepped = false;
    while (IsPositionStart()) {
        stepped = true;
        ShortString position;
        PositionText(position, several);
        // op is written only once another position has been read, so an operator with no position
        // behind it is passed over but leaves no text.
        text += op;
        text += position;
        ScanIcon();
        const char *spelling = OperatorSpelling(s.TokenCode);
        readOperator = spelling != nullptr;
        if (!readOperator)
            break;
        op = ShortString(spelling);
        ScanNext();
    }
    if (stepped && !readOperator) {
        // PositionText ends behind the position, and the result must stand on its last icon, hence
        // one step back and a new scan to make the token match.
        s.ScanPos -= 1;
        ScanIcon();
        return true;
    }
    return false;
}

} // namespace

void PositionExpressionText(ShortString &text, bool several) { PositionExpressionWalk(text, several); }

void PositionExpressionTextPast(ShortString &text, bool several)
{
    // True means that ScanPos stands on the last icon, so one step leads past it. On false nothing
    // was taken, or the walk already moved past an operator, and a step would skip an icon.
    if (PositionExpressionWalk(text, several))
        ScanNext();
}

void AreaOrPictureText(TIconCode code, ShortString &text)
{
    TTokenState &s = S();
    const bool picture = code == CmdPicture;
    const ShortString prefix = picture ? GetCommandWord(6) : ShortString();
    text.clear();
    ScanIcon();
    if (s.TokenCode == Area) {
        ScanNext();
        TValueKind kind = KindNone;
        double value = 0;
        const ShortString number = NumberArgumentText("1", kind, value);
        text.append(" ");
        text += GetCommandWord(332);
        text += number;
        if (kind == KindNone || NumericKinds(kind))
            text += AreaCoordinatesText(TruncSafe(value), 1);
    } else {
        ShortString position;
        PositionExpressionTextPast(position, true);
        if (!position.empty())
            text = prefix + position;
        // A second position directly after the first is the other end of the pair and is joined by
        // word 35. If the first walk took nothing, this test fails too, since ScanPos has not
        // moved.
        if (IsPositionStart()) {
            PositionExpressionTextPast(position, true);
            text += GetCommandWord(35);
            text += prefix;
            text += position;
        }
    }
    if (!picture)
        return;
    ScanIcon();
    // Either sign leads on to a picture piece; only CmdLess adds word 161 first.
    if (s.TokenCode != CmdEqual && s.TokenCode != CmdLess)
        return;
    if (s.TokenCode == CmdLess) {
        text.append(", ");
        text += GetCommandWord(161);
    }
    ScanNext();
    if (IsPositionStart() || s.TokenCode == Area) {
        ShortString piece;
        // The code passed on is Area or 0, never CmdPicture, so the inner call adds no prefix and
        // returns before this part: the recursion goes one level deep.
        AreaOrPictureText(s.TokenCode == Area ? Area : 0, piece);
        text.append(", ");
        text += GetCommandWord(160);
        text += piece;
    }
}

} // namespace tamrie
