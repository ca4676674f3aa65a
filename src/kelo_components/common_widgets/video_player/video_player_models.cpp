/*
 * Connects clip players and cache lookups to view state. An output link joins one player to one
 * sink and calls back on player changes, which makes the owning model rebuild its state. One model
 * creates a player of its own when attached and disposes it at the end; another only borrows the
 * player its provider shares. A third has no player and maps a cache lookup to a status and a file
 * entry.
 */
#include "kelo_components/common_widgets/video_player/video_player_models.h"

#include "kelo_components/common_widgets/video_player/video_player_service.h"
#include "kelo_components/services/media_providers.h"

namespace kelo::components {

namespace {

QVariant fileEntry(const std::optional<platform::CachedFile>& file) {
    // A variant holding nullptr reaches QML as null, whereas an invalid one would be undefined.
    if (!file)
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("url"), QString::fromStdString(file->url)},
                       {QStringLiteral("path"), QString::fromStdString(file->path)},
                       {QStringLiteral("sizeBytes"), static_cast<qlonglong>(file->sizeBytes)}};
}

// The shared_ptr parameter lives in the coroutine frame, so the player cannot be destroyed while
// its initialisation is pending.
QCoro::Task<> initializeQuietly(std::shared_ptr<platform::VideoPlayer> player) {
    try {
        co_await player->initialize();
    } catch (...) {
        // The view shows a clip that cannot be opened as missing.
    }
}

} // namespace

VideoOutputLink::VideoOutputLink(QObject* context, std::function<void()> onPlayerChanged)
    : m_context(context)
    , m_onPlayerChanged(std::move(onPlayerChanged)) {}

// Detaches the sink and disconnects first, because the connection's lambda captures this and a
// shared player may live on after the link.
VideoOutputLink::~VideoOutputLink() {
    setPlayer(nullptr);
}

// The old player is disconnected and detached before the new one is stored, so two players never
// draw into the sink through this link. Null is accepted and just releases the current player.
void VideoOutputLink::setPlayer(std::shared_ptr<platform::VideoPlayer> player) {
    // Models may set the same player on every rebuild; returning here spares it a detach and
    // attach each time.
    if (player == m_player)
        return;
    if (m_player) {
        QObject::disconnect(m_connection);
        // The sink is a QPointer and turns null if the view destroys it first, leaving nothing to
        // detach.
        if (m_sink)
            m_player->detachOutput(m_sink);
    }
    m_player = std::move(player);
    if (m_player) {
        m_connection = QObject::connect(m_player.get(), &platform::VideoPlayer::changed, m_context,
                                        [this] { m_onPlayerChanged(); });
        if (m_sink)
            m_player->attachOutput(m_sink);
    }
}

void VideoOutputLink::setSink(QObject* sink) {
    if (sink == m_sink)
        return;
    if (m_player && m_sink)
        m_player->detachOutput(m_sink);
    m_sink = sink;
    if (m_player && m_sink)
        m_player->attachOutput(m_sink);
}

// A null or non-map variant converts to an empty map, so a missing entry, a missing path and an
// empty path all give nullopt.
std::optional<std::string> cachedPathOf(const QVariant& file) {
    const QString path = file.toMap().value(QStringLiteral("path")).toString();
    return path.isEmpty() ? std::nullopt : std::optional(path.toStdString());
}

KeloVideoPlayerModel::KeloVideoPlayerModel(QObject* parent)
    : ViewModel(parent)
    , m_output(this, [this] { rebuild(); }) {}

KeloVideoPlayerModel::~KeloVideoPlayerModel() {
    // This body runs before m_output is destroyed, so the player is still reachable. Disposing is
    // right here because this model created the player for itself.
    if (const auto& player = m_output.player())
        player->dispose();
}

void KeloVideoPlayerModel::setVideoSink(QObject* sink) {
    if (sink == m_output.sink())
        return;
    m_output.setSink(sink);
    emit videoSinkChanged();
}

