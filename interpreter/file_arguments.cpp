/*
 * Turns the words at RunPos into file slots, absolute paths and attribute masks. Texts go through
 * ExpandPathArgument, which resolves marks and relative paths, while numbers in a folder chain go
 * through NthFolderEntry. ReadFolderPathArgument joins both and moves the run's current folder
 * from link to link, so a guard puts it back at the end. The slot and chain readers also run with
 * effects off, where they pass over the tokens without listing folders or creating files.
 */
#include "interpreter/file_arguments.h"
#include "interpreter/blocks.h"
#include "runtime/variables.h"
#include "runtime/assignment.h"
#include "interpreter/statement_skip.h"
#include "interpreter/positions.h"

#include "core/command_codes.h"

#include <QDir>
#include <QTemporaryFile>
#include <cctype>
#include <vector>

#include "core/document.h"
#include "interpreter/lookups.h"
#include "interpreter/numbers.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/data_files.h"
#include "runtime/text_values.h"

namespace tamrie {

namespace {

// Every entry of a folder: read-only, hidden, system, folder, archive.
constexpr int SearchAttributes = 55;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A path that names its own root: a leading separator or a drive letter and a colon.
bool HasRoot(const ShortString &path)
{
    if (path.empty())
        return false;
    if (IsSeparator(path[0]))
        return true;
    // "C:a.txt" counts as rooted too, so no folder is put before it. The cast keeps std::isalpha
    // defined for characters above 127.
    return path.length() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

ShortString RunFolder() { return ToShortString(CurrentFolder()); }

// The path with "." and ".." components resolved, as making a path full does. The root (a
// drive, a leading separator) stays; ".." never climbs above it.
ShortString NormalizeComponents(const ShortString &path)
{
    // Splits the text behind the root at either separator and joins the kept parts again:
    // "C:\a\.\b\..\c" has root "C:\" and ends with the parts a and c, giving "C:\a\c". Doubled
    // separators vanish because their empty part is dropped.
    const std::string_view text = path.view();
    size_t start = 0;
    std::string root;
    if (text.size() >= 2 && text[1] == ':') {
        start = 2;
        root = std::string(text.substr(0, 2));
    }
    if (start < text.size() && IsSeparator(text[start])) {
        root += text[start];
        ++start;
    }
    // A root ending in "/" makes the whole result use "/"; otherwise "\" joins the parts, whatever
    // the text used.
    const char separator = !root.empty() && root.back() == '/' ? '/' : '\\';
    std::vector<std::string_view> parts;
    size_t i = start;
    // The bound includes text.size() so that the empty part after a trailing separator is still
    // seen. It is kept as the last part, and "C:\a\" therefore keeps its final separator.
    while (i <= text.size()) {
        size_t j = i;
        while (j < text.size() && !IsSeparator(text[j]))
            ++j;
        const std::string_view part = text.substr(i, j - i);
        const bool last = j >= text.size();
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (part != "." && !(part.empty() && !last)) {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string result = root;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0)
            result += separator;
        result += parts[k];
    }
    return ShortString(result);
}

// Takes off a matching pair only; a single quote at one end stays part of the text.
ShortString StripQuotes(const ShortString &text)
{
    if (text.length() >= 2 && text[0] == '"' && text[text.length() - 1] == '"')
        return text.mid(1, text.length() - 2);
    return text;
}

// The number of a folder-chain argument: an integer expression inside brackets, else a number
// argument. False when none stands there.
bool ReadChainNumber(bool bracket, int32_t &n)
{
    if (bracket)
        return ReadInteger(0, n) != 0;
    return ReadIntArgument(0, n);
}

void CloseChainBracket(bool bracket)
{
    // With effects off a missing ")" is passed over without an error, so a scan does not stop
    // here.
    if (bracket && !AcceptToken(ParenClose) && Effects())
        RaiseCodedError(4);
}

bool IsPathText()
{
    // These three icons go on with the chain or follow it, so they must not be taken as the start
    // of a path text even though they may carry the text class.
    const TTokenState &token = TokenState();
    return token.TokenClass == TokenText && token.TokenCode != Files && token.TokenCode != Folders &&
           token.TokenCode != FFAtributes;
}

// Puts the run's current folder back when the chain has been read, however it ends.
class TCurrentFolderGuard {
public:
    // The destructor also runs when an error leaves the chain reader halfway, for example for a
    // missing bracket, so the run never keeps a folder from the middle of a chain.
    TCurrentFolderGuard() : saved_(Current<TFileSystemSettings>().CurrentFolder) {}
    ~TCurrentFolderGuard() { SetCurrentFolder(saved_); }
    TCurrentFolderGuard(const TCurrentFolderGuard &) = delete;
    TCurrentFolderGuard &operator=(const TCurrentFolderGuard &) = delete;

private:
    QString saved_;
};

} // namespace

// The one temporary folder of a run: the path marks, the new temporary files and the media
// paths all take it from here.
ShortString GetTempFolder()
{
    QString folder = QDir::tempPath();
    // Callers append a name directly, so the separator must already be there.
    if (!folder.endsWith('/'))
        folder += '/';
    return ToShortString(folder);
}

ShortString MakeTempFileName(const ShortString &prefix)
{
    QTemporaryFile file(ToQString(GetTempFolder()) + ToQString(prefix) + "XXXXXX");
    // The file has to outlive this object: opening it creates it and fixes its unique name, and
    // the caller gets only the path.
    file.setAutoRemove(false);
    if (!file.open()) {
        // The code is set first because the error path raises or judges by it. While errors are
        // trapped the call below returns, and the empty name tells the caller that there is no
        // file.
        EvaluationErrors().ProgramErrorCode = 12;
        RaiseOrRecordRuntimeError(-107);
        return {};
    }
    const ShortString name = ToShortString(file.fileName());
    file.close();
    return name;
}

int32_t ReadFileSlotArgument()
{
    TFileArgumentState &files = FileArgumentState();
    const bool effects = Effects();
    const bool bracket = AcceptToken(ParenOpen);
    bool minus = AcceptToken(UnaryMinus) || AcceptToken(MinusOp);
    int32_t slot = 0;
    const TIconCode code = TokenState().TokenCode;
    // A text or a media icon names the file itself and leads to slot 200. The table icon is kept
    // out because it only introduces a file number.
    if ((TokenState().TokenClass == TokenText && code != MultimediaTable) || code == MediaWave || code == MediaMidi ||
        code == AVIFiles || code == CmdPicture) {
        slot = NamedFileSlot;
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        if (effects) {
            ShortString entry = StringValueToShort(text);
            // "ab?\" creates a temporary file whose name begins with "ab". If that fails while
            // errors are trapped, the entry comes back empty and the named file is cleared below.
            const int n = entry.length();
            if (n >= 2 && entry[n - 2] == '?' && entry[n - 1] == '\\')
                entry = MakeTempFileName(entry.mid(0, n - 2));
            else if (entry == "*\\")
                entry = Document().ProgramFolder + Document().ProgramName + ".TPR";
            if (entry.empty())
                RunState().NamedFileEntry.reset();
            else
                RunState().NamedFileEntry = entry;
            // The slot of the named file reads its new file from the start in its format.
            TFileSlot &slot = FileSlot(NamedFileSlot);
            slot.Stale = 1;
            slot.ReadOnlyPositioning = 0;
            slot.Format = FileFormatOfNumber(NamedFileSlot);
        }
    } else {
        AcceptToken(MultimediaTable);
        // Statements count files from 1 and slots from 0, so the default is the current slot plus
        // one, which the last step turns back into the slot.
        int32_t n = files.CurrentFileNumber + 1;
        if (bracket) {
            if (ReadInteger(0, n) == 0)
                n = files.CurrentFileNumber + 1;
        } else {
            // No time or date unit: a date icon after the number asks for the file's date.
            ReadOptionalIntArg(1, n, files.CurrentFileNumber + 1);
        }
        if (n == 201 && effects) {
            if (files.RememberedFileEntry.empty())
                RunState().NamedFileEntry.reset();
            else
                RunState().NamedFileEntry = files.RememberedFileEntry;
        }
        // A negative number flips the sign already read, so a minus before a negative number
        // cancels out. INT32_MIN has no positive counterpart and becomes INT32_MAX instead of
        // overflowing.
        if (n < 0) {
            minus = !minus;
            n = n == INT32_MIN ? INT32_MAX : -n;
        }
        // No upper limit is checked here; callers do that before they use the slot.
        slot = n == 0 ? files.CurrentFileNumber : n - 1;
    }
    CloseChainBracket(bracket);
    // The complement rather than the negative is used so that slot 0 has a minus form too: file 1
    // with a minus gives ~0 = -1, file 5 gives ~4 = -5.
    return minus ? ~slot : slot;
}

ShortString ExpandPathArgument(const ShortString &path, bool relativeToProgram)
{
    ShortString p = path;
    // The colon is taken off before the quote, and put back after it, so the order in the result
    // is colon, quote, path.
    const bool colon = !p.empty() && p[0] == ':';
    if (colon)
        p = p.mid(1);
    bool quoted = !p.empty() && p[0] == '"';
    if (quoted)
        p = p.mid(1);
    if (p.length() >= 2 && p[0] == '*' && p[1] == '\\')
        p = Document().ProgramFolder + p.mid(2);
    else if (p.length() >= 2 && p[0] == '?' && p[1] == '\\')
        p = GetTempFolder() + p.mid(2);
    else if (relativeToProgram && !p.empty() && !HasRoot(p))
        p = Document().ProgramFolder + p;
    // An empty path also comes here, with or without relativeToProgram, and becomes the current
    // folder.
    if (!HasRoot(p)) {
        ShortString folder = RunFolder();
        if (!folder.empty() && !IsSeparator(folder[folder.length() - 1]))
            folder += '/';
        p = folder + p;
    }
    p = NormalizeComponents(p);
    // The test runs on the full path, so a blank in the program's or current folder brings quotes
    // even when the argument had none. A path that came with an opening quote keeps its own
    // closing one and gets only the front quote back.
    if (!quoted && p.find(' ') >= 0) {
        p += '"';
        quoted = true;
    }
    if (quoted)
        p = ShortString("\"") + p;
    if (colon)
        p = ShortString(":") + p;
    return p;
}

ShortString NthFolderEntry(const ShortString &folder, int32_t n, bool wantFolders)
{
    if (n < 1)
        return {};
    // Only entries of the wanted kind are counted: with a.txt, Sub and b.txt listed in that order,
    // file 2 is b.txt and folder 1 is Sub.
    int32_t count = 0;
    for (const TFoundEntry &entry : ListFolder(ToQString(folder), "*", SearchAttributes)) {
        if (((entry.Attributes & faDirectory) != 0) != wantFolders)
            continue;
        if (++count == n) {
            ShortString result = folder;
            if (result.empty() || !IsSeparator(result[result.length() - 1]))
                result += '\\';
            return result + ToShortString(entry.Name);
        }
    }
    return {};
}

bool ReadFolderPathArgument(TStringValue &path, bool allowFile)
{
    // Must stand before the first link is read, since the loop below changes the current folder.
    TCurrentFolderGuard guard;
    const bool effects = Effects();
    bool minus = false;
    ShortString folder = effects ? RunFolder() : ShortString();
    bool first = true;
    FetchToken();
    while (TokenState().TokenCode == Folders) {
        NextToken();
        const bool bracket = AcceptToken(ParenOpen);
        if (AcceptToken(MinusOp) || AcceptToken(UnaryMinus))
            minus = true;
        if (!IsPathText()) {
            int32_t n = 0;
            const bool haveNumber = ReadChainNumber(bracket, n);
            // A further folder icon without an argument is not a link when no file may follow.
            // Stepping back leaves it to the caller. On the first icon a missing number simply
            // means the current folder.
            if (!first && !haveNumber && !allowFile) {
                StepBack();
                break;
            }
            if (haveNumber) {
                if (n < 0) {
                    minus = !minus;
                    n = n == INT32_MIN ? INT32_MAX : -n;
                }
                if (effects)
                    folder = NthFolderEntry(folder, n, true);
            }
        } else {
            TStringValue text;
            EvalStringExpression(text, false, false, true);
            if (effects)
                folder = StripQuotes(ExpandPathArgument(StringValueToShort(text), false));
        }
        CloseChainBracket(bracket);
        // A relative text in the next link is expanded against the current folder, so each link
        // has to move there first: "C:\A" followed by "B" gives "C:\A\B".
        if (effects)
            SetCurrentFolder(ResolvePath(folder));
        first = false;
        FetchToken();
    }

    if (allowFile && AcceptToken(Files)) {
        const bool bracket = AcceptToken(ParenOpen);
        if (IsPathText()) {
            TStringValue text;
            EvalStringExpression(text, false, false, true);
            if (effects) {
                if (folder.empty() || !IsSeparator(folder[folder.length() - 1]))
                    folder += '\\';
                // The name is appended as written, without expanding marks or "..".
                folder += StringValueToShort(text);
            }
        } else {
            int32_t n = 0;
            ReadChainNumber(bracket, n);
            // A number of 0 or beyond the last file gives an empty path.
            if (effects)
                folder = NthFolderEntry(folder, n, false);
        }
        CloseChainBracket(bracket);
    }

    StringValueFromShort(path, StripQuotes(folder));
    return minus;
}

int32_t ReadAttributeMask()
{
    if (!AcceptToken(FFAtributes))
        return AnyAttributes;
    TStringValue text;
    EvalStringExpression(text, false, false, false);
    // Starts with every bit marked as not mattering. "R-H" goes from 65535 to 131070 for R (bit 1
    // matters and must be set) and to 131068 for H (bit 2 matters and must be clear).
    int32_t mask = AnyAttributes;
    bool negated = false;
    for (const char c : text.view()) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == '-') {
            negated = true;
            continue;
        }
        for (int i = 0; i < 5; ++i) {
            if (upper == AttributeLetters[i]) {
                const int32_t bit = AttributeLetterBits[i];
                mask &= ~bit;
                if (!negated)
                    mask |= bit << 16;
                break;
            }
        }
        // The minus holds for the next character only, even if that is no attribute letter.
        negated = false;
    }
    return mask;
}

void SetNamedFileEntry(std::optional<ShortString> &entry)
{
    TStringValue text;
    EvalStringExpression(text, false, false, false);
    if (text.chars.empty())
        entry.reset();
    else
        entry = ShortString(text.view().substr(0, 255));
    // The next access reads the newly named file, not the block cached from the last one.
    FileSlot(NamedFileSlot).Stale = 1;
}

} // namespace tamrie
