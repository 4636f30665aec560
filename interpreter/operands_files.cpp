// The operands that read files and folders: a record or the existence of a file, the size of a
// file, a value or a folder tree, and the count of records, fields or folder entries.
#include "interpreter/operands.h"

#include <algorithm>
#include <cctype>

#include "interpreter/file_arguments.h"
#include "interpreter/file_tree.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/data_file_statements.h"
#include "runtime/data_files.h"
#include "runtime/text_values.h"
#include "runtime/variables.h"

namespace tamrie {

namespace {

// The file named at run time (slot 200) is only good for the one value it was named for.
void ReleaseNamedFileOf(int32_t n)
{
    if (n == NamedFileSlot && Effects())
        RunState().NamedFileEntry.reset();
}

// The fields of one record: the field letters of the record format, in either case.
int32_t CountFieldLetters(const ShortString &format)
{
    int32_t count = 0;
    for (int i = 0; i < format.length(); ++i) {
        switch (std::toupper(static_cast<unsigned char>(format[i]))) {
        case 'B':
        case 'C':
        case 'I':
        case 'L':
        case 'R':
        case 'S':
        case 'T':
        case 'W':
            ++count;
            break;
        default:
            break;
        }
    }
    return count;
}

// Puts the slot's format and positioning mode back however the value ends, errors included.
struct TSlotFormatGuard {
    TFileSlot &slot;
    ShortString format;
    ~TSlotFormatGuard()
    {
        slot.Format = format;
        slot.ReadOnlyPositioning = 0;
    }
};

// The folder form: a folder chain, the kind of entries and the attribute mask.
TValueKind FolderSizeValue(double &value, TIconCode code, bool withSubfolders, bool bracket)
{
    TStringValue path;
    ReadFolderPathArgument(path, false);
    int what = 3;
    if (AcceptToken(Files))
        what = 1;
    else if (AcceptToken(Folders))
        what = 2;
    const int32_t mask = ReadAttributeMask();
    if (bracket && !AcceptToken(ParenClose))
        RaiseCodedError(4);
    if (Effects()) {
        const ShortString folder = StringValueToShort(path);
        if (code == FileLength) {
            value = static_cast<double>(FolderSize(folder, withSubfolders, mask));
        } else {
            // The folder counts itself when folders are counted.
            const int32_t entries = CountFolderEntries(folder, withSubfolders, what, mask);
            value = std::max(0, entries - ((what & 2) ? 1 : 0));
        }
    }
    StepBack();
    return KindInteger;
}

} // namespace

TValueKind ReadFileSizeValue(double &value)
{
    const TIconCode code = TokenState().TokenCode;
    value = 0;
    NextToken();
    const bool withSubfolders = AcceptToken(code);
    const bool bracket = AcceptToken(ParenOpen);
    if (TokenState().TokenCode == Folders)
        return FolderSizeValue(value, code, withSubfolders, bracket);
    if (bracket)
        StepBack();
    const int32_t n = ReadFileSlotArgument();
    const bool positioned = TokenState().TokenCode == CommaSeparator;
    if (!Effects()) {
        // Passed over like a read, so that the expression ends at the same word.
        if (positioned) {
            int32_t restSize = 0, charPos = 0, given = 0;
            ReadRecordPositionArgs(0, restSize, charPos, given, false, true);
        }
        StepBack();
        return KindInteger;
    }
    if (n < 0 || n > NamedFileSlot) {
        EvaluationErrors().ProgramErrorCode = 12;
        RaiseOrRecordRuntimeError(-104);
        StepBack();
        return KindInteger;
    }
    TFileSlot &slot = FileSlot(n);
    if (positioned) {
        TSlotFormatGuard guard{slot, slot.Format};
        int32_t restSize = 0, charPos = 0, given = 0;
        ReadRecordPositionArgs(n, restSize, charPos, given, false, true);
        if (code == FileLength) {
            const int32_t before = slot.Position;
            int32_t length = 0;
            RunValueBuffer().texts[0].chars.clear();
            slot.ReadOnlyPositioning = 1;
            ReadFileRecordNumber(n, length);
            value = slot.Position - before;
        } else {
            value = given == 1 ? CountFieldLetters(guard.format) : 1;
        }
    } else {
        value = CountFileRecords(n, code != FileLength, true);
    }
    ReleaseNamedFileOf(n);
    StepBack();
    return KindInteger;
}

TValueKind FileOperandValue(double &value)
{
    NextToken();
    ShortString format;
    int32_t given = 0;
    const TValueKind kind = EvalFileValue(value, format, given);
    // A read ends on its last argument; the existence of a file behind its number.
    if (given == 0)
        StepBack();
    return kind;
}

} // namespace tamrie
