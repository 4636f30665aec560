/*
 * Runs the statement that writes to a data file and evaluates the expressions that read one.
 * ReadRecordPositionArgs reads the written position, seeks there and may narrow the slot's format
 * to one field; the callers then read or rewrite at that place and put the format back. A write
 * builds the complete new bytes in memory and hands them to RewriteFileViaTemp. Texts pass through
 * the shared record data buffer, so a text must be copied out before the next read. While effects
 * are off, position and value words are passed over without touching the file.
 */
#include "runtime/data_file_statements.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "core/shared_helpers.h"
#include "interpreter/file_arguments.h"
#include "interpreter/file_commands.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/switch_statement.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/value_format.h"
#include "platform/file_system.h"
#include "runtime/arrays.h"
#include "runtime/assignment.h"
#include "runtime/data_file_services.h"
#include "runtime/data_files.h"
#include "runtime/text_values.h"
#include "runtime/variables.h"

namespace tamrie {

namespace {

// An empty format gives 0, which matches no field letter.
int UpperFirst(const ShortString &format) { return format.empty() ? 0 : std::toupper(static_cast<uint8_t>(format[0])); }
bool IsTextField(int upper) { return upper == 'S' || upper == 'T'; }

// Gives up the entry of the file addressed by name. It must come after the last use of the slot
// and the file name.
void ReleaseNamedFile(int32_t n)
{
    if (n == NamedFileSlot && Effects())
        RunState().NamedFileEntry.reset();
}

// Reads the record at the slot's position without moving it or growing the file.
double PeekRecordNumber(int32_t n)
{
    TFileSlot &slot = FileSlot(n);
    const int32_t pos = slot.Position;
    const uint8_t ro = slot.ReadOnlyPositioning;
    slot.ReadOnlyPositioning = 1;
    int32_t length = 0;
    RunValueBuffer().texts[0].chars.clear();
    const double v = ReadFileRecordNumber(n, length);
    slot.Position = pos;
    slot.ReadOnlyPositioning = ro;
    return v;
}

// Gives a copy, as the record data buffer is cleared and filled again by later reads and by the
// line end of a T field.
std::string PeekRecordText(int32_t n, bool lineMode)
{
    TFileSlot &slot = FileSlot(n);
    const int32_t pos = slot.Position;
    int32_t length = 0;
    RunValueBuffer().texts[0].chars.clear();
    ReadFileText(n, length, lineMode);
    slot.Position = pos;
    return RunValueBuffer().texts[0].chars;
}

void AppendEncoded(std::string &out, int upper, double v)
{
    // Converting NaN or a number beyond the 64-bit range to an integer is undefined in C++, so
    // these become 0 or the nearest limit first.
    auto trunc = [](double x) -> int64_t {
        if (!(x == x))
            return 0;
        if (x >= 9.2e18)
            return INT64_MAX;
        if (x <= -9.2e18)
            return INT64_MIN;
        return static_cast<int64_t>(x);
    };
    const int64_t i = trunc(v);
    char raw[8];
    switch (upper) {
    case 'B': out += static_cast<char>(i & 0xFF); break;
    case 'I': case 'W': out += static_cast<char>(i & 0xFF); out += static_cast<char>((i >> 8) & 0xFF); break;
    case 'L':
        for (int k = 0; k < 4; ++k)
            out += static_cast<char>((i >> (8 * k)) & 0xFF);
        break;
    case 'R': std::memcpy(raw, &v, 8); out.append(raw, 8); break;
    default: break;
    }
}

// The operator and the value of a record write (the reader on the operator): the operator, and
// the value's kind with the number or, when wanted, the text.
std::pair<int, TValueKind> ReadRecordWriteValue(double &number, std::string *textValue = nullptr)
{
    const TIconCode opCode = TokenState().TokenCode;
    int op = -1;
    if (opCode == AssignOp)
        op = OpAssign;
    else if (opCode == IncreaseOp)
        op = OpAdd;
    else if (opCode == DecreaseOp)
        op = OpSubtract;
    if (op < 0)
        throw ESyntaxError(TUiText{2120});
    NextToken();
    TValueKind kind = KindInteger;
    // MultimediaTable is read as an operand even when its token class is text.
    if (TokenState().TokenClass == TokenText && TokenState().TokenCode != MultimediaTable) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        if (textValue)
            *textValue = text.chars;
        kind = KindText;
    } else {
        kind = ReadComparisonOperand(number);
        // The operand can turn out to be a text as well; it is then found in the switch state and
        // not in number.
        if (kind == KindText && textValue)
            *textValue = SwitchValueState().ComparisonText.chars;
    }
    return {op, kind};
}

} // namespace

