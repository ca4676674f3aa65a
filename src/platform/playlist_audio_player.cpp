/*
 * Keeps a list of sources, a cursor and a playing intent, and drives a single-item output through
 * present(), setOutputPlaying() and release(). State is updated before the hooks run, and
 * changed() follows them. The intent outlives the items: after clear() or the end of the list, the
 * next appended item starts playing if play() was in force.
 */
#include "platform/playlist_audio_player.h"

#include <algorithm>
#include <stdexcept>

namespace kelo::platform {

QCoro::Task<> PlaylistAudioPlayer::clear() {
    m_items.clear();
    m_cursor = 0;
    release();
    changed();
    co_return;
}

QCoro::Task<> PlaylistAudioPlayer::append(std::string source) {
    m_items.push_back(std::move(source));
    // True when the cursor stood past the end: with two items played out it is 2, and the third
    // item makes the size 3.
    const bool becomesCurrent = m_cursor == m_items.size() - 1;
    if (becomesCurrent) {
        present(m_items.back(), 0, m_playing);
    }
    changed();
    co_return;
}

QCoro::Task<> PlaylistAudioPlayer::seek(std::size_t index, std::int64_t positionMs) {
    // Rejected before anything changes; an index equal to the size is refused too.
    if (index >= m_items.size()) {
        throw std::out_of_range("audio seek to item " + std::to_string(index) + " of a playlist of " +
                                std::to_string(m_items.size()));
    }
    m_cursor = index;
    present(m_items[index], std::max<std::int64_t>(positionMs, 0), m_playing);
    changed();
    co_return;
}

void PlaylistAudioPlayer::play() {
    m_playing = true;
    if (m_cursor < m_items.size()) {
        setOutputPlaying(true);
    }
    changed();
}

void PlaylistAudioPlayer::stop() {
    m_playing = false;
    if (m_cursor < m_items.size()) {
        setOutputPlaying(false);
    }
    changed();
}

std::optional<std::size_t> PlaylistAudioPlayer::currentIndex() const {
    if (m_cursor < m_items.size()) {
        return m_cursor;
    }
    return std::nullopt;
}

void PlaylistAudioPlayer::currentItemEnded() {
    if (m_cursor >= m_items.size()) {
        return;
    }
    ++m_cursor;
    if (m_cursor < m_items.size()) {
        present(m_items[m_cursor], 0, m_playing);
    } else {
        release();
    }
    changed();
}

} // namespace kelo::platform
