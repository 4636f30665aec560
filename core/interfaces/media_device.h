// The one media device of the program: WAVE sounds, MIDI music, CD audio tracks and videos.
// The run's media channels, the character's sounds and the resource table's player open,
// play and close through it. Paths are local file-system paths (already mapped from the stored
// form). The real backends play where a device exists; without one (and in tests) the
// do-nothing defaults answer: nothing opens, so nothing is played and nothing waits.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/service_slot.h"
#include "platform/short_string.h"

namespace tamrie {

enum class TMediaKind { Wave, Midi, CdAudio, Video };

// An open medium; 0 is no medium.
using TMediaId = int32_t;
inline constexpr TMediaId NoMedia = 0;

class TMediaDevice {
public:
    virtual ~TMediaDevice() = default;

    // The defaults are the answers of a device that lacks the medium (TNoMediaDevice, and a real
    // device for what it cannot play, such as CD audio), so each stays right for every device.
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
    // Where an open video shows: a borderless black panel at this rectangle of the run
    // window (RunHost().VideoParent()), the picture stretched to it when fit, else in its own
    // size. Call before Play.
    virtual void SetVideoArea(TMediaId id, int32_t left, int32_t top, int32_t width, int32_t height, bool fit)
    {
        (void)id;
        (void)left;
        (void)top;
        (void)width;
        (void)height;
        (void)fit;
    }

    // The CD audio device: the position in milliseconds of track n (1-based) of the disc in
    // the open CD device, -1 when the disc has no such track or no disc is there.
    virtual int32_t TrackPositionMs(TMediaId id, int32_t track) const
    {
        (void)id;
        (void)track;
        return -1;
    }

    // Recording: starts capturing sound from the default input in the given PCM format (bits
    // 8 or 16). NoMedia when there is no input. Stop or Close end the capture.
    virtual TMediaId StartCapture(int32_t samplesPerSecond, int32_t channels, int32_t bitsPerSample)
    {
        (void)samplesPerSecond;
        (void)channels;
        (void)bitsPerSample;
        return NoMedia;
    }
    // The sample bytes captured so far (the capture stops); empty for anything else.
    virtual std::string TakeCapture(TMediaId id)
    {
        (void)id;
        return std::string();
    }

    // The three media channels of a run: 0 WAVE, 1 MIDI, 2 CD audio. -------------------------
    // They are built once here on the primitives above, so every device shares them; a test
    // device may answer them itself.

    // Plays a media cell on channel 0 or 1 ('"file" from to', the file as stored in the
    // resource table) or, on channel 2, the CD track whose 0-based number the cell holds as
    // digits. 0 played (or program sounds are off), 1 file missing (or CD track not found),
    // 2 no cell, 3 no device or a device failure. When it does not play, the channel's end
    // notice still follows from the event loop, so nothing can wait for it for ever.
    virtual int32_t PlayMediaCell(int32_t channel, const ShortString &cell);
    // Stops and closes an open channel (unless a recording is pending).
    virtual void StopMediaChannel(int32_t channel);
    virtual void PauseMediaChannel(int32_t channel);
    virtual void ResumeMediaChannel(int32_t channel);
    // All three channels marked closed and not paused (run start).
    virtual void ResetMediaChannels();
    virtual bool MediaChannelOpen(int32_t channel) const;
    virtual bool MediaChannelPaused(int32_t channel) const;

    // Channels 0 and 1 stopped, then a recording of 44100 samples a second, mono, 8 bits
    // begins on channel 0. False when no input can record.
    bool StartRecording();
    // Ends the recording of channel 0 and writes it as a WAVE file to the stored path fileName
    // (replacing an old file whole, or leaving it as it was). True when it failed, also when
    // nothing was being recorded.
    bool StopRecording(const ShortString &fileName);
    bool IsRecording() const { return recording_; }

    // Receives the end notifications (the run window, which repeats or closes channels). Called
    // from the event loop, never from inside Play or Stop.
    void SetEndNotification(std::function<void(TMediaId)> notify) { endNotification_ = std::move(notify); }
    // The same for the run's channels: called with the channel whose play ended (the run's
    // media repeats replay it while repetitions are left).
    void SetChannelEndNotification(std::function<void(int32_t)> notify)
    {
        channelEndNotification_ = std::move(notify);
    }
    // The editor's own listener (the resource table dialog, which plays a table cell itself or
    // for the element's Show): it hears every channel's end besides the run, whether the dialog
    // is shown or hidden, and whether a run came and went meanwhile.
    void SetEditorChannelEndNotification(std::function<void(int32_t)> notify)
    {
        editorChannelEndNotification_ = std::move(notify);
    }

protected:
    // A medium ended (ran out, stopped or failed). A backend calls it from the event loop;
    // the channel that plays the medium, if any, gets its end notice too.
    void NotifyEnded(TMediaId id);
    void NotifyChannelEnded(int32_t channel)
    {
        if (channelEndNotification_)
            channelEndNotification_(channel);
        if (editorChannelEndNotification_)
            editorChannelEndNotification_(channel);
    }

    // The channel end notice, sent from the event loop while this device still exists.
    void PostChannelEnded(int32_t channel);

private:
    struct TMediaChannel {
        uint8_t open = 0;
        uint8_t paused = 0;
        TMediaId device = NoMedia;
    };
    TMediaChannel *channelAt(int32_t channel);
    const TMediaChannel *channelAt(int32_t channel) const;

    std::array<TMediaChannel, 3> channels_{};
    bool recording_ = false;
    std::function<void(TMediaId)> endNotification_;
    std::function<void(int32_t)> channelEndNotification_;
    std::function<void(int32_t)> editorChannelEndNotification_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The "no device" backend: nothing opens, so every channel answers 1 (file missing) or 3.
class TNoMediaDevice : public TMediaDevice {};

using MediaDeviceSlot = TServiceSlot<TMediaDevice>;

inline TMediaDevice &MediaDevice() { return MediaDeviceSlot::get(); }

} // namespace tamrie
