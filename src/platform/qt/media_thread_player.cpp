#include "platform/qt/media_thread_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMutex>
#include <QThread>
#include <QVideoSink>
#include <set>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <utility>

namespace kelo::platform {

namespace {

// Threads of destroyed players that are still letting go of their media.
QMutex retiredMutex;
std::set<QThread*> retiredThreads;

void waitAtExit() {
    MediaThreadPlayer::waitForRetiredThreads(3000);
}

} // namespace

struct MediaThreadPlayer::Mailbox {
    QMutex mutex;
    QVideoFrame frame;
    bool pending = false;
};

// Everything here runs on the player's thread.
class MediaThreadPlayer::Worker final : public QObject {
    Q_OBJECT

public:
    Worker(bool video, std::shared_ptr<Mailbox> mailbox)
        : m_video(video)
        , m_mailbox(std::move(mailbox)) {}

    ~Worker() override {
        if (!m_player)
            return;
        disconnect(m_player, nullptr, this, nullptr);
        // Stopped and emptied before it goes: Qt 6.4's GStreamer player deleted with its
        // pipeline still linked to an audio device crashes while unlinking it.
        m_player->stop();
        m_player->setSource(QUrl());
        // The player first: it must never outlive the sink and the output it feeds.
        delete m_player;
#ifdef __GLIBC__
        // A pipeline leaves megabytes of freed frames in the allocator's arenas; handing
        // them back here, off the UI thread, keeps one exercise after another flat.
        malloc_trim(0);
#endif
    }

    void init() {
        m_player = new QMediaPlayer;
        if (m_video) {
            m_sink = new QVideoSink(this);
            m_player->setVideoSink(m_sink);
            // Called on the back end's render thread.
            connect(
                m_sink, &QVideoSink::videoFrameChanged, this,
                [this, mailbox = m_mailbox](const QVideoFrame& frame) {
                    {
                        QMutexLocker lock(&mailbox->mutex);
                        mailbox->frame = frame;
                        if (std::exchange(mailbox->pending, true))
                            return;
                    }
                    emit frameReady();
                },
                Qt::DirectConnection);
        }
        const bool device = !QMediaDevices::defaultAudioOutput().isNull();
        if (device) {
            m_audio = new QAudioOutput(this);
            m_audio->setVolume(m_volume);
            m_player->setAudioOutput(m_audio);
        }
        m_silent = !m_video && !device;
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &Worker::onStatus);
        connect(m_player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error error, const QString&) {
                    if (error != QMediaPlayer::NoError)
                        fail(QStringLiteral("the media cannot be played"));
                });
        // Some back ends learn the duration and the picture size only after the media opened.
        const auto tellInfo = [this] {
            if (!m_hasMedia)
                return;
            if (m_loading && m_openable && m_player->duration() > 0)
                finishOpening();
            else if (!m_loading)
                emit infoChanged(m_presentation, m_player->duration(), resolution());
        };
        connect(m_player, &QMediaPlayer::durationChanged, this, tellInfo);
        connect(m_player, &QMediaPlayer::metaDataChanged, this, tellInfo);
        connect(m_player, &QMediaPlayer::tracksChanged, this, tellInfo);
        connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
            if (m_hasMedia)
                emit positionChanged(m_presentation, position);
        });
    }

    void present(std::uint64_t presentation, const QUrl& url, std::int64_t startMs, bool playing) {
        m_presentation = presentation;
        m_wantPlaying = playing;
        m_startMs = startMs;
        m_nextUrl.clear();
        m_failed = false;
        open(url);
    }

    void setPlaying(bool playing) {
        m_wantPlaying = playing;
        applyPlaying();
    }

    void seek(std::int64_t positionMs) {
        if (m_loading)
            m_startMs = positionMs;
        else if (m_hasMedia)
            m_player->setPosition(positionMs);
    }

    void setLooping(bool looping) {
        m_looping = looping;
    }
    void continueFrom(const QUrl& url) {
        m_nextUrl = url;
    }

    void setVolume(float volume) {
        m_volume = volume;
        if (m_audio)
            m_audio->setVolume(volume);
    }

    void release(std::uint64_t presentation) {
        m_presentation = presentation;
        m_wantPlaying = false;
        m_nextUrl.clear();
        m_loading = false;
        m_hasMedia = false;
        m_player->stop();
        m_player->setSource(QUrl());
    }

