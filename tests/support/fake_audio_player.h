#pragma once

#include "platform/audio_session.h"
#include "platform/playlist_audio_player.h"

#include <memory>
#include <string>
#include <vector>

namespace kelo::platform {

// AudioPlayer with the real playlist rules and no sound. It records what the output was
// told, one line per command:
//   "load <source> @<ms> playing|paused"   the output switched to an item
//   "play" / "pause"                       the held item resumed or paused
//   "release"                              the output holds nothing
// and lets the test end the current item as the media would.
class FakeAudioPlayer final : public PlaylistAudioPlayer {
public:
    // Ends the current item, as reaching the end of its media does. Does nothing past the end.
    void finishCurrentItem() { currentItemEnded(); }

    const std::vector<std::string>& output() const { return m_output; }
    // Hands back the lines recorded so far and starts a new record.
    std::vector<std::string> takeOutput();

protected:
    void present(const std::string& source, std::int64_t positionMs, bool playing) override;
    void setOutputPlaying(bool playing) override;
    void release() override;

private:
    std::vector<std::string> m_output;
};

// Records every configuration asked for.
class FakeAudioSession final : public AudioSession {
public:
    QCoro::Task<> configure(AudioSessionConfiguration configuration) override {
        m_configurations.push_back(configuration);
        co_return;
    }
    const std::vector<AudioSessionConfiguration>& configurations() const { return m_configurations; }

private:
    std::vector<AudioSessionConfiguration> m_configurations;
};

} // namespace kelo::platform

namespace kelo::platform {

// Makes FakeAudioPlayers and keeps each one it made, in order.
class FakeAudioPlayerFactory final : public AudioPlayerFactory {
public:
    std::shared_ptr<AudioPlayer> create() override {
        m_players.push_back(std::make_shared<FakeAudioPlayer>());
        return m_players.back();
    }
    const std::vector<std::shared_ptr<FakeAudioPlayer>>& players() const { return m_players; }
    FakeAudioPlayer& last() const { return *m_players.back(); }

private:
    std::vector<std::shared_ptr<FakeAudioPlayer>> m_players;
};

} // namespace kelo::platform
