// What the Qt Multimedia module offers the media device. Sound and video play through Qt
// Multimedia, which pulls in dozens of libraries and connects to the sound server; a start that
// plays nothing needs none of it, so the players live in a module of their own
// (lib/tamrie/libtamrie_media_qt.so beside bin/), opened at the first sound or video. The
// interface is made of Qt's own types only: the module links Qt and nothing of the program.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace tamrie {

// One sound or video file. Deleting it stops it and lets its Qt objects go with the event loop
// (a player may be deleted from inside its own end notice).
class TQtMediaPlayer {
public:
    virtual ~TQtMediaPlayer() = default;
    // Plays from fromMs (0: from where it stands) and pauses at toMs (-1: plays to the end).
    virtual void Play(int32_t fromMs, int32_t toMs) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    // The length in milliseconds, waiting (with the program's events going on) until the file
    // is read; -1 when it cannot be.
    virtual int32_t LengthMs() = 0;
    // Shows the video in a borderless black panel at area of parent, stretched when fit.
    virtual void ShowVideo(QWidget *parent, const QRect &area, bool fit) = 0;
};

// Sound taken from the default audio input.
class TQtAudioCapture {
public:
    virtual ~TQtAudioCapture() = default;
    virtual void Stop() = 0;
    // The sample bytes so far; the capture stops.
    virtual QByteArray Take() = 0;
};

class TQtMediaModule {
public:
    // Whether the machine has an audio output; asked once, then remembered.
    virtual bool HasAudioOutput() = 0;
    // A player of the file, null when the player refuses it at once. ended is called from the
    // player's signals when the medium runs out, fails or reaches the end of its range; it may
    // come more than once, and the device makes one end notice of a play.
    virtual std::unique_ptr<TQtMediaPlayer> OpenPlayer(const QString &path, std::function<void()> ended) = 0;
    // The length of a file without playing it; -1 when it cannot be measured.
    virtual int32_t FileLengthMs(const QString &path) = 0;
    // A capture in 8- or 16-bit PCM from the default input; null when there is none or it
    // refuses the format.
    virtual std::unique_ptr<TQtAudioCapture> StartCapture(int32_t samplesPerSecond, int32_t channels,
                                                          int32_t bitsPerSample) = 0;

protected:
    ~TQtMediaModule() = default;
};

// The module's one exported function. Its name carries the interface's version, so a module of
// another build with another interface is not found and the program plays as without one.
#define TAMRIE_QT_MEDIA_MODULE_ENTRY "TamrieQtMediaModule1"
using TQtMediaModuleEntry = TQtMediaModule *();

// The module, opened at the first call; null when it or Qt Multimedia cannot be loaded.
TQtMediaModule *QtMediaModule();

} // namespace tamrie
