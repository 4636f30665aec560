// The media device of the program: WAVE sounds and videos through the Qt Multimedia module,
// MIDI music through FluidSynth, recording from the default audio input. CD audio has no device.
// Every medium that starts playing ends with one end notification, posted to the event loop,
// also when it is stopped or fails, so nothing waits for it for ever.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <map>

#include "core/interfaces/run_host.h"
#include "devices/media_devices.h"
#include "devices/media_midi_synth.h"
#include "devices/qt_media_module.h"
#include "platform/on_demand_library.h"
#include "runtime/media_launcher.h"

namespace tamrie {

TQtMediaModule *QtMediaModule()
{
    static TQtMediaModule *const module = []() -> TQtMediaModule * {
        // The build folder is laid out as an installation, and each of its programs (the
        // tests' too) sits one folder below it, as bin/ does.
        const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                            : QDir::currentPath();
        static const QByteArray path = QFile::encodeName(QDir(exeDir).absoluteFilePath(TAMRIE_MEDIA_MODULE));
        static TOnDemandLibrary library(path.constData());
        TQtMediaModuleEntry *entry = nullptr;
        return library.Bind(entry, TAMRIE_QT_MEDIA_MODULE_ENTRY) ? entry() : nullptr;
    }();
    return module;
}

namespace {

// How often a MIDI player is asked whether it has finished.
constexpr int MidiPollMs = 100;

// Whether the machine has an audio output is asked when a sound or video is first opened or
// measured, or a recording starts, not at start-up: asking loads the Qt Multimedia module and
// connects to the sound server, which a run that plays nothing never needs. Without the module,
// an output and a sound font the device answers as the "no device" backend does.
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
        const TMediaId id = next_;
        if (kind == TMediaKind::Midi) {
            if (soundFont_.isEmpty())
                return NoMedia;
            m->midi = TMidiSynth::Open(soundFont_, source);
            if (!m->midi)
                return NoMedia;
        } else {
            if (!audioOutput())
                return NoMedia;
            m->player = QtMediaModule()->OpenPlayer(source, [this, id] { ended(id); });
            if (!m->player)
                return NoMedia;
        }
        ++next_;
        media_[id] = std::move(m);
        return id;
    }

    bool Play(TMediaId id, int32_t fromMs, int32_t toMs) override
    {
        Medium *m = find(id);
        if (!m)
            return false;
        if (m->midi) {
            if (!m->midi->Play())
                return false;
            midiPoll_.start();
        } else {
            m->player->Play(fromMs, toMs);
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
                m->player->Pause();
            m->paused = true;
        }
    }

    void Resume(TMediaId id) override
    {
        if (Medium *m = find(id); m && m->playing && m->paused) {
            if (m->midi)
                m->midi->Play();
            else if (m->player)
                m->player->Resume();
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
            m->player->Stop();
        if (m->capture)
            m->capture->Stop();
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
        return it->second->player->LengthMs();
    }

    int32_t FileLengthMs(TMediaKind kind, const QString &path) const override
    {
        if ((kind != TMediaKind::Wave && kind != TMediaKind::Video) || !QFileInfo(path).isFile() || !audioOutput())
            return -1;
        return QtMediaModule()->FileLengthMs(path);
    }

    void SetVideoArea(TMediaId id, int32_t left, int32_t top, int32_t width, int32_t height, bool fit) override
    {
        Medium *m = find(id);
        if (!m || !m->player || m->kind != TMediaKind::Video)
            return;
        QWidget *parent = RunHost().VideoParent();
        if (!parent)
            return; // no run window: the video is heard, not seen
        m->player->ShowVideo(parent, QRect(left, top, width, height), fit);
    }

    TMediaId StartCapture(int32_t samplesPerSecond, int32_t channels, int32_t bitsPerSample) override
    {
        if (!audioOutput() && soundFont_.isEmpty())
            return NoMedia;
        TQtMediaModule *module = QtMediaModule();
        if (!module)
            return NoMedia;
        auto m = std::make_unique<Medium>();
        m->kind = TMediaKind::Wave;
        m->capture = module->StartCapture(samplesPerSecond, channels, bitsPerSample);
        if (!m->capture)
            return NoMedia;
        m->playing = true;
        const TMediaId id = next_++;
        media_[id] = std::move(m);
        return id;
    }

    std::string TakeCapture(TMediaId id) override
    {
        Medium *m = find(id);
        if (!m || !m->capture)
            return std::string();
        const QByteArray bytes = m->capture->Take();
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

private:
    struct Medium {
        TMediaKind kind = TMediaKind::Wave;
        std::unique_ptr<TQtMediaPlayer> player;
        std::unique_ptr<TQtAudioCapture> capture;
        std::unique_ptr<TMidiSynth> midi;
        bool playing = false;
        bool paused = false;
    };

    Medium *find(TMediaId id)
    {
        auto it = media_.find(id);
        return it == media_.end() ? nullptr : it->second.get();
    }

    static void release(Medium &m)
    {
        m.player.reset();
        m.capture.reset();
        m.midi.reset();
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
        TQtMediaModule *module = QtMediaModule();
        return module && module->HasAudioOutput();
    }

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
