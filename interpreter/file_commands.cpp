/*
 * Carries out the statements that copy, move, rename, delete and create files and folders, set
 * their attributes and dates, and read or write resource table cells. The statements read their
 * words through the argument readers, return if effects are off, and only then touch the disk;
 * that is why the scan forms can pass over a statement by running the same readers under
 * TEffectsOff. A complemented slot or a minus flag from the readers asks for a deletion, and a
 * Freeze token waives its confirmation. Slots whose file was changed are marked stale so that old
 * cached contents are not used.
 */
#include "interpreter/file_commands.h"

#include <QFileInfo>
#include <cctype>

#include "core/document.h"
#include "core/file_confirm.h"
#include "core/icon_codes.h"
#include "core/program_file.h"
#include "core/resource_table.h"
#include "interpreter/file_arguments.h"
#include "interpreter/file_selection.h"
#include "interpreter/file_tree.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/arrays.h"
#include "runtime/assignment.h"
#include "runtime/coordinates.h"
#include "runtime/data_file_statements.h"
#include "runtime/data_files.h"
#include "runtime/text_values.h"
#include "runtime/variable_files.h"
#include "runtime/stack_statement.h"

namespace tamrie {

namespace {

// The table icon is excluded because it introduces a file number or cell, not a text.
bool IsTextToken() { return TokenState().TokenClass == TokenText && TokenState().TokenCode != MultimediaTable; }

ShortString ReadText()
{
    TStringValue text;
    EvalStringExpression(text, false, false, false);
    return StringValueToShort(text);
}

// Treats each end on its own, unlike the pairwise stripping in the argument reader, so a path with
// only an opening quote is freed of it too. ExpandPathArgument may add quotes, so its results pass
// through here before they reach the disk.
ShortString Unquoted(const ShortString &text)
{
    ShortString t = text;
    if (!t.empty() && t[0] == '"')
        t = t.mid(1);
    if (!t.empty() && t[t.length() - 1] == '"')
        t = t.mid(0, t.length() - 1);
    return t;
}

// Returns when errors are trapped, so a caller must leave or be able to go on after it.
void FileError(int32_t number)
{
    EvaluationErrors().ProgramErrorCode = 12;
    RaiseOrRecordRuntimeError(number);
}

ShortString NameOnly(const ShortString &path) { return ToShortString(QFileInfo(MapStoredPath(Unquoted(path))).fileName()); }

ShortString JoinPath(const ShortString &folder, const ShortString &name)
{
    // An empty folder gets no separator, since that would turn the name into a path from the root.
    ShortString f = folder;
    if (!f.empty() && f[f.length() - 1] != '\\' && f[f.length() - 1] != '/')
        f += '\\';
    return f + name;
}

int32_t CheckedSlot(int32_t slot)
{
    // Undoes the complement of the minus form, so -5 becomes slot 4. Callers keep the original
    // slot, because its sign still tells whether the source is to be deleted.
    const int32_t n = slot < 0 ? ~slot : slot;
    CheckFileNumber(n);
    return n;
}

} // namespace

// ---- Scan forms ----

void SkipFileSlotArgument()
{
    // Effects stay off until the end of the scope. Using the real reader keeps the scan in step
    // with what execution consumes, so a change to the argument's form needs no second version
    // here.
    TEffectsOff scan;
    ReadFileSlotArgument();
}

void SkipNumberArgument()
{
    TEffectsOff scan;
    double value = 0;
    ReadNumberArgument(0, false, value);
}

void SkipTextExpression()
{
    TEffectsOff scan;
    TStringValue text;
    EvalStringExpression(text, false, false, false);
}

void SkipTableCellRef()
{
    TEffectsOff scan;
    int32_t column = 0, row = 0;
    ReadTableCellRef(column, row);
}

void SkipFileAttributeStatement()
{
    TEffectsOff scan;
    TStringValue path;
    if (TokenState().TokenCode == Folders) {
        ReadFolderPathArgument(path, true);
        ReadAttributeMask();
    } else {
        ReadFileSlotArgument();
    }
    // A negative operator means that no assignment follows, and the statement ends after its left
    // side.
    if (!AcceptToken(CmdEqual) && ReadAssignmentOperator() < 0)
        return;
    if (TokenState().TokenCode == Folders) {
        ReadFolderPathArgument(path, true);
        ReadAttributeMask();
    } else if (AcceptToken(Files)) {
        ReadFileSlotArgument();
    } else if (IsTextToken()) {
        EvalStringExpression(path, false, false, false);
    }
    AcceptToken(Freeze);
}

void SkipAssignmentTail()
{
    // First tries a number argument followed by an assignment. If no operator is ahead, the words
    // are read again as one integer expression.
    TEffectsOff scan;
    const int32_t start = RunPos();
    const int32_t left = RunItemsLeft();
    double value = 0;
    ReadNumberArgument(0, false, value);
    if (IsAssignmentAhead()) {
        ReadAssignmentOperator();
        ReadNumberArgument(0, false, value);
        return;
    }
    // Goes to the item before the one that was current on entry, which the caller must already
    // have passed, so that the expression begins with it. The position and the count of items left
    // move by one in opposite directions and must stay paired.
    RunPos() = start - 1;
    RunItemsLeft() = left + 1;
    FetchToken();
    SkipIntegerExpression(0);
}

void SkipFileWriteStatement()
{
    TEffectsOff scan;
    FetchToken();
    if (TokenState().TokenCode == CmdEqual) {
        SelectCurrentFile();
        return;
    }
    const int32_t slot = ReadFileSlotArgument();
    FetchToken();
    // The minus form has no right side, just an optional Freeze.
    if (slot < 0) {
        AcceptToken(Freeze);
        return;
    }
    if (AcceptToken(FFAtributes)) {
        if (ReadAssignmentOperator() >= 0)
            SkipTextExpression();
        return;
    }
    // The executing functions are called with effects still off, so they merely consume their
    // words. The next token chooses between them: an assignment, area or comparison belongs to the
    // file as a whole, a comma or a value to its contents.
    const TIconCode next = TokenState().TokenCode;
    if (next == AssignOp || TokenState().TokenClass == TokenPosition || next == Area || next == CmdLess ||
        next == CmdEqual) {
        ExecuteFileAssignment(slot);
    } else if (next == CommaSeparator || IsValueStart(false)) {
        ExecuteFileCommand(slot);
    }
}

bool IsFileReadAhead(bool advance)
{
    // Looks ahead to tell reading a file from writing to it, and leaves the position as it was. A
    // date icon after the file means a read. With record numbers or an index the deciding token is
    // the one behind them: an assign, increase or decrease operator makes it a write.
    const int32_t pos = RunPos();
    const int32_t left = RunItemsLeft();
    bool result = false;
    {
        TEffectsOff scan;
        // For callers that still stand on the icon before the file argument.
        if (advance)
            NextToken();
        FetchToken();
        ReadFileSlotArgument();
        FetchToken();
        const TIconCode code = TokenState().TokenCode;
        if (code == TimeOf || code == DateOf || code == DateTime) {
            result = true;
        } else if (code == CommaSeparator || TokenState().TokenClass == TokenNumberPart ||
                   TokenState().TokenClass == TokenOpenParen) {
            while (AcceptToken(CommaSeparator) || TokenState().TokenClass == TokenNumberPart ||
                   TokenState().TokenClass == TokenOpenParen) {
                const int32_t before = RunPos();
                SkipIntegerExpression(0);
                // An expression that consumed nothing would keep the loop condition true forever.
                if (RunPos() == before)
                    break;
            }
            if (AcceptToken(IndexOpen)) {
                SkipIntegerExpression(0);
                AcceptToken(IndexClose);
            }
            const TIconCode after = TokenState().TokenCode;
            result = after != AssignOp && after != IncreaseOp && after != DecreaseOp;
        }
    }
    // Position, items left and the fetched token belong together, so the token is fetched again
    // after the other two are put back. The scan scope has ended by then.
    RunPos() = pos;
    RunItemsLeft() = left;
    FetchToken();
    return result;
}

// ---- Folders ----

void ExecuteFolderCommand()
{
    // The chain reader starts only on a folder icon, so the position goes back to the icon that
    // was already passed.
    StepBack();
    if (TokenState().TokenCode != Folders)
        return;
    // "folder = text": the current folder.
    {
        // Remembered because the icon may start a folder chain instead; without the "=" the
        // reading begins again from here.
        const int32_t pos = RunPos();
        const int32_t left = RunItemsLeft();
        NextToken();
        if (AcceptToken(CmdEqual)) {
            if (!IsTextToken())
                return;
            const ShortString text = ReadText();
            if (Effects()) {
                // The folder is tested before it is made current, so a wrong name raises error 13
                // and leaves the current folder alone.
                const QString folder = ResolvePath(Unquoted(ExpandPathArgument(text, false)));
                if (!DirectoryExists(folder))
                    RaiseCodedError(13);
                SetCurrentFolder(folder);
            }
            return;
        }
        RunPos() = pos;
        RunItemsLeft() = left;
        FetchToken();
    }
    TStringValue targetText;
    const bool targetMinus = ReadFolderPathArgument(targetText, true);
    const int32_t targetMask = ReadAttributeMask();
    const ShortString target = StringValueToShort(targetText);
    const bool effects = Effects();
    // Without an assignment only the minus form acts, deleting what the mask matches. A plain
    // folder chain does nothing.
    if (!AcceptToken(AssignOp)) {
        const bool noConfirm = AcceptToken(Freeze);
        if (effects && targetMinus)
            DeleteTree(target, targetMask, noConfirm);
        return;
    }
    if (TokenState().TokenCode == Folders) {
        TStringValue sourceText;
        const bool sourceMinus = ReadFolderPathArgument(sourceText, true);
        const int32_t sourceMask = ReadAttributeMask();
        const bool noConfirm = AcceptToken(Freeze);
        if (!effects)
            return;
        const ShortString source = StringValueToShort(sourceText);
        // Runs before the target is deleted or created, so a missing source raises its error while
        // the target is still untouched.
        if (!PathExists(ToQString(source)) && ListFolder(ToQString(source)).empty()) {
            // A pattern matches nothing and a folder is missing alike.
            QFileInfo info(MapStoredPath(source));
            if (!DirectoryExists(info.path()) || ListFolder(info.path(), info.fileName()).empty())
                RaiseCodedError(13);
        }
        // A minus on the target clears it before the copy, by the target's own mask; the source
        // mask chooses what is copied.
        if (targetMinus)
            DeleteTree(target, targetMask, noConfirm);
        if (!DirectoryExists(ToQString(target)) && ForceDirectoriesShort(target) != 0)
            RaiseCodedError(13);
        CopyTree(target, source, sourceMask, noConfirm);
        if (sourceMinus)
            DeleteTree(source, sourceMask, noConfirm);
        return;
    }
    if (AcceptToken(Files)) {
        const int32_t slot = ReadFileSlotArgument();
        const bool noConfirm = AcceptToken(Freeze);
        if (!effects)
            return;
        // The number is checked after the return for scans, where it need not hold a usable value.
        const int32_t n = CheckedSlot(slot);
        const ShortString source = tamrie::FileNameOfNumber(n);
        // The file keeps its own name in the new folder: "C:\P\a.txt" assigned to the folder
        // "D:\B" becomes "D:\B\a.txt".
        CopyFileContents(JoinPath(target, NameOnly(source)), source, noConfirm);
        if (slot < 0 && (noConfirm || ConfirmFileOperation(source, foDelete)))
            DeleteFile(ToQString(source));
        return;
    }
    if (IsTextToken()) {
        const ShortString text = ReadText();
        const bool noConfirm = AcceptToken(Freeze);
        if (!effects)
            return;
        // A relative new name is taken in the current folder, not in the folder that holds the
        // target.
        const ShortString newName = Unquoted(ExpandPathArgument(text, false));
        if (!noConfirm && !ConfirmFileOperation(target, foRename))
            return;
        if (!RenameFile(ToQString(target), ToQString(newName)))
            RaiseCodedError(13);
        return;
    }
    // Nothing usable after the assignment sign means that the folder itself is to be created, with
    // its missing parents.
    if (effects && ForceDirectoriesShort(target) != 0)
        RaiseCodedError(22);
}

// ---- Files ----

void ExecuteFileAssignment(int32_t fileNo)
{
    // In scan mode the words are only passed over: the number is not checked.
    const int32_t n = Effects() ? CheckedSlot(fileNo) : 0;
    // The four numbers are read just to get past them; nothing below uses them.
    if (TokenState().TokenCode == Area || TokenState().TokenClass == TokenPosition) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        ReadAreaArgsInt(0, x1, y1, x2, y2, 0, 0, 0, 0);
    }
    if (AcceptToken(CmdEqual) || AcceptToken(CmdLess))
        return;
    if (!AcceptToken(AssignOp)) {
        // Replaces a code that an earlier trapped error may have left, such as the 12 set by
        // FileError, before the coded text is raised.
        EvaluationErrors().ProgramErrorCode = 0;
        throw ESyntaxError(TUiText{CodedErrorText});
    }
    const bool effects = Effects();
    const ShortString name = effects ? tamrie::FileNameOfNumber(n) : ShortString();
    if (AcceptToken(Files)) {
        const int32_t slot = ReadFileSlotArgument();
        const bool noConfirm = AcceptToken(Freeze);
        if (!effects)
            return;
        const int32_t m = CheckedSlot(slot);
        const ShortString source = tamrie::FileNameOfNumber(m);
        CopyFileContents(name, source, noConfirm);
        if (slot < 0 && (noConfirm || ConfirmFileOperation(source, foDelete)))
            DeleteFile(ToQString(source));
        // The slot may hold a block of the former contents, which must not be served after the
        // copy.
        FileSlot(n).Stale = 1;
        return;
    }
    if (IsTextToken()) {
        const ShortString text = ReadText();
        const bool noConfirm = AcceptToken(Freeze);
        if (!effects)
            return;
        // Here a relative name is taken in the program's folder, while renaming a folder uses the
        // current one.
        const ShortString newName = Unquoted(ExpandPathArgument(text, true));
        if (!FileExistsShort(name)) {
            FileError(-105);
            return;
        }
        if (!noConfirm && !ConfirmFileOperation(name, foRename))
            return;
        // Freeze covers the rename alone; replacing a file that already has the new name is still
        // asked.
        if (FileExistsShort(newName)) {
            if (!ConfirmFileOperation(newName, foOverwrite))
                return;
            DeleteFile(ToQString(newName));
        }
        if (!RenameFile(ToQString(name), ToQString(newName)))
            FileError(-105);
        FileSlot(n).Stale = 1;
        return;
    }
    // With neither a file nor a text on the right the file is emptied, or created if it does not
    // exist. The question is asked only when there is something to overwrite.
    const bool noConfirm = AcceptToken(Freeze);
    if (!effects)
        return;
    if (FileExistsShort(name) && !noConfirm && !ConfirmFileOperation(name, foOverwrite))
        return;
    if (name.empty() || !WriteFileReplacing(ToQString(name), {})) {
        if (RunState().ErrorTrapping) {
            EvaluationErrors().TrappedErrorNumber = -101;
            return;
        }
        RaiseCodedError(12);
    }
    FileSlot(n).Stale = 1;
}

