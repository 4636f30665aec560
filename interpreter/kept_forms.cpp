/*
 * Makes, serves and drops the table that maps each program position to a statement's kept form.
 * KeptEntryAtSlow has MakeTable build it anew when the program's revision has changed, and
 * DropKeptForms releases it.
 */
#include "interpreter/kept_forms.h"

#include <new>

#include "core/document.h"
#include "core/program_buffer.h"

namespace tamrie {

namespace {

// The table made for the program as it stands: one entry a word, none tried.
bool MakeTable(TKeptForms &forms, uint32_t revision)
{
    const int32_t count = ProgramBuffer().count;
    // Set even if the allocation below fails, so that the same revision is then answered by
    // unavailable and not tried again at each statement.
    forms.made = true;
    forms.revision = revision;
    // Table entries hold indexes into these lists, so the lists are emptied together with the
    // table.
    forms.heads.clear();
    forms.assignments.clear();
    forms.ifs.clear();
    forms.elses.clear();
    forms.calls.clear();
    forms.elements.clear();
    forms.repeats.clear();
    // Cleared before the assignment below, which may throw or move the storage this points into.
    forms.entries = nullptr;
    forms.entryCount = 0;
    try {
        forms.at.assign(static_cast<size_t>(count > 0 ? count : 0), 0u);
    } catch (const std::bad_alloc &) {
        forms.at.clear();
        forms.unavailable = true;
        return false;
    }
    forms.unavailable = false;
    forms.entries = forms.at.data();
    forms.entryCount = static_cast<uint32_t>(forms.at.size());
    return true;
}

} // namespace

uint32_t *KeptEntryAtSlow(int32_t pos, TKeptKind kind)
{
    TKeptForms &forms = KeptForms();
    if (!forms.on[static_cast<size_t>(kind)])
        return nullptr;
    const uint32_t revision = Document().ProgramRevision;
    if ((!forms.made || forms.revision != revision) && !MakeTable(forms, revision))
        return nullptr;
    if (forms.unavailable || pos < 0 || static_cast<size_t>(pos) >= forms.at.size())
        return nullptr;
    return &forms.at[static_cast<size_t>(pos)];
}

void DropKeptForms()
{
    TKeptForms &forms = KeptForms();
    forms.made = false;
    forms.unavailable = false;
    forms.entries = nullptr;
    forms.entryCount = 0;
    // Swapping with an empty vector gives the memory back, which clear would not promise.
    std::vector<uint32_t>().swap(forms.at);
    std::vector<TLoopHeadForm>().swap(forms.heads);
    std::vector<TKeptAssignmentForm>().swap(forms.assignments);
    std::vector<TKeptIf>().swap(forms.ifs);
    std::vector<TKeptElse>().swap(forms.elses);
    std::vector<TKeptHelperCall>().swap(forms.calls);
    std::vector<TKeptElementAssignment>().swap(forms.elements);
    std::vector<TKeptRepeatStart>().swap(forms.repeats);
}

} // namespace tamrie
