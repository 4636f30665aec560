/*
 * Runs media statements on numbered channels and keeps their repetitions going.
 * ExecuteMediaStatement reads the arguments and either starts a channel through StartMediaChannel
 * or, for a negative number, sends it a command. The state shared by these routines is one
 * TMediaRepeat per channel, holding the cell and the plays still due. When the device reports the
 * end of a channel, MediaChannelEnded lowers that count and plays the cell again, and a waiting
 * MediaChannelCommand watches the same count. AttachMediaDevice must therefore have set the
 * notification before repetitions or waits can run down.
 */
#include "interpreter/media_channels.h"

#include <climits>
#include <string>

#include "core/interfaces/media_device.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/resource_table.h"
#include "core/settings.h"
#include "core/shared_helpers.h"
#include "interpreter/run_errors.h"
#include "interpreter/lookups.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "interpreter/file_arguments.h"
#include "interpreter/step_loop.h"
#include "interpreter/token_reader.h"
#include "interpreter/waits.h"
#include "core/token_state.h"
#include "runtime/argument_readers.h"
#include "runtime/media_launcher.h"
#include "runtime/media_video.h"

namespace tamrie {

namespace {

bool ValidChannel(int32_t channel) { return channel >= 0 && channel < MediaChannelCount; }

// Indexes without a check: the channel must have passed ValidChannel or come from a loop up to
// MediaChannelCount.
TMediaRepeat &RepeatOf(int32_t channel) { return MediaChannelState().MediaRepeats[static_cast<std::size_t>(channel)]; }

} // namespace

// With the counts at 0 a channel that ends is not played again; what is playing now is not stopped
// here.
void ResetMediaRepeats()
{
    for (TMediaRepeat &r : MediaChannelState().MediaRepeats) {
        r.count = 0;
        r.heldByPause = false;
    }
}

void PauseMediaChannels(bool paused)
{
    TMediaDevice &device = MediaDevice();
    for (int32_t channel = 0; channel < MediaChannelCount; ++channel) {
        TMediaRepeat &r = RepeatOf(channel);
        // A channel that was already paused is not marked, so the end of the general pause does
        // not resume it against the program's own pause command.
        if (paused && device.MediaChannelOpen(channel) && !device.MediaChannelPaused(channel)) {
            device.PauseMediaChannel(channel);
            r.heldByPause = true;
        } else if (!paused && r.heldByPause) {
            // The mark is dropped even if the channel was closed or resumed in the meantime, so it
            // cannot act on a later pause.
            r.heldByPause = false;
            if (device.MediaChannelOpen(channel) && device.MediaChannelPaused(channel))
                device.ResumeMediaChannel(channel);
        }
    }
}

void AttachMediaDevice()
{
    MediaDevice().ResetMediaChannels();
    MediaDevice().SetChannelEndNotification([](int32_t channel) { MediaChannelEnded(channel); });
    ResetLauncherState();
}

void DetachMediaDevice()
{
    // The counts go first, so an end reported while the channels are being stopped cannot start a
    // cell again.
    ResetMediaRepeats();
    for (int32_t channel = 0; channel < MediaChannelCount; ++channel)
        MediaDevice().StopMediaChannel(channel);
    MediaDevice().SetChannelEndNotification(nullptr);
    ReleaseVideoDevice();
}

int32_t StartMediaChannel(int32_t channel, const ShortString &cell, int32_t repeats)
{
    // Gives 0, the same as success, so callers raise no error when sounds are switched off.
    if (!Settings().ProgramSounds || !ValidChannel(channel))
        return 0;
    if (repeats <= 0) {
        MediaDevice().StopMediaChannel(channel);
        return 0;
    }
    TMediaRepeat &r = RepeatOf(channel);
    // An end of the previous cell reported during PlayMediaCell then finds no repetitions and does
    // not restart it.
    r.count = 0;
    const int32_t result = MediaDevice().PlayMediaCell(channel, cell);
    // Only a cell that plays is repeated or waited for: with no device the repetitions would
    // never run down and a wait for the channel would never end.
    r.count = result == 0 ? repeats : 0;
    r.cell = cell;
    return result;
}

ShortString CdTrackCell(int32_t track) { return ShortString(std::to_string(track)); }

// op -2 waits for the repetitions to finish, -1 stops the channel, and other values switch between
// pause and resume. With sounds off a wait returns at once.
void MediaChannelCommand(int32_t channel, int32_t op)
{
    if (!Settings().ProgramSounds || !ValidChannel(channel))
        return;
    TMediaRepeat &r = RepeatOf(channel);
    if (op == -2) {
        // An endless count is not lowered by MediaChannelEnded, so this wait would not finish by
        // itself in an unattended run.
        if (r.count == EndlessRepeats && RunFlags().UnattendedMode)
            RaiseNeedsPerson();
        FlushScene();
        RunHost().WaitUntil([&r] { return r.count <= 0 || !RunFlags().RunActive; });
        // Without a window nothing can lower the count: that ends the wait as a stop would.
        if (!RunFlags().RunActive || r.count > 0)
            throw ERunAborted();
        MediaDevice().StopMediaChannel(channel);
    } else if (op == -1) {
        // Cleared before the stop, so that an end notification cannot play the cell again.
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
    // The count includes the play that has just ended: 3 becomes 2 and 1, with a new play each
    // time, then 0, which makes three plays in total.
    if (r.count != EndlessRepeats)
        --r.count;
    // A cell that no longer plays drops its remaining repetitions, which also releases a wait on
    // this channel.
    if (r.count > 0 && MediaDevice().PlayMediaCell(channel, r.cell) != 0)
        r.count = 0;
}

bool IsMediaChannelOpen(int32_t channel) { return ValidChannel(channel) && MediaDevice().MediaChannelOpen(channel); }

void ReadMediaNumberArgument(int32_t &value, int32_t defaultValue)
{
    FetchToken();
    const bool minus = AcceptToken(MinusOp);
    ReadOptionalIntArg(0, value, defaultValue);
    // The sign applies to the default too: a lone minus with default 1 gives -1, the stop command.
    // INT_MIN has no positive counterpart in int32_t, and negating it would overflow.
    if (minus)
        value = value == INT_MIN ? INT_MAX : -value;
}

void ExecuteMediaStatement(int32_t channel, int32_t repetitions)
{
    if (channel == 2) {
        int32_t track = 1;
        ReadMediaNumberArgument(track, 1);
        if (track < 0) {
            MediaChannelCommand(2, track);
        } else if (track == 0) {
            RaiseCodedError(20);
        } else if (track <= 100) {
            // Tracks count from 1 in the statement and from 0 in the cell, so track 1 is played as
            // "0". Numbers above 100 start nothing and raise nothing.
            const int32_t r = StartMediaChannel(2, CdTrackCell(track - 1), repetitions);
            if (r == 1)
                throw EMediaError(TUiText{2224});
            if (r == 3)
                throw EMediaError(TUiText{2223});
        }
    } else {
        FetchToken();
        THeapShortString cell;
        bool owned = false;
        int32_t row = 1;
        // With a named file row keeps its 1, which takes the statement past the command and range
        // checks below to the playing branch.
        if (TokenState().TokenClass == TokenText) {
            // The named file is the cell itself; the range numbers may follow it.
            std::optional<ShortString> &named = RunState().NamedFileEntry;
            SetNamedFileEntry(named);
            cell = NewShortString(named ? *named : ShortString());
            owned = true;
        } else {
            ReadMediaNumberArgument(row, 1);
        }
        if (row < 0) {
            MediaChannelCommand(channel, row);
        } else if (row == 0 || row > 200) {
            RaiseCodedError(20);
        } else {
            if (!owned) {
                cell = NewShortString(CellText(Document().ResourceTable, channel == 0 ? ColumnWave : ColumnMidi, row - 1));
                owned = true;
            }
            ReadMediaRangeArgs(cell, owned);
            const ShortString played = cell ? *cell : ShortString();
            const int32_t r = StartMediaChannel(channel, played, repetitions);
            if (r == 1) {
                ShortString name;
                int32_t from = -1, to = -1;
                // The cell may carry range numbers besides the file, so it is taken apart to
                // report the name alone.
                ParseMediaCell(played, from, to, name);
                throw EMediaFileNotFound(name.str());
            }
            if (r == 2)
                throw EMediaFileNotFound(std::string_view());
            if (r == 3)
                throw EMediaError(TUiText{2223});
        }
    }
    ResetStepTime();
    ScheduleNextStep();
}

} // namespace tamrie
