// The run's three media channels as the program uses them: 0 WAVE sounds, 1 MIDI music, 2 CD
// audio. A channel plays a resource-table cell a number of times; the device's end notice
// plays it again while repetitions are left, and a statement can wait until the channel has
// played out. The device itself (core/interfaces/media_device.h) opens and plays.
#pragma once

#include <array>
#include <cstdint>

#include "platform/short_string.h"
#include "platform/state.h"

namespace tamrie {

inline constexpr int32_t MediaChannelCount = 3;
// Repetitions that never run out.
inline constexpr int32_t EndlessRepeats = 2147483647;

struct TMediaRepeat {
    // Plays still to come; EndlessRepeats for ever.
    int32_t count = 0;
    // The cell being played (for CD audio the 0-based track number as digits).
    ShortString cell;
    // Paused by the run window's pause, not by the program: the pause's end resumes it.
    bool heldByPause = false;
};

struct TMediaChannelState {
    std::array<TMediaRepeat, MediaChannelCount> MediaRepeats{};
};

inline TMediaChannelState &MediaChannelState() { return Current<TMediaChannelState>(); }

// Run start: the device's channels marked closed and their end notices routed to the run's
// repeats. Run end: no repetitions, every channel stopped, the notices no longer routed, the
// video closed.
void AttachMediaDevice();
void DetachMediaDevice();

// Plays cell on the channel `repeats` times. 0 when it plays, when program sounds are off (then
// nothing happens) or when repeats <= 0 (the channel is stopped); otherwise the device's answer:
// 1 file missing or CD track not found, 2 no cell, 3 no device. A cell that did not play keeps
// no repetitions, so nothing waits for it.
int32_t StartMediaChannel(int32_t channel, const ShortString &cell, int32_t repeats);
// The cell text that names CD track `track` (0-based).
ShortString CdTrackCell(int32_t track);
// op -2: waits until the channel has played out (ERunAborted when the run stops meanwhile), then
// stops it; -1: no more repetitions, the channel stopped; otherwise pause or resume. Nothing
// while program sounds are off.
void MediaChannelCommand(int32_t channel, int32_t op);
// The run window's pause: down pauses every channel that plays; up resumes those it paused
// and leaves alone the ones the program paused itself.
void PauseMediaChannels(bool paused);
void ResetMediaRepeats();
// The device's end notice for a channel: one repetition less, and the cell again while any are
// left. A replay that fails ends the repetitions.
void MediaChannelEnded(int32_t channel);
// The channel is open (its device is playing or paused).
bool IsMediaChannelOpen(int32_t channel);

// The number after a media command, RunPos on it: a minus icon in front of it makes it
// negative (the statement's text and its skipping read "WAVE - 1" as "WAVE -1"); without a
// number the default, negated after a minus.
void ReadMediaNumberArgument(int32_t &value, int32_t defaultValue);
// The WAVE (0), MIDI (1) or CD (2) statement, RunPos behind its command: a file name (WAVE and
// MIDI) or a row, or a track, with its optional range, played `repetitions` times; a negative
// number stops (-1), waits for the end (-2) or pauses and resumes the channel.
void ExecuteMediaStatement(int32_t channel, int32_t repetitions);

} // namespace tamrie
