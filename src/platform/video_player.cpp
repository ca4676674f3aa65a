#include "platform/video_player.h"

namespace kelo::platform {

std::string toString(const VideoSource& source) {
    return std::string("VideoSource(kind: ") +
           (source.kind == VideoSource::Kind::network ? "network" : "file") +
           ", location: " + source.location + ")";
}

} // namespace kelo::platform
