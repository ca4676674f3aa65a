#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVideoFrame>
#include <cstdint>
#include <memory>

class QThread;

namespace kelo::platform {

// One QMediaPlayer on a thread of its own, driven from the UI thread without ever waiting
// on it. Media back ends block the calling thread in places: opening a network source,
// seeking at the end of a clip, stopping or releasing a playing pipeline. Here those waits
// fall on the player's thread, and the screen answers whatever the media does.
//
// Commands are applied on the player's thread in the order given. What it learns comes
// back as signals on the UI thread; everything about a presentation that was replaced by
// a later present() or release() is dropped. Frames are coalesced: a UI thread that falls
// behind sees the newest frame, never a queue of old ones.
//
// Destroying the object returns at once; the player's thread stops and releases the
// media on its own afterwards.
class MediaThreadPlayer final : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Decode pictures (for a video view); otherwise the media is played as sound only.
        bool video = false;
    };

    explicit MediaThreadPlayer(Options options, QObject* parent = nullptr);
    ~MediaThreadPlayer() override;
    MediaThreadPlayer(const MediaThreadPlayer&) = delete;
    MediaThreadPlayer& operator=(const MediaThreadPlayer&) = delete;

    // Replaces the media with url: open it, go to startMs, then play, or hold its picture
    // at that point (a paused clip shows a frame).
    void present(const QUrl& url, std::int64_t startMs, bool playing);
    void setPlaying(bool playing);
    void seek(std::int64_t positionMs);
    // At the end of the media, start it again instead of reporting ended().
    void setLooping(bool looping);
    // From the next wrap of a loop on, read the media from url (a copy of the same clip).
    void continueFrom(const QUrl& url);
    void setVolume(float volume);
    // Stops and lets go of the media.
    void release();

    bool isOpen() const { return m_open; }
    std::int64_t positionMs() const { return m_positionMs; }
    std::int64_t durationMs() const { return m_durationMs; }
    QSize resolution() const { return m_resolution; }
    const QVideoFrame& currentFrame() const { return m_frame; }

    // Waits up to timeoutMs for the threads of destroyed players to finish; true when all
    // have. Runs by itself when the application object goes. Call it on the UI thread.
    static bool waitForRetiredThreads(int timeoutMs);

    struct Mailbox;
    class Worker;

signals:
    // The presented media is open: duration and resolution are known.
    void opened();
    // The duration or the resolution became known, or changed, after opening.
    void infoChanged();
    // Played to its end, not looping. `skipped` when it was never heard: with no audio
    // output device, sound-only media ends as soon as it would start.
    void ended(bool skipped);
    void failed(const QString& reason);
    // A loop went round to the start.
    void wrapped();
    void positionChanged();
    void frameChanged(const QVideoFrame& frame);

private:
    // Runs fn with the worker on the player's thread, after every command given before.
    template <typename Fn>
    void command(Fn fn);
    bool current(std::uint64_t presentation) const { return presentation == m_presentation; }
    void takeFrame();

    QThread* m_thread = nullptr;
    Worker* m_worker = nullptr; // lives on m_thread; deleted there
    std::shared_ptr<Mailbox> m_mailbox;
    std::uint64_t m_presentation = 0;
    bool m_open = false;
    std::int64_t m_positionMs = 0;
    std::int64_t m_durationMs = 0;
    QSize m_resolution;
    QVideoFrame m_frame;
};

} // namespace kelo::platform