void SetFileAttributesOf(int32_t fileNo)
{
    // The slot must come uncomplemented, and this check also applies while scanning.
    if (fileNo < 0 || fileNo > NamedFileSlot)
        RaiseCodedError(10);
    const int op = ReadAssignmentOperator();
    if (op < 0 || op == OpMultiply || op == OpDivide || op == OpRemainder) {
        // Stepping back puts the error on the operator. Only assigning, adding and subtracting
        // make sense for a set of letters.
        StepBack();
        throw ESyntaxError(TUiText{2120});
    }
    TStringValue text;
    EvalStringExpression(text, false, false, false);
    if (!Effects())
        return;
    StringValueUpperCase(text);
    const ShortString name = tamrie::FileNameOfNumber(fileNo);
    int attributes = GetFileAttributes(ToQString(name));
    if (name.empty() || attributes < 0) {
        FileError(-106);
        return;
    }
    // A plain assignment starts from nothing, so attributes not named are cleared: "RA" gives 1 +
    // 32 = 33. Subtracting "R" from that leaves 32, and adding or subtracting keeps the bits of
    // letters not named.
    if (op == OpAssign)
        attributes = 0;
    for (int i = 0; i < 5; ++i) {
        // Other characters are ignored, so a "-" inside the text does not negate a letter as it
        // does in an attribute mask.
        if (text.view().find(AttributeLetters[i]) == std::string_view::npos)
            continue;
        if (op == OpSubtract)
            attributes &= ~AttributeLetterBits[i];
        else
            attributes |= AttributeLetterBits[i];
    }
    if (!SetFileAttributes(ToQString(name), attributes))
        FileError(-105);
    FileSlot(fileNo).Stale = 1;
}

