#pragma once

#include "kelo_components/common_widgets/video_player/clip_players.h"
#include "platform/file_cache.h"
#include "platform/video_player.h"
#include "reactive/reactive.h"

#include <memory>
#include <optional>
#include <string>

namespace kelo::components {

class VideoPlayerService {
public:
    virtual ~VideoPlayerService() = default;
    // A player, not yet initialised, for the cached copy of url or else for url itself.
    // Throws std::runtime_error("Failed to load video").
    virtual QCoro::Task<std::shared_ptr<platform::VideoPlayer>> getControllerForVideo(std::string url) = 0;
};

// Plays the local copy when the file cache has one. On a miss it streams from the network
// and fills the cache in the background, so the next showing plays from the device.
class CachedVideoPlayerService final : public VideoPlayerService {
public:
    CachedVideoPlayerService(std::shared_ptr<platform::FileCache> cacheManager, ClipPlayers players,
                             platform::VideoPlayerOptions options = kPlayerOptions);

    QCoro::Task<std::shared_ptr<platform::VideoPlayer>> getControllerForVideo(std::string url) override;

    const platform::VideoPlayerOptions playerOptions;

private:
    std::shared_ptr<platform::FileCache> _cacheManager;
    ClipPlayers m_players;
};

// Fetches url into the cache without anyone waiting; a failed download is forgotten (the
// clip streams instead, and the next showing tries again).
void startDownload(std::shared_ptr<platform::FileCache> cache, std::string url);

// One CachedVideoPlayerService over the shared file cache, for the container's whole life.
extern const reactive::Provider<std::shared_ptr<VideoPlayerService>> videoPlayerRepositoryProvider;

// The cached copy of a clip, or nothing. A miss starts the download and answers nothing at
// once: callers play from the URL meanwhile. An empty URL answers nothing and touches
// neither the cache nor the network.
extern const reactive::Family<std::string, reactive::FutureProvider<std::optional<platform::CachedFile>>>
    cachedFileProvider;

// A muted, looping, playing player for one URL, ready once initialised. The provider owns
// the player and disposes of it when dropped, also when initialisation failed.
class VideoPlayerNotifier : public reactive::AsyncNotifier<std::shared_ptr<platform::VideoPlayer>> {
public:
    explicit VideoPlayerNotifier(std::string videoUrl)
        : url(std::move(videoUrl)) {}

    QCoro::Task<std::shared_ptr<platform::VideoPlayer>> build(reactive::Ref ref) override;

    const std::string url;
};

extern const reactive::Family<std::string, reactive::AsyncNotifierProvider<VideoPlayerNotifier>>
    videoPlayerNotifierProvider;

} // namespace kelo::components
