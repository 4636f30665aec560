// The one media device of the program: WAVE sounds, MIDI music, CD audio tracks and videos.
// The run's media channels, the character's sounds and the resource table's player open,
// play and close through it. Paths are local file-system paths (already mapped from the stored
// form). The real backends play where a device exists; without one (and in tests) the
// do-nothing defaults answer: nothing opens, so nothing is played and nothing waits.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

#include "core/neighbours/service_slot.h"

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

    // Receives the end notifications (the run window, which repeats or closes channels). Called
    // from the event loop, never from inside Play or Stop.
    void SetEndNotification(std::function<void(TMediaId)> notify) { endNotification_ = std::move(notify); }

protected:
    void NotifyEnded(TMediaId id)
    {
        if (endNotification_)
            endNotification_(id);
    }

private:
    std::function<void(TMediaId)> endNotification_;
};

using MediaDeviceSlot = TServiceSlot<TMediaDevice>;

inline TMediaDevice &MediaDevice() { return MediaDeviceSlot::get(); }

} // namespace tamrie
