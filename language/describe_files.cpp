// Describers of file and folder operands, record positions, resource-table cells and the
// statements of the Files and Folders commands.
#include <cctype>

#include "core/document.h"
#include "core/resource_table.h"
#include "language/describer_support.h"
#include "language/describers.h"

namespace tamrie {

using namespace describe;

namespace {

// Gives the file table's text for rows 1 to 200; row 1 is index 0. The raw value is tested besides
// its 32-bit form, so a huge number cannot pass by converting to a valid row.
ShortString FileCellText(const TReadValue &v)
{
    const int32_t n = v.whole();
    // The backslashes in the literal keep two question marks and a bracket from being read as a
    // trigraph.
    if (n < 1 || n > 200 || v.value < 1 || v.value >= 201)
        return ShortString(" (?\?\?)");
    return BracketedCellText(ColumnFiles, n - 1);
}

} // namespace

// Reads one file or folder operand, optionally in brackets, and returns whether a minus stood
// before it. The sign is not added to the text here; DescribeFilesStatement uses the flag to pick
// its verb. withCell adds the table entry for file numbers and gives a missing operand a word of
// its own.
bool DescribeOperandValue(ShortString &text, bool allowFolder, bool withCell)
{
    TTokenState &s = S();
    text.clear();
    const bool bracket = ScanAccept(ParenOpen);
    bool minus = false;
    // MinusOp is taken as a sign only directly after an opening bracket, while UnaryMinus is
    // accepted with or without one.
    if (bracket && ScanAccept(MinusOp))
        minus = true;
    if (ScanAccept(UnaryMinus))
        minus = true;
    ScanIcon();
    const TIconCode code = s.TokenCode;
    // Files, FFAtributes and, where folders are allowed, Folders are kept out, because they start
    // the next part of a statement and are not a name. Media, video and picture tokens are passed
    // to the text reader as well.
    const bool textOperand =
        (IsTextToken() && code != Files && code != FFAtributes && !(allowFolder && code == Folders)) ||
        OneOf(code, {MediaWave, MediaMidi, AVIFiles, CmdPicture});
    if (textOperand) {
        DescribeTextExpression(text, true, 1);
    } else {
        const TReadValue v = bracket ? ReadValue(false) : ReadArgument();
        if (v.none() && withCell) {
            text = W(180);
        } else {
            text = v.text;
            if (v.known() && !allowFolder && withCell)
                text += FileCellText(v);
        }
    }
    if (bracket && !ScanAccept(ParenClose))
        SetBad(text);
    return minus;
}

// A number outside 1 to 200 is shown without a table entry and is not marked. Text operands report
// KindInteger; otherwise the kind is that of the value read.
TValueKind DescribeFileOperand(ShortString &text)
{
    text.clear();
    ScanIcon();
    if (IsTextToken()) {
        DescribeTextExpression(text, false, 0);
        return KindInteger;
    }
    const TReadValue v = ReadArgument();
    if (v.none()) {
        text = "(" + W(180) + ")";
        return v.kind;
    }
    text = v.text;
    if (v.known() && v.whole() >= 1 && v.whole() <= 200)
        text += BracketedCellText(ColumnFiles, v.whole() - 1);
    return v.kind;
}

// Joins a run of Folders operands with commas, plus a closing Files operand if there is one. The
// current token must be the first Folders. Only strict mode returns non-zero: 1 if some folder had
// no name, 2 if Files had no operand. firstMinus concerns the first folder alone, and endsOnFile
// may be null.
uint8_t DescribeFolderChain(ShortString &text, bool strict, bool noPrefix, bool &firstMinus, bool *endsOnFile)
{
    TTokenState &s = S();
    text.clear();
    firstMinus = false;
    if (endsOnFile)
        *endsOnFile = false;
    if (!noPrefix)
        text = W(231);
    uint8_t result = 0;
    bool first = true;
    ScanIcon();
    while (s.TokenCode == Folders) {
        ScanNext();
        if (strict) {
            const bool nameStart = s.TokenClass == TokenNumeric || s.TokenClass == TokenNumberPart ||
                                   s.TokenClass == TokenOpenParen || (IsTextToken() && s.TokenCode != FFAtributes);
            if (!nameStart) {
                // A nameless folder is passed over and the chain continues, so later names are
                // still described while the result remembers the gap.
                result = 1;
                ScanIcon();
                continue;
            }
        }
        ShortString name;
        const bool minus = DescribeOperandValue(name, true, false);
        if (first)
            firstMinus = minus;
        else
            text.append(", ");
        first = false;
        text += name;
        ScanIcon();
    }
    if (s.TokenCode == Files) {
        ScanNext();
        if (strict && !IsValueStart(false) && !IsTextToken())
            return 2;
        ShortString file;
        DescribeOperandValue(file, false, false);
        text += ", " + W(181) + file;
        if (endsOnFile)
            *endsOnFile = true;
    }
    return result;
}

// Reads up to three numbers and, if allowed, an index in square brackets. For 3,5,2 they get words
// 182, 183 and 184 in turn. A false return means no position was present and the text is empty,
// which lets the caller try something else at the same place.
bool DescribeRecordPosition(ShortString &text, bool allowIndex)
{
    TTokenState &s = S();
    text.clear();
    ScanIcon();
    if (!IsValueStart(false) && s.TokenCode != CommaSeparator)
        return false;
    const TReadValue record = ReadValue(false);
    text = W(182) + record.text;
    auto more = [&]() {
        // A further number may follow with or without a comma, and a comma alone also opens the
        // next part.
        ScanIcon();
        if (!IsValueStart(false) && s.TokenCode != CommaSeparator)
            return false;
        ScanAccept(CommaSeparator);
        return true;
    };
    if (more()) {
        text += ", " + W(183) + ReadValue(false).text;
        if (more())
            text += ", " + W(184) + ReadValue(false).text;
    }
    if (allowIndex && ScanAccept(IndexOpen)) {
        text += " [" + ReadValue(false).text;
        if (!ScanAccept(IndexClose)) {
            SetBad(text);
            return true;
        }
        text.append("]");
    }
    text = " (" + text + ")";
    return true;
}

void DescribeFileProperties(ShortString &text)
{
    text.clear();
    if (!ScanAccept(FFAtributes))
        return;
    if (IsTextToken()) {
        ShortString properties;
        DescribeTextExpression(properties, false, 0);
        text = ", " + W(326) + properties;
    } else {
        text = ", " + W(281);
    }
}

// Back() moves one token back once the operand and position have been read. The result is always
// KindRunTime, whatever kind the operand had.
TValueKind DescribeFileReference(ShortString &text)
{
    ScanNext();
    ShortString operand, position;
    DescribeFileOperand(operand);
    DescribeRecordPosition(position, false);
    text = W(181) + operand + position;
    Back();
    return KindRunTime;
}

// The column comes from a media token or a number from 1 to 6, the row from a number from 1 to
// 200, and each defaults to 1 when missing. For column 2, row 5, the words are 244 and 246, and
// the cell looked up is (1, 4), as the table counts from zero.
void DescribeTableCell(ShortString &text)
{
    TTokenState &s = S();
    ScanNext();
    const bool bracket = ScanAccept(ParenOpen);
    auto read = [&]() { return bracket ? ReadArgument() : ReadValue(false); };
    int column = 0;
    bool columnKnown = false;
    ShortString columnText;
    switch (s.TokenCode) {
    case Area: column = 1; break;
    case Files: column = 2; break;
    case MediaWave: column = 3; break;
    case MediaMidi: column = 4; break;
    case CmdPicture: column = 5; break;
    case AVIFiles: column = 6; break;
    default: break;
    }
    if (column != 0) {
        ScanNext();
        columnKnown = true;
    } else {
        TReadValue v = read();
        // Only kind and value need filling in, as a known column is printed by its word. The row
        // further down needs its text as well.
        if (v.none()) {
            v.kind = KindInteger;
            v.value = 1;
        }
        if (!v.known()) {
            columnText = v.text;
        } else {
            column = v.whole();
            columnKnown = column >= 1 && column <= 6;
        }
    }
    // A column not known yet keeps its expression text. A known number out of range, such as 7,
    // has none and becomes question marks.
    if (columnKnown)
        columnText = W(244 + column);
    else if (columnText.empty())
        columnText = "???";
    ScanAccept(CommaSeparator);
    TReadValue row = read();
    if (row.none()) {
        row.kind = KindInteger;
        row.value = 1;
        row.text = "1";
    }
    ShortString rowText = row.text;
    const bool rowKnown = row.known() && row.whole() >= 1 && row.whole() <= 200;
    if (row.known() && !rowKnown)
        SetBad(rowText);
    if (bracket && !ScanAccept(ParenClose)) {
        SetBad(text);
        return;
    }
    text = W(244) + "[" + columnText + ", " + rowText + "] ";
    // The content is fetched only when both indices are known and in range; otherwise the
    // reference stands alone.
    if (columnKnown && rowKnown)
        text += BracketedCellText(column - 1, row.whole() - 1);
}

// Expects one character after the extension, such as a closing quote. For "A.EXE" with quotes, n
// is 7 and the loop takes indices 3 to 5, giving EXE. Case is ignored, and the dot itself is not
// checked.
bool IsRunnableFileName(const ShortString &text)
{
    const int n = text.length();
    if (n <= 4)
        return false;
    std::string ext;
    for (int i = n - 4; i < n - 1; ++i)
        ext += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    return ext == "EXE" || ext == "BAT" || ext == "PIF" || ext == "COM";
}

// Appends to the text instead of replacing it, so it can be called last on a finished description.
void DescribeNoPromptOption(ShortString &text)
{
    if (ScanAccept(Freeze))
        text += W(350);
}

// Handles both Files and Folders, choosing parallel word sets by the opening token. It returns
// true only when a record position stands without an assignment; every other form returns false.
bool DescribeFilesStatement(ShortString &text)
{
    TTokenState &s = S();
    const bool folders = s.TokenCode == Folders;
    const ShortString a = W(folders ? 231 : 181);
    const ShortString b = W(folders ? 239 : 238);
    const ShortString c = W(folders ? 242 : 241);
    ScanNext();
    // CmdEqual directly after the opening token selects a setting, not an operation on a named
    // file.
    if (ScanAccept(CmdEqual)) {
        ShortString operand;
        if (!folders && s.TokenCode == Freeze) {
            ScanNext();
            const TReadValue v = ReadArgument();
            if (v.none() || (v.kind == KindInteger && v.value != 0))
                text = W(359);
            else if (v.kind == KindInteger)
                text = W(360);
            else
                text = W(361) + v.text;
            return false;
        }
        if (!folders && s.TokenCode == Screen) {
            ScanNext();
            text = W(360);
            return false;
        }
        if (folders && s.TokenCode == Folders) {
            bool minus = false;
            DescribeFolderChain(operand, false, true, minus);
        } else if (folders) {
            DescribeOperandValue(operand, true, true);
        } else {
            ScanAccept(Files);
            DescribeOperandValue(operand, false, true);
        }
        text = W(180) + a + ":" + operand;
        DescribeNoPromptOption(text);
        return false;
    }
    ShortString x;
    bool minus = false;
    if (folders) {
        // DescribeFolderChain starts on a Folders token, so the step past it has to be undone
        // first.
        Back();
        DescribeFolderChain(x, false, true, minus);
    } else {
        minus = DescribeOperandValue(x, false, true);
    }
    ShortString r;
    // A record position and file properties exclude each other. The properties are tried only when
    // no position was found, and both share r.
    const bool record = DescribeRecordPosition(r, true);
    if (!record)
        DescribeFileProperties(r);
    bool goesOn = false;
    if (IsAssignmentOperatorAt()) {
        // Assigning to a file record accepts any assignment operator. All other targets need a
        // plain AssignOp and no record position, or the text is marked bad.
        if (!folders && record) {
            ShortString t = W(181) + x + r;
            DescribeAssignmentOperator(t);
            ShortString value;
            DescribeArgumentList(value, 1, ShortString());
            text = x + r + t + value;
        } else if (s.TokenCode != AssignOp || record) {
            SetBad(text);
        } else {
            ScanNext();
            if (folders && s.TokenCode == Files) {
                ScanNext();
                ShortString y, p;
                const bool yMinus = DescribeOperandValue(y, true, true);
                DescribeFileProperties(p);
                // The minus on the source, not on the target, chooses between words 234 and 235
                // here and in the next branch.
                text = W(yMinus ? 234 : 235) + W(241) + y + b + x + p;
            } else if ((!folders && s.TokenCode == Files) || (folders && s.TokenCode == Folders)) {
                ShortString y, p;
                bool yMinus = false;
                if (folders) {
                    DescribeFolderChain(y, false, true, yMinus);
                } else {
                    ScanNext();
                    yMinus = DescribeOperandValue(y, false, true);
                }
                DescribeFileProperties(p);
                text = W(yMinus ? 234 : 235) + c + y + b + x + p;
                if (folders && minus)
                    text += W(236) + x + W(237) + p;
            } else if (IsTextToken()) {
                ShortString y;
                DescribeTextExpression(y, false, 0);
                text = W(232) + c + x + W(243) + y;
            } else {
                text = W(233) + c + x;
            }
        }
    } else if (record) {
        text = x + r;
        goesOn = true;
    } else if (minus) {
        text = W(240) + c + x + r;
    } else if (folders) {
        text = W(231) + x;
    } else if (IsRunnableFileName(x)) {
        text = W(298) + c + x;
    } else {
        text = W(118) + c + x;
    }
    DescribeNoPromptOption(text);
    return goesOn;
}

} // namespace tamrie
