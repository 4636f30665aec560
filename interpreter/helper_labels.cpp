#include "interpreter/helper_labels.h"

#include <climits>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/token_state.h"
#include "interpreter/program_walk.h"
#include "interpreter/run_errors.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"

namespace tamrie {

namespace {

// Whether a helper's label answers the call; text(), the label's text, is asked for only when
// the call names a text.
template <class Text>
bool LabelMatches(const TCallLabel &call, const TLabelValue &label, Text &&text)
{
    if (call.value.Kind == KindText)
        return label.Kind == KindText && text() == call.text;
    return LabelValuesEqual(call.value, label);
}

// The selection limit is off while the labels are read: a call from a run block finds helpers
// anywhere in the program.
class TWholeProgram {
public:
    TWholeProgram() : saved_(TokenReaderState().RunSelectionOnly) { TokenReaderState().RunSelectionOnly = 0; }
    ~TWholeProgram() { TokenReaderState().RunSelectionOnly = saved_; }
    TWholeProgram(const TWholeProgram &) = delete;
    TWholeProgram &operator=(const TWholeProgram &) = delete;

private:
    uint8_t saved_;
};

// Reads the helper labels of the program in order, comments left out: for each, visit(label)
// with RunPos behind its value; the walk ends when visit gives true. A label's value words are
// passed over, so none of them is taken for a comment mark or a label.
template <class Visit>
void WalkHelperLabels(Visit &&visit)
{
    TTokenReaderState &r = TokenReaderState();
    const TProgramBuffer &program = ProgramBuffer();
    const TWholeProgram wholeProgram;
    int32_t commentDepth = 0;
    bool lineComment = false;
    for (int32_t p = 0; p < program.count; ++p) {
        const TIconCode w = program.at(p) & CodeMask;
        if (lineComment) {
            if (IsLineEnd(p))
                lineComment = false;
            continue;
        }
        if (w == BlockCommentBegin) {
            ++commentDepth;
            continue;
        }
        if (w == BlockCommentEnd) {
            if (commentDepth > 0)
                --commentDepth;
            continue;
        }
        if (commentDepth > 0)
            continue;
        if (w == LineCommentIcon) {
            lineComment = !IsLineEnd(p);
            continue;
        }
        if (w != HelperHeader)
            continue;
        r.RunPos = p + 1;
        TLabelValue label;
        double value = 0;
        label.Kind = ReadLiteralValue(value);
        label.Value = value;
        if (visit(label))
            return;
        p = r.RunPos > p ? r.RunPos - 1 : p;
    }
}

// The search by walking the program: true with RunPos behind the label value.
bool WalkToHelper(const TCallLabel &call)
{
    bool found = false;
    WalkHelperLabels([&](const TLabelValue &label) {
        if (label.Kind == KindBad)
            throw ERuntimeError(TUiText{2122});
        found = LabelMatches(call, label, [&] { return LabelText(static_cast<TIconCode>(label.Value)); });
        return found;
    });
    return found;
}

// Marks no reading sets: an error number that stays this was not touched.
constexpr int32_t Untouched = INT32_MIN;

// Reads every label the way the walk does, keeping the reader, the token and the error numbers
// as they were.
void MakeLabelTable(THelperLabelState &table)
{
    TTokenReaderState &r = TokenReaderState();
    TEvaluationErrors &errors = EvaluationErrors();
    const int32_t savedPos = r.RunPos;
    const int32_t savedItems = r.RunItemsLeft;
    const TTokenState savedToken = TokenState();
    const TEvaluationErrors savedErrors = errors;

    table.Labels.clear();
    table.EndsWithBadLabel = false;
    THelperStart traces;
    errors.ProgramErrorCode = Untouched;
    errors.TrappedErrorNumber = Untouched;
    WalkHelperLabels([&](const TLabelValue &value) {
        if (errors.ProgramErrorCode != Untouched) {
            traces.setsErrorCode = true;
            traces.errorCode = errors.ProgramErrorCode;
        }
        if (errors.TrappedErrorNumber != Untouched) {
            traces.setsTrapped = true;
            traces.trapped = errors.TrappedErrorNumber;
        }
        errors.ProgramErrorCode = Untouched;
        errors.TrappedErrorNumber = Untouched;
        THelperLabel &label = table.Labels.emplace_back();
        label.entry = traces;
        label.value = value;
        if (value.Kind == KindText)
            label.text = LabelText(static_cast<TIconCode>(value.Value));
        label.entry.startPos = r.RunPos;
        label.entry.items = CountItemsToNextLabel(r.RunPos, false);
        label.entry.scanPos = TokenState().ScanPos;
        table.EndsWithBadLabel = value.Kind == KindBad;
        return table.EndsWithBadLabel;
    });

    errors = savedErrors;
    TokenState() = savedToken;
    r.RunPos = savedPos;
    r.RunItemsLeft = savedItems;
    table.Made = true;
    table.ProgramRevision = Document().ProgramRevision;
    table.ProgramCount = ProgramBuffer().count;
}

bool TableFits(const THelperLabelState &table)
{
    return table.Made && table.ProgramRevision == Document().ProgramRevision &&
           table.ProgramCount == ProgramBuffer().count;
}

} // namespace

const THelperStart *TableHelperEntry(const TCallLabel &call)
{
    THelperLabelState &table = HelperLabelState();
    if (!table.TableOn)
        return nullptr;
    if (!TableFits(table))
        MakeLabelTable(table);
    const size_t good = table.Labels.size() - (table.EndsWithBadLabel ? 1 : 0);
    for (size_t i = 0; i < good; ++i) {
        const THelperLabel &label = table.Labels[i];
        if (LabelMatches(call, label.value, [&]() -> const ShortString & { return label.text; }))
            return &label.entry;
    }
    // A bad label before any match, or none matches: the walk ends it as it always has.
    return nullptr;
}

bool FindCalledHelper(const TCallLabel &call)
{
    if (const THelperStart *entry = TableHelperEntry(call)) {
        EnterHelperAt(*entry, TokenReaderState());
        return true;
    }
    TTokenReaderState &r = TokenReaderState();
    if (!WalkToHelper(call))
        return false;
    r.RunItemsLeft = CountItemsToNextLabel(r.RunPos, false);
    return true;
}

} // namespace tamrie
