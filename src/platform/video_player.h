#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace kelo::platform {

// Where a clip is read from: its network address, or a local copy in the file cache.
struct VideoSource {
    enum class Kind { network, file };

    Kind kind = Kind::network;
    std::string location; // the URL, or an absolute local path (UTF-8)

    static VideoSource network(std::string url) { return {Kind::network, std::move(url)}; }
    static VideoSource file(std::string path) { return {Kind::file, std::move(path)}; }

    friend bool operator==(const VideoSource&, const VideoSource&) = default;
};

std::string toString(const VideoSource& source);

// How every clip of the module shares the device: it mixes with other audio (the spoken
// cues play over it) and stops when the app leaves the foreground.
struct VideoPlayerOptions {
    bool mixWithOthers = true;
    bool allowBackgroundPlayback = false;

    friend bool operator==(const VideoPlayerOptions&, const VideoPlayerOptions&) = default;
};

// A clip that cannot be opened or decoded. The text never repeats the address.
class VideoPlayerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One clip and its playback. A new player is not initialised: initialize() opens the
// media, and only then are duration and aspect ratio known. play() may be called before
// that; playback then begins as soon as initialisation completes.
//
// `changed` is emitted after anything a view draws from changes (initialisation, playing,
// position, looping, volume, aspect ratio, an error), so a view redraws from it alone.
//
// Frames go to every attached output; on Qt an output is a QVideoSink (a VideoOutput's
// videoSink in QML). One player may feed several views at once.
class VideoPlayer : public QObject {
    Q_OBJECT

public:
    ~VideoPlayer() override = default;

    virtual const VideoSource& source() const = 0;
    virtual const VideoPlayerOptions& options() const = 0;

    // Completes once the media is open; throws VideoPlayerError when it cannot be. Calling
    // it again waits for the same outcome.
    virtual QCoro::Task<> initialize() = 0;
    virtual bool isInitialized() const = 0;
    // Why the clip cannot play, once that is known.
    virtual std::optional<std::string> error() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    // The caller's intent: true from play() until pause(), also before initialisation.
    virtual bool isPlaying() const = 0;

    virtual void setLooping(bool looping) = 0;
    virtual bool isLooping() const = 0;
    // 0 (silent) to 1; values outside are clamped.
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    virtual void seekTo(std::int64_t positionMs) = 0;
    // A copy of the same clip (the file cache's, once stored) to read from the next time a
    // loop goes round; later loops need the network no more.
    virtual void continueFrom(VideoSource copy) = 0;

    virtual std::int64_t positionMs() const = 0;
    // 0 until initialised.
    virtual std::int64_t durationMs() const = 0;
    // Width over height of the picture; 1 until it is known.
    virtual double aspectRatio() const = 0;

    virtual void attachOutput(QObject* output) = 0;
    virtual void detachOutput(QObject* output) = 0;

    // Stops playback and lets go of the media for good; the player does nothing afterwards.
    // Safe to call more than once.
    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;

signals:
    void changed();

protected:
    VideoPlayer() = default;
};

// A clip that can never play, for the reason given: a platform without video, or whose
// media back end could not be loaded. It fails to initialise with that reason (telling its
// views once) and otherwise only keeps what it is told.
class UnavailableVideoPlayer final : public VideoPlayer {
public:
    UnavailableVideoPlayer(VideoSource source, VideoPlayerOptions options, std::string reason);

    const VideoSource& source() const override { return m_source; }
    const VideoPlayerOptions& options() const override { return m_options; }
    QCoro::Task<> initialize() override;
    bool isInitialized() const override { return false; }
    std::optional<std::string> error() const override { return m_reason; }
    void play() override { m_playing = true; }
    void pause() override { m_playing = false; }
    bool isPlaying() const override { return m_playing; }
    void setLooping(bool looping) override { m_looping = looping; }
    bool isLooping() const override { return m_looping; }
    void setVolume(double volume) override;
    double volume() const override { return m_volume; }
    void seekTo(std::int64_t) override {}
    void continueFrom(VideoSource) override {}
    std::int64_t positionMs() const override { return 0; }
    std::int64_t durationMs() const override { return 0; }
    double aspectRatio() const override { return 1.0; }
    void attachOutput(QObject*) override {}
    void detachOutput(QObject*) override {}
    void dispose() override { m_disposed = true; }
    bool isDisposed() const override { return m_disposed; }

private:
    const VideoSource m_source;
    const VideoPlayerOptions m_options;
    const std::string m_reason;
    bool m_told = false;
    bool m_playing = false;
    bool m_looping = false;
    bool m_disposed = false;
    double m_volume = 1.0;
};

// Makes the platform's players; the screens never name an implementation.
class VideoPlayerFactory {
public:
    virtual ~VideoPlayerFactory() = default;
    virtual std::shared_ptr<VideoPlayer> create(VideoSource source, VideoPlayerOptions options) = 0;
};

} // namespace kelo::platform
