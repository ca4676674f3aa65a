/*
 * Describes a clip's source as text and implements the player that fails to initialise with a
 * fixed reason.
 */
#include "platform/video_player.h"

#include <QtGlobal>
#include <utility>

namespace kelo::platform {

std::string toString(const VideoSource& source) {
    return std::string("VideoSource(kind: ") +
           (source.kind == VideoSource::Kind::network ? "network" : "file") +
           ", location: " + source.location + ")";
}

UnavailableVideoPlayer::UnavailableVideoPlayer(VideoSource source, VideoPlayerOptions options, std::string reason)
    : m_source(std::move(source))
    , m_options(options)
    , m_reason(std::move(reason)) {}

QCoro::Task<> UnavailableVideoPlayer::initialize() {
    if (!std::exchange(m_told, true))
        emit changed();
    throw VideoPlayerError(m_reason);
    // Unreachable, but it makes this a coroutine, so the error arrives when the task is awaited,
    // not from the call.
    co_return;
}

void UnavailableVideoPlayer::setVolume(double volume) {
    m_volume = qBound(0.0, volume, 1.0);
}

} // namespace kelo::platform