void SetFileDate(TIconCode &command)
{
    // The icon is kept because command is set to -1 once the words prove to be this statement. If
    // they do not, command and position stay as they were and the caller can try another reading.
    const TIconCode icon = command;
    const int32_t pos = RunPos();
    const int32_t left = RunItemsLeft();
    auto restore = [&] {
        RunPos() = pos;
        RunItemsLeft() = left;
        FetchToken();
    };
    FetchToken();
    if (!AcceptToken(Files) || !IsTextToken()) {
        restore();
        return;
    }
    const ShortString text = ReadText();
    if (!AcceptToken(AssignOp)) {
        restore();
        return;
    }
    double value = 0;
    const TValueKind kind = ReadNumericExpression(0, value, 0, 1, 1, false, -1);
    // Set before the effects test, so a scan also learns that the words have been consumed.
    command = -1;
    if (!Effects())
        return;
    // Time units arrive in milliseconds, while dates count in days: 12 hours are 43200000, which
    // gives 0.5.
    if (kind >= KindHours && kind <= KindMilliseconds)
        value /= 86400000.0;
    const ShortString path = Unquoted(ExpandPathArgument(text, true));
    const QDateTime old = GetFileDate(ToQString(path));
    const QDateTime given = ValueToDateTime(value);
    if (!given.isValid())
        RaiseCodedError(6);
    // The time icon keeps the file's old date and the date icon its old time; any other icon
    // replaces both.
    QDateTime result = given;
    if (icon == TimeOf && old.isValid())
        result = QDateTime(old.date(), given.time());
    else if (icon == DateOf && old.isValid())
        result = QDateTime(given.date(), old.time());
    // An invalid old date means that the file's date could not be read, and it counts as a failure
    // too. The position is moved back one item so that the error is raised on the statement, and
    // forward again if trapping lets the run go on.
    if (!old.isValid() || !tamrie::SetFileDate(ToQString(path), result)) {
        RunPos() -= 1;
        FileError(-105);
        RunPos() += 1;
    }
}

