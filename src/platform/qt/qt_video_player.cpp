/*
 * Drives one clip through a MediaThreadPlayer and mirrors what that player signals into plain
 * fields the getters return. initialize() presents the address, and the first opened, failed or
 * disposed outcome settles a shared Init that every waiting coroutine reads. Commands store the
 * wish, pass it to the media and emit changed() at once rather than wait for the media to follow.
 * Frames arrive in onFrame and go out to the attached sinks. dispose() is final: later commands
 * return without effect.
 */
#include "platform/qt/qt_video_player.h"

#include <QCoreApplication>
#include <QVideoFrame>
#include <algorithm>
#include <coroutine>

namespace kelo::platform {

QUrl videoSourceUrl(const VideoSource& source) {
    const QString text = QString::fromStdString(source.location);
    if (source.kind == VideoSource::Kind::file) {
        return text.isEmpty() ? QUrl() : QUrl::fromLocalFile(text);
    }
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
        !url.host().isEmpty()) {
        return url;
    }
    return {};
}

// Shared between the player and each waiting initialize() frame, so it outlives whichever goes
// first. Once settled, an empty error means success.
struct QtVideoPlayer::Init {
    bool started = false;
    bool settled = false;
    std::optional<std::string> error;
    std::vector<std::coroutine_handle<>> waiters;

    // Waiters resume from the event loop, never inside a media signal: one of them may
    // dispose of the player that is emitting.
    void settle(std::optional<std::string> failure) {
        // The first outcome stands: the destructor settles again after a successful opening, and
        // that must not turn success into an error.
        if (settled)
            return;
        settled = true;
        error = std::move(failure);
        // Emptying the list as it is read ensures that no handle is resumed twice.
        for (auto handle : std::exchange(waiters, {})) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    }
};

namespace {

// Holds plain pointers only and is awaited as a named variable: GCC 12 destroys the
// temporaries of a co_await expression twice.
struct InitAwaiter {
    // Both pointers reach into an Init, so the awaiting frame must hold a share of it until it
    // resumes.
    const bool* settled;
    std::vector<std::coroutine_handle<>>* waiters;

    // A settled Init never suspends the caller, which matters because settle() will not walk the
    // list again. Nothing locks the list, so waiting and settling belong on one thread.
    bool await_ready() const noexcept { return *settled; }
    void await_suspend(std::coroutine_handle<> handle) { waiters->push_back(handle); }
    void await_resume() const noexcept {}
};

} // namespace

QtVideoPlayer::QtVideoPlayer(VideoSource source, VideoPlayerOptions options, QObject* parent)
    : m_source(std::move(source))
    , m_options(options)
    , m_media(MediaThreadPlayer::Options{.video = true})
    , m_init(std::make_shared<Init>()) {
    setParent(parent);
    connect(&m_media, &MediaThreadPlayer::opened, this, &QtVideoPlayer::onOpened);
    connect(&m_media, &MediaThreadPlayer::infoChanged, this, [this] {
        takeAspectRatio(m_media.resolution());
        emit changed();
    });
    // The media's own message is dropped; callers get this fixed reason through error() and
    // VideoPlayerError.
    connect(&m_media, &MediaThreadPlayer::failed, this,
            [this](const QString&) { fail("the clip cannot be played"); });
    connect(&m_media, &MediaThreadPlayer::ended, this, [this] {
        m_wantPlaying = false;
        emit changed();
    });
    connect(&m_media, &MediaThreadPlayer::wrapped, this, [this] {
        ++m_loopsCompleted;
        emit changed();
    });
    connect(&m_media, &MediaThreadPlayer::positionChanged, this, &VideoPlayer::changed);
    connect(&m_media, &MediaThreadPlayer::frameChanged, this, &QtVideoPlayer::onFrame);
}

QtVideoPlayer::~QtVideoPlayer() {
    // Must come first: m_init and m_outputs are destroyed before m_media, so a signal sent while
    // the media shuts down would reach handlers whose fields are gone.
    disconnect(&m_media, nullptr, this, nullptr);
    m_init->settle("the player was disposed");
}

QCoro::Task<> QtVideoPlayer::initialize() {
    std::shared_ptr<Init> init = m_init;
    // Only the first call opens the clip. Later or concurrent calls skip to the wait and share its
    // outcome.
    if (!init->started && !m_disposed) {
        init->started = true;
        const QUrl url = videoSourceUrl(m_source);
        // fail() settles at once, so the co_await below passes straight through and the error is
        // thrown.
        if (url.isEmpty())
            fail("the clip has no playable address");
        else
            m_media.present(url, 0, m_wantPlaying);
    } else if (m_disposed) {
        init->settle("the player was disposed");
    }
    // `init` keeps the outcome alive while waiting, also if the player goes meanwhile.
    InitAwaiter settled{&init->settled, &init->waiters};
    // After this point only `init` may be used, since `this` can be gone by the time the frame
    // resumes.
    co_await settled;
    if (init->error)
        throw VideoPlayerError(*init->error);
}

