/*
 * Plays playlist sources one at a time through a MediaThreadPlayer. The end, skip or failure of an
 * item comes back as a signal, or as a queued call when its source gives no URL, and goes to
 * finishItem(), which announces the outcome before the playlist hears of it.
 */
#include "platform/qt/qt_audio_player.h"

#include <QDir>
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
    , m_media(MediaThreadPlayer::Options{.video = false}) {
    connect(&m_media, &MediaThreadPlayer::ended, this, [this](bool skipped) {
        // A pause given after the output passed over an item keeps the item current.
        if (skipped && !m_wantPlaying)
            return;
        finishItem(skipped ? Outcome::skipped : Outcome::played);
    });
    connect(&m_media, &MediaThreadPlayer::failed, this, [this] { finishItem(Outcome::failed); });
}

QtAudioPlayer::~QtAudioPlayer() {
    // m_wantPlaying and m_source are destroyed before m_media, so a late signal must not reach the
    // handlers.
    disconnect(&m_media, nullptr, this, nullptr);
}

void QtAudioPlayer::present(const std::string& source, std::int64_t positionMs, bool playing) {
    const std::uint64_t presentation = ++m_presentation;
    m_source = QString::fromStdString(source);
    m_wantPlaying = playing;
    const QUrl url = audioSourceUrl(source);
    if (url.isEmpty()) {
        m_media.release();
        // Reported from the event loop, never from inside a hook.
        QMetaObject::invokeMethod(
            this,
            [this, presentation] {
                if (presentation == m_presentation)
                    finishItem(Outcome::failed);
            },
            Qt::QueuedConnection);
        return;
    }
    m_media.present(url, positionMs, playing);
}

void QtAudioPlayer::setOutputPlaying(bool playing) {
    m_wantPlaying = playing;
    m_media.setPlaying(playing);
}

void QtAudioPlayer::release() {
    // Makes a failure still queued by present() stale, so it cannot end an item after the release.
    ++m_presentation;
    m_wantPlaying = false;
    m_media.release();
}

void QtAudioPlayer::finishItem(Outcome outcome) {
    // A copy, since a slot may present another item and overwrite m_source during the emit.
    const QString source = m_source;
    emit itemFinished(source, outcome);
    currentItemEnded();
}

} // namespace kelo::platform
