/*
 * Plays no sound or picture: it keeps a table of open media and three channel records, and logs
 * the calls that would change them. Open and StartCapture hand out ids from one counter, and the
 * other calls look the medium up by that id. A playing medium ends through end(), whether by Stop,
 * Close or the test's finish(), so the notification is sent from one place. Channel calls either
 * work on the scripted records or, with realChannels, go on to the base class.
 */
#include "support/fake_media_device.h"

namespace tamrie::test {

TMediaId TFakeMediaDevice::Open(TMediaKind kind, const QString &source)
{
    record("Open", kind, source);
    // A refused source is still logged but uses up no id.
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
    // The range is only logged; no time passes here, so the medium plays until something ends it.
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
    // The medium has to end before it is erased, because end() finds it in open_ and would
    // otherwise send no notification.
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
    // The length is read from playable on each call, so the entry of an open source must stay
    // there; at() throws when it is gone.
    return it == open_.end() ? -1 : playable.at(it->second.source);
}

int32_t TFakeMediaDevice::FileLengthMs(TMediaKind, const QString &path) const
{
    auto it = playable.find(path);
    return it == playable.end() ? -1 : it->second;
}

void TFakeMediaDevice::SetVideoArea(TMediaId id, int32_t left, int32_t top, int32_t width, int32_t height, bool fit)
{
    record("SetVideoArea", id, left, top, width, height, fit);
}

int32_t TFakeMediaDevice::TrackPositionMs(TMediaId id, int32_t track) const
{
    // Tracks count from 1: with two positions in cdTracks, tracks 1 and 2 are answered, while 0
    // and 3 give -1.
    if (!open_.count(id) || track < 1 || track > static_cast<int32_t>(cdTracks.size()))
        return -1;
    return cdTracks[static_cast<std::size_t>(track - 1)];
}

TMediaId TFakeMediaDevice::StartCapture(int32_t samplesPerSecond, int32_t channels, int32_t bitsPerSample)
{
    record("StartCapture", samplesPerSecond, channels, bitsPerSample);
    if (!canCapture)
        return NoMedia;
    TMediaId id = nextId_++;
    // A capture counts as playing from the start, so stopping or closing it sends an end
    // notification too.
    open_[id] = Medium{QStringLiteral("capture"), true};
    return id;
}

std::string TFakeMediaDevice::TakeCapture(TMediaId id)
{
    record("TakeCapture", id);
    // The bytes are copied, not used up, so a second call returns the same ones.
    return open_.count(id) ? captured : std::string();
}

void TFakeMediaDevice::finish(TMediaId id) { end(id); }

TFakeMediaDevice::Channel *TFakeMediaDevice::channel(int32_t n) { return n >= 0 && n < 3 ? &channels_[n] : nullptr; }

int32_t TFakeMediaDevice::PlayMediaCell(int32_t n, const ShortString &cell)
{
    // Logged before the choice below, so with realChannels this line stands ahead of those of the
    // primitives it leads to.
    record("PlayMediaCell", n, cell);
    if (realChannels)
        return TMediaDevice::PlayMediaCell(n, cell);
    int32_t result = 0;
    if (!channelResults.empty()) {
        result = channelResults.front();
        channelResults.pop_front();
    }
    if (Channel *c = channel(n)) {
        // Result 0 opens the channel; any other result leaves it as it was, so a failed play does
        // not close one already open.
        c->open = result == 0 || c->open;
        c->paused = false;
    }
    return result;
}

void TFakeMediaDevice::StopMediaChannel(int32_t n)
{
    record("StopMediaChannel", n);
    if (realChannels)
        return TMediaDevice::StopMediaChannel(n);
    if (Channel *c = channel(n))
        *c = Channel();
}

void TFakeMediaDevice::PauseMediaChannel(int32_t n)
{
    record("PauseMediaChannel", n);
    if (realChannels)
        return TMediaDevice::PauseMediaChannel(n);
    // A closed channel cannot become paused.
    if (Channel *c = channel(n); c && c->open)
        c->paused = true;
}

void TFakeMediaDevice::ResumeMediaChannel(int32_t n)
{
    record("ResumeMediaChannel", n);
    if (realChannels)
        return TMediaDevice::ResumeMediaChannel(n);
    if (Channel *c = channel(n))
        c->paused = false;
}

void TFakeMediaDevice::ResetMediaChannels()
{
    record("ResetMediaChannels");
    if (realChannels)
        return TMediaDevice::ResetMediaChannels();
    for (Channel &c : channels_)
        c = Channel();
}

bool TFakeMediaDevice::MediaChannelOpen(int32_t n) const
{
    if (realChannels)
        return TMediaDevice::MediaChannelOpen(n);
    return n >= 0 && n < 3 && channels_[n].open;
}

bool TFakeMediaDevice::MediaChannelPaused(int32_t n) const
{
    if (realChannels)
        return TMediaDevice::MediaChannelPaused(n);
    return n >= 0 && n < 3 && channels_[n].paused;
}

void TFakeMediaDevice::finishChannel(int32_t n) { NotifyChannelEnded(n); }

// A medium that was playing ends with exactly one notification.
void TFakeMediaDevice::end(TMediaId id)
{
    auto it = open_.find(id);
    if (it == open_.end() || !it->second.playing)
        return;
    // Cleared before notifying, so a handler that stops or closes the same medium does not set off
    // a second notification.
    it->second.playing = false;
    NotifyEnded(id);
}

} // namespace tamrie::test