signals:
    void opened(quint64 presentation, qint64 durationMs, QSize resolution);
    void infoChanged(quint64 presentation, qint64 durationMs, QSize resolution);
    void ended(quint64 presentation, bool skipped);
    void failed(quint64 presentation, const QString& reason);
    void wrapped(quint64 presentation);
    void positionChanged(quint64 presentation, qint64 positionMs);
    void frameReady();

private:
    void open(const QUrl& url) {
        // Status changes of the old media while it stops are not the new media opening.
        m_loading = false;
        m_player->stop();
        if (m_player->source() == url) {
            // Qt ignores a source equal to the current one, which would leave a failed
            // open failed.
            m_player->setSource(QUrl());
        }
        m_hasMedia = true;
        if (m_silent) {
            // Sound with no device to play it on: GStreamer never finishes opening media
            // whose only stream has nowhere to go. The item passes as soon as it would play.
            applyPlaying();
            return;
        }
        m_loading = true;
        m_openable = false;
        m_player->setSource(url);
        // Some back ends open local media inside setSource and report it before returning.
        if (m_loading)
            onStatus(m_player->mediaStatus());
    }

    void onStatus(QMediaPlayer::MediaStatus status) {
        if (!m_hasMedia)
            return;
        switch (status) {
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::BufferingMedia:
            // GStreamer reports the media loaded before it knows the duration; a clip that
            // opened with a duration of 0 would show a slider of nothing.
            m_openable = true;
            if (m_player->duration() > 0)
                finishOpening();
            break;
        case QMediaPlayer::EndOfMedia:
            finishOpening(); // media that never told its duration
            if (m_looping) {
                // From the event loop, not inside the back end's own report: a seek made
                // there can wait on the back end's lock and come back many times over.
                QMetaObject::invokeMethod(
                    this, [this, presentation = m_presentation] { wrap(presentation); },
                    Qt::QueuedConnection);
            } else {
                m_wantPlaying = false;
                emit ended(m_presentation, false);
            }
            break;
        case QMediaPlayer::InvalidMedia:
            fail(QStringLiteral("the media cannot be decoded"));
            break;
        default:
            break;
        }
    }

    void finishOpening() {
        if (!m_loading)
            return;
        m_loading = false;
        emit opened(m_presentation, m_player->duration(), resolution());
        applyPlaying();
        // After the state change: GStreamer drops a seek made before its pipeline runs.
        if (m_startMs > 0)
            m_player->setPosition(m_startMs);
    }

    void wrap(std::uint64_t presentation) {
        if (presentation != m_presentation || !m_hasMedia)
            return;
        if (!m_nextUrl.isEmpty()) {
            const QUrl next = std::exchange(m_nextUrl, QUrl());
            m_startMs = 0;
            open(next);
        } else {
            m_player->setPosition(0);
            applyPlaying();
        }
        emit wrapped(m_presentation);
    }

    void applyPlaying() {
        if (m_loading || !m_hasMedia)
            return;
        if (m_failed)
            return;
        if (!m_wantPlaying) {
            // Paused rather than left stopped, so a clip that never starts shows its picture.
            m_player->pause();
        } else if (m_silent) {
            emit ended(m_presentation, true);
        } else {
            m_player->play();
        }
    }

    void fail(const QString& reason) {
        if (!m_hasMedia || std::exchange(m_failed, true))
            return;
        m_loading = false;
        emit failed(m_presentation, reason);
    }

    QSize resolution() const {
        QSize size = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
        for (const QMediaMetaData& track : m_player->videoTracks()) {
            if (size.isEmpty())
                size = track.value(QMediaMetaData::Resolution).toSize();
        }
        return size;
    }

    const bool m_video;
    const std::shared_ptr<Mailbox> m_mailbox;
    QMediaPlayer* m_player = nullptr;
    QVideoSink* m_sink = nullptr;
    QAudioOutput* m_audio = nullptr;
    bool m_silent = false;

    std::uint64_t m_presentation = 0;
    bool m_hasMedia = false;
    bool m_loading = false;
    bool m_openable = false; // loaded, waiting for the duration
    bool m_failed = false;
    bool m_wantPlaying = false;
    bool m_looping = false;
    float m_volume = 1.0f;
    std::int64_t m_startMs = 0;
    QUrl m_nextUrl;
};

