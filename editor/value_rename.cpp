/*
 * Applies a changed icon definition to the document: it writes the new entry, replaces the uses of
 * the old icon that the scope and role flags reach, and can take it all back in one step.
 * ApplyVariableDefinition fills the undo record in the shared edit state before it changes
 * anything and adds a copy of the program at the end. UndoVariableDefinition compares that copy
 * with the program and writes back only if they are equal. Entries of points, areas and their
 * coordinates are kept in step through WriteDefinition and SetCompositeComponent.
 */
#include "editor/value_rename.h"

#include <algorithm>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/interfaces/editor_services.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/shared_helpers.h"
#include "editor/edit_commands.h"
#include "editor/program_edit.h"
#include "editor/value_search.h"

namespace tamrie {

namespace {

bool HasEntry(TIconCode code) { return IsNamedIcon(code / 1000, code % 1000) && code / 1000 > KeyConstantBank; }

// Returns the entry in the document itself, so assigning to it changes the document. Callers check
// HasEntry first, as the code is used as an index unchecked.
TIconNameEntry &EntryOf(TIconCode code) { return Document().IconNames.entry(code / 1000, code % 1000); }

// The components of points and areas that follow a changed coordinate variable, and the other
// way round: (slot, field of the new value) -> (target slot, target field).
struct TComponentLink {
    int slot;
    int sourceField;
    int target;
    int targetField;
};

// The links are followed for one step and not chained, so each slot lists every target it affects:
// 140 sets field 0 of both 146 and 149. A new link needs its reverse here as well, or the two
// sides drift apart.
constexpr TComponentLink ComponentLinks[] = {
    {136, 0, 144, 0}, {137, 0, 144, 1},
    {138, 0, 145, 0}, {139, 0, 145, 1},
    {140, 0, 146, 0}, {140, 0, 149, 0}, {141, 0, 146, 1}, {141, 0, 149, 1},
    {142, 0, 147, 0}, {142, 0, 149, 2}, {143, 0, 147, 1}, {143, 0, 149, 3},
    {144, 0, 136, 0}, {144, 1, 137, 0},
    {145, 0, 138, 0}, {145, 1, 139, 0},
    {146, 0, 140, 0}, {146, 1, 141, 0}, {146, 0, 149, 0}, {146, 1, 149, 1},
    {147, 0, 142, 0}, {147, 1, 143, 0}, {147, 0, 149, 2}, {147, 1, 149, 3},
    {149, 0, 140, 0}, {149, 1, 141, 0}, {149, 2, 142, 0}, {149, 3, 143, 0},
    {149, 0, 146, 0}, {149, 1, 146, 1}, {149, 2, 147, 0}, {149, 3, 147, 1},
};

// Writes an entry and keeps its components in step.
void WriteDefinition(TIconCode code, const ShortString &text)
{
    const int bank = code / 1000, slot = code % 1000;
    if (!HasEntry(code))
        return;
    EntryOf(code).text = text;
    RedrawNamedIconBank(bank, slot);
    // Read back after the new text is stored, so the components get the new value and not the old
    // one.
    const ShortString value = IconEntryValue(EntryOf(code));
    const bool single = slot >= 136 && slot <= 143;
    for (const TComponentLink &link : ComponentLinks) {
        if (link.slot != slot)
            continue;
        // A single variable's whole value is its field 0.
        const ShortString field = single ? value : GetCommaField(value, link.sourceField);
        // This writes the target entry directly and does not come back to WriteDefinition, so
        // links that point both ways cannot loop.
        SetCompositeComponent(bank, link.target, link.targetField, field);
    }
}

// A number takes one cell per digit icon, so its length is that of the whole run; other icons take
// one cell.
int32_t LengthOfUse(int32_t position)
{
    return IsNumeralIcon(ProgramBuffer().at(position) & CodeMask) ? NumeralRunLength(position) : 1;
}

// Copies just the cells in use, up to count, so two copies compare equal only when the programs
// have the same length and words.
std::vector<TIconCode> ProgramCells()
{
    const TProgramBuffer &p = ProgramBuffer();
    return std::vector<TIconCode>(p.words.begin(), p.words.begin() + p.count);
}

} // namespace

// Replaces one comma-separated field of an entry's value and keeps its name and the other fields.
// With value 10,20,30,40, field 2 and text 99, the loop moves "10,20," to the result, 99 is added,
// and ",40" follows from the rest. A value that is too short is filled with empty fields: 10
// becomes 10,,99.
void SetCompositeComponent(int bank, int slot, int fieldIndex, const ShortString &text)
{
    if (!IsNamedIcon(bank, slot))
        return;
    TIconNameEntry &entry = Document().IconNames.entry(bank, slot);
    std::string value(IconEntryValue(entry).view());
    std::string result;
    for (int i = 0; i < fieldIndex; ++i) {
        const size_t comma = value.find(',');
        if (comma != std::string::npos) {
            result += value.substr(0, comma + 1);
            value.erase(0, comma + 1);
        } else {
            result += value + ",";
            value.clear();
        }
    }
    result += std::string(text.view());
    if (const size_t comma = value.find(','); comma != std::string::npos)
        result += value.substr(comma);
    // When every field is empty the commas are dropped along with the "=", leaving an entry with
    // just its name.
    if (result.find_first_not_of(',') == std::string::npos)
        result.clear();
    else
        result = "=" + result;
    entry.text = IconEntryName(entry) + std::string_view(result);
    RedrawNamedIconBank(bank, slot);
}

void ApplyVariableDefinition(const TVariableDefinition &d, const TReplaceQuestion &ask)
{
    const TIconCode oldCode = d.OldCode, newCode = d.NewCode;
    const int newBank = newCode / 1000;
    const bool numberMode = newCode == NumberKindCode;
    const bool oldIsNumber = IsNumeralIcon(oldCode);
    TProgramEditState &edit = ProgramEditState();
    TRenameUndo &undo = edit.RenameUndo;

    // The record must be taken before WriteDefinition below, which overwrites the entries saved
    // here.
    if (d.RecordUndo) {
        RenameUndoClear();
        undo.Active = true;
        // -2 stands for an old use that is no single icon; the undo then writes OldNumberText back
        // in its place.
        undo.OldCode = oldIsNumber || oldCode == PlaceholderOldCode ? -2 : oldCode;
        undo.OldNumberText = oldIsNumber ? d.NumberText : ShortString();
        undo.NewCode = newCode;
        undo.OldEntryOfOld = HasEntry(oldCode) ? EntryOf(oldCode).text : ShortString();
        undo.OldEntryOfNew = HasEntry(newCode) ? EntryOf(newCode).text : ShortString();
        // The next Undo takes this record: nothing older may undo first and move the cells
        // under its positions.
        edit.UndeleteCount = 0;
        edit.UninsertCount = 0;
        edit.Undo.Clear();
    }

    if (newBank > KeyConstantBank)
        WriteDefinition(newCode, d.Text);
    SetProgramModified(true);

    const TIconCode searchCode = oldIsNumber ? -2 : oldCode;
    const bool oldIsSingle = !oldIsNumber;
    const bool newIsSingle = !numberMode;
    // Replaces the use at position; false when the program has no room for it.
    auto replace = [&](int32_t position) -> int32_t {
        const int32_t oldLength = oldIsSingle ? 1 : NumeralRunLength(position);
        const int32_t newLength = newIsSingle ? 1 : d.Text.length();
        // Checked before anything is moved: with one free word left, turning one icon into the
        // number 125 needs two more, so the use stays as it is and no position is recorded.
        if (ProgramBuffer().count + newLength - oldLength > MaxProgramWords)
            return INT32_MIN;
        if (d.RecordUndo)
            RenameUndoAddPosition(position);
        int32_t at = position;
        return ReplaceAt(at, oldIsSingle, newCode, d.Text, newIsSingle);
    };
    const ShortString numberChars = oldIsNumber ? d.NumberText : ShortString();

    // This branch walks through the program for all uses in scope; the other one changes the
    // single use at Position. An old code of -1 takes neither and changes just the definition.
    if (oldCode > 0 && d.BeyondThis) {
        TValueSearchState state;
        int32_t position = 0;
        for (;;) {
            const int32_t found = FindNextValueOccurrence(searchCode, position, d.LabelValue, d.LabelKind,
                                                          d.WholeProgram, d.BeyondThis, d.IncludeLabels,
                                                          d.IncludeOthers, false, state, numberChars);
            if (found < 0)
                break;
            const int32_t delta = replace(found);
            // A replacement may change the length of the program, so the search position moves by
            // the same amount. INT32_MIN means nothing was replaced and must not be added.
            if (delta != INT32_MIN)
                position += delta;
        }
        SetSelection(0, 0);
        if (!d.WholeProgram) {
            // Local variables set in calls of a helper whose name is known only when the
            // program runs may belong to this helper: each is asked for.
            TValueSearchState pending;
            // The second pass starts again from the beginning with its own search state, since the
            // uses to be asked for may lie anywhere in the program.
            int32_t position2 = 0;
            bool all = false;
            for (;;) {
                const int32_t found = FindNextValueOccurrence(searchCode, position2, d.LabelValue, d.LabelKind,
                                                              false, false, d.IncludeLabels, d.IncludeOthers, true,
                                                              pending, numberChars);
                if (found < 0)
                    break;
                TReplaceAnswer answer = TReplaceAnswer::Yes;
                if (!all) {
                    // The use in question is selected, a number with all its digits, and scrolled
                    // into view before the question appears.
                    SetSelection(found, found + LengthOfUse(found));
                    MakeIndexVisible(found);
                    EditorServices().RepaintProgramView();
                    // With no question to ask, the pass stops here and leaves the uncertain uses
                    // alone.
                    answer = ask ? ask(found) : TReplaceAnswer::Cancel;
                }
                // Cancel ends the asking but does not take back what was already replaced, in this
                // pass or the first.
                if (answer == TReplaceAnswer::Cancel)
                    break;
                if (answer == TReplaceAnswer::No)
                    continue;
                all = all || answer == TReplaceAnswer::All;
                const int32_t delta = replace(found);
                if (delta != INT32_MIN)
                    position2 += delta;
                // The layout is brought up to date after each replacement, so the next question
                // shows the program as it now is.
                RecomputeProgramLayout();
                EditorServices().RepaintProgramView();
            }
            SetSelection(0, 0);
        }
    } else if (oldCode != -1 && d.Position >= 0 && d.Position < ProgramBuffer().count) {
        int32_t first = d.Position;
        const TProgramBuffer &p = ProgramBuffer();
        // Position may be on any digit of a number, so it goes back to the first: with digits in
        // cells 7 to 9 and Position 9, first becomes 7. Without this the leading digits would stay
        // behind. For other icons the loop does not move.
        while (first > 0 && IsNumeralIcon(p[first - 1] & CodeMask) && IsNumeralIcon(p[first] & CodeMask))
            --first;
        replace(first);
    }

    // The old entry is cleared only when the change covered the whole program and both roles; with
    // a narrower scope, remaining uses still need their name and value.
    if (oldCode > 0 && newCode > 0 && oldCode != newCode && oldCode / 1000 > KeyConstantBank &&
        newBank > KeyConstantBank && d.WholeProgram && d.IncludeLabels && d.IncludeOthers && HasEntry(oldCode)) {
        // Every use moved to the new icon: the old definition is free again.
        EntryOf(oldCode).text = ShortString();
        RedrawNamedIconBank(oldCode / 1000, oldCode % 1000);
    }

    // Taken after the last replacement, because UndoVariableDefinition compares it with the
    // program word for word.
    if (d.RecordUndo)
        undo.ProgramAfter = ProgramCells();
    RecomputeProgramLayout();
    EditorServices().RepaintProgramView();
}

// Holds the function that opens the dialog. It is returned by reference so that the dialog's side
// can install it; until then EditVariableDefinition returns false.
std::function<bool(int32_t index)> &VariableDefinitionDialog()
{
    static std::function<bool(int32_t index)> dialog;
    return dialog;
}

bool EditVariableDefinition(int32_t index)
{
    const std::function<bool(int32_t)> &dialog = VariableDefinitionDialog();
    return dialog ? dialog(index) : false;
}

bool UndoVariableDefinition()
{
    TRenameUndo &undo = ProgramEditState().RenameUndo;
    if (!undo.Active)
        return false;
    if (undo.ProgramAfter != ProgramCells()) {
        // Another change moved the cells the record points at: writing the old words back
        // there would damage the program.
        RenameUndoClear();
        return false;
    }
    const TRenameUndo saved = undo;
    auto restoreEntry = [](TIconCode code, const ShortString &text) {
        if (!HasEntry(code))
            return;
        TVariableDefinition d;
        // With no old code and no position, ApplyVariableDefinition writes the entry and its
        // components and replaces no uses. RecordUndo is off so that the record being undone is
        // not overwritten.
        d.OldCode = -1;
        d.NewCode = code;
        d.Position = -1;
        d.RecordUndo = false;
        d.IncludeOthers = d.IncludeLabels = false;
        d.Text = text;
        ApplyVariableDefinition(d);
    };
    // The old icon is restored second, so when the two are linked, as slots 136 and 144 of one
    // bank are, its own entry has the last word.
    restoreEntry(saved.NewCode, saved.OldEntryOfNew);
    restoreEntry(saved.OldCode, saved.OldEntryOfOld);
    if (saved.OldCode != -1) {
        // The roles are swapped against the replacement: what stands in the program now is the new
        // icon or number, and the old one is written over it.
        const bool nowSingle = saved.NewCode != NumberKindCode;
        const bool oldSingle = saved.OldCode != -2;
        for (int32_t position : saved.Positions) {
            int32_t at = position;
            ReplaceAt(at, nowSingle, saved.OldCode, saved.OldNumberText, oldSingle);
        }
    }
    // The record serves once; a second call finds it inactive and returns false.
    RenameUndoClear();
    SetProgramModified(true);
    RecomputeProgramLayout();
    EditorServices().RepaintProgramView();
    return true;
}

} // namespace tamrie
