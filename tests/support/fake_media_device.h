// A media device for tests: opens the files a test names as playable, records every call and
// lets the test end a medium with finish(), which sends the end notification as a real device
// would. Constructing one installs it; the previous device comes back when it is destroyed.
#pragma once

#include <QString>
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

    // The medium ran out: it stops and the end notification is sent.
    void finish(TMediaId id);

    // Sources that open, with their length in milliseconds.
    std::map<QString, int32_t> playable;

private:
    struct Medium {
        QString source;
        bool playing = false;
    };
    void end(TMediaId id);

    std::map<TMediaId, Medium> open_;
    TMediaId nextId_ = 1;
    MediaDeviceSlot::Scoped install_;
};

} // namespace tamrie::test