// Reads up to three numbers counted from 1 (record, field, byte), each 1 when left out, then an
// optional character position in index brackets. It leaves the slot at that place, with its format
// narrowed when a field or byte was named, so the caller must save the format beforehand. given is
// how many numbers were written; the result can be one less.
int32_t ReadRecordPositionArgs(int32_t n, int32_t &restSize, int32_t &charPos, int32_t &given,
                               bool allowCharPos, bool readOnly)
{
    int32_t args[3] = {1, 1, 1};
    int32_t count = 0;
    restSize = 0;
    charPos = 0;
    while (count < 3) {
        const bool separator = AcceptToken(CommaSeparator);
        int32_t v = 1;
        const int32_t before = RunPos();
        // In scan mode a number is passed over without a value.
        const bool read = Effects() ? ReadIntArgument(0, v) : SkipIntegerExpression(0) != 0;
        // Nothing was read and the reader has not moved, so the list ends here; a comma already
        // taken is given back.
        if (!read && RunPos() == before) {
            if (separator)
                StepBack();
            break;
        }
        if (v < 1 && Effects()) {
            StepBack();
            RaiseCodedError(20);
        }
        args[count++] = v;
    }
    if (count < 3 && allowCharPos && AcceptToken(IndexOpen)) {
        int32_t p = 1;
        if (Effects())
            ReadIntArgument(0, p);
        else
            SkipIntegerExpression(0);
        if (p < 1 && Effects()) {
            StepBack();
            RaiseCodedError(20);
        }
        if (!AcceptToken(IndexClose))
            RaiseCodedError(4);
        charPos = p;
    }
    given = count;
    if (!Effects())
        return count;
    TFileSlot &slot = FileSlot(n);
    slot.ReadOnlyPositioning = readOnly ? 1 : 0;
    // The numbers are written from 1, while the seek counts from 0.
    const bool extended = SeekFileRecord(n, args[0] - 1, args[1] - 1, args[2] - 1);
    const ShortString format = slot.Format;
    const bool multi = format.length() > 1;
    // Position of the field's letter counted from 1: in "B,I" field 2 is at 3.
    const int fieldAt = multi ? NextFormatLetter(format, 0, args[1]) : 1;
    // The seek has just made the record, so the fields behind the named one are missing. Their
    // size goes to the caller, which fills it with zero bytes: for "BIL" and field 2 only the L is
    // left, 4 bytes. As fieldAt counts from 1, it is also the index of the character after the
    // field.
    if (extended && multi) {
        for (int i = fieldAt; i < format.length(); ++i)
            if (IsFormatLetter(static_cast<uint8_t>(format[i])))
                restSize += FormatLetterSize(static_cast<uint8_t>(format[i]));
    }
    // From here on reading and measuring a record concern this one field only. A byte position is
    // handled as a B field.
    if (count == 2 && multi)
        slot.Format = format.mid(fieldAt - 1, 1);
    else if (count == 3 || (count == 2 && !multi))
        slot.Format = "b";
    // A format of one letter has no fields to choose from, so the second number is a byte offset
    // and does not count. With format "L", the numbers 5 and 3 seek record 5, go 2 bytes further
    // and give 1, with given at 2.
    if (!multi && count >= 2)
        --count;
    return count;
}

