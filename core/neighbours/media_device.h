// The one media device of the program: WAVE sounds, MIDI music, CD audio tracks and videos.
// The run's media channels, the character's sounds and the resource table's player open,
// play and close through it. Paths are local file-system paths (already mapped from the stored
// form). The real backends play where a device exists; without one (and in tests) the
// do-nothing defaults answer: nothing opens, so nothing is played and nothing waits.
#pragma once

#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "core/neighbours/service_slot.h"
#include "platform/short_string.h"

namespace tamrie {

enum class TMediaKind { Wave, Midi, CdAudio, Video };

// An open medium; 0 is no medium.
using TMediaId = int32_t;
inline constexpr TMediaId NoMedia = 0;

class TMediaDevice {
public:
    virtual ~TMediaDevice() = default;

    // Opens a file (or, for CdAudio, the track number as text). NoMedia when the file is missing,
    // cannot be played or no device exists.
    virtual TMediaId Open(TMediaKind kind, const QString &source)
    {
        (void)kind;
        (void)source;
        return NoMedia;
    }
    // Plays from fromMs to toMs (-1: from the start, to the end). Every medium that started
    // playing ends with exactly one call of the end notification, whether it ran out, was
    // stopped or failed on the way, so a wait for it always ends. False when it cannot start.
    virtual bool Play(TMediaId id, int32_t fromMs, int32_t toMs)
    {
        (void)id;
        (void)fromMs;
        (void)toMs;
        return false;
    }
    virtual void Pause(TMediaId id) { (void)id; }
    virtual void Resume(TMediaId id) { (void)id; }
    virtual void Stop(TMediaId id) { (void)id; }
    // Stops when needed and releases the medium; the id is invalid afterwards.
    virtual void Close(TMediaId id) { (void)id; }
    virtual bool IsPlaying(TMediaId id) const
    {
        (void)id;
        return false;
    }
    // Length of an open medium in milliseconds; -1 when unknown.
    virtual int32_t LengthMs(TMediaId id) const
    {
        (void)id;
        return -1;
    }
    // Length of a file without playing it; -1 when it cannot be measured.
    virtual int32_t FileLengthMs(TMediaKind kind, const QString &path) const
    {
        (void)kind;
        (void)path;
        return -1;
    }
    // Where a video shows: a borderless panel at this scene rectangle over the run window.
    virtual void SetVideoArea(TMediaId id, int32_t left, int32_t top, int32_t width, int32_t height)
    {
        (void)id;
        (void)left;
        (void)top;
        (void)width;
        (void)height;
    }

    // The three media channels of a run: 0 WAVE, 1 MIDI, 2 CD audio. -------------------------

    // Plays a media cell on channel 0 or 1 ('"file" from to', the file as stored in the
    // resource table) or, on channel 2, the CD track whose 0-based number the cell holds as
    // digits. 0 played, 1 file missing (or CD track not found), 2 no cell, 3 no device or a
    // device failure. Whatever the answer, the channel's end notification follows from the
    // event loop, so a wait for the channel always ends. Without a device the answer is 3.
    virtual int32_t PlayMediaCell(int32_t channel, const ShortString &cell)
    {
        (void)cell;
        // The device may be gone when the event loop comes round: the notice is then dropped.
        QTimer::singleShot(0, [this, alive = std::weak_ptr<int>(alive_), channel] {
            if (!alive.expired())
                NotifyChannelEnded(channel);
        });
        return 3;
    }
    // Stops and closes an open channel (unless a recording is pending).
    virtual void StopMediaChannel(int32_t channel) { (void)channel; }
    virtual void PauseMediaChannel(int32_t channel) { (void)channel; }
    virtual void ResumeMediaChannel(int32_t channel) { (void)channel; }
    // All three channels marked closed and not paused (run start).
    virtual void ResetMediaChannels() {}
    virtual bool MediaChannelOpen(int32_t channel) const
    {
        (void)channel;
        return false;
    }
    virtual bool MediaChannelPaused(int32_t channel) const
    {
        (void)channel;
        return false;
    }

    // Receives the end notifications (the run window, which repeats or closes channels). Called
    // from the event loop, never from inside Play or Stop.
    void SetEndNotification(std::function<void(TMediaId)> notify) { endNotification_ = std::move(notify); }
    // The same for the run's channels: called with the channel whose play ended (the run's
    // media repeats replay it while repetitions are left).
    void SetChannelEndNotification(std::function<void(int32_t)> notify)
    {
        channelEndNotification_ = std::move(notify);
    }

protected:
    void NotifyEnded(TMediaId id)
    {
        if (endNotification_)
            endNotification_(id);
    }
    void NotifyChannelEnded(int32_t channel)
    {
        if (channelEndNotification_)
            channelEndNotification_(channel);
    }

private:
    std::function<void(TMediaId)> endNotification_;
    std::function<void(int32_t)> channelEndNotification_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

using MediaDeviceSlot = TServiceSlot<TMediaDevice>;

inline TMediaDevice &MediaDevice() { return MediaDeviceSlot::get(); }

} // namespace tamrie
