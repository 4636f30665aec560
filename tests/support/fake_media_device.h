// A media device for tests: opens the files a test names as playable, records every call and
// lets the test end a medium with finish(), which sends the end notification as a real device
// would. The run's channels answer each PlayMediaCell with the next scripted result (0 when none
// is left); finishChannel() sends a channel's end notice. With realChannels the channels are
// the device's own, built on the primitives this fake records. Constructing one installs it;
// the previous device comes back when it is destroyed.
#pragma once

#include <QString>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/interfaces/media_device.h"
#include "support/fake_call_log.h"

namespace tamrie::test {

class TFakeMediaDevice : public TMediaDevice, public TFakeCallLog {
public:
    TFakeMediaDevice() : install_(*this) {}

    TMediaId Open(TMediaKind kind, const QString &source) override;
    bool Play(TMediaId id, int32_t fromMs, int32_t toMs) override;
    void Pause(TMediaId id) override;
    void Resume(TMediaId id) override;
    void Stop(TMediaId id) override;
    void Close(TMediaId id) override;
    bool IsPlaying(TMediaId id) const override;
    int32_t LengthMs(TMediaId id) const override;
    int32_t FileLengthMs(TMediaKind kind, const QString &path) const override;
    void SetVideoArea(TMediaId id, int32_t left, int32_t top, int32_t width, int32_t height, bool fit) override;
    int32_t TrackPositionMs(TMediaId id, int32_t track) const override;
    TMediaId StartCapture(int32_t samplesPerSecond, int32_t channels, int32_t bitsPerSample) override;
    std::string TakeCapture(TMediaId id) override;

    int32_t PlayMediaCell(int32_t channel, const ShortString &cell) override;
    void StopMediaChannel(int32_t channel) override;
    void PauseMediaChannel(int32_t channel) override;
    void ResumeMediaChannel(int32_t channel) override;
    void ResetMediaChannels() override;
    bool MediaChannelOpen(int32_t channel) const override;
    bool MediaChannelPaused(int32_t channel) const override;

    // The medium ran out: it stops and the end notification is sent.
    void finish(TMediaId id);
    // The channel's play ended: its end notice is sent (the channel stays as it is).
    void finishChannel(int32_t channel);

    // The channels are the device's own (PlayMediaCell parses, opens and plays through the
    // primitives above) instead of scripted.
    bool realChannels = false;

    // Answers of the next PlayMediaCell calls, in order.
    std::deque<int32_t> channelResults;

    // Sources that open, with their length in milliseconds; for CD audio the empty source.
    std::map<QString, int32_t> playable;
    // Start positions of the CD's tracks (track 1 first).
    std::vector<int32_t> cdTracks;
    // Whether a capture can start, and the bytes it hands back.
    bool canCapture = false;
    std::string captured;

private:
    struct Medium {
        QString source;
        bool playing = false;
    };
    void end(TMediaId id);

    struct Channel {
        bool open = false;
        bool paused = false;
    };
    Channel *channel(int32_t n);

    std::map<TMediaId, Medium> open_;
    Channel channels_[3];
    TMediaId nextId_ = 1;
    MediaDeviceSlot::Scoped install_;
};

} // namespace tamrie::test
