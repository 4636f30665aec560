// The rules of the macro definition dialog: the twelve offered elements, the macro strip that
// starts with the command itself, and the mapping between the codes a macro stores and the
// icons the dialog shows for them (a placeholder has a picture of its own).
#pragma once

#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <vector>

#include "core/program_buffer.h"

namespace tamrie {

class tMacros;

inline constexpr int MacroStripCapacity = 12;
inline constexpr int MacroOfferedCount = 12;

TIconCode MacroDisplayCode(TIconCode stored);
TIconCode MacroStoredCode(TIconCode shown);

class TMacroDefinitionModel {
public:
    // The strip of (code, flag): the command, then its macro's codes while there is room.
    void Start(tMacros &macros, TIconCode code, uint8_t flag);
    // The offered element i is appended; false when it does not exist or the strip is full.
    bool Offer(int i);
    // Removes the last element, never the command.
    bool Back();
    // OK: the macro of the command becomes the strip after the command.
    void Confirm(tMacros &macros) const;

    static const std::vector<TIconCode> &Offered();
    const std::vector<TIconCode> &Strip() const { return strip_; }
    bool AlwaysComplete = false;

private:
    std::vector<TIconCode> strip_;
    uint8_t flag_ = 0;
};

} // namespace tamrie
