// Defining or renaming a value icon across the program: the new definition goes into the
// icon-name table (the components of points and areas follow their coordinate variables), the
// chosen uses of the old icon in the program become the new one, and the rename undo record
// keeps what was done, so one Undo takes the whole change back.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <functional>

#include "core/command_codes.h"
#include "core/program_buffer.h"
#include "language/exp_tree.h"
#include "platform/short_string.h"

namespace tamrie {

// The code of the number kind: the answer is the digits of a number, not an icon.
inline constexpr TIconCode NumberKindCode = KbdEmptyQueue;
// The code a placeholder command icon is given as its old code.
inline constexpr TIconCode PlaceholderOldCode = -3;

enum class TReplaceAnswer { Yes, All, No, Cancel };
// Asked for each use of the confirming pass, after the use was selected and shown.
using TReplaceQuestion = std::function<TReplaceAnswer(int32_t position)>;

struct TVariableDefinition {
    // The icon that was there: a code, PlaceholderOldCode for a placeholder, -1 for an icon
    // that is not in the program.
    TIconCode OldCode = -1;
    TIconCode NewCode = -1; // NumberKindCode: Text is a number to write with digit icons
    int32_t Position = -1;
    bool RecordUndo = true;
    // Which uses change: by role, and by scope (beyondThis without wholeProgram: the helper
    // LabelValue/LabelKind).
    bool IncludeOthers = true;
    bool IncludeLabels = true;
    bool BeyondThis = false;
    bool WholeProgram = false;
    // The new entry "name=value" (or the number's characters).
    ShortString Text;
    TValueKind LabelKind = KindInteger;
    int32_t LabelValue = -1;
    // The characters of the number the old icon is part of (empty when it is no number).
    ShortString NumberText;
};

void ApplyVariableDefinition(const TVariableDefinition &definition, const TReplaceQuestion &ask = {});

// Field fieldIndex (from 0) of the value of entry (bank, slot) becomes text; missing fields in
// front of it stay empty. The bank picture follows.
void SetCompositeComponent(int bank, int slot, int fieldIndex, const ShortString &text);

// Opens the value icon dialog on the icon at program position index (a negative index: the
// icon with code -index, not in the program) and applies its answer; a cancelled new icon
// leaves the program again. The editor's icon commands, the drop of a value icon, macros and
// the item window call it. False when cancelled, and without a dialog (the engine alone, the
// unattended mode), where nothing opens.
bool EditVariableDefinition(int32_t index);
// The dialog EditVariableDefinition runs; the dialog installs itself here.
std::function<bool(int32_t index)> &VariableDefinitionDialog();

// Undoes the last definition when its record is pending and the program is as it left it;
// false (and the record cleared) otherwise.
bool UndoVariableDefinition();

} // namespace tamrie
