#include "platform/qt/lazy_media_backend.h"

#include "platform/playlist_audio_player.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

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

// Where a library named without a folder may lie, in the order tried: beside the binary
// that holds this code (the module's shared library, as built and installed), then along
// that binary's own search path (an executable that has the module's code linked in names
// the library's folder in its run path). The loader would search from whoever calls
// dlopen, and that is not always this code: AddressSanitizer's dlopen, or one a host
// preloads, stands in between and has no run path of the module's.
std::vector<std::string> foldersOfThisBinary() {
    std::vector<std::string> folders;
    Dl_info info{};
    link_map* self = nullptr;
    if (!::dladdr1(reinterpret_cast<void*>(&foldersOfThisBinary), &info, reinterpret_cast<void**>(&self),
                   RTLD_DL_LINKMAP) ||
        !self)
        return folders;
    // The main program has no name here; its run path below still counts.
    const std::string path = self->l_name ? self->l_name : "";
    if (const auto slash = path.rfind('/'); slash != std::string::npos)
        folders.push_back(path.substr(0, slash));
    Dl_serinfo size{};
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0)
        return folders;
    const std::unique_ptr<Dl_serinfo, decltype(&::free)> search(
        static_cast<Dl_serinfo*>(::malloc(size.dls_size)), &::free);
    if (!search || ::dlinfo(self, RTLD_DI_SERINFOSIZE, search.get()) != 0 ||
        ::dlinfo(self, RTLD_DI_SERINFO, search.get()) != 0)
        return folders;
    for (unsigned int i = 0; i < search->dls_cnt; ++i) {
        const char* folder = search->dls_serpath[i].dls_name;
        if (folder && *folder)
            folders.emplace_back(folder);
    }
    return folders;
}

// The library by its full path where one of those folders has it, else as given, for the
// loader's own search.
std::string locate(const std::string& library) {
    if (library.find('/') != std::string::npos)
        return library;
    for (const std::string& folder : foldersOfThisBinary()) {
        std::string path = folder + "/" + library;
        if (::access(path.c_str(), F_OK) == 0)
            return path;
    }
    return library;
}

} // namespace

LazyMediaBackend::LazyMediaBackend(std::string library)
    : m_library(std::move(library)) {}

const MediaBackend& LazyMediaBackend::backend() {
    if (std::exchange(m_tried, true))
        return m_backend;
    const std::string path = locate(m_library);
    ::dlerror(); // so that a failure below reports its own reason, not an older one
    // Never closed: players and the threads of the media stack may outlive any owner.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
