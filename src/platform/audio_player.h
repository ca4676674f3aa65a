#pragma once

#include <QCoro/QCoroTask>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kelo::platform {

// One player of spoken audio over a single concatenated playlist: its items play one
// after another, and the playlist is the player's only source.
//
// A source is a module asset named as in the asset lists ("assets/audio/audio-half-way.mp3"),
// an http(s) address, or an absolute local path. An item that cannot be played is skipped
// as if it had ended.
//
// The player has a cursor on the item that plays now or next. When the last item ends the
// cursor moves past the end: currentIndex() is then empty, and an item appended later
// becomes current. Playing is the caller's intent, kept across the end of the playlist and
// across clear(): an item that becomes current while the player is playing starts at once,
// so items appended "while playing" are heard even after the rest ran out.
//
// The operations that return tasks finish once the player has taken the change; loading
// the media goes on in the background and a play() meanwhile starts it when it is ready.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Empties the playlist and silences the output; the playing intent stays.
    virtual QCoro::Task<> clear() = 0;
    // Adds an item at the end of the playlist.
    virtual QCoro::Task<> append(std::string source) = 0;
    // Makes item `index` current at positionMs (negative counts as 0), playing or paused as
    // the player is. Throws std::out_of_range, changing nothing, when there is no such item.
    virtual QCoro::Task<> seek(std::size_t index, std::int64_t positionMs) = 0;

    virtual void play() = 0;
    // Pauses: the playlist, the current item and the position in it stay, and play() resumes.
    virtual void stop() = 0;

    virtual bool isPlaying() const = 0;
    virtual std::size_t itemCount() const = 0;
    virtual std::optional<std::size_t> currentIndex() const = 0;
};

// Makes the platform's audio players; each player belongs to the screen that made it.
class AudioPlayerFactory {
public:
    virtual ~AudioPlayerFactory() = default;
    virtual std::shared_ptr<AudioPlayer> create() = 0;
};

} // namespace kelo::platform
