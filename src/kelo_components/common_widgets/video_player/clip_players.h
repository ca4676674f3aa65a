#pragma once

#include "platform/app_lifecycle.h"
#include "platform/file_cache.h"
#include "platform/keep_awake.h"
#include "platform/video_player.h"
#include "reactive/reactive.h"

#include <memory>
#include <optional>
#include <string>

namespace kelo::components {

// Every clip of the module mixes with the spoken cues and stops in the background.
inline constexpr platform::VideoPlayerOptions kPlayerOptions{.mixWithOthers = true,
                                                             .allowBackgroundPlayback = false};

// How a screen gets the player of a clip. Beyond what the platform's player does, each
// clip of the module:
// - plays its cached copy when there is one; otherwise it streams, and once the file cache
//   holds the download it goes on from the copy at its next wrap, so a loop stops asking
//   the network every time round;
// - gives up a cached copy that turns out not to play, so that the next showing fetches
//   the clip again instead of failing for good;
// - pauses while the app is in the background (unless its options allow background
//   playback) and plays on when the app returns;
// - keeps the display on while it plays, when given a KeepAwake.
class ClipPlayers {
public:
    ClipPlayers(std::shared_ptr<platform::VideoPlayerFactory> factory,
                std::shared_ptr<platform::FileCache> cache, std::shared_ptr<platform::AppLifecycle> lifecycle,
                std::shared_ptr<platform::KeepAwake> keepAwake);

    // From the module-wide providers.
    static ClipPlayers from(reactive::Container& container);

    // A player, not yet initialised, for the clip at url: from cachedPath when the file
    // cache gave one, otherwise from url itself.
    std::shared_ptr<platform::VideoPlayer>
    create(const std::string& url, const std::optional<std::string>& cachedPath,
           platform::VideoPlayerOptions options = kPlayerOptions) const;

private:
    std::shared_ptr<platform::VideoPlayerFactory> m_factory;
    std::shared_ptr<platform::FileCache> m_cache;
    std::shared_ptr<platform::AppLifecycle> m_lifecycle;
    std::shared_ptr<platform::KeepAwake> m_keepAwake;
};

} // namespace kelo::components
