/*
 * Classifies the program word at ScanPos into the shared token state and builds on that the
 * readers for numbers, value arguments and coordinate modifiers. ScanIcon is the base: ScanNext
 * moves one word on and classifies it, ScanAccept does so only on a match, and the number readers
 * loop over both. Position, code and class live in one state, so a function that changes ScanPos
 * by hand leaves the token stale until ScanIcon runs again. The last functions turn document
 * tables and operand codes into short texts for the renderers.
 */
#include "language/scanner.h"

#include <cmath>
#include <string>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/resource_table.h"
#include "core/shared_helpers.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "language/hint_exp_tree.h"
#include "language/number_text.h"
#include "language/value_reader.h"

namespace tamrie {

namespace {

bool InValueBanks(TIconCode code) { return code / 1000 >= 202 && code / 1000 <= 299; }

// The class of a code that is neither a comment nor a literal; CmdKbdInput needs the look-ahead
// and is handled by ScanIcon.
TTokenClass ClassOfCommand(TIconCode code)
{
    const int bank = code / 1000;
    if (bank == CommandBank)
        return CommandScanClass(code);
    // Has to come before the InValueBanks test: banks 208 to 210 lie inside 202..299 and would
    // otherwise come out as positions or numbers.
    if (bank == 208 || bank == 209 || bank == 210)
        return TokenText;
    // The last three digits choose the class: 203144 gives TokenPosition, 203151 gives
    // TokenNumeric.
    if (InValueBanks(code))
        return code % 1000 >= 144 && code % 1000 <= 150 ? TokenPosition : TokenNumeric;
    if (code >= 201001 && code <= 201071)
        return TokenStateQuery;
    // 201000 still counts among the commands.
    if (code == CommandCodeBase + static_cast<TIconCode>(CommandBankSize))
        return TokenCommand;
    return TokenItem;
}

} // namespace

void MarkBad() { TokenState().FirstBadPos = TokenState().ScanPos; }

void ScanIcon()
{
    TTokenState &s = TokenState();
    const TProgramBuffer &program = ProgramBuffer();
    // ScanNext does not test its bounds and ReadNumberIcons can step back to -1, so the range is
    // tested here before the word is read.
    if (s.ScanPos < 0 || s.ScanPos >= program.count) {
        s.TokenCode = 0;
        s.TokenClass = TokenEnd;
        return;
    }
    TIconCode code = program[s.ScanPos] & CodeMask;
    s.TokenCode = code;
    // Codes 300000 to 309999 all become the one code EndOfLine; from 310000 on the code is a key
    // into the text table.
    if (code / 1000 > 299) {
        if (code / 1000 < 310) {
            s.TokenCode = EndOfLine;
            s.TokenClass = TokenLineEnd;
            return;
        }
        // The word's own code is replaced here, so a reader that needs the text must take its key
        // from the program again, as ReadNumberIcons does.
        s.TokenCode = LiteralIcon;
        const ShortString &text = TextTableEntry(TextKeyOf(code)).text;
        if (text.empty()) {
            s.TokenClass = TokenCommand;
        } else {
            char first = text[0];
            if (first == '"') {
                s.TokenClass = TokenText;
            } else if (first == 'C' || first == 'R' || first == 'T') {
                s.TokenCode = TextColourLiteral;
                s.TokenClass = TokenCommand;
            } else if (first == 'c' || first == 'r' || first == 't') {
                s.TokenCode = BackColourLiteral;
                s.TokenClass = TokenCommand;
            } else {
                s.TokenClass = TokenNumberPart;
            }
        }
        return;
    }
    if (code == CmdKbdInput) {
        // The look-ahead overwrites the token and moves ScanPos, so position and code are put back
        // by hand. When another CmdKbdInput follows, the inner call restores itself first and the
        // outer one sees that code, which makes the outer one numeric.
        ScanNext();
        const bool text = s.TokenCode == Files || s.TokenCode == Num2Str;
        s.ScanPos -= 1;
        s.TokenCode = CmdKbdInput;
        s.TokenClass = text ? TokenText : TokenNumeric;
        return;
    }
    s.TokenClass = ClassOfCommand(code);
}

void ScanNext()
{
    TokenState().ScanPos += 1;
    ScanIcon();
}

bool ScanAccept(TIconCode code)
{
    // Scans afresh because the caller may have moved ScanPos by hand. After a mismatch the token
    // is up to date and ScanPos is where it was.
    ScanIcon();
    if (TokenState().TokenCode != code)
        return false;
    ScanNext();
    return true;
}

TValueKind ScanValueArgument()
{
    TTokenState &s = TokenState();
    ScanIcon();
    if (s.TokenClass == TokenOpenParen) {
        s.ScanPos += 1;
        double value = 0;
        TValueKind kind = ExpressionToText(s.ScanText, ShortString::MaxLength, false, 1, value);
        s.ScanValue = value;
        if (kind == KindBad)
            return KindBad;
        ScanIcon();
        if (s.TokenClass != TokenCloseParen)
            return KindBad;
        // Only ScanPos moves, so TokenCode still names the closing bracket on return; a caller
        // must scan before it tests the token.
        s.ScanPos += 1;
        return kind;
    }
    const TIconCode code = s.TokenCode;
    if (s.TokenClass == TokenNumeric || s.TokenClass == TokenNumberPart || code == UnaryMinus || code == UnaryPlus ||
        code == CmdNot || code == FceReal)
        return ReadValueAt(true);
    return KindNone;
}

TNumberKind ReadNumberIcons(int32_t &number)
{
    TTokenState &s = TokenState();
    // Cleared first so that the early returns, and a number that is not finite, leave 0.
    number = 0;
    ScanIcon();
    if (s.TokenCode == LiteralIcon) {
        const ShortString &text = TextTableEntry(TextKeyOf(ProgramBuffer()[s.ScanPos] & CodeMask)).text;
        if (text.empty())
            return 1;
        if (text[0] == '.')
            return 3;
        double value = 0;
        uint8_t kind = ParseNumberText(value, ShortString(text.view().substr(1)), false, 0);
        number = TruncSafe(value);
        return kind;
    }
    TNumberKind kind = 0;
    double value = 0;
    while (s.TokenCode >= DigitZero && s.TokenCode <= DigitNine) {
        // Digits 4 and 2 give 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42. Being a double, a very long
        // run grows to infinity instead of wrapping round, and the isfinite test below reports it
        // as kind 2.
        value = value * 10 + (s.TokenCode - DigitZero);
        ScanNext();
    }
    if (s.TokenCode == DecimalPointIcon) {
        kind = 3;
        ScanNext();
        double divisor = 10;
        while (s.TokenCode >= DigitZero && s.TokenCode <= DigitNine) {
            // For the digits 2 and 5 after the point this adds 2 / 10, then 5 / 100, together
            // 0.25.
            value += (s.TokenCode - DigitZero) / divisor;
            divisor *= 10;
            ScanNext();
        }
    }
    double exponent = 0;
    if (s.TokenCode == ExponentIcon) {
        kind = 3;
        ScanNext();
        double sign = 1;
        if (s.TokenCode == MinusOp || s.TokenCode == PlusOp) {
            sign = s.TokenCode == MinusOp ? -1 : 1;
            ScanNext();
        }
        while (s.TokenCode >= DigitZero && s.TokenCode <= DigitNine) {
            exponent = exponent * 10 + (s.TokenCode - DigitZero);
            ScanNext();
        }
        exponent *= sign;
    }
    // Without an exponent the factor is 1. Digits 1 and 5 with exponent -1 give 1.5, so number
    // becomes 1 and kind 3 tells that it was real.
    value *= std::pow(10.0, exponent);
    // The loops stop on the first icon after the number. One step back gives the number's last
    // icon, while TokenCode still holds the icon after it.
    s.ScanPos -= 1;
    if (!std::isfinite(value))
        return 2;
    number = TruncSafe(value);
    return kind;
}

TNumberKind ScanConstantNumber(int32_t &value, int32_t defaultValue)
{
    TTokenState &s = TokenState();
    const int32_t start = s.ScanPos;
    TNumberKind kind = 0;
    ScanIcon();
    const int bank = s.TokenCode / 1000;
    if (s.TokenClass == TokenNumberPart || s.TokenCode == LiteralIcon) {
        kind = ReadNumberIcons(value);
        // ReadNumberIcons stops on the last digit or on the literal, so one step leads past the
        // number in both cases.
        ScanNext();
    } else if ((bank == 202 || bank == 205) && IsNamedIcon(bank, s.TokenCode % 1000)) {
        const TIconNameEntry &entry = Document().IconNames.entry(bank, s.TokenCode % 1000);
        double number = 0;
        ParseNumberText(number, IconEntryValue(entry), false, 0);
        value = TruncSafe(number);
        ScanNext();
    } else {
        value = defaultValue;
    }
    // Only the position goes back; the token stays that of the later icon until the next scan.
    if (kind == 2)
        s.ScanPos = start;
    return kind;
}

// mask and axes are only added to, so the caller must set them beforehand, while cellFlags start
// at 0 here. With forSize false, CellX 5 and PixelY 7 give point {5, 7}, cellFlags {1, 0}, mask
// bits 0xC00 and axes bits 3.
void ScanCoordinateModifiers(int32_t point[2], uint8_t cellFlags[2], int32_t &mask, bool forSize,
                             uint8_t &axes)
{
    TTokenState &s = TokenState();
    ScanIcon();
    cellFlags[0] = 0;
    cellFlags[1] = 0;
    for (;;) {
        const int32_t before = s.ScanPos;
        const TIconCode code = s.TokenCode;
        if (code == CellX || code == PixelX) {
            ScanNext();
            // The coordinate is handed over by value as its own default, which is why it survives
            // when no number follows.
            ScanConstantNumber(point[0], point[0]);
            cellFlags[0] = code == CellX;
            mask |= forSize ? 0x10000 : 0x400;
            axes |= forSize ? 4 : 1;
        } else if (code == CellY || code == PixelY) {
            ScanNext();
            ScanConstantNumber(point[1], point[1]);
            cellFlags[1] = code == CellY;
            mask |= forSize ? 0x20000 : 0x800;
            axes |= forSize ? 8 : 2;
        } else if (code == PixelsPrefix || code == CellsPrefix) {
            ScanNext();
            ScanConstantNumber(point[0], point[0]);
            ScanAccept(CommaSeparator);
            ScanConstantNumber(point[1], point[1]);
            cellFlags[0] = cellFlags[1] = code == CellsPrefix;
            mask |= forSize ? 0x30000 : 0xC00;
            axes |= forSize ? 12 : 3;
        } else {
            break;
        }
        // ScanConstantNumber may have put ScanPos back without rescanning, so the token is
        // refreshed before the next pass compares it.
        ScanIcon();
        if (s.ScanPos == before)
            break;
    }
}

ShortString GetCommandWord(int n)
{
    if (n == 0)
        return ShortString("0");
    return GetUiText(n + 580);
}

ShortString BracketedCellText(int column, int row)
{
    ShortString cell;
    // Column and row count from 0. One outside the table leaves cell empty and so ends in the same
    // text as an empty cell.
    if (column >= 0 && column < ResourceColumns && row >= 0 && row < ResourceRows)
        cell = CellText(Document().ResourceTable, column, row);
    // The backslashes keep the question marks and the bracket from being read as a trigraph.
    if (cell.empty())
        return ShortString(" (?\?\?)");
    return ShortString(" (") + cell + ")";
}

ShortString AreaCoordinatesText(int32_t area, uint8_t rectangle)
{
    if (area < 1 || area > AreaCount) {
        MarkBad();
        return ShortString(" (?\?\?)");
    }
    // Areas are numbered from 1 and stored from 0, so area 1 is element 0; the range test above
    // must come first.
    const TAreaRecord &record = Document().Areas[static_cast<size_t>(area - 1)];
    if (record.defined == 0)
        return ShortString(" (?\?\?)");
    const int32_t parts[4] = {record.x1, record.y1, record.x2, record.y2};
    const int count = rectangle == 1 ? 4 : 2;
    ShortString text(" (");
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text.append(std::string_view(","));
        // With x1 = 10 and y1 not given, two parts come out as " (10, )".
        if (parts[i] == AreaNotGiven)
            text.append(std::string_view(" "));
        else
            text.append(std::string_view(std::to_string(parts[i])));
    }
    return text + ")";
}

ShortString AssignmentOperandText(int32_t item)
{
    // item is the code less CommandCodeBase, not the full code.
    return ShortString(item == AssignOp - CommandCodeBase ? "???" : "1");
}

} // namespace tamrie
