/*
 * Drives the phase, coming-up and completion screens of a session. On attachment each model copies
 * the matching alternative of the controller's state into an optional; if the state is of another
 * kind, the optional stays empty, the map is empty and the next and back controls do nothing. The
 * two timed screens redraw on each tick, and the end of their count-down calls tapNext, the same
 * path as a tap. Moving on means a call to the controller, whose new state replaces the screen.
 */
#include "kelo_components/features/workout/presentation/workout_session/workout_session_screen_models.h"

#include "kelo_components/features/workout/presentation/workout_session/workout_session_controller.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/utils/text_helpers.h"
#include "kelo_components/view_model/module_context.h"

#include <QString>
#include <algorithm>

namespace kelo::workout {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The count-down runs a second longer than it shows: its first value is never drawn.
QString timeOf(const std::unique_ptr<platform::CountdownTimer>& timer, int seconds) {
    // For a 5 second pause the timer begins at 6, and min(6, 5) still shows "0:05". Without a
    // timer the full length is shown.
    return qs(utils::toMinutesFormat(timer ? std::min(timer->seconds(), seconds) : seconds));
}

} // namespace

// Phase ----------------------------------------------------------------------------------

WorkoutSessionShowPhaseScreenModel::~WorkoutSessionShowPhaseScreenModel() {
    // The tick callback captures this, so it is cancelled before the timer it belongs to is
    // destroyed.
    m_seconds.cancel();
    m_timer.reset();
}

void WorkoutSessionShowPhaseScreenModel::onAttached() {
    const WorkoutSessionState state = read(workoutSessionControllerProvider);
    const auto* phase = state.as<WorkoutSessionState::ShowPhase>();
    if (!phase)
        return;
    m_phase = *phase;
    const auto devices = components::ExercisePlayerDevices::from(container());
    // Owned by the model, so the welcome sound stops when the screen is destroyed.
    m_sound = std::make_unique<ScreenSound>(devices, kWelcomeSound);
    m_timer = makeSessionCountdown(*devices.clock, m_phase->seconds, [this] { tapNext(); });
    // Subscribed before the start so that no tick is missed; each one rebuilds the state to
    // refresh the time.
    m_seconds = m_timer->subscribe([this](int) { rebuild(); });
    m_timer->start();
}

QVariantMap WorkoutSessionShowPhaseScreenModel::buildState() {
    if (!m_phase)
        return {};
    return {{QStringLiteral("time"), timeOf(m_timer, m_phase->seconds)},
            {QStringLiteral("phase"),
             QStringLiteral("Phase %1 / %2").arg(m_phase->currentBlock).arg(m_phase->totalBlocks)},
            {QStringLiteral("blockName"), qs(utils::toTitleCase(m_phase->block.blockName))}};
}

void WorkoutSessionShowPhaseScreenModel::tapNext() {
    if (m_movedOn || !m_phase)
        return;
    // Set before the controller is called, so a tap and the end of the count-down cannot both get
    // past the check above.
    m_movedOn = true;
    m_timer->stop();
    notifier(workoutSessionControllerProvider)->showComingUp();
}

void WorkoutSessionShowPhaseScreenModel::tapBack() {
    if (m_movedOn || !m_phase)
        return;
    m_movedOn = true;
    m_timer->stop();
    // Block 1 has no exercise before it. From a later block the position is on that block's first
    // exercise, so one step back lands on the last exercise of the block before, in its final
    // round.
    if (m_phase->currentBlock == 1)
        closePage();
    else
        notifier(workoutSessionControllerProvider)->setPreviousExercise();
}

// Coming up ------------------------------------------------------------------------------

WorkoutSessionComingUpScreenModel::~WorkoutSessionComingUpScreenModel() {
    m_seconds.cancel();
    m_timer.reset();
}