// Seeks, works out the new bytes from the operator, the value and, where a position is written,
// the present content, then rewrites the file. With a position, increase and decrease change the
// value found there; without one they insert or delete a record.
void ExecuteFileCommand(int32_t n)
{
    // In scan mode the words are only passed over: the number is not checked, no slot is touched.
    if (!Effects()) {
        int32_t restSize = 0, charPos = 0, given = 0;
        ReadRecordPositionArgs(n, restSize, charPos, given, true, false);
        double number = 0;
        ReadRecordWriteValue(number);
        return;
    }
    TFileSlot &slot = FileSlot(n);
    const int32_t savedPos = slot.Position;
    const ShortString savedFormat = slot.Format;
    const bool multiBefore = savedFormat.length() > 1;
    int32_t restSize = 0, charPos = 0, given = 0;
    const int32_t count = ReadRecordPositionArgs(n, restSize, charPos, given, true, false);
    double number = 0;
    std::string textValue;
    const auto [op, kind] = ReadRecordWriteValue(number, &textValue);
    bool isText = kind == KindText;
    const int32_t recordPos = slot.Position;
    const int upper = UpperFirst(slot.Format);
    const bool textField = IsTextField(upper);
    // Decides between changing existing content and inserting or deleting a whole record.
    const bool positioned = count > 0 || charPos > 0;
    std::string value = textValue;
    if (!isText && textField && op != OpSubtract) {
        // A number for a text field: one character of that code, or that many spaces.
        if (op == OpAssign) {
            value.assign(1, static_cast<char>(static_cast<int64_t>(number) & 0xFF));
        } else {
            int64_t spaces = static_cast<int64_t>(number);
            // Keeps the length within 0 to MaxFieldText before it sizes the string.
            spaces = spaces < 0 ? 0 : (spaces > MaxFieldText ? MaxFieldText : spaces);
            value.assign(static_cast<size_t>(spaces), ' ');
        }
        isText = true;
    }
    std::string record;
    // Decreasing a text field by a number is left to the text branch, where the number says how
    // many characters to remove.
    if (!isText && !(textField && op == OpSubtract)) {
        double v = number;
        if (positioned && op != OpAssign) {
            // The sum wraps when encoded: 250 in a B field increased by 10 gives 260 and is stored
            // as 4.
            const double current = PeekRecordNumber(n);
            v = op == OpAdd ? current + v : current - v;
        }
        AppendEncoded(record, upper, v);
        record.append(static_cast<size_t>(restSize), '\0');
    } else {
        // Each CR inside the text gets its LF, so that inner line breaks are stored in the same
        // form as the one ending the field.
        if (upper == 'T') {
            std::string expanded;
            for (char c : value) {
                expanded += c;
                if (c == '\r')
                    expanded += '\n';
            }
            value = std::move(expanded);
        }
        std::string text = value;
        if (positioned && textField) {
            std::string current = PeekRecordText(n, upper == 'T');
            const size_t p = charPos > 0 ? static_cast<size_t>(charPos - 1) : 0;
            // Overwrites from the character position: "XY" at 3 in "abcdef" gives "abXYef". A
            // shorter text is first filled with spaces up to that position, and a longer value
            // extends it.
            if (op == OpAssign && charPos > 0) {
                if (current.size() < p)
                    current.append(p - current.size(), ' ');
                current.erase(p, value.size());
                current.insert(p, value);
                text = current;
            } else if (op == OpAdd) {
                // Inserts before the character position, or at the end when there is none or it
                // lies behind the text: "X" at 2 in "abc" gives "aXbc".
                current.insert(charPos > 0 ? (p < current.size() ? p : current.size()) : current.size(), value);
                text = current;
            } else if (op == OpSubtract) {
                // Limited to the length, because find accepts a start behind the end but erase
                // throws.
                const size_t from = p < current.size() ? p : current.size();
                if (kind == KindText) {
                    // Removes the first occurrence from the character position on: "abc" from 2 in
                    // "abcabc" leaves the first "abc". An empty or absent value changes nothing.
                    const size_t at = value.empty() ? std::string::npos : current.find(value, from);
                    if (at != std::string::npos)
                        current.erase(at, value.size());
                } else {
                    int64_t k = static_cast<int64_t>(number);
                    k = k < 0 ? 0 : k;
                    // A count beyond the end removes just what is left.
                    current.erase(from, static_cast<size_t>(k));
                }
                text = current;
            }
        }
        // Cut before the terminator is added, so that the field end is not lost.
        if (text.size() > static_cast<size_t>(MaxFieldText))
            text.resize(static_cast<size_t>(MaxFieldText));
        record = text;
        record += '\0';
        record.append(static_cast<size_t>(restSize), '\0');
        if (upper == 'T') {
            // The zero byte is the spare one that AppendCrLf turns into CR; without it the last
            // character of the text would be overwritten. The bytes for the missing fields are
            // added again because record is built anew.
            RunValueBuffer().texts[0].chars = text + '\0';
            AppendCrLf();
            record = RunValueBuffer().texts[0].chars;
            record.append(static_cast<size_t>(restSize), '\0');
        }
    }
    // RewriteFileViaTemp changes the file at the slot's position, so it has to be the start of the
    // addressed place.
    slot.Position = recordPos;
    // With a position the operator has already been worked into the new content, so it is a
    // replacement even for increase and decrease.
    TRewriteOperation operation = RewriteReplace;
    if (!positioned && op == OpAdd)
        operation = RewriteInsert;
    else if (!positioned && op == OpSubtract)
        operation = RewriteDelete;
    // Three numbers in a format of several letters address one byte, so one byte is replaced.
    // Otherwise the replaced length is measured with the slot's format, which is why the format is
    // put back only after the rewrite.
    const bool recordMode = !(given == 3 && multiBefore);
    RewriteFileViaTemp(n, reinterpret_cast<const uint8_t *>(record.data()), static_cast<int32_t>(record.size()),
                       recordMode, operation);
    // A write with a position leaves the slot where it stood before; one without stays at the
    // place of the change.
    if (positioned) {
        slot.Position = savedPos;
        slot.Format = savedFormat;
    } else {
        slot.Format = savedFormat;
    }
}

