// The media device of the program: WAVE sounds and videos through Qt Multimedia, MIDI music
// through FluidSynth, recording from the default audio input. CD audio has no device. Every
// medium that starts playing ends with one end notification, posted to the event loop, also
// when it is stopped or fails, so nothing waits for it for ever.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>
#include <map>
#include <optional>

#include "core/interfaces/run_host.h"
#include "devices/media_devices.h"
#include "devices/media_midi_synth.h"
#include "runtime/media_launcher.h"

namespace tamrie {

namespace {

// How long a length question waits for the player to read the file.
constexpr int LengthWaitMs = 3000;
// How often a MIDI player is asked whether it has finished.
constexpr int MidiPollMs = 100;

// The duration the player finds for its source, waiting (with the events of the program
// going on) until it has loaded it; -1 when it cannot.
int32_t WaitForDuration(QMediaPlayer &player)
{
    auto known = [&player] {
        const QMediaPlayer::MediaStatus s = player.mediaStatus();
        return player.duration() > 0 || s == QMediaPlayer::InvalidMedia || s == QMediaPlayer::NoMedia ||
               player.error() != QMediaPlayer::NoError;
    };
    if (!known()) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&player, &QMediaPlayer::durationChanged, &loop, [&] {
            if (known())
                loop.quit();
        });
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&] {
            if (known())
                loop.quit();
        });
        timeout.start(LengthWaitMs);
        loop.exec();
    }
    const qint64 d = player.duration();
    return d > 0 && d < INT32_MAX ? static_cast<int32_t>(d) : -1;
}

// The borderless black panel a video shows in: it paints the player's latest frame, stretched
// to the panel or in its own size, centred.
class TVideoPanel : public QWidget {
public:
    explicit TVideoPanel(QWidget *parent) : QWidget(parent)
    {
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            frame_ = frame.toImage();
            update();
        });
    }
    QVideoSink *sink() { return &sink_; }
    void setFit(bool fit) { fit_ = fit; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (frame_.isNull())
            return;
        if (fit_) {
            p.drawImage(rect(), frame_);
        } else {
            QRect target(QPoint(0, 0), frame_.size());
            target.moveCenter(rect().center());
            p.drawImage(target, frame_);
        }
    }

private:
    QVideoSink sink_;
    QImage frame_;
    bool fit_ = false;
};

// Whether the machine has an audio output is asked when a sound or video is first opened or
// measured, or a recording starts, not at start-up: asking connects to the sound server, which a
// run that plays nothing never needs. Without an output and a sound font the device answers as
// the "no device" backend does.
class TQtMediaDevice : public TMediaDevice {
public:
    explicit TQtMediaDevice(QString soundFont) : soundFont_(std::move(soundFont))
    {
        QObject::connect(&midiPoll_, &QTimer::timeout, &context_, [this] { pollMidi(); });
        midiPoll_.setInterval(MidiPollMs);
    }
    ~TQtMediaDevice() override
    {
        for (auto &entry : media_)
            release(*entry.second);
    }

    TMediaId Open(TMediaKind kind, const QString &source) override
    {
        if (kind == TMediaKind::CdAudio || !QFileInfo(source).isFile())
            return NoMedia;
        auto m = std::make_unique<Medium>();
        m->kind = kind;
        if (kind == TMediaKind::Midi) {
            if (soundFont_.isEmpty())
                return NoMedia;
            m->midi = TMidiSynth::Open(soundFont_, source);
            if (!m->midi)
                return NoMedia;
        } else {
            if (!audioOutput())
                return NoMedia;
            m->player = new QMediaPlayer;
            m->audio = new QAudioOutput;
            m->player->setAudioOutput(m->audio);
            m->player->setSource(QUrl::fromLocalFile(source));
            if (m->player->error() != QMediaPlayer::NoError) {
                release(*m);
                return NoMedia;
            }
        }
        const TMediaId id = next_++;
        if (m->player)
            connectPlayer(id, *m);
        media_[id] = std::move(m);
        return id;
    }

