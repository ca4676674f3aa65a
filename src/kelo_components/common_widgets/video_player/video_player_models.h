#pragma once

#include "kelo_components/view_model/view_model.h"
#include "platform/video_player.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <string>

namespace kelo::components {

// Keeps one player drawing into one view's video sink, and reports the player's changes,
// across changes of either side.
class VideoOutputLink {
public:
    VideoOutputLink(QObject* context, std::function<void()> onPlayerChanged);
    ~VideoOutputLink();
    VideoOutputLink(const VideoOutputLink&) = delete;
    VideoOutputLink& operator=(const VideoOutputLink&) = delete;

    void setPlayer(std::shared_ptr<platform::VideoPlayer> player);
    void setSink(QObject* sink);
    const std::shared_ptr<platform::VideoPlayer>& player() const { return m_player; }
    QObject* sink() const { return m_sink; }

private:
    QObject* m_context;
    std::function<void()> m_onPlayerChanged;
    std::shared_ptr<platform::VideoPlayer> m_player;
    QPointer<QObject> m_sink;
    QMetaObject::Connection m_connection;
};

// The clip's local copy when the cached-file entry ({url, path, sizeBytes}) names one.
std::optional<std::string> cachedPathOf(const QVariant& file);

// KeloVideoPlayer: the clip from its cached file when there is one, else from its URL,
// looping with its own sound. The player lives exactly as long as the view.
//
// state: {initialized, failed, aspectRatio, playing}
class KeloVideoPlayerModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url MEMBER m_url)
    // The cached-file entry ({url, path, sizeBytes}), or nothing.
    Q_PROPERTY(QVariant file MEMBER m_file)
    // The VideoOutput's videoSink.
    Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
    explicit KeloVideoPlayerModel(QObject* parent = nullptr);
    ~KeloVideoPlayerModel() override;

    QObject* videoSink() const { return m_output.sink(); }
    void setVideoSink(QObject* sink);

    // For tests and owners outside QML.
    void setUrl(const QString& url) { m_url = url; }
    void setFile(const QVariant& file) { m_file = file; }
    platform::VideoPlayer* player() const { return m_output.player().get(); }

signals:
    void videoSinkChanged();

protected:
    void onAttached() override;
    QVariantMap buildState() override;

private:
    QString m_url;
    QVariant m_file;
    VideoOutputLink m_output;
};

// CachedVideoPlayer: looks the clip up in the file cache.
//
// state: {status: "empty" | "loading" | "ready" | "error", file: the entry or null}
class CachedVideoPlayerModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)

public:
    using ViewModel::ViewModel;

    QString url() const { return m_url; }
    void setUrl(const QString& url);

signals:
    void urlChanged();

protected:
    QVariantMap buildState() override;

private:
    QString m_url;
};

// CachedVideoPlayerWidget: the shared, muted player of videoPlayerNotifierProvider.
//
// state: {status: "loading" | "ready" | "error", aspectRatio}
class CachedVideoPlayerWidgetModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
    explicit CachedVideoPlayerWidgetModel(QObject* parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString& url);
    QObject* videoSink() const { return m_output.sink(); }
    void setVideoSink(QObject* sink);
    platform::VideoPlayer* player() const { return m_output.player().get(); }

signals:
    void urlChanged();
    void videoSinkChanged();

protected:
    QVariantMap buildState() override;

private:
    QString m_url;
    VideoOutputLink m_output;
};

} // namespace kelo::components