// ---- Values ----

bool FileSlotExists()
{
    NextToken();
    const int32_t slot = ReadFileSlotArgument();
    // Ends on the last item of the argument rather than after it, as the folder entry count does
    // too.
    StepBack();
    if (!Effects())
        return false;
    const int32_t n = slot < 0 ? ~slot : slot;
    if (n < 0 || n > NamedFileSlot)
        RaiseCodedError(10);
    return FileExistsShort(tamrie::FileNameOfNumber(n));
}

TValueKind ReadFileDatePart(double &value, int32_t fileNo, TIconCode dateIcon)
{
    // The file number must already be uncomplemented here.
    const double d = FileDateTimeOfPath(tamrie::FileNameOfNumber(fileNo));
    if (AcceptToken(DateTime)) {
        value = d;
        return KindDateTime;
    }
    double part = 0;
    // A part of 0, or a fraction that truncates to 0, counts as not given and asks for the whole
    // date or time.
    const bool given = ReadNumberArgument(0, false, part) != 0 && static_cast<int64_t>(part) != 0;
    const QDateTime t = ValueToDateTime(d);
    if (!t.isValid())
        return KindBad;
    if (!given) {
        if (dateIcon == TimeOf) {
            // Milliseconds since midnight, so 06:30 gives 23400000.
            value = t.time().msecsSinceStartOfDay();
            return KindClockTime;
        }
        // Cutting the fraction drops the time of day: 45000.75 becomes 45000.
        value = static_cast<double>(static_cast<int64_t>(d));
        return KindDate;
    }
    const int64_t p = static_cast<int64_t>(part);
    if (p < 1 || p > 4)
        return KindBad;
    if (dateIcon == TimeOf) {
        const int parts[4] = {t.time().hour(), t.time().minute(), t.time().second(), t.time().msec()};
        value = parts[p - 1];
    } else {
        // Qt numbers the weekdays from Monday = 1 to Sunday = 7; the remainder makes Sunday 0 and
        // leaves the others.
        const int parts[4] = {t.date().year(), t.date().month(), t.date().day(), t.date().dayOfWeek() % 7};
        value = parts[p - 1];
    }
    return KindInteger;
}

