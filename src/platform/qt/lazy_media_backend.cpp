#include "platform/qt/lazy_media_backend.h"

#include "platform/playlist_audio_player.h"

#include <QObject>
#include <QTimer>
#include <QtGlobal>
#include <cstdint>
#include <dlfcn.h>
#include <utility>

namespace kelo::platform {

namespace {

// A clip that cannot play because there is nothing to play it with.
class UnavailableVideoPlayer final : public VideoPlayer {
public:
    UnavailableVideoPlayer(VideoSource source, VideoPlayerOptions options, std::string reason)
        : m_source(std::move(source))
        , m_options(options)
        , m_reason(std::move(reason)) {}

    const VideoSource& source() const override { return m_source; }
    const VideoPlayerOptions& options() const override { return m_options; }
    QCoro::Task<> initialize() override {
        if (!m_failed) {
            m_failed = true;
            emit changed();
        }
        throw VideoPlayerError(m_reason);
        co_return;
    }
    bool isInitialized() const override { return false; }
    std::optional<std::string> error() const override {
        return m_failed ? std::optional<std::string>(m_reason) : std::nullopt;
    }
    void play() override { m_playing = true; }
    void pause() override { m_playing = false; }
    bool isPlaying() const override { return m_playing; }
    void setLooping(bool looping) override { m_looping = looping; }
    bool isLooping() const override { return m_looping; }
    void setVolume(double volume) override { m_volume = qBound(0.0, volume, 1.0); }
    double volume() const override { return m_volume; }
    void seekTo(std::int64_t) override {}
    std::int64_t positionMs() const override { return 0; }
    std::int64_t durationMs() const override { return 0; }
    double aspectRatio() const override { return 1.0; }
    void attachOutput(QObject*) override {}
    void detachOutput(QObject*) override {}
    void dispose() override { m_disposed = true; }
    bool isDisposed() const override { return m_disposed; }

private:
    const VideoSource m_source;
    const VideoPlayerOptions m_options;
    const std::string m_reason;
    bool m_failed = false;
    bool m_playing = false;
    bool m_looping = false;
    bool m_disposed = false;
    double m_volume = 1.0;
};

// Cues with no output: each item ends as soon as it would start, so a playlist runs
// through in order and whoever waits for its end is not kept waiting.
class SilentAudioPlayer final : public QObject, public PlaylistAudioPlayer {
protected:
    void present(const std::string&, std::int64_t, bool playing) override {
        ++m_presentation;
        if (playing)
            endPresentedItemLater();
    }
    void setOutputPlaying(bool playing) override {
        ++m_presentation; // a pause holds back an end already on its way
        if (playing)
            endPresentedItemLater();
    }
    void release() override { ++m_presentation; }

private:
    void endPresentedItemLater() {
        QTimer::singleShot(0, this, [this, presentation = m_presentation] {
            if (presentation == m_presentation)
                currentItemEnded();
        });
    }

    std::uint64_t m_presentation = 0;
};

class LazyVideoPlayerFactory final : public VideoPlayerFactory {
public:
    explicit LazyVideoPlayerFactory(std::shared_ptr<LazyMediaBackend> media)
        : m_media(std::move(media)) {}

    std::shared_ptr<VideoPlayer> create(VideoSource source, VideoPlayerOptions options) override {
        if (const auto& players = m_media->backend().videoPlayers)
            return players->create(std::move(source), options);
        return std::make_shared<UnavailableVideoPlayer>(std::move(source), options, *m_media->failure());
    }

private:
    const std::shared_ptr<LazyMediaBackend> m_media;
};

class LazyAudioPlayerFactory final : public AudioPlayerFactory {
public:
    explicit LazyAudioPlayerFactory(std::shared_ptr<LazyMediaBackend> media)
        : m_media(std::move(media)) {}

    std::shared_ptr<AudioPlayer> create() override {
        if (const auto& players = m_media->backend().audioPlayers)
            return players->create();
        return std::make_shared<SilentAudioPlayer>();
    }

private:
    const std::shared_ptr<LazyMediaBackend> m_media;
};

} // namespace

LazyMediaBackend::LazyMediaBackend(std::string library)
    : m_library(std::move(library)) {}

const MediaBackend& LazyMediaBackend::backend() {
    if (std::exchange(m_tried, true))
        return m_backend;
    ::dlerror(); // so that a failure below reports its own reason, not an older one
    // Never closed: players and the threads of the media stack may outlive any owner.
    void* handle = ::dlopen(m_library.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry = handle ? reinterpret_cast<MediaBackendEntry>(::dlsym(handle, kMediaBackendEntry)) : nullptr;
    if (entry)
        entry(m_backend);
    if (!m_backend.videoPlayers || !m_backend.audioPlayers) {
        const char* reason = ::dlerror();
        m_failure = "media playback is not available: " +
                    (reason ? std::string(reason) : m_library + " has no complete media back end");
        m_backend = {};
        qWarning("%s", m_failure->c_str());
    }
    return m_backend;
}

std::shared_ptr<VideoPlayerFactory> LazyMediaBackend::videoPlayers() {
    return std::make_shared<LazyVideoPlayerFactory>(shared_from_this());
}

std::shared_ptr<AudioPlayerFactory> LazyMediaBackend::audioPlayers() {
    return std::make_shared<LazyAudioPlayerFactory>(shared_from_this());
}

} // namespace kelo::platform
