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

bool IsOneOf(TIconCode code, std::initializer_list<TIconCode> codes)
{
    for (TIconCode c : codes)
        if (c == code)
            return true;
    return false;
}

bool InValueBanks(TIconCode code) { return code / 1000 >= 202 && code / 1000 <= 299; }

// The class of a code that is neither a comment nor a literal (rules 2 and 4 to 18; 200060
// needs the look-ahead and is handled by ScanIcon).
TTokenClass ClassOfCommand(TIconCode code)
{
    const int bank = code / 1000;
    const int item = code % 1000;
    if (code == 200116)
        return 21;
    if ((code >= 200016 && code <= 200025) || code == 200131 || code == 200132)
        return 0;
    if (code == 200068)
        return 13;
    if (code == 200069)
        return 14;
    if (bank == 208 || bank == 209 || bank == 210 ||
        IsOneOf(code, {200118, 200120, 200122, 200146, 200148, 200215, 200283, 200285, 200286}))
        return 21;
    if (IsOneOf(code, {200040, 200041, 200074, 200075, 200099, 200101, 200102, 200103, 200104,
                       200105, 200106, 200107, 200230, 200233, 200236, 200237, 200238}) ||
        (InValueBanks(code) && item >= 144 && item <= 150))
        return 6;
    if (IsOneOf(code, {200052, 200053, 200059, 200070, 200071, 200072, 200073, 200088, 200089,
                       200091, 200092, 200109, 200112, 200113, 200114, 200115, 200117, 200119,
                       200121, 200127, 200137, 200145, 200149, 200214, 200216, 200231, 200232,
                       200234, 200235, 200269, 200272, 200284, 200289}) ||
        (IsMathFunctionCode(code) && code != 200142) || InValueBanks(code))
        return 15;
    if (code == 200015 || code == 200144)
        return 7;
    if (code == 200013)
        return 12;
    if (code == 200035)
        return 10;
    if (code == 200034 || code == 200036 || code == 200291)
        return 1;
    if (IsOneOf(code, {200026, 200037, 200038, 200039, 200042, 200043, 200086, 200087, 200142,
                       200222, 200223, 200239, 200240, 200241, 200242, 200243, 200244, 200287,
                       200288}))
        return 22;
    if (IsOneOf(code, {200004, 200005, 200010, 200011, 200012, 200054, 200055, 200056, 200097,
                       200100, 200108, 200147}) ||
        (code >= 201001 && code <= 201071))
        return 2;
    if (code == 200082 || code == 200083 || code == 200084)
        return 19;
    if (IsOneOf(code, {200031, 200062, 200063, 200064, 200065, 200067, 200076, 200077, 200080,
                       200093, 200098}))
        return 8;
    if (IsOneOf(code, {200006, 200007, 200008, 200009, 200045, 200209}))
        return 4;
    if (code < 200000 || code > 201000)
        return 4;
    return 3;
}

} // namespace

void MarkBad() { TokenState().FirstBadPos = TokenState().ScanPos; }

