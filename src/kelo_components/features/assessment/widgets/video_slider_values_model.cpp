/*
 * Lets the user answer by picking a moment in a video. Attaching starts a detached coroutine that
 * looks the clip up in the cache, creates a player, hands it to the model's output and initialises
 * it. The output calls rebuild, and buildState then reports readiness and slider range from the
 * player.
 */
#include "kelo_components/features/assessment/widgets/video_slider_values_model.h"

#include "kelo_components/common_widgets/video_player/clip_players.h"
#include "kelo_components/services/media_providers.h"
#include "platform/async.h"

#include <QPointer>
#include <cmath>

namespace kelo::components {

// Gives the free coroutine below a way to reach the model's m_output.
struct VideoSliderOpening {
    static void attach(VideoSliderValuesModel& model, std::shared_ptr<platform::VideoPlayer> player) {
        model.m_output.setPlayer(std::move(player));
    }
};

namespace {

// The coroutine can outlive the model, so it holds a QPointer, which turns null when the model is
// destroyed, and owns its other arguments by value.
QCoro::Task<> open(QPointer<VideoSliderValuesModel> model, std::string url,
                   std::shared_ptr<platform::FileCache> cache, ClipPlayers clips) {
    std::optional<platform::CachedFile> cached;
    try {
        cached = co_await cache->lookup(url);
    } catch (...) {
        // An unreadable cache only means streaming this time.
    }
    // The model may have been destroyed during the lookup; stopping here means no player is
    // created for it.
    if (!model)
        co_return;
    // A streamed clip fills the cache for the next showing.
    const std::shared_ptr<platform::VideoPlayer> player =
        clips.create(url, cached ? std::optional(cached->path) : std::nullopt);
    // Attached before initialising, so the model's destructor can dispose of the player even while
    // it is still opening. The model is not touched after the next await.
    VideoSliderOpening::attach(*model, player);
    try {
        co_await player->initialize();
    } catch (...) {
        // A clip that never opens leaves nothing to pick.
    }
}

} // namespace

VideoSliderValuesModel::VideoSliderValuesModel(QObject* parent)
    : ViewModel(parent)
    , m_output(this, [this] { rebuild(); }) {}

VideoSliderValuesModel::~VideoSliderValuesModel() {
    if (const auto& player = m_output.player())
        player->dispose();
}

void VideoSliderValuesModel::setVideoSink(QObject* sink) {
    if (sink == m_output.sink())
        return;
    m_output.setSink(sink);
    emit videoSinkChanged();
}

void VideoSliderValuesModel::onAttached() {
    if (m_videoUrl.isEmpty())
        return;
    try {
        platform::fireAndForget(open(QPointer(this), m_videoUrl.toStdString(),
                                     container().read(fileCacheProvider), ClipPlayers::from(container())));
    } catch (...) {
        // Without a cache or a player factory the slider stays empty.
    }
}

QVariantMap VideoSliderValuesModel::buildState() {
    const auto& player = m_output.player();
    const bool ready = player && player->isInitialized() && !player->error();
    // Whole seconds, rounded down: a clip of 12900 ms gives 12, and one that is not ready gives 0.
    return {{"ready", ready},
            {"aspectRatio", player ? player->aspectRatio() : 1.0},
            {"maxSeconds", ready ? static_cast<int>(player->durationMs() / 1000) : 0}};
}

QString VideoSliderValuesModel::pick(qreal position) {
    // Negative positions become 0 and fractions are dropped: 3.7 seeks to 3000 ms and returns "3".
    // The answer is returned even when there is no player to seek.
    const auto seconds = static_cast<std::int64_t>(std::floor(std::max<qreal>(0, position)));
    if (const auto& player = m_output.player())
        player->seekTo(seconds * 1000);
    return QString::number(seconds);
}

} // namespace kelo::components