void WorkoutSessionComingUpScreenModel::onAttached() {
    const WorkoutSessionState state = read(workoutSessionControllerProvider);
    const auto* comingUp = state.as<WorkoutSessionState::ComingUp>();
    if (!comingUp)
        return;
    // The copy keeps this exercise on show whatever the controller publishes while the screen is
    // closing.
    m_comingUp = *comingUp;
    // Always the controller's pause: the exercise's own rest value is not used.
    m_timer = makeSessionCountdown(*read(components::clockProvider), m_comingUp->seconds, [this] { tapNext(); });
    m_seconds = m_timer->subscribe([this](int) { rebuild(); });
    m_timer->start();
}

QVariantMap WorkoutSessionComingUpScreenModel::buildState() {
    if (!m_comingUp)
        return {};
    const ExerciseData& data = m_comingUp->workoutExercise.exerciseData;
    // The number counts through the whole workout, not within a block: the first exercise of block
    // 2 still says "take a rest".
    const QString title = m_comingUp->currentNumberExercise == 1 ? QStringLiteral("get ready")
                                                                  : QStringLiteral("take a rest");
    return {{QStringLiteral("time"), timeOf(m_timer, m_comingUp->seconds)},
            {QStringLiteral("title"), title.toUpper()},
            {QStringLiteral("name"), qs(data.name)},
            {QStringLiteral("videoUrl"), qs(data.exerciseVideoUrl)}};
}

void WorkoutSessionComingUpScreenModel::tapNext() {
    if (m_movedOn || !m_comingUp)
        return;
    m_movedOn = true;
    m_timer->stop();
    notifier(workoutSessionControllerProvider)->showExercise();
}

void WorkoutSessionComingUpScreenModel::tapBack() {
    if (m_movedOn || !m_comingUp)
        return;
    m_movedOn = true;
    m_timer->stop();
    const auto controller = notifier(workoutSessionControllerProvider);
    // setPreviousExercise publishes nothing at the first exercise. With the timer stopped and the
    // controls already ignored, calling it there would leave the screen stuck, so the phase is
    // shown instead.
    if (m_comingUp->currentNumberExercise == 1)
        controller->showPhase();
    else
        controller->setPreviousExercise();
}

// Complete -------------------------------------------------------------------------------

WorkoutSessionCompleteScreenModel::~WorkoutSessionCompleteScreenModel() = default;

void WorkoutSessionCompleteScreenModel::onAttached() {
    const WorkoutSessionState state = read(workoutSessionControllerProvider);
    // The alternative is a pointer into the local state, so it is copied into the member before
    // this method returns.
    const auto* complete = state.as<WorkoutSessionState::SessionComplete>();
    if (!complete)
        return;
    m_complete = *complete;
    m_sound = std::make_unique<ScreenSound>(components::ExercisePlayerDevices::from(container()), kCompleteSound);
}

QVariantMap WorkoutSessionCompleteScreenModel::buildState() {
    if (!m_complete)
        return {};
    // The texts come from the workout's plan, while "exercises" is the length of the flat
    // sequence: 2 exercises in 3 rounds count as 6.
    const WorkoutTemplateBody& body = m_complete->workout.workoutTemplateBody;
    return {{QStringLiteral("workoutName"), qs(utils::toTitleCase(body.workoutName))},
            {QStringLiteral("time"), QStringLiteral("%1 min").arg(body.workoutDuration)},
            {QStringLiteral("exercises"), QString::number(m_complete->totalExercises)},
            {QStringLiteral("bodyArea"), qs(body.workoutAreaOfBody)},
            {QStringLiteral("focus"), qs(body.workoutModality)}};
}

void WorkoutSessionCompleteScreenModel::tapClose() {
    // A QPointer, because the pop below may take the navigator with it; it turns null then and the
    // second close is skipped. With fewer than two pages there is no overview beneath to close.
    QPointer<components::Navigator> stack = navigator();
    if (!stack || stack->count() < 2)
        return;
    // Popping may destroy this model; keep what the next step needs.
    reactive::Container* module = &container();
    // The session page is never the first route; the overview beneath it may be, and
    // then closing it leaves the module.
    stack->pop();
    if (stack)
        components::closePage(stack, module);
}

} // namespace kelo::workout
