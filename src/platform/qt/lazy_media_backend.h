#pragma once

#include "platform/media_backend.h"

#include <optional>
#include <string>

namespace kelo::platform {

// Loads a media back-end library (media_backend.h) when the first player is asked for, so
// that a session that plays nothing never maps Qt Multimedia, its sound server client and
// its codecs. A library named without a folder is loaded by its full path from beside the
// binary that holds the module, or else from along that binary's search path, so that a
// dlopen that stands in between (a sanitizer's, a host's) finds the same library; only
// where neither has it does the loader search for the name. It stays loaded.
//
// When it cannot be loaded the reason is logged once and the players fail softly: clips
// fail to initialise with that reason, and cue playlists run through without sound.
class LazyMediaBackend : public std::enable_shared_from_this<LazyMediaBackend> {
public:
    explicit LazyMediaBackend(std::string library);

    // Both factories of the back end, loading it on the first call.
    const MediaBackend& backend();
    // Why the back end could not be loaded, once a load was tried and failed.
    const std::optional<std::string>& failure() const { return m_failure; }

    // Factories that load the back end on their first create(); hold this in a shared_ptr.
    std::shared_ptr<VideoPlayerFactory> videoPlayers();
    std::shared_ptr<AudioPlayerFactory> audioPlayers();

private:
    const std::string m_library;
    bool m_tried = false;
    MediaBackend m_backend;
    std::optional<std::string> m_failure;
};

// The name the module's back end is built and installed under.
inline constexpr const char* kModuleMediaBackend = "libkelo_media.so";

} // namespace kelo::platform