// The url and file are read at this moment; assigning them later does not by itself replace the
// player.
void KeloVideoPlayerModel::onAttached() {
    std::shared_ptr<platform::VideoPlayer> player =
        ClipPlayers::from(container()).create(m_url.toStdString(), cachedPathOf(m_file));
    // Linked before initialisation starts, so that the changes it signals already trigger a
    // rebuild.
    m_output.setPlayer(player);
    player->setLooping(true);
    (void)initializeQuietly(player);
    // Playback begins once initialisation completes. The volume stays: these clips are
    // heard.
    player->play();
}

// Usable before a player exists: the flags are false and the aspect ratio is 1.0.
QVariantMap KeloVideoPlayerModel::buildState() {
    const auto& player = m_output.player();
    return {{QStringLiteral("initialized"), player && player->isInitialized()},
            {QStringLiteral("failed"), player && player->error().has_value()},
            {QStringLiteral("aspectRatio"), player ? player->aspectRatio() : 1.0},
            {QStringLiteral("playing"), player && player->isPlaying()}};
}

void CachedVideoPlayerModel::setUrl(const QString& url) {
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    rebuild();
}

// An empty url returns before watch(), so no lookup is made for it. "ready" means the lookup
// finished, not that a copy was found: its file can still be null, and only the status tells that
// apart from loading or error.
QVariantMap CachedVideoPlayerModel::buildState() {
    if (m_url.isEmpty())
        return {{QStringLiteral("status"), QStringLiteral("empty")}, {QStringLiteral("file"), fileEntry({})}};
    const auto lookup = watch(cachedFileProvider(m_url.toStdString()));
    return lookup.when(
        [](const std::optional<platform::CachedFile>& file) -> QVariantMap {
            return {{QStringLiteral("status"), QStringLiteral("ready")},
                    {QStringLiteral("file"), fileEntry(file)}};
        },
        [](std::exception_ptr) -> QVariantMap {
            return {{QStringLiteral("status"), QStringLiteral("error")},
                    {QStringLiteral("file"), fileEntry({})}};
        },
        []() -> QVariantMap {
            return {{QStringLiteral("status"), QStringLiteral("loading")},
                    {QStringLiteral("file"), fileEntry({})}};
        });
}

CachedVideoPlayerWidgetModel::CachedVideoPlayerWidgetModel(QObject* parent)
    : ViewModel(parent)
    , m_output(this, [this] { rebuild(); }) {}

void CachedVideoPlayerWidgetModel::setUrl(const QString& url) {
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    rebuild();
}

void CachedVideoPlayerWidgetModel::setVideoSink(QObject* sink) {
    if (sink == m_output.sink())
        return;
    m_output.setSink(sink);
    emit videoSinkChanged();
}

// Besides describing the state, this keeps the link on the provider's current player, so each
// rebuild can change what is drawn.
QVariantMap CachedVideoPlayerWidgetModel::buildState() {
    const auto player = watch(videoPlayerNotifierProvider(m_url.toStdString()));
    const auto loading = [] {
        return QVariantMap{{QStringLiteral("status"), QStringLiteral("loading")},
                           {QStringLiteral("aspectRatio"), 1.0}};
    };
    if (player.isLoading())
        return loading();
    if (player.hasError()) {
        // Lets go of any earlier player, so the sink is not left attached to it while the error
        // shows.
        m_output.setPlayer(nullptr);
        return {{QStringLiteral("status"), QStringLiteral("error")}, {QStringLiteral("aspectRatio"), 1.0}};
    }
    // Set before the initialised check on purpose: the link then reports the player's changes, and
    // the one that follows initialisation rebuilds this state from "loading" to "ready".
    m_output.setPlayer(player.value());
    if (!player.value()->isInitialized())
        return loading();
    return {{QStringLiteral("status"), QStringLiteral("ready")},
            {QStringLiteral("aspectRatio"), player.value()->aspectRatio()}};
}

} // namespace kelo::components
