// A media device for tests: opens the files a test names as playable, records every call and
// lets the test end a medium with finish(), which sends the end notification as a real device
// would. The run's channels answer each PlayMediaCell with the next scripted result (0 when none
// is left); finishChannel() sends a channel's end notice. Constructing one installs it; the previous device comes back when it is destroyed.
#pragma once

#include <QString>
#include <deque>
#include <map>
#include <set>

#include "core/neighbours/media_device.h"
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
    void SetVideoArea(TMediaId id, int32_t left, int32_t top, int32_t width, int32_t height) override;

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

    // Answers of the next PlayMediaCell calls, in order.
    std::deque<int32_t> channelResults;

    // Sources that open, with their length in milliseconds.
    std::map<QString, int32_t> playable;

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
