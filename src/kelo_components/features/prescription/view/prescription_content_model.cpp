/*
 * Feeds one prescribed exercise to the shared exercise player and decides what follows it. The
 * setters fill in the exercise and its index, attaching hands the clip and recordings to the
 * player, and buildState adds the exercise's own fields to the player's state. Both the end of
 * playback and the forward button run the custom action if there is one, otherwise they open a
 * preview of the next exercise, with this page's clip muted underneath.
 */
#include "kelo_components/features/prescription/view/prescription_content_model.h"

#include "kelo_components/features/prescription/provider/prescription_audio_settings_controller.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/utils/text_helpers.h"
#include "platform/async.h"

#include <cstdint>
#include <memory>

namespace kelo::components {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

void callIfGiven(QJSValue action) {
    if (action.isCallable())
        action.call();
}

} // namespace

// A value that does not convert is ignored, so the exercise set before stays in place.
void PrescriptionContentModel::setPrescribedExercise(const QVariant& exercise) {
    if (exercise.canConvert<api::PrescribedExercise>())
        m_exercise = exercise.value<api::PrescribedExercise>();
}

void PrescriptionContentModel::setIndex(const QVariant& index) {
    bool ok = false;
    const int value = index.toInt(&ok);
    // Index 0 is a real position, so an unset, null or non-numeric value has to become "no index"
    // rather than the 0 that toInt returns on failure.
    m_index = index.isValid() && !index.isNull() && ok ? std::optional<int>(value) : std::nullopt;
}

void PrescriptionContentModel::onAttached() {
    ExerciseMedia media{.videoUrl = m_exercise.exerciseVideo,
                        .videoFile = cachedPathOf(file()),
                        .durationSeconds = m_exercise.recommendedDuration,
                        .nameRecording = m_exercise.exerciseAudioName,
                        .tipRecording = m_exercise.exerciseAudioCue};
    auto* container = &this->container();
    startPlayer(
        std::move(media), kPrescriptionPlayerOptions,
        [container] { return container->read(prescriptionAudioSettingsControllerProvider); },
        [this] { endOfExercise(); });
}

QVariantMap PrescriptionContentModel::buildState() {
    QVariantList cues;
    for (const auto& cue : m_exercise.exerciseCues)
        cues.append(qs(cue.label));
    // Absent at index 0, without an index or without a loaded list, so previousEnabled is false in
    // each of these cases.
    const PreviousPrescription previous = read(previousPrescriptionProvider(position()));
    QVariantMap state = playerState();
    state.insert({{QStringLiteral("name"), qs(m_exercise.name)},
                  {QStringLiteral("cues"), cues},
                  {QStringLiteral("previousEnabled"), previous.previousPrescribedExercise.has_value()},
                  {QStringLiteral("showConfirmation"), m_showConfirmation}});
    return state;
}

QString PrescriptionContentModel::audioSettingsContent() const {
    return QStringLiteral("PrescriptionAudioSettingsContent");
}

QVariantMap PrescriptionContentModel::leaveDialogArguments() const {
    if (!m_customLeaveAction.isCallable())
        return {};
    return {{QStringLiteral("leaveAction"), QVariant::fromValue(m_customLeaveAction)}};
}

void PrescriptionContentModel::doubleTapPrevious() {
    if (!isAttached())
        return;
    const PreviousPrescription previous = read(previousPrescriptionProvider(position()));
    if (!previous.previousPrescribedExercise || !previous.previousIndex)
        return;
    if (auto* stack = navigator())
        stack->replace(
            routes::prescription(previous.previousPrescribedExercise->id, *previous.previousIndex));
}

void PrescriptionContentModel::tapForward() {
    if (!player())
        return;
    player()->stopTimerVideo();
    if (m_customAction.isCallable())
        callIfGiven(m_customAction);
    else
        showNextPrescriptionDialog();
}

void PrescriptionContentModel::endOfExercise() {
    // The clip keeps looping and the voice is left alone either way.
    if (m_customAction.isCallable())
        callIfGiven(m_customAction);
    else
        showNextPrescriptionDialog();
}

void PrescriptionContentModel::showNextPrescriptionDialog() {
    if (!isAttached())
        return;
    // The next exercise wraps: in a list of five, index 4 previews index 0, and a list of one
    // previews the same exercise again.
    const NextPrescription next = read(nextPrescriptionProvider(position()));
    if (!next.nextIndex || !next.nextPrescribedExercise)
        return;
    // previewNext uses both without checking. A QCoro task runs at once up to its first
    // suspension, so what is checked here still holds there.
    if (!navigator() || !player())
        return;
    Route preview = routes::dialog(
        QStringLiteral("PrescriptionPreviewDialog"),
        {{QStringLiteral("prescribedExercise"), QVariant::fromValue(*next.nextPrescribedExercise)},
         {QStringLiteral("index"), *next.nextIndex}},
        RouteKind::fullScreenDialog);
    platform::fireAndForget(previewNext(this, std::move(preview)));
}

QCoro::Task<> PrescriptionContentModel::previewNext(QPointer<PrescriptionContentModel> self, Route preview) {
    // The preview plays the next clip with its sound; the finished one loops on under it
    // unheard, and is heard again only if the preview leaves this page (or a dialog over
    // it) on top. "Go to next" closes the preview and then replaces this page, so that is
    // known only once the step is over.
    QPointer<Navigator> stack = self->navigator();
    // The shared pointer keeps the player object alive while the preview is open, even if this
    // model goes away first.
    const std::shared_ptr<platform::VideoPlayer> clip = self->player()->videoPlayer();
    const std::uint64_t below = stack->topKey();
    const double volume = clip->volume();
    clip->setVolume(0);
    co_await stack->pushForResult(std::move(preview));
    if (!self)
        co_return;
    // Queued so that a replacement made right after the preview closes happens before the check.
    // With the model as context, Qt drops the call if the model is destroyed first.
    QMetaObject::invokeMethod(
        self.data(),
        [stack, clip, below, volume] {
            // If the top key was 7 before the preview, 7 on top again restores the volume; a
            // different key means another page took over, and the clip stays mute.
            if (stack && stack->topKey() == below && !clip->isDisposed())
                clip->setVolume(volume);
        },
        Qt::QueuedConnection);
}

} // namespace kelo::components
