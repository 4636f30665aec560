// The Qt Multimedia module: the players, the video panel and the capture behind the program's
// media device. Built as a library of its own and opened at the first sound or video; it links Qt
// and nothing of the program, which reaches it through devices/qt_media_module.h only.
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>
#include <optional>

#include "devices/qt_media_module.h"

namespace tamrie {

namespace {

// How long a length question waits for the player to read the file.
constexpr int LengthWaitMs = 3000;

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

class TPlayer : public TQtMediaPlayer {
public:
    TPlayer(const QString &path, std::function<void()> ended) : ended_(std::move(ended))
    {
        player_->setAudioOutput(audio_);
        player_->setSource(QUrl::fromLocalFile(path));
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, player_, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                ended_();
        });
        QObject::connect(player_, &QMediaPlayer::errorOccurred, player_, [this] { ended_(); });
        QObject::connect(player_, &QMediaPlayer::positionChanged, player_, [this](qint64 position) {
            if (to_ > 0 && position >= to_) {
                to_ = -1;
                player_->pause();
                ended_();
            }
        });
    }
    // Qt objects go with the event loop: a medium may be closed from inside one of its own
    // signals.
    ~TPlayer() override
    {
        player_->disconnect();
        player_->stop();
        player_->deleteLater();
        audio_->deleteLater();
        if (video_)
            video_->deleteLater();
    }
    bool failed() const { return player_->error() != QMediaPlayer::NoError; }

    void Play(int32_t fromMs, int32_t toMs) override
    {
        to_ = toMs;
        if (fromMs > 0)
            player_->setPosition(fromMs);
        player_->play();
    }
    void Pause() override { player_->pause(); }
    void Resume() override { player_->play(); }
    void Stop() override { player_->stop(); }
    int32_t LengthMs() override { return WaitForDuration(*player_); }
    void ShowVideo(QWidget *parent, const QRect &area, bool fit) override
    {
        if (!video_)
            video_ = new TVideoPanel(parent);
        TVideoPanel *panel = video_;
        panel->setFit(fit);
        panel->setGeometry(area);
        panel->setEnabled(false);
        player_->setVideoSink(panel->sink());
        panel->show();
        panel->raise();
    }

private:
    std::function<void()> ended_;
    QMediaPlayer *player_ = new QMediaPlayer;
    QAudioOutput *audio_ = new QAudioOutput;
    QPointer<TVideoPanel> video_;
    int32_t to_ = -1;
};

class TCapture : public TQtAudioCapture {
public:
    TCapture(const QAudioDevice &input, const QAudioFormat &format) : source_(new QAudioSource(input, format))
    {
        buffer_->open(QIODevice::WriteOnly);
        source_->start(buffer_);
    }
    ~TCapture() override
    {
        source_->stop();
        source_->deleteLater();
        buffer_->deleteLater();
    }
    bool failed() const { return source_->error() != QAudio::NoError; }
    void Stop() override { source_->stop(); }
    QByteArray Take() override
    {
        source_->stop();
        return buffer_->data();
    }

private:
    QAudioSource *source_;
    QBuffer *buffer_ = new QBuffer;
};

class TModule final : public TQtMediaModule {
public:
    // Asking connects to the sound server, which is why it waits for the first sound.
    bool HasAudioOutput() override
    {
        if (!audioOutput_)
            audioOutput_ = !QMediaDevices::audioOutputs().isEmpty();
        return *audioOutput_;
    }

    std::unique_ptr<TQtMediaPlayer> OpenPlayer(const QString &path, std::function<void()> ended) override
    {
        auto player = std::make_unique<TPlayer>(path, std::move(ended));
        if (player->failed())
            return nullptr;
        return player;
    }

    int32_t FileLengthMs(const QString &path) override
    {
        QMediaPlayer player;
        player.setSource(QUrl::fromLocalFile(path));
        return WaitForDuration(player);
    }

    std::unique_ptr<TQtAudioCapture> StartCapture(int32_t samplesPerSecond, int32_t channels,
                                                  int32_t bitsPerSample) override
    {
        const QAudioDevice input = QMediaDevices::defaultAudioInput();
        if (input.isNull())
            return nullptr;
        QAudioFormat format;
        format.setSampleRate(samplesPerSecond);
        format.setChannelCount(channels);
        format.setSampleFormat(bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        if (!input.isFormatSupported(format))
            return nullptr;
        auto capture = std::make_unique<TCapture>(input, format);
        if (capture->failed())
            return nullptr;
        return capture;
    }

private:
    std::optional<bool> audioOutput_;
};

} // namespace

} // namespace tamrie

extern "C" __attribute__((visibility("default"))) tamrie::TQtMediaModule *TamrieQtMediaModule1()
{
    static tamrie::TModule module;
    return &module;
}
