// The program editor's macros: a sequence of up to 255 icons attached to a command code, put
// into the program after that command whenever it is inserted as a new icon. The store lives
// as long as the editor; macros are defined by the macro dialog. An icon whose item number is
// 0 (a choice in the item window) or a text to type ends the playing until those windows can
// take part.
#pragma once

#include <array>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <list>

#include "core/program_buffer.h"

namespace tamrie {

struct TMacroNode {
    TIconCode Code = 0;
    uint8_t Flag = 0;
    // Bit 0: go on after a cancelled choice.
    int32_t Options = 0;
    std::array<TIconCode, 256> Codes{};
    uint8_t Count = 0;
};

class tMacros {
public:
    // Creates the macro of (code, flag) or overwrites it; at most 255 codes are kept.
    void Define(TIconCode code, uint8_t flag, const TIconCode *codes, int count, int32_t options);
    TMacroNode *Find(TIconCode code, uint8_t flag);
    void Clear();

    // The macro of the command just inserted at position, when it has one, is played after it.
    void Start(TIconCode code, uint8_t flag, int32_t position);
    void Play();
    void Pause() { playing_ = false; }
    void ResumeOrStop();
    void Stop();
    bool Playing() const { return playing_ && current_; }

private:
    void Step();

    std::list<TMacroNode> nodes_;
    TMacroNode *current_ = nullptr;
    bool playing_ = false;
    int index_ = 0;
    int32_t lastPosition_ = 0;
    int32_t firstPosition_ = 0;
};

tMacros &Macros();

} // namespace tamrie
