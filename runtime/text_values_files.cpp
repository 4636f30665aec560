/*
 * Turns file records, file table entries, attribute letters, the file dialog's choice and typed
 * input into text terms. The readers move RunPos over their icons and arguments whether or not
 * Effects() holds, and set the text only when it does, so a pass without effects still gets behind
 * the term. File slots come from ReadFileSlotArgument, and the terms that use one finish by giving
 * up RunState().NamedFileEntry if the slot was NamedFileSlot.
 */
#include "runtime/text_values_files.h"

#include <QString>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "core/ui_text.h"
#include "interpreter/file_arguments.h"
#include "interpreter/file_commands.h"
#include "interpreter/file_tree.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_start.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "interpreter/token_reader.h"
#include "interpreter/value_box_entry.h"
#include "language/evaluation_errors.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"
#include "runtime/data_file_statements.h"
#include "runtime/data_files.h"
#include "runtime/text_values.h"
#include "runtime/variables.h"

namespace tamrie {

namespace {

constexpr int BrowseTitleText = 2982;
constexpr int AllFilesFilterText = 2983;

// A path as the dialog wants it: expanded, without quotes.
ShortString DialogPath(const ShortString &path)
{
    ShortString unquoted;
    StripQuotes(ExpandPathArgument(path, false), unquoted);
    return unquoted;
}

// Must come after the last use of slot n in a term; for other slots, or without effects, nothing
// happens.
void ReleaseNamedFileOf(int32_t n)
{
    if (n == NamedFileSlot && Effects())
        RunState().NamedFileEntry.reset();
}

// The attribute letters of file slot n (as ReadFileSlotArgument gives it). The letters are of
// the file's name: the table entry may carry record-format letters after the name.
void AttributeLettersOf(TStringValue &term, int32_t n)
{
    if (!Effects())
        return;
    // NamedFileSlot is itself valid, as the highest number. Anything outside the range sets error
    // code 12 and leaves term as it was.
    if (n < 0 || n > NamedFileSlot) {
        EvaluationErrors().ProgramErrorCode = 12;
        RaiseOrRecordRuntimeError(-104);
        return;
    }
    StringValueFromShort(term, FileAttributesText(FileNameOfNumber(n)));
}

// The file dialog's arguments: up to four texts in brackets, each one may be left out.
void ReadFileDialogArguments(ShortString (&args)[4], bool (&given)[4])
{
    if (!AcceptToken(ParenOpen))
        return;
    // A missing text leaves args[i] empty and given[i] false, but its comma still moves on to the
    // next place: with a comma and then one text, only given[1] is set.
    for (int i = 0; i < 4; ++i) {
        FetchToken();
        if (TokenState().TokenClass == TokenText) {
            TStringValue text;
            EvalStringExpression(text, true, false, false);
            args[i] = StringValueToShort(text);
            given[i] = true;
        }
        if (!AcceptToken(CommaSeparator))
            break;
    }
    if (!AcceptToken(ParenClose))
        RaiseCodedError(4);
}

void FileDialogTerm(TStringValue &term)
{
    // One step passes the input icon and one passes Files, which InputTerm has already seen behind
    // it.
    NextToken();
    NextToken();
    ShortString args[4];
    bool given[4] = {};
    ReadFileDialogArguments(args, given);
    // The arguments are read before this test, so RunPos is behind them even when no dialog opens.
    if (!Effects())
        return;
    TFileDialogRequest request;
    // The run window's browse dialog.
    request.Title = ToQString(GetUiText(BrowseTitleText));
    if (given[0] && !args[0].empty())
        request.InitialDir = ResolvePath(DialogPath(args[0]));
    // A filter that is given but empty counts as left out. A bare "*.txt" becomes "*.txt|*.txt"
    // below.
    ShortString filter = given[1] && !args[1].empty() ? args[1] : GetUiText(AllFilesFilterText);
    // A bare pattern serves as its own description.
    if (filter.find('|') < 0)
        filter = filter + "|" + filter;
    request.Filter = ToQString(filter);
    // Only a name that starts with '*' goes through path expansion and loses its quotes; others
    // reach the dialog as written.
    if (given[2] && !args[2].empty()) {
        const ShortString name = args[2][0] == '*' ? DialogPath(args[2]) : args[2];
        request.FileName = ToQString(name);
    }
    if (given[3])
        request.DefaultExt = ToQString(args[3]);
    request.FileMustExist = true;
    FlushScene();
    const TFileDialogResult chosen = CurrentHost().FileDialog(request);
    RunHost().ReleaseMouseButtons();
    // The run can end while the dialog is open; the exception then leaves the expression before
    // term is set.
    if (!RunFlags().RunActive)
        throw ERunAborted();
    // A cancelled dialog leaves term untouched.
    if (chosen.Accepted)
        StringValueFromShort(term, ToShortString(chosen.FileName));
}

} // namespace

void FileAttributesTerm(TStringValue &term)
{
    NextToken();
    const int32_t n = ReadFileSlotArgument();
    AttributeLettersOf(term, n);
    ReleaseNamedFileOf(n);
}

void FileTerm(TStringValue &term)
{
    // Decided before RunPos moves, because both branches start on the same Files icon.
    if (IsFileReadAhead(true)) {
        NextToken();
        double value = 0;
        ShortString format;
        int32_t given = 0;
        EvalFileValue(value, format, given);
        // A read ends on its last argument.
        if (given > 0)
            NextToken();
        // The text comes from the shared value buffer; value and format are filled by the call but
        // not used here.
        if (Effects())
            StringValueAssign(term, RunValueBuffer().texts[0]);
        return;
    }
    NextToken();
    const int32_t slot = ReadFileSlotArgument();
    // A negative slot is turned into its complement: -1 gives 0 and -4 gives 3.
    const int32_t n = slot < 0 ? ~slot : slot;
    if (AcceptToken(FFAtributes))
        AttributeLettersOf(term, n);
    else if (Effects())
        StringValueFromShort(term, RawFileEntryOfNumber(n));
    ReleaseNamedFileOf(n);
}

void InputTerm(TStringValue &term)
{
    // The count is checked first so that an input icon at the very end does not look past the
    // program; 0 then matches neither case below.
    const TIconCode next = RunItemsLeft() > 1 ? ProgramBuffer().at(RunPos() + 1) & CodeMask : 0;
    if (next == Files) {
        FileDialogTerm(term);
        return;
    }
    // "As text" stands between the input icon and the box's arguments.
    if (next == Num2Str)
        NextToken();
    // ReadInputValue starts on the icon directly before the box's arguments, be it the input icon
    // or Num2Str. Its number is dropped, since the term takes the characters as typed.
    double value = 0;
    if (ReadInputValue(value) == KindBad && Effects())
        RaiseCodedError(4);
    NextToken();
    if (Effects())
        StringValueFromView(term, ValueEntryState().TypedText);
}

} // namespace tamrie
