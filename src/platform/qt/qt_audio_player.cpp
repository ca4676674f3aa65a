#include "platform/qt/qt_audio_player.h"

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QMetaObject>

namespace kelo::platform {

QUrl audioSourceUrl(const std::string& source) {
    const QString text = QString::fromStdString(source);
    if (text.startsWith(QLatin1String("assets/"))) {
        return QUrl(QStringLiteral("qrc:/") + text);
    }
    if (QDir::isAbsolutePath(text)) {
        return QUrl::fromLocalFile(text);
    }
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
        !url.host().isEmpty()) {
        return url;
    }
    return {};
}

QtAudioPlayer::QtAudioPlayer(QObject* parent)
    : QObject(parent)
    , m_silent(QMediaDevices::defaultAudioOutput().isNull()) {
    m_player.setAudioOutput(&m_output);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &QtAudioPlayer::onMediaStatusChanged);
    connect(&m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
        if (error != QMediaPlayer::NoError) {
            endPresentedItemLater();
        }
    });
}

QtAudioPlayer::~QtAudioPlayer() {
    disconnect(&m_player, nullptr, this, nullptr);
}

void QtAudioPlayer::present(const std::string& source, std::int64_t positionMs, bool playing) {
    ++m_presentation;
    m_wantPlaying = playing;
    m_startPositionMs = positionMs;
    const QUrl url = audioSourceUrl(source);
    if (url.isEmpty()) {
        m_loading = false;
        m_player.setSource(QUrl());
        endPresentedItemLater();
        return;
    }
    const bool loaded = m_player.source() == url && (m_player.mediaStatus() == QMediaPlayer::LoadedMedia ||
                                                     m_player.mediaStatus() == QMediaPlayer::BufferedMedia ||
                                                     m_player.mediaStatus() == QMediaPlayer::EndOfMedia);
    if (loaded) {
        // The same media again (a cue appended twice): no need to decode its header anew.
        m_loading = false;
        m_player.pause();
        m_player.setPosition(positionMs);
        if (playing) {
            startOutput();
        }
        return;
    }
    // The old media's status changes while stopping must not count as the new one loading.
    m_loading = false;
    m_player.stop();
    if (m_player.source() == url) {
        // Qt ignores a source equal to the current one, which would leave a failed load failed.
        m_player.setSource(QUrl());
    }
    m_loading = true;
    m_player.setSource(url);
    // Some backends open local media inside setSource and report it loaded before returning.
    if (m_loading && (m_player.mediaStatus() == QMediaPlayer::LoadedMedia ||
                      m_player.mediaStatus() == QMediaPlayer::BufferedMedia)) {
        applyWhenLoaded();
    }
}

void QtAudioPlayer::setOutputPlaying(bool playing) {
    m_wantPlaying = playing;
    if (m_loading) {
        return;
    }
    if (playing) {
        startOutput();
    } else {
        m_player.pause();
    }
}

void QtAudioPlayer::startOutput() {
    if (m_silent) {
        endPresentedItemLater(true);
    } else {
        m_player.play();
    }
}

void QtAudioPlayer::release() {
    ++m_presentation;
    m_loading = false;
    m_player.stop();
    m_player.setSource(QUrl());
}

void QtAudioPlayer::applyWhenLoaded() {
    m_loading = false;
    if (m_startPositionMs > 0) {
        m_player.setPosition(m_startPositionMs);
    }
    if (m_wantPlaying) {
        startOutput();
    }
}

void QtAudioPlayer::onMediaStatusChanged(QMediaPlayer::MediaStatus status) {
    // Told first: acting on the status below may well change it again.
    emit mediaStatusChanged(status);
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        if (m_loading) {
            applyWhenLoaded();
        }
        break;
    case QMediaPlayer::EndOfMedia:
    case QMediaPlayer::InvalidMedia:
        endPresentedItemLater();
        break;
    default:
        break;
    }
}

void QtAudioPlayer::endPresentedItemLater(bool onlyIfStillPlaying) {
    const std::uint64_t presentation = m_presentation;
    // Queued with this object as context: dropped if the player is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, presentation, onlyIfStillPlaying] {
            if (presentation == m_presentation && (m_wantPlaying || !onlyIfStillPlaying)) {
                currentItemEnded();
            }
        },
        Qt::QueuedConnection);
}

} // namespace kelo::platform
