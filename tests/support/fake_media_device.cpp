#include "support/fake_media_device.h"

namespace tamrie::test {

TMediaId TFakeMediaDevice::Open(TMediaKind kind, const QString &source)
{
    record("Open", kind, source);
    if (!playable.count(source))
        return NoMedia;
    TMediaId id = nextId_++;
    open_[id] = Medium{source, false};
    return id;
}

bool TFakeMediaDevice::Play(TMediaId id, int32_t fromMs, int32_t toMs)
{
    record("Play", id, fromMs, toMs);
    auto it = open_.find(id);
    if (it == open_.end())
        return false;
    it->second.playing = true;
    return true;
}

void TFakeMediaDevice::Pause(TMediaId id) { record("Pause", id); }
void TFakeMediaDevice::Resume(TMediaId id) { record("Resume", id); }

void TFakeMediaDevice::Stop(TMediaId id)
{
    record("Stop", id);
    end(id);
}

void TFakeMediaDevice::Close(TMediaId id)
{
    record("Close", id);
    end(id);
    open_.erase(id);
}

bool TFakeMediaDevice::IsPlaying(TMediaId id) const
{
    auto it = open_.find(id);
    return it != open_.end() && it->second.playing;
}

int32_t TFakeMediaDevice::LengthMs(TMediaId id) const
{
    auto it = open_.find(id);
    return it == open_.end() ? -1 : playable.at(it->second.source);
}

int32_t TFakeMediaDevice::FileLengthMs(TMediaKind, const QString &path) const
{
    auto it = playable.find(path);
    return it == playable.end() ? -1 : it->second;
}

void TFakeMediaDevice::SetVideoArea(TMediaId id, int32_t left, int32_t top, int32_t width, int32_t height)
{
    record("SetVideoArea", id, left, top, width, height);
}

void TFakeMediaDevice::finish(TMediaId id) { end(id); }

// A medium that was playing ends with exactly one notification.
void TFakeMediaDevice::end(TMediaId id)
{
    auto it = open_.find(id);
    if (it == open_.end() || !it->second.playing)
        return;
    it->second.playing = false;
    NotifyEnded(id);
}

} // namespace tamrie::test
