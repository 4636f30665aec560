// The media channels and the recording, built once on the device's primitives (Open, Play,
// Stop, ...), so the Qt backends, the "no device" backend and test devices behave alike.
#include "core/interfaces/media_device.h"

#include <QTimer>
#include <cstdlib>

#include "core/resource_table.h"
#include "core/settings.h"
#include "interpreter/file_arguments.h"
#include "interpreter/run_start.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "runtime/media_wave.h"

namespace tamrie {

namespace {

// The CD track number a channel-2 cell holds; -1 when it holds none.
int32_t CellTrack(const ShortString &cell)
{
    int32_t track = 0;
    bool any = false;
    for (int i = 0; i < cell.length(); ++i) {
        const unsigned char c = static_cast<unsigned char>(cell[i]);
        if (c == ' ' && !any)
            continue;
        if (c < '0' || c > '9')
            break;
        any = true;
        if (track > 100000)
            return -1;
        track = track * 10 + (c - '0');
    }
    return any ? track : -1;
}

} // namespace

TMediaDevice::TMediaChannel *TMediaDevice::channelAt(int32_t channel)
{
    return channel >= 0 && channel < 3 ? &channels_[static_cast<std::size_t>(channel)] : nullptr;
}

const TMediaDevice::TMediaChannel *TMediaDevice::channelAt(int32_t channel) const
{
    return channel >= 0 && channel < 3 ? &channels_[static_cast<std::size_t>(channel)] : nullptr;
}

void TMediaDevice::NotifyEnded(TMediaId id)
{
    if (id == NoMedia)
        return;
    if (endNotification_)
        endNotification_(id);
    for (int32_t c = 0; c < 3; ++c) {
        if (channels_[static_cast<std::size_t>(c)].open && channels_[static_cast<std::size_t>(c)].device == id) {
            NotifyChannelEnded(c);
            break;
        }
    }
}

void TMediaDevice::PostChannelEnded(int32_t channel)
{
    // The device may be gone when the event loop comes round: the notice is then dropped.
    QTimer::singleShot(0, [this, alive = std::weak_ptr<int>(alive_), channel] {
        if (!alive.expired())
            NotifyChannelEnded(channel);
    });
}

int32_t TMediaDevice::PlayMediaCell(int32_t channel, const ShortString &cell)
{
    if (!Settings().ProgramSounds)
        return 0;
    TMediaChannel *ch = channelAt(channel);
    if (!ch)
        return 3;
    // Whatever fails below, the channel's end notice still comes.
    auto failed = [this, channel](int32_t result) {
        PostChannelEnded(channel);
        return result;
    };

    if (channel == 2) {
        StopMediaChannel(2);
        const TMediaId id = Open(TMediaKind::CdAudio, QString());
        if (id == NoMedia)
            return failed(3);
        *ch = TMediaChannel{1, 0, id};
        const int32_t track = CellTrack(cell);
        const int32_t first = track < 0 ? -1 : TrackPositionMs(id, track + 1);
        if (first < 0)
            return failed(1);
        // The next track's start ends this one; the last track plays to the end of the disc.
        const int32_t next = TrackPositionMs(id, track + 2);
        if (!Play(id, first, next >= 0 ? next : -1))
            return failed(3);
        return 0;
    }

    if (cell.empty())
        return failed(2);
    int32_t from = -1;
    int32_t to = -1;
    ShortString name;
    ParseMediaCell(cell, from, to, name);
    ShortString expanded;
    StripQuotes(ExpandPathArgument(name, true), expanded);
    if (name.empty() || !FileExistsShort(expanded))
        return failed(1);

    StopMediaChannel(channel);
    const TMediaId id = Open(channel == 0 ? TMediaKind::Wave : TMediaKind::Midi, ResolvePath(expanded));
    if (id == NoMedia)
        return failed(3);
    *ch = TMediaChannel{1, 0, id};
    if (from > 0 || to > 0) {
        const int32_t length = LengthMs(id);
        if (length < 0)
            return failed(3);
        if (to > length)
            to = length;
    }
    if (!Play(id, from > 0 ? from : -1, to > 0 ? to : -1))
        return failed(3);
    return 0;
}

void TMediaDevice::StopMediaChannel(int32_t channel)
{
    TMediaChannel *ch = channelAt(channel);
    if (!Settings().ProgramSounds || !ch || !ch->open)
        return;
    const TMediaId id = ch->device;
    if (recording_ && channel == 0) {
        Stop(id);
        return;
    }
    // Closed before the device hears of it, so its end notice finds no channel to replay.
    *ch = TMediaChannel();
    Stop(id);
    Close(id);
}

void TMediaDevice::PauseMediaChannel(int32_t channel)
{
    TMediaChannel *ch = channelAt(channel);
    if (!Settings().ProgramSounds || !ch || !ch->open || ch->paused)
        return;
    Pause(ch->device);
    ch->paused = 1;
}

void TMediaDevice::ResumeMediaChannel(int32_t channel)
{
    TMediaChannel *ch = channelAt(channel);
    if (!Settings().ProgramSounds || !ch || !ch->open || !ch->paused)
        return;
    Resume(ch->device);
    ch->paused = 0;
}

void TMediaDevice::ResetMediaChannels()
{
    for (TMediaChannel &ch : channels_) {
        ch.open = 0;
        ch.paused = 0;
    }
}

bool TMediaDevice::MediaChannelOpen(int32_t channel) const
{
    const TMediaChannel *ch = channelAt(channel);
    return ch && ch->open;
}

bool TMediaDevice::MediaChannelPaused(int32_t channel) const
{
    const TMediaChannel *ch = channelAt(channel);
    return ch && ch->paused;
}

bool TMediaDevice::StartRecording()
{
    StopMediaChannel(0);
    StopMediaChannel(1);
    const TMediaId id =
        StartCapture(RecordingFormat.SamplesPerSecond, RecordingFormat.Channels, RecordingFormat.BitsPerSample);
    if (id == NoMedia)
        return false;
    channels_[0] = TMediaChannel{1, 0, id};
    recording_ = true;
    return true;
}

bool TMediaDevice::StopRecording(const ShortString &fileName)
{
    TMediaChannel &ch = channels_[0];
    // Nothing recorded is nothing saved: that is a failure, not a success.
    if (!recording_ || !ch.open)
        return true;
    const TMediaId id = ch.device;
    ch = TMediaChannel();
    recording_ = false;
    const std::string samples = TakeCapture(id);
    Stop(id);
    Close(id);
    if (fileName.empty())
        return true;
    return !WriteFileReplacing(ToQString(fileName), BuildWaveFile(RecordingFormat, samples));
}

} // namespace tamrie