void ScanIcon()
{
    TTokenState &s = TokenState();
    const TProgramBuffer &program = ProgramBuffer();
    if (s.ScanPos < 0 || s.ScanPos >= program.count) {
        s.TokenCode = 0;
        s.TokenClass = 9;
        return;
    }
    TIconCode code = program[s.ScanPos] & CodeMask;
    s.TokenCode = code;
    if (code / 1000 > 299) {
        if (code / 1000 < 310) {
            s.TokenCode = 200015;
            s.TokenClass = 7;
            return;
        }
        s.TokenCode = 200013;
        const ShortString &text = TextTableEntry(TextKeyOf(code)).text;
        if (text.empty()) {
            s.TokenClass = 3;
        } else {
            char first = text[0];
            if (first == '"') {
                s.TokenClass = 21;
            } else if (first == 'C' || first == 'R' || first == 'T') {
                s.TokenCode = 200246;
                s.TokenClass = 3;
            } else if (first == 'c' || first == 'r' || first == 't') {
                s.TokenCode = 200247;
                s.TokenClass = 3;
            } else {
                s.TokenClass = 0;
            }
        }
        return;
    }
    if (code == 200060) {
        ScanNext();
        const bool text = s.TokenCode == 200116 || s.TokenCode == 200146;
        s.ScanPos -= 1;
        s.TokenCode = 200060;
        s.TokenClass = text ? 21 : 15;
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
    if (s.TokenClass == 13) {
        s.ScanPos += 1;
        double value = 0;
        TValueKind kind = ExpressionToText(s.ScanText, ShortString::MaxLength, false, 1, value);
        s.ScanValue = value;
        if (kind == 2)
            return 2;
        ScanIcon();
        if (s.TokenClass != 14)
            return 2;
        s.ScanPos += 1;
        return kind;
    }
    const TIconCode code = s.TokenCode;
    if (s.TokenClass == 15 || s.TokenClass == 0 || code == 200222 || code == 200223 || code == 200039 ||
        code == 200142)
        return ReadValueAt(true);
    return 1;
}

TNumberKind ReadNumberIcons(int32_t &number)
{
    TTokenState &s = TokenState();
    number = 0;
    ScanIcon();
    if (s.TokenCode == 200013) {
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
    while (s.TokenCode >= 200016 && s.TokenCode <= 200025) {
        value = value * 10 + (s.TokenCode - 200016);
        ScanNext();
    }
    if (s.TokenCode == 200131) {
        kind = 3;
        ScanNext();
        double divisor = 10;
        while (s.TokenCode >= 200016 && s.TokenCode <= 200025) {
            value += (s.TokenCode - 200016) / divisor;
            divisor *= 10;
            ScanNext();
        }
    }
    double exponent = 0;
    if (s.TokenCode == 200132) {
        kind = 3;
        ScanNext();
        double sign = 1;
        if (s.TokenCode == 200043 || s.TokenCode == 200042) {
            sign = s.TokenCode == 200043 ? -1 : 1;
            ScanNext();
        }
        while (s.TokenCode >= 200016 && s.TokenCode <= 200025) {
            exponent = exponent * 10 + (s.TokenCode - 200016);
            ScanNext();
        }
        exponent *= sign;
    }
    value *= std::pow(10.0, exponent);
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
    if (s.TokenClass == 0 || s.TokenCode == 200013) {
        kind = ReadNumberIcons(value);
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
    if (kind == 2)
        s.ScanPos = start;
    return kind;
}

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
        if (code == 200040 || code == 200074) {
            ScanNext();
            ScanConstantNumber(point[0], point[0]);
            cellFlags[0] = code == 200040;
            mask |= forSize ? 0x10000 : 0x400;
            axes |= forSize ? 4 : 1;
        } else if (code == 200041 || code == 200075) {
            ScanNext();
            ScanConstantNumber(point[1], point[1]);
            cellFlags[1] = code == 200041;
            mask |= forSize ? 0x20000 : 0x800;
            axes |= forSize ? 8 : 2;
        } else if (code == 200099 || code == 200101) {
            ScanNext();
            ScanConstantNumber(point[0], point[0]);
            ScanAccept(200110);
            ScanConstantNumber(point[1], point[1]);
            cellFlags[0] = cellFlags[1] = code == 200101;
            mask |= forSize ? 0x30000 : 0xC00;
            axes |= forSize ? 12 : 3;
        } else {
            break;
        }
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
    if (column >= 0 && column < ResourceColumns && row >= 0 && row < ResourceRows)
        cell = CellText(Document().ResourceTable, column, row);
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
    const TAreaRecord &record = Document().Areas[static_cast<size_t>(area - 1)];
    if (record.defined == 0)
        return ShortString(" (?\?\?)");
    const int32_t parts[4] = {record.x1, record.y1, record.x2, record.y2};
    const int count = rectangle == 1 ? 4 : 2;
    ShortString text(" (");
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text.append(std::string_view(","));
        if (parts[i] == AreaNotGiven)
            text.append(std::string_view(" "));
        else
            text.append(std::string_view(std::to_string(parts[i])));
    }
    return text + ")";
}

ShortString AssignmentOperandText(int32_t item)
{
    return ShortString(item == 85 ? "???" : "1");
}

} // namespace tamrie
