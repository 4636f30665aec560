// Texts of the value icons whose arguments a describer reads: sizes and counts of files,
// distances, pixel colours, "number of", stopwatch, date and time values.
#include <string>

#include "core/icon_codes.h"
#include "language/describer_support.h"
#include "language/describers.h"
#include "language/position_text.h"
#include "language/value_text.h"

namespace tamrie {

using describe::PeekCode;

namespace {

// "number of" NumberOfObject and what it counts. ScanPos ends on the last icon taken.
void NumberOfText(ShortString &text)
{
    TTokenState &s = TokenState();
    ShortString piece;
    // The describers that read ahead finish one icon past their argument. This moves ScanPos back
    // onto the last icon taken and runs ScanIcon there, so that the token state matches the
    // position again.
    auto stepBack = [&]() {
        s.ScanPos -= 1;
        ScanIcon();
    };
    ScanNext();
    const TIconCode what = s.TokenCode;
    // Word 47 goes in front of what is counted, except for these five codes, which go without it.
    if (what != CmdSpeed && what != Folders && what != CmdTransparent && what != OTFont && what != NumberOfObject)
        text += GetCommandWord(47);
    if (what == CmdTransparent) {
        text += GetCommandWord(380);
    } else if (what == NumberOfObject) {
        // The icon after a second NumberOfObject is written as its bare code number.
        ScanNext();
        text += ShortString(std::to_string(s.TokenCode));
    } else if (what == TamriesDirection) {
        text += GetCommandWord(357);
    } else if (what == AniIDDef || what == Area) {
        DescribeCollisionValue(piece, true);
        text += piece;
        stepBack();
    } else if (what == OTFont) {
        ScanNext();
        DescribeTextExpression(piece, false, 0);
        text += GetCommandWord(328) + piece;
        stepBack();
    } else if (IsTextColourCode(what) || IsBackColourCode(what)) {
        DescribeColourArgument(piece, false);
        text += piece;
        stepBack();
    } else if (what == Folders) {
        DescribeTextExpression(piece, false, 0);
        text += GetCommandWord(262) + piece;
        stepBack();
    } else if (what == AnyObject) {
        // Looks one icon ahead. A position is taken and written; a value start adds nothing, and
        // any other icon gives words 56 and 13. In those last two cases stepping back leaves the
        // icon for whoever reads next.
        ScanNext();
        if (s.TokenClass == TokenPosition) {
            PositionExpressionTextPast(piece, true);
            text += GetCommandWord(56) + GetCommandWord(6) + piece;
            stepBack();
        } else if (IsValueStart(false)) {
            stepBack();
        } else {
            text += GetCommandWord(56) + GetCommandWord(13);
            stepBack();
        }
    } else if (what == MouseAnyButton) {
        text += GetCommandWord(67);
    } else if (what == CmdKey) {
        text += GetCommandWord(66);
    } else if (what == KbdChar) {
        text += GetCommandWord(138);
    } else if (what / 1000 == 201) {
        CommandNameText(piece);
        text += piece;
    } else if (what / 1000 < CommandBank && s.TokenClass == TokenItem) {
        text += ShortString(std::to_string(what));
    } else if (what == CmdSpeed) {
        text += GetCommandWord(89);
    } else if (s.TokenClass == TokenPosition) {
        PositionText(piece, false);
        text += GetCommandWord(56) + GetCommandWord(6) + piece;
        // These icons are values themselves, so only an arrow is written and the scan steps back
        // off the icon, leaving it to be read as a value of its own. The range test relies on the
        // codes from Time to DateOf being in order.
        stepBack();
    } else if ((what >= Time && what <= DateOf) || what == Stopwatch) {
        text.append(" <- ");
        stepBack();
    } else if (IsValueStart(false)) {
        stepBack();
    } else {
        text += GetCommandWord(56) + GetCommandWord(13);
        stepBack();
    }
}

} // namespace

// Appends the text of the value icon `code`, which must be the current token, and reads its
// arguments from the shared scanner state. An icon it does not handle gives false, with text and
// scan position untouched, so the caller can try something else.
bool DescribedValueIconText(ShortString &text, TIconCode code)
{
    TTokenState &s = TokenState();
    ShortString piece;
    auto stepBack = [&]() {
        s.ScanPos -= 1;
        ScanIcon();
    };
    switch (code) {
    case MathFunctions:
        DescribeInverseFunction(piece);
        text += piece;
        return true;
    case StrPos:
        DescribeStringPosition(piece);
        text += piece;
        return true;
    case DateTime:
        DescribeDateTimeValue(piece);
        text += piece;
        return true;
    case Num2DateTime:
        DescribeDateTimeConversion(piece);
        text += piece;
        return true;
    case Stopwatch: {
        text += GetCommandWord(102);
        // Peeking leaves ScanPos alone, so an icon that is not one of the three media codes stays
        // unread and word 110 stands in for the media name.
        const TIconCode next = PeekCode();
        if (next == MediaWave || next == MediaMidi || next == AVIFiles) {
            ScanNext();
            DescribeTextExpression(piece, false, 0);
            text += ", " + piece;
            stepBack();
        } else {
            text += GetCommandWord(110);
        }
        return true;
    }
    case CmdDelta: {
        ScanNext();
        // With neither a value nor a position after it, the icon stands alone: it gets word 357,
        // and the icon looked at is given back.
        if (!IsValueStart(false) && s.TokenClass != TokenPosition) {
            text += GetCommandWord(357);
            stepBack();
            return true;
        }
        text += GetCommandWord(109);
        if (IsValueStart(false)) {
            // The start is saved because reading the argument moves ScanPos, and rendering needs
            // the whole range. The value is copied at once, since ScanValue is shared state that
            // later reads may overwrite.
            const int32_t start = s.ScanPos;
            const TValueKind kind = ScanValueArgument();
            const double value = s.ScanValue;
            // A plain number is not written out: 0 selects word 106 and any other value word 107.
            // Only an argument of another kind is rendered as an expression.
            if (NumericKinds(kind) || kind == KindNone) {
                text += GetCommandWord(value == 0 ? 106 : 107);
            } else {
                RenderExpressionText(piece, kind, start, value);
                text += piece;
            }
            ScanIcon();
        }
        if (IsAreaVariableCode(s.TokenCode)) {
            DescribeAreaArgument(piece);
            text += piece;
        } else {
            PositionExpressionTextPast(piece, true);
            text += piece;
            text.append(" ,");
            PositionExpressionTextPast(piece, true);
            text += piece;
        }
        // A comma at the end means that the second position gave no text, so a bracketed X and Y
        // pair is written in its place.
        if (!text.empty() && text[text.length() - 1] == ',') {
            text += GetCommandWord(10) + "X " + GetCommandWord(13) + GetCommandWord(11) + "Y " + GetCommandWord(13) +
                    GetCommandWord(12);
        }
        stepBack();
        return true;
    }
    case ShapePoint: {
        ScanNext();
        if (IsTextColourCode(s.TokenCode)) {
            if (s.TokenCode != TextPaletteColour)
                text += GetCommandWord(202);
            DescribeColourArgument(piece, false);
        }
        text += GetCommandWord(179) + GetCommandWord(6);
        PositionExpressionTextPast(piece, true);
        text += piece;
        // The second position is optional and is joined with a comma only when one really starts
        // here.
        if (IsPositionStart()) {
            PositionExpressionTextPast(piece, true);
            text += ", " + piece;
        }
        stepBack();
        return true;
    }
    case FileLength:
    case FileCount: {
        ScanNext();
        // A second copy of the same icon adds word 264. It is kept aside because it belongs after
        // the object, which has not been read yet.
        const bool doubled = ScanAccept(code);
        const ShortString doubling = doubled ? GetCommandWord(264) : ShortString();
        ScanIcon();
        if (s.TokenCode == Folders) {
            ShortString chain, properties;
            int word = 259;
            if (code == FileCount) {
                // The chain's end says what is counted: the files of its last folder, the
                // items of the file it names, or the sub-folders of its last folder.
                bool minus = false, file = false;
                const uint8_t result = DescribeFolderChain(chain, true, true, minus, &file);
                // A result of 2 from the chain takes precedence over the file flag; with neither,
                // word 262 is used.
                word = result == 2 ? 263 : file ? 261 : 262;
            } else {
                DescribeTextExpression(chain, false, 2);
            }
            // The properties must be read now, straight after the chain, although the text puts
            // the doubling word between the two.
            DescribeFileProperties(properties);
            text += GetCommandWord(word) + chain + doubling + properties;
        } else {
            // Without a Folders icon the argument is an ordinary operand, and the word in front
            // depends only on which of the two codes is described.
            DescribeOperandValue(piece, false, true);
            text += GetCommandWord(code == FileLength ? 258 : 260) + piece + doubling;
        }
        stepBack();
        return true;
    }
    case NumberOfObject:
        NumberOfText(text);
        return true;
    default:
        return false;
    }
}

} // namespace tamrie
