#pragma once

#include "platform/video_player.h"

#include <coroutine>
#include <memory>
#include <string>
#include <vector>

namespace kelo::platform {

// A VideoPlayer without media. Initialisation waits until the test settles it with
// finishInitialization() or failInitialization(); every call the player takes is recorded,
// one line each: "initialize", "play", "pause", "looping on|off", "volume <v>",
// "seek <ms>", "dispose".
class FakeVideoPlayer final : public VideoPlayer {
    Q_OBJECT

public:
    FakeVideoPlayer(VideoSource source, VideoPlayerOptions options);
    ~FakeVideoPlayer() override;

    void finishInitialization(std::int64_t durationMs = 4000, double aspectRatio = 9.0 / 16.0);
    void failInitialization(const std::string& reason = "cannot decode");

    const std::vector<std::string>& calls() const { return m_calls; }
    const std::vector<QObject*>& outputs() const { return m_outputs; }

    const VideoSource& source() const override { return m_source; }
    const VideoPlayerOptions& options() const override { return m_options; }
    QCoro::Task<> initialize() override;
    bool isInitialized() const override { return m_initialized; }
    std::optional<std::string> error() const override { return m_error; }
    void play() override;
    void pause() override;
    bool isPlaying() const override { return m_playing; }
    void setLooping(bool looping) override;
    bool isLooping() const override { return m_looping; }
    void setVolume(double volume) override;
    double volume() const override { return m_volume; }
    void seekTo(std::int64_t positionMs) override;
    void continueFrom(VideoSource copy) override { m_continuedFrom = std::move(copy); }
    // The copy the player was told to read from at its next wrap, if any.
    const std::optional<VideoSource>& continuedFrom() const { return m_continuedFrom; }
    std::int64_t positionMs() const override { return m_positionMs; }
    std::int64_t durationMs() const override { return m_durationMs; }
    double aspectRatio() const override { return m_aspectRatio; }
    void attachOutput(QObject* output) override;
    void detachOutput(QObject* output) override;
    void dispose() override;
    bool isDisposed() const override { return m_disposed; }

private:
    struct Gate;
    void settle();

    VideoSource m_source;
    std::optional<VideoSource> m_continuedFrom;
    VideoPlayerOptions m_options;
    std::shared_ptr<Gate> m_gate;
    std::vector<std::string> m_calls;
    std::vector<QObject*> m_outputs;
    bool m_initialized = false;
    bool m_playing = false;
    bool m_looping = false;
    bool m_disposed = false;
    double m_volume = 1.0;
    double m_aspectRatio = 1.0;
    std::int64_t m_positionMs = 0;
    std::int64_t m_durationMs = 0;
    std::optional<std::string> m_error;
};

// Makes FakeVideoPlayers and keeps each one it made, in order.
class FakeVideoPlayerFactory final : public VideoPlayerFactory {
public:
    std::shared_ptr<VideoPlayer> create(VideoSource source, VideoPlayerOptions options) override;

    const std::vector<std::shared_ptr<FakeVideoPlayer>>& players() const { return m_players; }
    FakeVideoPlayer& last() const { return *m_players.back(); }

private:
    std::vector<std::shared_ptr<FakeVideoPlayer>> m_players;
};

} // namespace kelo::platform