TValueKind EvalFileValue(double &value, ShortString &format, int32_t &given)
{
    value = 0;
    given = 0;
    int32_t n = ReadFileSlotArgument();
    // A negative result holds the slot number with its bits inverted: -1 stands for 0 and -4 for
    // 3.
    if (n < 0)
        n = ~n;
    CheckFileNumber(n);
    TFileSlot &slot = FileSlot(n);
    FetchToken();
    const TIconCode dateIcon = TokenState().TokenCode;
    if (dateIcon == TimeOf || dateIcon == DateOf || dateIcon == DateTime) {
        // The date-time icon is taken by the date reader itself.
        if (dateIcon != DateTime)
            NextToken();
        format = slot.Format;
        const TValueKind kind = ReadFileDatePart(value, n, dateIcon);
        ReleaseNamedFile(n);
        return kind;
    }
    // FormatFileRecordText takes its file from here.
    DataFileState().LastFileRead = n;
    const int32_t savedPos = slot.Position;
    const ShortString savedFormat = slot.Format;
    int32_t restSize = 0, charPos = 0;
    // Character positions are not accepted, so an opening index bracket stays unread. Positioning
    // is read only, as evaluating a value must not append records.
    const int32_t count = ReadRecordPositionArgs(n, restSize, charPos, given, false, true);
    // Taken before the slot's format is put back, so the caller gets the letter of the field that
    // was read.
    format = slot.Format;
    TValueKind kind = KindInteger;
    if (count > 0 || given > 0) {
        if (Effects()) {
            int32_t length = 0;
            RunValueBuffer().texts[0].chars.clear();
            RunValueBuffer().kind = "r";
            slot.ReadOnlyPositioning = 1;
            // For a text field the result is the text left in the record data buffer, which the
            // kind "s" marks; value matters for numbers.
            value = ReadFileRecordNumber(n, length);
            slot.ReadOnlyPositioning = 0;
            const int upper = UpperFirst(slot.Format);
            kind = IsTextField(upper) ? KindText : (upper == 'R' ? KindReal : KindInteger);
            if (kind == KindText)
                RunValueBuffer().kind = "s";
        }
        StepBack();
        // A read with a position does not move the slot or change its format.
        slot.Position = savedPos;
        slot.Format = savedFormat;
    } else if (Effects()) {
        // Without any number the value tells whether the file exists.
        value = FileExistsShort(FileNameOfNumber(n)) ? 1 : 0;
    }
    ReleaseNamedFile(n);
    return kind;
}

