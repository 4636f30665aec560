/*
 * Plays numbered sound files on media channel 0, one current sound at a time. The constructor
 * builds the file names once, and Play compares the wanted index with CurrentSound to decide
 * whether to stop, start or leave the channel alone.
 */
#include "runtime/media_sounds.h"

#include "interpreter/media_channels.h"
#include "platform/app_paths.h"
#include "platform/file_system.h"

namespace tamrie {

tTamSounds::tTamSounds()
{
    const ShortString folder = ProgramFolderShort();
    for (int i = 0; i < CharacterSoundCount; ++i) {
        ShortString name = folder;
        name += ShortString("TAMRIE.w0");
        name += static_cast<char>('0' + i);
        FileNames[static_cast<std::size_t>(i)] = name;
    }
}

void tTamSounds::Play(uint8_t index)
{
    if (!SoundsOn || index == CurrentSound)
        return;
    const bool repeating = MediaChannelState().MediaRepeats[0].count > 0;
    if (index >= 1 && index <= CharacterSoundCount) {
        if (CurrentSound != 0 || repeating)
            MediaChannelCommand(0, -1);
        // Indexes start at 1 because 0 means no sound: index 1 plays the name ending in "w00".
        const ShortString &file = FileNames[static_cast<std::size_t>(index - 1)];
        if (FileExistsShort(file)) {
            ShortString cell("\"");
            cell += file;
            cell += '"';
            StartMediaChannel(0, cell, 1);
        }
    } else if (index == 0 && repeating) {
        MediaChannelCommand(0, -1);
    }
    // Recorded even when the file is missing, so repeated calls with the same index return early.
    CurrentSound = index;
}

} // namespace tamrie
