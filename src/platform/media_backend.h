#pragma once

#include "platform/audio_player.h"
#include "platform/video_player.h"

#include <memory>

namespace kelo::platform {

// The player factories of a media back end: the library that decodes and plays the clips
// and the spoken cues.
struct MediaBackend {
    std::shared_ptr<VideoPlayerFactory> videoPlayers;
    std::shared_ptr<AudioPlayerFactory> audioPlayers;
};

// A back end built as a library of its own exports this function, which fills in both
// factories. The library and whatever it loads are never unloaded: players made by it may
// live until the process ends.
using MediaBackendEntry = void (*)(MediaBackend& backend);
inline constexpr const char* kMediaBackendEntry = "kelo_media_backend";

} // namespace kelo::platform