// Counts records, or bytes when NumberOfObject follows, up to the slot's position or, with
// AnyObject, through the whole file. A record cut short counts: 10 bytes in records of 4 give (10
// + 3) / 4 = 3.
int32_t EvalFileLength()
{
    int32_t n = ReadFileSlotArgument();
    if (n < 0)
        n = ~n;
    CheckFileNumber(n);
    const bool bytes = AcceptToken(NumberOfObject);
    const bool whole = AcceptToken(AnyObject);
    int32_t result = 0;
    if (Effects())
        result = CountFileRecords(n, !bytes, whole);
    StepBack();
    ReleaseNamedFile(n);
    return result;
}

// Writes the record at the position of the last file read as one line of at most 255 characters,
// following the format letter by letter. It gives an empty text when the file has no name or does
// not exist.
ShortString FormatFileRecordText()
{
    const int32_t n = DataFileState().LastFileRead;
    if (!Effects() || n < 0 || n > NamedFileSlot)
        return {};
    const ShortString name = FileNameOfNumber(n);
    if (name.empty() || !FileExistsShort(name))
        return {};
    TFileSlot &slot = FileSlot(n);
    const int32_t saved = slot.Position;
    // The texts are read through the record data buffer, which keeps what the last value left.
    const std::string savedData = RunValueBuffer().texts[0].chars;
    // Runs on both ways out, so that neither a finished line nor an error moves the slot or
    // changes the buffer.
    auto restore = [&] {
        slot.Position = saved;
        RunValueBuffer().texts[0].chars = savedData;
    };
    std::string line;
    const ShortString format = slot.Format;
    try {
        for (int i = 0; i < format.length() && line.size() < 255; ++i) {
            const uint8_t letter = static_cast<uint8_t>(format[i]);
            const int upper = std::toupper(letter);
            const int size = FormatLetterSize(letter);
            uint8_t raw[8] = {};
            switch (upper) {
            case 'B':
            case 'I':
            case 'W':
            case 'L': {
                for (int k = 0; k < size; ++k)
                    raw[k] = ReadFileByte(n);
                double v = 0;
                // Each width exceeds the longest number of its type: 255 takes 3 characters,
                // -32768 takes 6, 65535 takes 5 and -2147483648 takes 11.
                int width = 4;
                if (upper == 'B') {
                    v = raw[0];
                } else if (upper == 'I') {
                    int16_t x;
                    std::memcpy(&x, raw, 2);
                    v = x;
                    width = 8;
                } else if (upper == 'W') {
                    uint16_t x;
                    std::memcpy(&x, raw, 2);
                    v = x;
                    width = 7;
                } else {
                    int32_t x;
                    std::memcpy(&x, raw, 4);
                    v = x;
                    width = 12;
                }
                line += SpacePadNumber(v, width);
                break;
            }
            case 'R': {
                for (int k = 0; k < 8; ++k)
                    raw[k] = ReadFileByte(n);
                double v = 0;
                std::memcpy(&v, raw, 8);
                line += RealToText(v).str();
                break;
            }
            case 'S':
            case 'T': {
                int32_t length = 0;
                RunValueBuffer().texts[0].chars.clear();
                ReadFileText(n, length, upper == 'T');
                const std::string &chars = RunValueBuffer().texts[0].chars;
                line += ' ';
                // Ends at the first zero byte; when there is none, find gives npos and the whole
                // text is taken.
                line += chars.substr(0, chars.find('\0'));
                break;
            }
            default:
                // Other characters of the format are copied into the line and use up no byte of
                // the file.
                line += static_cast<char>(letter);
                break;
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // The loop checks the length only between letters, so the last field can go beyond the limit.
    if (line.size() > 255)
        line.resize(255);
    return ShortString(line);
}

} // namespace tamrie
