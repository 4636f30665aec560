// The program editor's macros: a sequence of up to 255 icons attached to a command code, put
// into the program after that command whenever it is inserted as a new icon. The store lives
// as long as the editor; macros are defined by the macro dialog. An icon whose item number is
// 0 asks for a choice in the item window; a literal or a text comment waits while its text is
// typed in place. The windows take part through TMacroHooks; without them such an icon ends
// the playing.
#pragma once

#include <array>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <functional>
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

// What playing needs from the windows.
struct TMacroHooks {
    // The item window, modal, on a bank (its Tag convention: bank + 1, + 65536 for the value
    // banks): the chosen code, -1 for nothing, PreparedDragTag for a bank command prepared in
    // the insertion buffer.
    std::function<int32_t(int32_t tag)> ChooseItem;
    // The in-place editor opens on the new text word at index (after the housekeeping tick).
    // False when it could not open; the macro then goes on at once.
    std::function<bool(int32_t index)> BeginTextEdit;
    // The definition of the value icon at index (a new or unnamed one).
    std::function<void(int32_t index)> EditDefinition;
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
    // A text is being typed: the macro waits where it is.
    void Pause();
    // After a cancelled choice: go on when the macro always completes, else stop.
    void ResumeOrStop();
    // The text it waited for was committed: it goes on after that word, unless the program
    // changed under it meanwhile (the place it would insert at means nothing any more).
    void Resume();
    void Stop();
    bool Playing() const { return playing_ && current_; }
    bool Paused() const { return current_ && !playing_; }

    TMacroHooks Hooks;

private:
    void Step();

    std::list<TMacroNode> nodes_;
    TMacroNode *current_ = nullptr;
    bool playing_ = false;
    int index_ = 0;
    int32_t lastPosition_ = 0;
    int32_t firstPosition_ = 0;
    // The program as it was when the macro paused.
    int32_t pausedCount_ = -1;
    TIconCode pausedCode_ = 0;
    // The banks the item window opened on last (-1: not yet).
    int32_t lastItemBank_ = -1;
    int32_t lastValueBank_ = -1;
};

tMacros &Macros();

} // namespace tamrie
