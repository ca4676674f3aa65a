#pragma once

#include "platform/qt/media_thread_player.h"
#include "platform/video_player.h"

#include <QPointer>
#include <QUrl>
#include <QVideoSink>
#include <memory>
#include <vector>

namespace kelo::platform {

// Where a source is read from: a local file as it is, a network address only when it is
// http(s) with a host. Anything else gives an invalid URL, which fails initialisation.
QUrl videoSourceUrl(const VideoSource& source);

// VideoPlayer over one MediaThreadPlayer, so that opening, looping, seeking and releasing
// the clip never hold up the screen. Frames are handed on to every attached QVideoSink,
// so several views can show one player.
//
// Looping is done here rather than by QMediaPlayer::setLoops, which Qt 6.4's back ends do
// not all honour: at the end of the media the player goes back to 0.
class QtVideoPlayer final : public VideoPlayer {
    Q_OBJECT

public:
    QtVideoPlayer(VideoSource source, VideoPlayerOptions options, QObject* parent = nullptr);
    ~QtVideoPlayer() override;

    const VideoSource& source() const override { return m_source; }
    const VideoPlayerOptions& options() const override { return m_options; }

    QCoro::Task<> initialize() override;
    bool isInitialized() const override { return m_initialized; }
    std::optional<std::string> error() const override { return m_error; }

    void play() override;
    void pause() override;
    bool isPlaying() const override { return m_wantPlaying; }

    void setLooping(bool looping) override;
    bool isLooping() const override { return m_looping; }
    void setVolume(double volume) override;
    double volume() const override { return m_volume; }
    void seekTo(std::int64_t positionMs) override;
    void continueFrom(VideoSource copy) override;

    std::int64_t positionMs() const override;
    std::int64_t durationMs() const override;
    double aspectRatio() const override { return m_aspectRatio; }

    void attachOutput(QObject* output) override;
    void detachOutput(QObject* output) override;

    void dispose() override;
    bool isDisposed() const override { return m_disposed; }

    // How many times playback wrapped round to the start.
    int loopsCompleted() const { return m_loopsCompleted; }

private:
    void onOpened();
    void onFrame(const QVideoFrame& frame);
    void fail(const std::string& reason);
    void takeAspectRatio(const QSize& size);

    const VideoSource m_source;
    const VideoPlayerOptions m_options;

    MediaThreadPlayer m_media;
    std::vector<QPointer<QVideoSink>> m_outputs;

    // The outcome of initialisation, shared by everyone waiting for it.
    struct Init;
    std::shared_ptr<Init> m_init;

    bool m_initialized = false;
    bool m_wantPlaying = false;
    bool m_looping = false;
    bool m_disposed = false;
    double m_volume = 1.0;
    double m_aspectRatio = 1.0;
    int m_loopsCompleted = 0;
    std::optional<std::string> m_error;
};

class QtVideoPlayerFactory final : public VideoPlayerFactory {
public:
    std::shared_ptr<VideoPlayer> create(VideoSource source, VideoPlayerOptions options) override {
        return std::make_shared<QtVideoPlayer>(std::move(source), options);
    }
};

} // namespace kelo::platform
