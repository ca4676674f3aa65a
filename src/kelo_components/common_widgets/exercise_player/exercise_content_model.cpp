/*
 * Turns a page's taps into calls on one ExercisePlayer and reports its state back as a map.
 * startPlayer() has to run first: until then the taps leave playback alone and playerState() falls
 * back to defaults. The player's changed() signal leads to rebuild(), so the view follows the
 * player. The two dialog flows are coroutines holding QPointers, since the page can be destroyed
 * while a dialog is open.
 */
#include "kelo_components/common_widgets/exercise_player/exercise_content_model.h"

#include "kelo_components/common_widgets/kelo_dialog.h"
#include "kelo_components/utils/text_helpers.h"
#include "platform/async.h"

#include <functional>
#include <utility>

namespace kelo::components {

ExerciseContentModel::ExerciseContentModel(QObject* parent)
    : ViewModel(parent)
    , m_output(this, [this] { rebuild(); }) {}

ExerciseContentModel::~ExerciseContentModel() {
    // m_player is declared after m_output and so is destroyed before it; the link lets go of the
    // clip while the player is still whole.
    m_output.setPlayer(nullptr);
}

void ExerciseContentModel::setVideoSink(QObject* sink) {
    if (sink == m_output.sink())
        return;
    m_output.setSink(sink);
    emit videoSinkChanged();
}

void ExerciseContentModel::startPlayer(ExerciseMedia media, ExercisePlayerOptions options,
                                       ExercisePlayer::SettingsReader settings, std::function<void()> onEnded) {
    m_player = std::make_unique<ExercisePlayer>(ExercisePlayerDevices::from(container()), std::move(media), options,
                                                std::move(settings), std::move(onEnded));
    m_output.setPlayer(m_player->videoPlayer());
    connect(m_player.get(), &ExercisePlayer::changed, this, [this] { rebuild(); });
}

QVariantMap ExerciseContentModel::playerState() const {
    // Without a player or a clip each entry has a fallback, such as 0 seconds or an aspect ratio
    // of 1.0.
    const auto& video = m_output.player();
    return {{QStringLiteral("time"), QString::fromStdString(utils::toMinutesFormat(m_player ? m_player->seconds() : 0))},
            {QStringLiteral("running"), m_player && m_player->isRunning()},
            {QStringLiteral("initialized"), video && video->isInitialized()},
            {QStringLiteral("failed"), video && video->error().has_value()},
            {QStringLiteral("aspectRatio"), video ? video->aspectRatio() : 1.0},
            {QStringLiteral("showCues"), m_showCues},
            {QStringLiteral("announcement"), m_player ? QString::fromStdString(m_player->announcement()) : QString()},
            {QStringLiteral("announcements"), m_player ? m_player->announcements() : 0}};
}

void ExerciseContentModel::tapPrevious() {
    if (m_player)
        m_player->restartExercise();
}

void ExerciseContentModel::tapPlay() {
    if (m_player)
        m_player->togglePlay();
}

void ExerciseContentModel::tapInfo() {
    if (!m_player)
        return;
    // toggleTimer() emits changed(), which calls rebuild() while m_showCues still has its old
    // value; the rebuild() below is needed to show the flipped one.
    m_player->toggleTimer();
    m_showCues = !m_showCues;
    rebuild();
}

void ExerciseContentModel::tapSound() {
    platform::fireAndForget(adjustAudio(this));
}

QCoro::Task<> ExerciseContentModel::adjustAudio(QPointer<ExerciseContentModel> self) {
    QPointer<Navigator> stack = self->navigator();
    QPointer<ExercisePlayer> player = self->m_player.get();
    if (!stack || !player)
        co_return;
    // Kept in a local, as is the settings text, because self may be null after the dialog. Playing
    // on with restart set rebuilds the playlist, which reads the audio settings again.
    const bool paused = !self->m_showCues;
    if (paused)
        player->stopTimerVideo();
    QString settings = self->audioSettingsContent();
    co_await KeloDialog::show(*stack, std::move(settings));
    // The page, and its player with it, may have gone while the dialog was up.
    if (player && paused)
        player->playTimerVideo(true);
}

void ExerciseContentModel::tapBack() {
    platform::fireAndForget(askToLeave(this));
}

QCoro::Task<> ExerciseContentModel::askToLeave(QPointer<ExerciseContentModel> self) {
    QPointer<Navigator> stack = self->navigator();
    QPointer<ExercisePlayer> player = self->m_player.get();
    if (!stack || !player)
        co_return;
    player->stopTimerVideo();
    // The close button only closes the dialog (null); "Stay and Finish" answers false.
    // Named rather than temporaries of the co_await expression: g++ 12 destroys such
    // temporaries twice.
    std::function<void()> justClose = [stack] {
        // Holds only the navigator, so it does not depend on the page still being there.
        if (stack)
            stack->pop();
    };
    QVariantMap arguments = self->leaveDialogArguments();
    const QVariant leave = co_await KeloDialog::show(*stack, QStringLiteral("LeaveConfirmationView"),
                                                     std::move(arguments), std::move(justClose));
    if (!self || !player || leave.isNull())
        co_return;
    // Staying plays on without a restart, so the playlist is kept as it is, unlike after the audio
    // settings.
    if (leave.toBool())
        self->closePage();
    else
        player->playTimerVideo();
}

} // namespace kelo::components