TValueKind EvalFolderEntryCount(double &value)
{
    TStringValue folder;
    // Files are not allowed in the chain, so a file icon stays unread and the next line can use it
    // to choose between counting files and folders.
    ReadFolderPathArgument(folder, false);
    const bool files = AcceptToken(Files);
    StepBack();
    value = 0;
    if (!Effects())
        return KindInteger;
    int32_t count = 0;
    // Lists with the same pattern and attributes as NthFolderEntry, hidden and system entries
    // included.
    for (const TFoundEntry &e : ListFolder(ToQString(StringValueToShort(folder)), "*", 55))
        if (IsFolderEntry(e.Attributes, !files))
            ++count;
    value = count;
    return KindInteger;
}

void ReadTableCellRef(int32_t &column, int32_t &row)
{
    const bool bracket = AcceptToken(ParenOpen);
    int32_t c = 1;
    // An icon names its column directly; otherwise a number from 1 to 6 is read, with 1 as the
    // default.
    switch (TokenState().TokenCode) {
    case Area: c = 1; NextToken(); break;
    case Files: c = 2; NextToken(); break;
    case MediaWave: c = 3; NextToken(); break;
    case MediaMidi: c = 4; NextToken(); break;
    case CmdPicture: c = 5; NextToken(); break;
    case AVIFiles: c = 6; NextToken(); break;
    default: ReadOptionalIntArg(0, c, 1); break;
    }
    if (Effects() && (c < 1 || c > 6)) {
        // Puts the error on the column argument instead of the item after it.
        StepBack();
        RaiseCodedError(14);
    }
    int32_t r = 1;
    if (AcceptToken(CommaSeparator))
        ReadOptionalIntArg(0, r, 1);
    if (bracket && !AcceptToken(ParenClose))
        RaiseCodedError(4);
    if (Effects() && (r < 1 || r > ResourceRows))
        RaiseCodedError(10);
    // Statements count from 1 and the table from 0: the file icon with row 3 gives column 1, row
    // 2.
    column = c - 1;
    row = r - 1;
}

