#include "interpreter/output_argument.h"

#include <algorithm>

#include "core/shared_helpers.h"
#include "interpreter/file_arguments.h"
#include "interpreter/file_commands.h"
#include "interpreter/numbers.h"
#include "interpreter/positions.h"
#include "interpreter/run_state.h"
#include "interpreter/run_errors.h"
#include "interpreter/error_trapping.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "runtime/arrays.h"
#include "runtime/data_file_statements.h"
#include "runtime/data_files.h"
#include "runtime/event_queue.h"
#include "runtime/text_values.h"
#include "runtime/variables.h"

namespace tamrie {

namespace {

// A Format argument read without the text output's formats installed (the reader used on its
// own): the run stops at the word with the unexpected-command error; scan mode passes.
void Unavailable()
{
    if (EvaluationErrors().EffectsEnabled)
        throw ESyntaxError(TUiText{2120});
}

void StepOver() { NextToken(); }

// Copies text into the cells from `from` on, with a closing 0 while there is room; the cells
// that hold text afterwards, the closing 0 counted, at most the last cell but one.
int32_t PutOutputText(std::string_view text, int32_t from)
{
    TOutputBuffers &out = OutputBuffers();
    const int32_t length = static_cast<int32_t>(text.size());
    const int32_t last = std::min(from + length, OutputCharCells - 1);
    for (int32_t i = from; i <= last; ++i) {
        TOutputCell &cell = out.OutputChars[static_cast<size_t>(i)];
        cell.ch = i - from < length ? static_cast<uint8_t>(text[static_cast<size_t>(i - from)]) : 0;
        cell.flag = 0;
    }
    return std::min(from + length + 1, OutputCharCells - 1);
}

// A file read as a value, RunPos on the file icon: a field's number, a text record, or a whole
// record of several fields shown as text in its format. RunPos ends behind the value and what
// follows a text (an index list, a text to append).
TValueKind OutputFileValue(TOutputStyle &style)
{
    TOutputBuffers &out = OutputBuffers();
    StepOver();
    ShortString format;
    int32_t given = 0;
    TValueKind kind = EvalFileValue(style.value, format, given);
    // A read ends on its last position argument.
    if (given > 0)
        StepOver();
    TStringValue &record = RunValueBuffer().texts[0];
    // Only the record was named, not one of its fields: its fields become one line.
    if (given == 1 && format.length() > 1) {
        if (EvaluationErrors().EffectsEnabled)
            FormatBinaryRecord(format);
        kind = KindText;
        RunValueBuffer().kind = "s";
    } else if (!EvaluationErrors().EffectsEnabled && given > 0 && format.length() == 1 &&
               (format[0] == 'S' || format[0] == 's' || format[0] == 'T' || format[0] == 't')) {
        // Nothing was read, but a text field still takes what follows it.
        kind = KindText;
    }
    if (kind != KindText)
        return kind;
    out.OutputTextLength = PutOutputText(record.view(), 0);
    FetchToken();
    if (TokenState().TokenCode == IndexOpen) {
        const TStringValue source = record;
        TStringValue part;
        if (EvalStringIndexing(part, source) == 14) {
            out.OutputTextLength = PutOutputText(part.view(), 0);
            record.chars = part.chars;
        }
        FetchToken();
    }
    if (TokenState().TokenClass == TokenText) {
        TStringValue more;
        EvalStringExpression(more, false, false, false);
        const int32_t length = record.length();
        const int32_t room = std::max(OutputCharCells - 1 - length - 1, 0);
        out.OutputTextLength =
            PutOutputText(std::string_view(more.chars).substr(0, static_cast<size_t>(room)), length);
    }
    return kind;
}

} // namespace

uint8_t OutputStyleKindOf(TValueKind kind)
{
    switch (kind) {
    case KindInteger:
    case KindReal:
        return 6;
    case KindHours: case KindHoursMinutes: case KindHoursMinutesSeconds: case KindMilliseconds: case KindClockTime:
        return 1;
    case KindYear: case KindYearMonth: case KindYearMonthDay: case KindDate:
        return 2;
    case KindText:
        return 4;
    case KindDateTime:
        return 7;
    default:
        return 0;
    }
}

void ReadOutputArgument(TOutputStyle &style, int32_t &x, int32_t &y)
{
    TOutputBuffers &out = OutputBuffers();
    TEvaluationErrors &errors = EvaluationErrors();
    FetchToken();
    style.kind = OutputKindOldNumber;
    out.OutputTextLength = 0;
    out.OutputToFile = 0;

    const TTokenState &t = TokenState();
    TValueKind kind = KindInteger;
    bool itemRow = false;
    if (t.TokenClass == TokenItem) {
        itemRow = true;
        out.OutputItemCount = 0;
        while (TokenState().TokenClass == TokenItem) {
            out.OutputItems[static_cast<size_t>(out.OutputItemCount)] = ReadKeyOrItemArgument();
            if (out.OutputItemCount < MaxOutputItems)
                ++out.OutputItemCount;
            FetchToken();
        }
        style.width = out.OutputItemCount - 1;
        style.value = out.OutputItems[0];
    } else if (t.TokenClass == TokenText && t.TokenCode != Files) {
        TStringValue text;
        EvalStringExpression(text, false, false, false);
        const int32_t length = text.length();
        for (int32_t i = 0; i <= std::min(length, OutputCharCells - 1); ++i) {
            TOutputCell &cell = out.OutputChars[static_cast<size_t>(i)];
            cell.ch = StringValueCharAt(text, i);
            cell.flag = 0;
        }
        out.OutputTextLength = std::min(length + 1, OutputCharCells - 1);
        StringValueClear(text);
        kind = KindText;
    } else if (t.TokenCode == Files && IsFileReadAhead(true)) {
        kind = OutputFileValue(style);
    } else if (t.TokenCode == Files) {
        // The file itself is the output's subject: its current record, as text.
        out.OutputToFile = 1;
        style.value = 0;
        StepOver();
        const int32_t slot = ReadFileSlotArgument();
        out.OutputChars[OutputFileSlotCell] = {slot, 0};
        TDataFileState &files = DataFileState();
        const int32_t lastRead = files.LastFileRead;
        if (slot >= 0 && slot <= NamedFileSlot)
            files.LastFileRead = slot;
        const ShortString record = FormatFileRecordText();
        files.LastFileRead = lastRead;
        for (int i = 0; i < record.length(); ++i)
            out.OutputChars[static_cast<size_t>(i)] = {static_cast<uint8_t>(record[i]), 1};
        out.OutputChars[static_cast<size_t>(record.length())] = {0, 1};
        out.OutputCharsLength = record.length() + 1;
        kind = KindText;
        out.OutputItems[0] = 0;
        out.OutputItemCount = 1;
        FetchToken();
        out.OutputTextLength = 0;
    } else {
        kind = ReadNumericExpression(1, style.value, 0, 1, 1, false, -1);
        if (kind == KindBad) {
            if (!errors.EffectsEnabled)
                return;
            if (StopsOnError())
                throw ESyntaxError(TUiText{CodedErrorText});
            RaiseOrRecordRuntimeError(errors.TrappedErrorNumber);
        }
        out.OutputItems[0] = TruncSafe(style.value);
        out.OutputItemCount = 1;
        FetchToken();
        out.OutputTextLength = 0;
    }
    style.kind = itemRow ? 5 : OutputStyleKindOf(kind);

    FetchToken();
    if (t.TokenClass == TokenPosition || t.TokenCode == Area) {
        EvaluatePointExpressionInt(0, x, y, x, y);
        out.OutputInPixels = PositionState().PositionInPixels;
        RunState().OutputCursor.Shown = 0;
        out.OutputAtCursor = 0;
    }

    out.OutputToFileFormat = out.OutputToFile;
    FetchToken();
    IOutputFormats *formats = OutputFormatsSlot::current();
    if (t.TokenCode == Format) {
        StepOver();
        bool end = false;
        if (!formats) {
            Unavailable();
            return;
        }
        if (formats->ReadValueKindArgs(style, end)) {
            formats->ReadValueFormatArgs(style, kind, end);
        } else {
            out.OutputToFileFormat = out.OutputToFile;
            StepBack();
        }
        if (itemRow)
            style.width = out.OutputItemCount - 1;
    } else if (formats) {
        formats->DefaultValueText(style);
    }

    FetchToken();
    if (style.kind == OutputKindText) {
        FetchToken();
        // The record text of a file is kept apart from the text read, in OutputCharsLength.
        const int32_t cells = out.OutputTextLength > 0 ? out.OutputTextLength : (out.OutputToFile ? out.OutputCharsLength : 0);
        if (cells > 0) {
            const int n = std::min(cells - 1, 255);
            std::string bytes(static_cast<size_t>(std::max(n, 0)), '\0');
            for (int i = 0; i < n; ++i)
                bytes[static_cast<size_t>(i)] = static_cast<char>(out.OutputChars[static_cast<size_t>(i)].ch & 0xFF);
            style.text = ShortString(std::string_view(bytes));
        } else {
            const char c = static_cast<char>(TruncSafe(style.value) & 0xFF);
            style.text = ShortString(std::string_view(&c, 1));
        }
    }
}

} // namespace tamrie
