/*
 * Turns a clip's URL into a player or a cached file and offers both as providers. For a shared
 * player, the notifier's `build` asks the service for a player, which looks in the file cache and
 * has `ClipPlayers` create it from the stored path or the URL; `preparePlayer` then initialises,
 * mutes and starts it. `cachedFileProvider` takes the shorter path of looking up the file and
 * starting a download on a miss.
 */
#include "kelo_components/common_widgets/video_player/video_player_service.h"

#include "kelo_components/services/media_providers.h"
#include "kelo_components/services/platform_providers.h"

#include <stdexcept>

namespace kelo::components {

namespace {

QCoro::Task<> download(std::shared_ptr<platform::FileCache> cache, std::string url) {
    try {
        co_await cache->getFile(std::move(url));
    } catch (...) {
        // Nothing is stored; the clip keeps streaming.
    }
}

QCoro::Task<std::shared_ptr<platform::VideoPlayer>> preparePlayer(reactive::Ref ref, std::string url) {
    const std::shared_ptr<VideoPlayerService> service = ref.watch(videoPlayerRepositoryProvider);
    std::shared_ptr<platform::VideoPlayer> player = co_await service->getControllerForVideo(url);
    // Registered before waiting, so a provider dropped meanwhile still releases the player;
    // a provider already gone releases it at once.
    ref.onDispose([player] { player->dispose(); });
    // If this throws, the steps below are skipped and the error reaches the provider, while the
    // disposal registered above still stands.
    co_await player->initialize();
    player->setLooping(true);
    // Muted before `play`, so no sound slips out at the start.
    player->setVolume(0);
    player->play();
    co_return player;
}

} // namespace

// A QCoro task starts at once and runs on after its handle is dropped. `download` takes its
// arguments by value and swallows every exception, so nothing depends on the caller.
void startDownload(std::shared_ptr<platform::FileCache> cache, std::string url) {
    (void)download(std::move(cache), std::move(url));
}

CachedVideoPlayerService::CachedVideoPlayerService(std::shared_ptr<platform::FileCache> cacheManager,
                                                   ClipPlayers players, platform::VideoPlayerOptions options)
    : playerOptions(options)
    , _cacheManager(std::move(cacheManager))
    , m_players(std::move(players)) {}

QCoro::Task<std::shared_ptr<platform::VideoPlayer>>
CachedVideoPlayerService::getControllerForVideo(std::string url) {
    // Copied before the first suspension: the service may be gone when the lookup answers.
    const std::shared_ptr<platform::FileCache> cache = _cacheManager;
    const ClipPlayers players = m_players;
    const platform::VideoPlayerOptions options = playerOptions;

    std::optional<platform::CachedFile> hit;
    bool failed = false;
    try {
        hit = co_await cache->lookup(url);
    } catch (...) {
        // A lookup that throws is not treated as a miss: no player is created and the call fails,
        // whereas an empty result streams.
        failed = true;
    }
    std::shared_ptr<platform::VideoPlayer> player;
    try {
        if (!failed) {
            // A miss streams, and the player starts the download for its next wrap.
            player = players.create(url, hit ? std::optional(hit->path) : std::nullopt, options);
        }
    } catch (...) {
        failed = true;
    }
    // Lookup errors, creation errors and a null player all end in this one exception, so callers
    // handle a single failure.
    if (failed || !player)
        throw std::runtime_error("Failed to load video");
    co_return player;
}

const reactive::Provider<std::shared_ptr<VideoPlayerService>> videoPlayerRepositoryProvider(
    [](reactive::Ref& ref) -> std::shared_ptr<VideoPlayerService> {
        // The same cache goes to the service and to its players, so an eviction or download by a
        // player shows in the service's next lookup.
        const auto cache = ref.watch(fileCacheProvider);
        return std::make_shared<CachedVideoPlayerService>(
            cache, ClipPlayers(ref.watch(videoPlayerFactoryProvider), cache, ref.watch(appLifecycleProvider),
                               ref.watch(keepAwakeProvider)));
    },
    {.name = "videoPlayerRepositoryProvider"});

const reactive::Family<std::string, reactive::FutureProvider<std::optional<platform::CachedFile>>>
    cachedFileProvider = reactive::FutureProvider<std::optional<platform::CachedFile>>::family<std::string>(
        [](reactive::Ref ref, std::string url) -> QCoro::Task<std::optional<platform::CachedFile>> {
            if (url.empty())
                co_return std::nullopt;
            const std::shared_ptr<platform::FileCache> cache = ref.watch(fileCacheProvider);
            std::optional<platform::CachedFile> hit = co_await cache->lookup(url);
            if (!hit)
                startDownload(cache, url);
            // Still empty after a miss, even once the download ends; only a later run of this
            // provider finds the stored file.
            co_return hit;
        },
        {.autoDispose = true, .name = "cachedFileProvider"});

// `url` is copied into the coroutine, which therefore does not read this notifier after
// suspending.
QCoro::Task<std::shared_ptr<platform::VideoPlayer>> VideoPlayerNotifier::build(reactive::Ref ref) {
    return preparePlayer(std::move(ref), url);
}

// Keyed by URL, so views showing the same clip share one player, and auto-disposal releases it
// through the handler set in `preparePlayer`.
const reactive::Family<std::string, reactive::AsyncNotifierProvider<VideoPlayerNotifier>>
    videoPlayerNotifierProvider = reactive::AsyncNotifierProvider<VideoPlayerNotifier>::family<std::string>(
        {.autoDispose = true, .name = "videoPlayerNotifierProvider"});

} // namespace kelo::components
