/*
 * Turns each output call of the playlist player into one text line in m_output, so tests can
 * compare command sequences.
 */
#include "support/fake_audio_player.h"

#include <utility>

namespace kelo::platform {

std::vector<std::string> FakeAudioPlayer::takeOutput() {
    // exchange leaves an empty vector behind, which a plain move does not promise.
    return std::exchange(m_output, {});
}

void FakeAudioPlayer::present(const std::string& source, std::int64_t positionMs, bool playing) {
    m_output.push_back("load " + source + " @" + std::to_string(positionMs) +
                       (playing ? " playing" : " paused"));
}

void FakeAudioPlayer::setOutputPlaying(bool playing) {
    m_output.emplace_back(playing ? "play" : "pause");
}

void FakeAudioPlayer::release() {
    m_output.emplace_back("release");
}

} // namespace kelo::platform