    bool Play(TMediaId id, int32_t fromMs, int32_t toMs) override
    {
        Medium *m = find(id);
        if (!m)
            return false;
        m->to = toMs;
        if (m->midi) {
            if (!m->midi->Play())
                return false;
            midiPoll_.start();
        } else {
            if (fromMs > 0)
                m->player->setPosition(fromMs);
            m->player->play();
        }
        m->playing = true;
        return true;
    }

    void Pause(TMediaId id) override
    {
        if (Medium *m = find(id); m && m->playing) {
            if (m->midi)
                m->midi->Stop();
            else if (m->player)
                m->player->pause();
            m->paused = true;
        }
    }

    void Resume(TMediaId id) override
    {
        if (Medium *m = find(id); m && m->playing && m->paused) {
            if (m->midi)
                m->midi->Play();
            else if (m->player)
                m->player->play();
            m->paused = false;
        }
    }

    void Stop(TMediaId id) override
    {
        Medium *m = find(id);
        if (!m)
            return;
        if (m->midi)
            m->midi->Stop();
        if (m->player)
            m->player->stop();
        if (m->source)
            m->source->stop();
        ended(id);
    }

    void Close(TMediaId id) override
    {
        auto it = media_.find(id);
        if (it == media_.end())
            return;
        Stop(id);
        release(*it->second);
        media_.erase(it);
    }

    bool IsPlaying(TMediaId id) const override
    {
        auto it = media_.find(id);
        return it != media_.end() && it->second->playing;
    }

    int32_t LengthMs(TMediaId id) const override
    {
        auto it = media_.find(id);
        if (it == media_.end() || !it->second->player)
            return -1;
        return WaitForDuration(*it->second->player);
    }

    int32_t FileLengthMs(TMediaKind kind, const QString &path) const override
    {
        if ((kind != TMediaKind::Wave && kind != TMediaKind::Video) || !QFileInfo(path).isFile() || !audioOutput())
            return -1;
        QMediaPlayer player;
        player.setSource(QUrl::fromLocalFile(path));
        return WaitForDuration(player);
    }

    void SetVideoArea(TMediaId id, int32_t left, int32_t top, int32_t width, int32_t height, bool fit) override
    {
        Medium *m = find(id);
        if (!m || !m->player || m->kind != TMediaKind::Video)
            return;
        QWidget *parent = RunHost().VideoParent();
        if (!parent)
            return; // no run window: the video is heard, not seen
        if (!m->video)
            m->video = new TVideoPanel(parent);
        TVideoPanel *panel = m->video;
        panel->setFit(fit);
        panel->setGeometry(left, top, width, height);
        panel->setEnabled(false);
        m->player->setVideoSink(panel->sink());
        panel->show();
        panel->raise();
    }

