/*
 * Defines the default media cache and video player factory, so that code reading these providers
 * gets an object rather than null when nothing overrides them. The cache answers every lookup with
 * a miss and fails every download with FileCacheError. The factory returns a player that carries
 * the reason it cannot play.
 */
#include "kelo_components/services/media_providers.h"

namespace kelo::components {

namespace {

class NoFileCache final : public platform::FileCache {
public:
    QCoro::Task<std::optional<platform::CachedFile>> lookup(std::string) override { co_return std::nullopt; }
    QCoro::Task<platform::CachedFile> getFile(std::string) override {
        throw platform::FileCacheError("this platform keeps no downloaded files");
        // Never reached, but the co_return makes this function a coroutine. Without it the
        // exception would leave the call itself instead of surfacing when the task is awaited.
        co_return platform::CachedFile{};
    }
    void evict(const std::string&) override {}
};

class NoVideoPlayerFactory final : public platform::VideoPlayerFactory {
public:
    std::shared_ptr<platform::VideoPlayer> create(platform::VideoSource source,
                                                  platform::VideoPlayerOptions options) override {
        return std::make_shared<platform::UnavailableVideoPlayer>(std::move(source), options,
                                                          "this platform plays no video");
    }
};

} // namespace

const reactive::Provider<std::shared_ptr<platform::FileCache>> fileCacheProvider(
    [](reactive::Ref&) -> std::shared_ptr<platform::FileCache> { return std::make_shared<NoFileCache>(); },
    {.name = "fileCacheProvider"});

const reactive::Provider<std::shared_ptr<platform::VideoPlayerFactory>> videoPlayerFactoryProvider(
    [](reactive::Ref&) -> std::shared_ptr<platform::VideoPlayerFactory> {
        return std::make_shared<NoVideoPlayerFactory>();
    },
    {.name = "videoPlayerFactoryProvider"});

} // namespace kelo::components