void QtVideoPlayer::onOpened() {
    if (m_disposed || m_initialized)
        return;
    m_initialized = true;
    takeAspectRatio(m_media.resolution());
    m_init->settle(std::nullopt);
    emit changed();
}

void QtVideoPlayer::fail(const std::string& reason) {
    // Keeps the first reason. A failure after a successful opening still sets m_error, but Init
    // stays settled as a success, so it shows through error() and changed() only.
    if (m_error || m_disposed)
        return;
    m_error = reason;
    m_init->settle(reason);
    emit changed();
}

void QtVideoPlayer::onFrame(const QVideoFrame& frame) {
    if (m_disposed)
        return;
    for (const QPointer<QVideoSink>& output : m_outputs) {
        // A sink destroyed without detaching leaves a null pointer here; attachOutput and
        // detachOutput sweep those out.
        if (output)
            output->setVideoFrame(frame);
    }
    if (frame.isValid())
        takeAspectRatio(frame.size());
}

void QtVideoPlayer::takeAspectRatio(const QSize& size) {
    // Also keeps a zero height out of the division; the last known ratio stays.
    if (size.isEmpty())
        return;
    const double ratio = static_cast<double>(size.width()) / size.height();
    // Exact comparison is enough: equal sizes give the same quotient, so a run of 1920x1080 frames
    // emits changed() once, not per frame.
    if (ratio != m_aspectRatio) {
        m_aspectRatio = ratio;
        emit changed();
    }
}

void QtVideoPlayer::play() {
    if (m_disposed)
        return;
    // Remembered even before initialize(), which hands it to present() as the starting state.
    m_wantPlaying = true;
    m_media.setPlaying(true);
    emit changed();
}

void QtVideoPlayer::pause() {
    if (m_disposed)
        return;
    m_wantPlaying = false;
    m_media.setPlaying(false);
    emit changed();
}

void QtVideoPlayer::setLooping(bool looping) {
    if (m_disposed || looping == m_looping)
        return;
    m_looping = looping;
    m_media.setLooping(looping);
    emit changed();
}

void QtVideoPlayer::setVolume(double volume) {
    if (m_disposed)
        return;
    m_volume = std::clamp(volume, 0.0, 1.0);
    m_media.setVolume(static_cast<float>(m_volume));
    emit changed();
}

void QtVideoPlayer::seekTo(std::int64_t positionMs) {
    if (m_disposed)
        return;
    // Negative positions become 0; there is no upper limit here.
    m_media.seek(std::max<std::int64_t>(positionMs, 0));
}

void QtVideoPlayer::continueFrom(VideoSource copy) {
    const QUrl url = videoSourceUrl(copy);
    // An unusable address leaves the current playback alone. After a switch, source() still
    // returns the original source.
    if (m_disposed || url.isEmpty())
        return;
    m_media.continueFrom(url);
}

std::int64_t QtVideoPlayer::positionMs() const {
    return m_disposed ? 0 : m_media.positionMs();
}

std::int64_t QtVideoPlayer::durationMs() const {
    return m_initialized && !m_disposed ? m_media.durationMs() : 0;
}

void QtVideoPlayer::attachOutput(QObject* output) {
    auto* sink = qobject_cast<QVideoSink*>(output);
    if (!sink || m_disposed)
        return;
    // Dead entries go first, then a known sink is turned away, so no view gets a frame twice.
    std::erase_if(m_outputs, [](const QPointer<QVideoSink>& known) { return known.isNull(); });
    if (std::find(m_outputs.begin(), m_outputs.end(), sink) != m_outputs.end())
        return;
    m_outputs.emplace_back(sink);
    // A view that joins a paused or looping clip shows the current picture at once.
    if (m_media.currentFrame().isValid())
        sink->setVideoFrame(m_media.currentFrame());
}

void QtVideoPlayer::detachOutput(QObject* output) {
    std::erase_if(m_outputs, [output](const QPointer<QVideoSink>& known) {
        return known.isNull() || known.data() == output;
    });
}

void QtVideoPlayer::dispose() {
    if (m_disposed)
        return;
    // Set before release(), so that an opened, failed or frame signal arriving from then on is
    // ignored by its handler.
    m_disposed = true;
    m_wantPlaying = false;
    m_outputs.clear();
    m_media.release();
    m_init->settle("the player was disposed");
    emit changed();
}

} // namespace kelo::platform
