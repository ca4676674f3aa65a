#include "kelo_components/features/prescription/view/prescription_content_model.h"

#include "kelo_components/common_widgets/kelo_dialog.h"
#include "kelo_components/features/prescription/provider/prescription_audio_settings_controller.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/utils/text_helpers.h"
#include "platform/async.h"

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

PrescriptionContentModel::PrescriptionContentModel(QObject* parent)
    : ViewModel(parent)
    , m_output(this, [this] { rebuild(); }) {}

PrescriptionContentModel::~PrescriptionContentModel() {
    m_output.setPlayer(nullptr);
}

void PrescriptionContentModel::setPrescribedExercise(const QVariant& exercise) {
    if (exercise.canConvert<api::PrescribedExercise>())
        m_exercise = exercise.value<api::PrescribedExercise>();
}

void PrescriptionContentModel::setIndex(const QVariant& index) {
    bool ok = false;
    const int value = index.toInt(&ok);
    m_index = index.isValid() && !index.isNull() && ok ? std::optional<int>(value) : std::nullopt;
}

void PrescriptionContentModel::setVideoSink(QObject* sink) {
    if (sink == m_output.sink())
        return;
    m_output.setSink(sink);
    emit videoSinkChanged();
}

void PrescriptionContentModel::onAttached() {
    ExerciseMedia media{.video = videoSourceOf(qs(m_exercise.exerciseVideo), m_file),
                        .durationSeconds = m_exercise.recommendedDuration,
                        .nameRecording = m_exercise.exerciseAudioName,
                        .tipRecording = m_exercise.exerciseAudioCue};
    auto* container = &this->container();
    m_player = std::make_unique<ExercisePlayer>(
        ExercisePlayerDevices::from(*container), std::move(media), ExercisePlayerOptions{},
        [container] { return container->read(prescriptionAudioSettingsControllerProvider); },
        [this] { endOfExercise(); });
    m_output.setPlayer(m_player->videoPlayer());
    connect(m_player.get(), &ExercisePlayer::changed, this, [this] { rebuild(); });
}

QVariantMap PrescriptionContentModel::buildState() {
    QVariantList cues;
    for (const auto& cue : m_exercise.exerciseCues)
        cues.append(qs(cue.label));
    const auto& video = m_output.player();
    const PreviousPrescription previous = read(previousPrescriptionProvider(position()));
    return {{QStringLiteral("name"), qs(m_exercise.name)},
            {QStringLiteral("time"), qs(utils::toMinutesFormat(m_player ? m_player->seconds() : 0))},
            {QStringLiteral("running"), m_player && m_player->isRunning()},
            {QStringLiteral("initialized"), video && video->isInitialized()},
            {QStringLiteral("aspectRatio"), video ? video->aspectRatio() : 1.0},
            {QStringLiteral("showCues"), m_showCues},
            {QStringLiteral("cues"), cues},
            {QStringLiteral("previousEnabled"), previous.previousPrescribedExercise.has_value()},
            {QStringLiteral("showConfirmation"), m_showConfirmation}};
}

void PrescriptionContentModel::tapPrevious() {
    if (m_player)
        m_player->restartExercise();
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

void PrescriptionContentModel::tapPlay() {
    if (m_player)
        m_player->togglePlay();
}

void PrescriptionContentModel::tapForward() {
    if (!m_player)
        return;
    m_player->stopTimerVideo();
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

void PrescriptionContentModel::tapInfo() {
    if (!m_player)
        return;
    m_player->toggleTimer();
    m_showCues = !m_showCues;
    rebuild();
}

void PrescriptionContentModel::tapSound() {
    platform::fireAndForget(openAudioSettings(this));
}

QCoro::Task<> PrescriptionContentModel::openAudioSettings(QPointer<PrescriptionContentModel> self) {
    QPointer<Navigator> stack = self->navigator();
    if (!stack || !self->m_player)
        co_return;
    // With the cue list open the count-down is the user's to run; nothing pauses or resumes.
    const bool paused = !self->m_showCues;
    if (paused)
        self->m_player->stopTimerVideo();
    co_await KeloDialog::show(*stack, QStringLiteral("PrescriptionAudioSettingsContent"));
    if (!self || !self->m_player)
        co_return;
    if (paused)
        self->m_player->playTimerVideo(true);
}

void PrescriptionContentModel::tapBack() {
    platform::fireAndForget(askToLeave(this));
}

QCoro::Task<> PrescriptionContentModel::askToLeave(QPointer<PrescriptionContentModel> self) {
    QPointer<Navigator> stack = self->navigator();
    if (!stack || !self->m_player)
        co_return;
    self->m_player->stopTimerVideo();
    // The close button only closes the dialog (null); "Stay and Finish" answers false.
    // Named rather than a temporary of the co_await expression: g++ 12 destroys such
    // temporaries twice.
    std::function<void()> justClose = [stack] {
        if (stack)
            stack->pop();
    };
    QVariantMap arguments;
    if (self->m_customLeaveAction.isCallable())
        arguments.insert(QStringLiteral("leaveAction"), QVariant::fromValue(self->m_customLeaveAction));
    const QVariant leave = co_await KeloDialog::show(*stack, QStringLiteral("LeaveConfirmationView"),
                                                     std::move(arguments), std::move(justClose));
    if (!self || !self->m_player || leave.isNull())
        co_return;
    if (leave.toBool()) {
        self->closePage();
    } else {
        self->m_player->playTimerVideo();
    }
}

} // namespace kelo::components