MediaThreadPlayer::MediaThreadPlayer(Options options, QObject* parent)
    : QObject(parent)
    , m_mailbox(std::make_shared<Mailbox>()) {
    static const bool exitHook = [] {
        qAddPostRoutine(waitAtExit);
        return true;
    }();
    (void)exitHook;

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("kelo media"));
    m_worker = new Worker(options.video, m_mailbox);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);

    connect(m_worker, &Worker::opened, this,
            [this](quint64 presentation, qint64 durationMs, QSize resolution) {
                if (!current(presentation))
                    return;
                m_open = true;
                m_durationMs = durationMs;
                m_resolution = resolution;
                emit opened();
            });
    connect(m_worker, &Worker::infoChanged, this,
            [this](quint64 presentation, qint64 durationMs, QSize resolution) {
                if (!current(presentation) || !m_open ||
                    (durationMs == m_durationMs && resolution == m_resolution))
                    return;
                m_durationMs = durationMs;
                m_resolution = resolution;
                emit infoChanged();
            });
    connect(m_worker, &Worker::ended, this, [this](quint64 presentation, bool skipped) {
        if (current(presentation))
            emit ended(skipped);
    });
    connect(m_worker, &Worker::failed, this, [this](quint64 presentation, const QString& reason) {
        if (current(presentation))
            emit failed(reason);
    });
    connect(m_worker, &Worker::wrapped, this, [this](quint64 presentation) {
        if (current(presentation))
            emit wrapped();
    });
    connect(m_worker, &Worker::positionChanged, this, [this](quint64 presentation, qint64 positionMs) {
        if (!current(presentation) || positionMs == m_positionMs)
            return;
        m_positionMs = positionMs;
        emit positionChanged();
    });
    connect(m_worker, &Worker::frameReady, this, &MediaThreadPlayer::takeFrame);

    m_thread->start();
    command([](Worker& worker) { worker.init(); });
}

MediaThreadPlayer::~MediaThreadPlayer() {
    disconnect(m_worker, nullptr, this, nullptr);
    {
        QMutexLocker lock(&retiredMutex);
        retiredThreads.insert(m_thread);
    }
    QThread* thread = m_thread;
    // Destroyed on the UI thread once the thread has ended and its worker is gone.
    connect(thread, &QObject::destroyed, [thread] {
        QMutexLocker lock(&retiredMutex);
        retiredThreads.erase(thread);
    });
    // The worker and its media go when the thread ends, on that thread.
    QMetaObject::invokeMethod(
        m_worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
}

template <typename Fn>
void MediaThreadPlayer::command(Fn fn) {
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, fn = std::move(fn)]() mutable { fn(*worker); }, Qt::QueuedConnection);
}

void MediaThreadPlayer::present(const QUrl& url, std::int64_t startMs, bool playing) {
    const std::uint64_t presentation = ++m_presentation;
    m_open = false;
    m_positionMs = std::max<std::int64_t>(startMs, 0);
    m_durationMs = 0;
    command([presentation, url, startMs = m_positionMs, playing](Worker& worker) {
        worker.present(presentation, url, startMs, playing);
    });
}

void MediaThreadPlayer::setPlaying(bool playing) {
    command([playing](Worker& worker) { worker.setPlaying(playing); });
}

void MediaThreadPlayer::seek(std::int64_t positionMs) {
    command([positionMs](Worker& worker) { worker.seek(positionMs); });
}

void MediaThreadPlayer::setLooping(bool looping) {
    command([looping](Worker& worker) { worker.setLooping(looping); });
}

void MediaThreadPlayer::continueFrom(const QUrl& url) {
    command([url](Worker& worker) { worker.continueFrom(url); });
}

void MediaThreadPlayer::setVolume(float volume) {
    command([volume](Worker& worker) { worker.setVolume(volume); });
}

void MediaThreadPlayer::release() {
    const std::uint64_t presentation = ++m_presentation;
    m_open = false;
    m_positionMs = 0;
    m_durationMs = 0;
    m_frame = QVideoFrame();
    command([presentation](Worker& worker) { worker.release(presentation); });
}

void MediaThreadPlayer::takeFrame() {
    QVideoFrame frame;
    {
        QMutexLocker lock(&m_mailbox->mutex);
        frame = std::exchange(m_mailbox->frame, QVideoFrame());
        m_mailbox->pending = false;
    }
    m_frame = frame;
    emit frameChanged(m_frame);
}

bool MediaThreadPlayer::waitForRetiredThreads(int timeoutMs) {
    // Called on the UI thread, where the thread objects are deleted: none goes meanwhile.
    const QDeadlineTimer deadline(timeoutMs);
    std::set<QThread*> threads;
    {
        QMutexLocker lock(&retiredMutex);
        threads = retiredThreads;
    }
    bool allEnded = true;
    for (QThread* thread : threads)
        allEnded = thread->wait(deadline) && allEnded;
    return allEnded;
}

} // namespace kelo::platform

#include "media_thread_player.moc"
