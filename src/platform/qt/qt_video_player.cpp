#include "platform/qt/qt_video_player.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaMetaData>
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

struct QtVideoPlayer::Init {
    bool started = false;
    bool settled = false;
    std::optional<std::string> error;
    std::vector<std::coroutine_handle<>> waiters;

    // Waiters resume from the event loop, never inside a media signal: one of them may
    // dispose of the player that is emitting.
    void settle(std::optional<std::string> failure) {
        if (settled)
            return;
        settled = true;
        error = std::move(failure);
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
    const bool* settled;
    std::vector<std::coroutine_handle<>>* waiters;

    bool await_ready() const noexcept { return *settled; }
    void await_suspend(std::coroutine_handle<> handle) { waiters->push_back(handle); }
    void await_resume() const noexcept {}
};

} // namespace

QtVideoPlayer::QtVideoPlayer(VideoSource source, VideoPlayerOptions options, QObject* parent)
    : m_source(std::move(source))
    , m_options(options)
    , m_init(std::make_shared<Init>()) {
    setParent(parent);
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        m_audio = std::make_unique<QAudioOutput>();
        m_player.setAudioOutput(m_audio.get());
    }
    m_player.setVideoSink(&m_sink);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &QtVideoPlayer::onMediaStatusChanged);
    connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
        if (error != QMediaPlayer::NoError)
            fail("the clip cannot be played");
    });
    connect(&m_player, &QMediaPlayer::positionChanged, this, &VideoPlayer::changed);
    connect(&m_player, &QMediaPlayer::durationChanged, this, &VideoPlayer::changed);
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &QtVideoPlayer::onFrame);
}

QtVideoPlayer::~QtVideoPlayer() {
    disconnect(&m_player, nullptr, this, nullptr);
    disconnect(&m_sink, nullptr, this, nullptr);
    m_init->settle("the player was disposed");
    m_player.stop();
    m_player.setSource(QUrl());
}

QCoro::Task<> QtVideoPlayer::initialize() {
    std::shared_ptr<Init> init = m_init;
    if (!init->started && !m_disposed) {
        init->started = true;
        const QUrl url = videoSourceUrl(m_source);
        if (url.isEmpty()) {
            fail("the clip has no playable address");
        } else {
            m_player.setSource(url);
            // The ffmpeg backend opens the media inside setSource and may already be done.
            onMediaStatusChanged(m_player.mediaStatus());
        }
    } else if (m_disposed) {
        init->settle("the player was disposed");
    }
    // `init` keeps the outcome alive while waiting, also if the player goes meanwhile.
    InitAwaiter settled{&init->settled, &init->waiters};
    co_await settled;
    if (init->error)
        throw VideoPlayerError(*init->error);
}

void QtVideoPlayer::onMediaStatusChanged(QMediaPlayer::MediaStatus status) {
    if (m_disposed)
        return;
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::BufferingMedia:
        markInitialized();
        break;
    case QMediaPlayer::EndOfMedia:
        if (m_looping) {
            ++m_loopsCompleted;
            m_player.setPosition(0);
            m_player.play();
        } else {
            m_wantPlaying = false;
        }
        emit changed();
        break;
    case QMediaPlayer::InvalidMedia:
        fail("the clip cannot be decoded");
        break;
    default:
        break;
    }
}

void QtVideoPlayer::markInitialized() {
    if (m_initialized)
        return;
    m_initialized = true;
    QSize size = m_player.metaData().value(QMediaMetaData::Resolution).toSize();
    for (const QMediaMetaData& track : m_player.videoTracks()) {
        if (size.isEmpty())
            size = track.value(QMediaMetaData::Resolution).toSize();
    }
    takeAspectRatio(size);
    applyPlaying();
    m_init->settle(std::nullopt);
    emit changed();
}

void QtVideoPlayer::fail(const std::string& reason) {
    if (m_error || m_disposed)
        return;
    m_error = reason;
    m_init->settle(reason);
    emit changed();
}

void QtVideoPlayer::onFrame(const QVideoFrame& frame) {
    for (const QPointer<QVideoSink>& output : m_outputs) {
        if (output)
            output->setVideoFrame(frame);
    }
    if (frame.isValid())
        takeAspectRatio(frame.size());
}

void QtVideoPlayer::takeAspectRatio(const QSize& size) {
    if (size.isEmpty())
        return;
    const double ratio = static_cast<double>(size.width()) / size.height();
    if (ratio != m_aspectRatio) {
        m_aspectRatio = ratio;
        emit changed();
    }
}

void QtVideoPlayer::applyPlaying() {
    if (!m_initialized || m_disposed)
        return;
    if (m_wantPlaying)
        m_player.play();
    else if (m_player.playbackState() == QMediaPlayer::PlayingState)
        m_player.pause();
}

void QtVideoPlayer::play() {
    if (m_disposed)
        return;
    m_wantPlaying = true;
    applyPlaying();
    emit changed();
}

void QtVideoPlayer::pause() {
    if (m_disposed)
        return;
    m_wantPlaying = false;
    applyPlaying();
    emit changed();
}

void QtVideoPlayer::setLooping(bool looping) {
    if (m_disposed || looping == m_looping)
        return;
    m_looping = looping;
    emit changed();
}

void QtVideoPlayer::setVolume(double volume) {
    if (m_disposed)
        return;
    m_volume = std::clamp(volume, 0.0, 1.0);
    if (m_audio)
        m_audio->setVolume(static_cast<float>(m_volume));
    emit changed();
}

void QtVideoPlayer::seekTo(std::int64_t positionMs) {
    if (m_disposed)
        return;
    m_player.setPosition(std::max<std::int64_t>(positionMs, 0));
}

std::int64_t QtVideoPlayer::positionMs() const {
    return m_disposed ? 0 : m_player.position();
}

std::int64_t QtVideoPlayer::durationMs() const {
    return m_initialized && !m_disposed ? m_player.duration() : 0;
}

void QtVideoPlayer::attachOutput(QObject* output) {
    auto* sink = qobject_cast<QVideoSink*>(output);
    if (!sink || m_disposed)
        return;
    std::erase_if(m_outputs, [](const QPointer<QVideoSink>& known) { return known.isNull(); });
    if (std::find(m_outputs.begin(), m_outputs.end(), sink) != m_outputs.end())
        return;
    m_outputs.emplace_back(sink);
    // A view that joins a paused or looping clip shows the current picture at once.
    if (m_sink.videoFrame().isValid())
        sink->setVideoFrame(m_sink.videoFrame());
}

void QtVideoPlayer::detachOutput(QObject* output) {
    std::erase_if(m_outputs, [output](const QPointer<QVideoSink>& known) {
        return known.isNull() || known.data() == output;
    });
}

void QtVideoPlayer::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    m_wantPlaying = false;
    m_outputs.clear();
    m_player.stop();
    m_player.setSource(QUrl());
    m_init->settle("the player was disposed");
    emit changed();
}

} // namespace kelo::platform
