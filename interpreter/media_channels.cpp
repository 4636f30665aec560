#include "interpreter/media_channels.h"

#include <string>

#include "core/neighbours/media_device.h"
#include "core/neighbours/run_host.h"
#include "core/neighbours/shared_flags.h"
#include "core/settings.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/waits.h"
#include "runtime/media_launcher.h"
#include "runtime/media_video.h"

namespace tamrie {

namespace {

bool ValidChannel(int32_t channel) { return channel >= 0 && channel < MediaChannelCount; }

TMediaRepeat &RepeatOf(int32_t channel) { return MediaChannelState().MediaRepeats[static_cast<std::size_t>(channel)]; }

} // namespace

void ResetMediaRepeats()
{
    for (TMediaRepeat &r : MediaChannelState().MediaRepeats)
        r.count = 0;
}

void InitMediaRunState()
{
    ResetMediaRepeats();
    MediaDevice().ResetMediaChannels();
    MediaDevice().SetChannelEndNotification([](int32_t channel) { MediaChannelEnded(channel); });
    ResetLauncherState();
}

void FreeMediaRunState()
{
    ResetMediaRepeats();
    for (int32_t channel = 0; channel < MediaChannelCount; ++channel)
        MediaDevice().StopMediaChannel(channel);
    MediaDevice().SetChannelEndNotification(nullptr);
    FreeVideoRunState();
}

int32_t StartMediaChannel(int32_t channel, const ShortString &cell, int32_t repeats)
{
    if (!Settings().ProgramSounds || !ValidChannel(channel))
        return 0;
    if (repeats <= 0) {
        MediaDevice().StopMediaChannel(channel);
        return 0;
    }
    TMediaRepeat &r = RepeatOf(channel);
    r.count = 0;
    const int32_t result = MediaDevice().PlayMediaCell(channel, cell);
    // Only a cell that plays is repeated or waited for: with no device the repetitions would
    // never run down and a wait for the channel would never end.
    r.count = result == 0 ? repeats : 0;
    r.cell = cell;
    return result;
}

ShortString CdTrackCell(int32_t track) { return ShortString(std::to_string(track)); }

void MediaChannelCommand(int32_t channel, int32_t op)
{
    if (!Settings().ProgramSounds || !ValidChannel(channel))
        return;
    TMediaRepeat &r = RepeatOf(channel);
    if (op == -2) {
        if (r.count == EndlessRepeats && RunFlags().UnattendedMode)
            RaiseNeedsPerson();
        FlushScene();
        RunHost().WaitUntil([&r] { return r.count <= 0 || !RunFlags().RunActive; });
        // Without a window nothing can lower the count: that ends the wait as a stop would.
        if (!RunFlags().RunActive || r.count > 0)
            throw ERunAborted();
        MediaDevice().StopMediaChannel(channel);
    } else if (op == -1) {
        r.count = 0;
        MediaDevice().StopMediaChannel(channel);
    } else if (MediaDevice().MediaChannelPaused(channel)) {
        MediaDevice().ResumeMediaChannel(channel);
    } else {
        MediaDevice().PauseMediaChannel(channel);
    }
}

void MediaChannelEnded(int32_t channel)
{
    if (!ValidChannel(channel) || !RunFlags().RunActive)
        return;
    TMediaRepeat &r = RepeatOf(channel);
    if (r.count <= 0)
        return;
    if (r.count != EndlessRepeats)
        --r.count;
    if (r.count > 0 && MediaDevice().PlayMediaCell(channel, r.cell) != 0)
        r.count = 0;
}

bool IsMediaChannelOpen(int32_t channel) { return ValidChannel(channel) && MediaDevice().MediaChannelOpen(channel); }

} // namespace tamrie