    TMediaId StartCapture(int32_t samplesPerSecond, int32_t channels, int32_t bitsPerSample) override
    {
        if (!audioOutput() && soundFont_.isEmpty())
            return NoMedia;
        const QAudioDevice input = QMediaDevices::defaultAudioInput();
        if (input.isNull())
            return NoMedia;
        QAudioFormat format;
        format.setSampleRate(samplesPerSecond);
        format.setChannelCount(channels);
        format.setSampleFormat(bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        if (!input.isFormatSupported(format))
            return NoMedia;
        auto m = std::make_unique<Medium>();
        m->kind = TMediaKind::Wave;
        m->source = new QAudioSource(input, format);
        m->buffer = new QBuffer;
        m->buffer->open(QIODevice::WriteOnly);
        m->source->start(m->buffer);
        if (m->source->error() != QAudio::NoError) {
            release(*m);
            return NoMedia;
        }
        m->playing = true;
        const TMediaId id = next_++;
        media_[id] = std::move(m);
        return id;
    }

    std::string TakeCapture(TMediaId id) override
    {
        Medium *m = find(id);
        if (!m || !m->source)
            return std::string();
        m->source->stop();
        const QByteArray &bytes = m->buffer->data();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

private:
    struct Medium {
        TMediaKind kind = TMediaKind::Wave;
        QMediaPlayer *player = nullptr;
        QAudioOutput *audio = nullptr;
        QPointer<TVideoPanel> video;
        QAudioSource *source = nullptr;
        QBuffer *buffer = nullptr;
        std::unique_ptr<TMidiSynth> midi;
        int32_t to = -1;
        bool playing = false;
        bool paused = false;
    };

    Medium *find(TMediaId id)
    {
        auto it = media_.find(id);
        return it == media_.end() ? nullptr : it->second.get();
    }

    // Qt objects go with the event loop: a medium may be closed from inside one of its own
    // signals.
    static void release(Medium &m)
    {
        if (m.player) {
            m.player->disconnect();
            m.player->stop();
            m.player->deleteLater();
        }
        if (m.audio)
            m.audio->deleteLater();
        if (m.video)
            m.video->deleteLater();
        if (m.source) {
            m.source->stop();
            m.source->deleteLater();
        }
        if (m.buffer)
            m.buffer->deleteLater();
        m.player = nullptr;
        m.audio = nullptr;
        m.source = nullptr;
        m.buffer = nullptr;
        m.midi.reset();
    }

    void connectPlayer(TMediaId id, Medium &m)
    {
        QObject::connect(m.player, &QMediaPlayer::mediaStatusChanged, &context_,
                         [this, id](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                                 ended(id);
                         });
        QObject::connect(m.player, &QMediaPlayer::errorOccurred, &context_, [this, id] { ended(id); });
        QObject::connect(m.player, &QMediaPlayer::positionChanged, &context_, [this, id](qint64 position) {
            Medium *medium = find(id);
            if (medium && medium->playing && medium->to > 0 && position >= medium->to) {
                medium->player->pause();
                ended(id);
            }
        });
    }

    void pollMidi()
    {
        bool any = false;
        for (auto &[id, m] : media_) {
            if (!m->midi || !m->playing || m->paused)
                continue;
            if (m->midi->Done())
                ended(id);
            else
                any = true;
        }
        if (!any)
            midiPoll_.stop();
    }

    // A medium that was playing has ended: its one notification follows from the event loop.
    void ended(TMediaId id)
    {
        Medium *m = find(id);
        if (!m || !m->playing)
            return;
        m->playing = false;
        m->paused = false;
        QTimer::singleShot(0, &context_, [this, id] { NotifyEnded(id); });
    }

    bool audioOutput() const
    {
        if (!audioOutput_)
            audioOutput_ = !QMediaDevices::audioOutputs().isEmpty();
        return *audioOutput_;
    }

    mutable std::optional<bool> audioOutput_;
    QString soundFont_;
    // Receiver of the signals and posted notices: nothing arrives once the device is gone.
    QObject context_;
    QTimer midiPoll_;
    std::map<TMediaId, std::unique_ptr<Medium>> media_;
    TMediaId next_ = 1;
};

} // namespace

QStringList DefaultSoundFontFolders() { return {QStringLiteral("/usr/share/sounds/sf2")}; }

QString FindSoundFont(const QStringList &folders)
{
    // The full General MIDI sets first, the small one after them.
    static const char *const names[] = {"FluidR3_GM.sf2", "default-GM.sf2", "TimGM6mb.sf2", "GeneralUser.sf2"};
    for (const QString &folder : folders) {
        for (const char *name : names) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(name));
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return QString();
}

std::unique_ptr<TMediaDevice> MakeMediaDevice(const QString &soundFont)
{
    return std::make_unique<TQtMediaDevice>(soundFont);
}

namespace {
TMediaDevice *&InstalledMediaDevice()
{
    static TMediaDevice *device = nullptr;
    return device;
}
} // namespace

void FreeMediaServices()
{
    TMediaDevice *&device = InstalledMediaDevice();
    if (!device)
        return;
    if (MediaDeviceSlot::current() == device)
        MediaDeviceSlot::install(nullptr);
    delete device;
    device = nullptr;
}

void InstallMediaServices()
{
    // A start made again in the same process (the tests) replaces the device it made before.
    FreeMediaServices();
    TMediaDevice *device = MakeMediaDevice(FindSoundFont(DefaultSoundFontFolders())).release();
    InstalledMediaDevice() = device;
    MediaDeviceSlot::install(device);
    // The device's players must go while the application still exists.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { FreeMediaServices(); });
    InstallDesktopShell();
}

} // namespace tamrie
