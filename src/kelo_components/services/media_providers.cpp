#include "kelo_components/services/media_providers.h"

namespace kelo::components {

namespace {

class NoFileCache final : public platform::FileCache {
public:
    QCoro::Task<std::optional<platform::CachedFile>> lookup(std::string) override { co_return std::nullopt; }
    QCoro::Task<platform::CachedFile> getFile(std::string) override {
        throw platform::FileCacheError("this platform keeps no downloaded files");
        co_return platform::CachedFile{};
    }
};

class NoVideoPlayer final : public platform::VideoPlayer {
public:
    NoVideoPlayer(platform::VideoSource source, platform::VideoPlayerOptions options)
        : m_source(std::move(source))
        , m_options(options) {}

    const platform::VideoSource& source() const override { return m_source; }
    const platform::VideoPlayerOptions& options() const override { return m_options; }
    QCoro::Task<> initialize() override {
        throw platform::VideoPlayerError("this platform plays no video");
        co_return;
    }
    bool isInitialized() const override { return false; }
    std::optional<std::string> error() const override { return "this platform plays no video"; }
    void play() override {}
    void pause() override {}
    bool isPlaying() const override { return false; }
    void setLooping(bool) override {}
    bool isLooping() const override { return false; }
    void setVolume(double) override {}
    double volume() const override { return 0; }
    void seekTo(std::int64_t) override {}
    std::int64_t positionMs() const override { return 0; }
    std::int64_t durationMs() const override { return 0; }
    double aspectRatio() const override { return 1; }
    void attachOutput(QObject*) override {}
    void detachOutput(QObject*) override {}
    void dispose() override { m_disposed = true; }
    bool isDisposed() const override { return m_disposed; }

private:
    platform::VideoSource m_source;
    platform::VideoPlayerOptions m_options;
    bool m_disposed = false;
};

class NoVideoPlayerFactory final : public platform::VideoPlayerFactory {
public:
    std::shared_ptr<platform::VideoPlayer> create(platform::VideoSource source,
                                                  platform::VideoPlayerOptions options) override {
        return std::make_shared<NoVideoPlayer>(std::move(source), options);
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
