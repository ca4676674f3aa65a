#include "kelo_components/features/prescription/view/prescription_content_model.h"

#include "kelo_components/features/prescription/provider/prescription_audio_settings_controller.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/utils/text_helpers.h"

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

void PrescriptionContentModel::setPrescribedExercise(const QVariant& exercise) {
    if (exercise.canConvert<api::PrescribedExercise>())
        m_exercise = exercise.value<api::PrescribedExercise>();
}

void PrescriptionContentModel::setIndex(const QVariant& index) {
    bool ok = false;
    const int value = index.toInt(&ok);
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
    const NextPrescription next = read(nextPrescriptionProvider(position()));
    if (!next.nextIndex || !next.nextPrescribedExercise)
        return;
    if (auto* stack = navigator()) {
        stack->push(routes::dialog(
            QStringLiteral("PrescriptionPreviewDialog"),
            {{QStringLiteral("prescribedExercise"), QVariant::fromValue(*next.nextPrescribedExercise)},
             {QStringLiteral("index"), *next.nextIndex}},
            RouteKind::fullScreenDialog));
    }
}

} // namespace kelo::components