void ReadTableCellText(TStringValue &text)
{
    NextToken();
    int32_t column = 0, row = 0;
    ReadTableCellRef(column, row);
    // Cleared first so that a scan, which looks up no cell, still gives an empty text.
    StringValueClear(text);
    if (Effects())
        StringValueFromShort(text, CellText(Document().ResourceTable, column, row));
}

void SetTableCell()
{
    int32_t column = 0, row = 0;
    ReadTableCellRef(column, row);
    if (!AcceptToken(AssignOp))
        throw ESyntaxError(TUiText{2120});
    const ShortString text = ReadText();
    if (!Effects())
        return;
    Document().ResourceTable.cell(column, row) = text;
    // An area is also held in parsed form in the document and in the run's backup, and both must
    // follow the cell or they would disagree with it.
    if (column == 0) {
        const TAreaRecord area = ParseAreaText(text);
        Document().Areas[static_cast<size_t>(row)] = area;
        RunState().AreasBackup[static_cast<size_t>(row)] = area;
    } else if (column == ColumnFiles) {
        // The slot still belongs to the file named before, so its buffer is released and its state
        // reset for the new name.
        FreeFileSlotBuffer(row);
        ResetFileSlot(row);
    }
    SetProgramModified(true);
}

} // namespace tamrie
