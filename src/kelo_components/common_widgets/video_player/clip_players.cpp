/*
 * Builds the module's video players and hangs the extra behaviour on each through listeners owned
 * by a child object of the player. `create` picks the stored file or the network address as
 * source, then wires background pausing, the display hold and, depending on the source, either
 * eviction of a copy that fails or the switch to the finished download. A null service skips its
 * own wiring, and an empty url skips the cache part. The listeners hold the player as a raw
 * pointer and the download holds it weakly, so neither keeps it alive.
 */
#include "kelo_components/common_widgets/video_player/clip_players.h"

#include "kelo_components/services/media_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "platform/async.h"

#include <QObject>
#include <utility>

namespace kelo::components {

namespace {

// Lives as a child of its player, so that nothing it holds outlasts the player.
class ClipWatch final : public QObject {
public:
    explicit ClipWatch(platform::VideoPlayer* player)
        : QObject(player) {}

    platform::AppLifecycle::Subscription background;
    platform::KeepAwake::Hold awake;
    // Set only when going to the background stopped a playing clip, so one that was already paused
    // stays paused on return.
    bool pausedForBackground = false;
    bool evicted = false;
};

QCoro::Task<> continueFromStoredCopy(std::shared_ptr<platform::FileCache> cache, std::string url,
                                     std::weak_ptr<platform::VideoPlayer> player) {
    // Shares the download the first showing started, or starts it.
    const platform::CachedFile file = co_await cache->getFile(std::move(url));
    // Locked only after the download, so the wait does not keep a closed clip alive and a disposed
    // player is left alone.
    if (const auto alive = player.lock(); alive && !alive->isDisposed())
        alive->continueFrom(platform::VideoSource::file(file.path));
}

} // namespace

ClipPlayers::ClipPlayers(std::shared_ptr<platform::VideoPlayerFactory> factory,
                         std::shared_ptr<platform::FileCache> cache,
                         std::shared_ptr<platform::AppLifecycle> lifecycle,
                         std::shared_ptr<platform::KeepAwake> keepAwake)
    : m_factory(std::move(factory))
    , m_cache(std::move(cache))
    , m_lifecycle(std::move(lifecycle))
    , m_keepAwake(std::move(keepAwake)) {}

ClipPlayers ClipPlayers::from(reactive::Container& container) {
    return {container.read(videoPlayerFactoryProvider), container.read(fileCacheProvider),
            container.read(appLifecycleProvider), container.read(keepAwakeProvider)};
}

std::shared_ptr<platform::VideoPlayer> ClipPlayers::create(const std::string& url,
                                                           const std::optional<std::string>& cachedPath,
                                                           platform::VideoPlayerOptions options) const {
    const auto source =
        cachedPath ? platform::VideoSource::file(*cachedPath) : platform::VideoSource::network(url);
    std::shared_ptr<platform::VideoPlayer> player = m_factory->create(source, options);
    platform::VideoPlayer* raw = player.get();
    auto* watch = new ClipWatch(raw);

    if (!options.allowBackgroundPlayback && m_lifecycle) {
        watch->background = m_lifecycle->listen([raw, watch](platform::AppLifecycleState state) {
            // A playing clip that gets `paused` sets the flag and stops; the next other state
            // clears the flag and plays; a further one finds it false and does nothing.
            if (state == platform::AppLifecycleState::paused) {
                if (raw->isPlaying()) {
                    watch->pausedForBackground = true;
                    raw->pause();
                }
            } else if (std::exchange(watch->pausedForBackground, false) && !raw->isDisposed()) {
                raw->play();
            }
        });
    }
    if (m_keepAwake) {
        QObject::connect(raw, &platform::VideoPlayer::changed, watch,
                         [raw, watch, keepAwake = std::weak_ptr<platform::KeepAwake>(m_keepAwake)] {
                             // Runs on every change, so pausing, ending or disposal that reports a
                             // change also lets the display hold go.
                             if (raw->isPlaying() && !raw->isDisposed()) {
                                 if (const auto alive = keepAwake.lock())
                                     watch->awake = alive->hold();
                             } else {
                                 watch->awake = {};
                             }
                         });
    }
    if (!m_cache || url.empty())
        return player;
    if (cachedPath) {
        QObject::connect(raw, &platform::VideoPlayer::changed, watch,
                         [raw, watch, cache = std::weak_ptr<platform::FileCache>(m_cache), url] {
                             // Without an error the flag stays untouched. The first error swaps
                             // false for true and evicts; later changes find true and return, so
                             // the copy is evicted at most once per player.
                             if (!raw->error() || std::exchange(watch->evicted, true))
                                 return;
                             if (const auto alive = cache.lock())
                                 alive->evict(url);
                         });
    } else {
        platform::fireAndForget(continueFromStoredCopy(m_cache, url, player));
    }
    return player;
}

} // namespace kelo::components
