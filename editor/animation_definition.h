// An animated item's definition in the program and the animator's sequence: the definition
// read into a sequence preset for the animator, and the animator's result written back as the
// commands of a definition. The two are each other's inverse for every definition the writer
// produces, so opening a definition and using the animator's result unchanged gives back the
// same cells.
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <vector>

#include "core/program_buffer.h"
#include "paint/sequence.h"
#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

struct TAnimationDefinition {
    TSequence Preset;
    int32_t Bank = 0;   // the bank of the items
    int32_t Number = 1; // the animated item's number
    // The cells the animator's result replaces: from after the block begin to the last cell read.
    int32_t First = -1;
    int32_t Last = -1;
};

// Reads the definition whose 200061 stands at index. False when index holds no definition.
bool ReadAnimationDefinition(int32_t index, TAnimationDefinition &definition);

// The animated item edited last and the bank and range of items its preset had: a definition
// of the same item that names no items opens on that range again.
struct TAnimationPresetState {
    int32_t Number = -1;
    int32_t Bank = 0;
    int32_t FirstItem = 0;
    int32_t LastItem = 0;
};

inline TAnimationPresetState &AnimationPresetState() { return Current<TAnimationPresetState>(); }

// The definition at index read as the animator's preset: as ReadAnimationDefinition, with the
// bank and range of the last preset kept for the same animated item when the definition names
// no items, and reset to 0 for another item. The item and its range are remembered.
bool ReadAnimationPreset(int32_t index, TAnimationDefinition &definition);

// The commands of a sequence of items of bank; withDefinition puts 200061 in front (a new
// definition that the user drags into the program).
std::vector<TIconCode> SequenceCommands(const TSequence &sequence, int32_t bank, bool withDefinition);

enum class TSequenceResult {
    Replaced, // the edited statement's cells became the commands, one Undo takes them back
    Prepared, // the commands wait in the insertion buffer, to be dragged into the program
    Refused,  // the program has no room for them; nothing changed
};

// The animator's result for items of the editor's file: the cells first..last of the statement
// it was opened from are replaced (first < 0: none, a new definition is prepared). A statement
// longer than one undo record can hold is left alone and the commands are prepared instead.
TSequenceResult ApplySequenceResult(const ShortString &fileName, const TSequence &sequence, int32_t first,
                                    int32_t last);

// The bank of the items from the picture editor's file name: the last two digits of a
// four-character extension, + 100 for "C"; 0 otherwise.
int32_t SequenceBankOfFile(const ShortString &fileName);

} // namespace tamrie
