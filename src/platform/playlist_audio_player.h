#pragma once

#include "platform/audio_player.h"

#include <string>
#include <vector>

namespace kelo::platform {

// The playlist rules of AudioPlayer, shared by every real player and by the test fake so
// that they cannot drift apart. A concrete player only drives an output holding one item
// at a time, through the three hooks, and reports when that item has ended.
class PlaylistAudioPlayer : public AudioPlayer {
public:
    QCoro::Task<> clear() override;
    QCoro::Task<> append(std::string source) override;
    QCoro::Task<> seek(std::size_t index, std::int64_t positionMs) override;
    void play() override;
    void stop() override;

    bool isPlaying() const override { return m_playing; }
    std::size_t itemCount() const override { return m_items.size(); }
    std::optional<std::size_t> currentIndex() const override;

    const std::vector<std::string>& items() const { return m_items; }

protected:
    PlaylistAudioPlayer() = default;

    // The output should hold this item from positionMs on, playing or paused. It replaces
    // whatever the output held, even when the source is the same.
    virtual void present(const std::string& source, std::int64_t positionMs, bool playing) = 0;
    // Play or pause the item the output holds, keeping its position.
    virtual void setOutputPlaying(bool playing) = 0;
    // The output holds nothing.
    virtual void release() = 0;
    // After every change of the playlist, the cursor or the playing intent.
    virtual void changed() {}

    // The item the output holds has ended, or failed to play. A player reports this from
    // its event loop, never from inside one of the hooks above, and only for the item most
    // recently presented.
    void currentItemEnded();

private:
    std::vector<std::string> m_items;
    std::size_t m_cursor = 0; // == m_items.size() once past the end
    bool m_playing = false;
};

} // namespace kelo::platform
