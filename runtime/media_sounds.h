// The character's six sounds: 1 walking, 2 turning, 3 conjuring, 4 bumping into the edge,
// 5 hiding, 6 unhiding. They are the files TAMRIE.w00 to TAMRIE.w05 of the program folder and
// play on the WAVE channel while the character-sounds switch is on (a run switches it off).
#pragma once

#include <array>
#include <cstdint>

#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

inline constexpr int CharacterSoundCount = 6;

class tTamSounds {
public:
    // The file names in the program folder as it is now.
    tTamSounds();

    // index 1..6 plays that sound once, after stopping the one before (or a sound that repeats
    // on the WAVE channel); 0 stops a sound that repeats there. Nothing while the switch is off
    // or when index is the current sound.
    void Play(uint8_t index);

    // The character-sounds switch: the main window's sound option sets it, a run clears it.
    bool SoundsOn = false;
    // The sound played last (0 none).
    uint8_t CurrentSound = 0;
    std::array<ShortString, CharacterSoundCount> FileNames;
};

// The one instance of the program.
inline tTamSounds &TamSounds() { return Current<tTamSounds>(); }

} // namespace tamrie
