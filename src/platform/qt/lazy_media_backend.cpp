#include "platform/qt/lazy_media_backend.h"

#include "platform/playlist_audio_player.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <dlfcn.h>
#include <utility>

namespace kelo::platform {

namespace {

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
