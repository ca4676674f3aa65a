/*
 * Runs a short count-down that ends by opening the next exercise. Attaching starts the timer,
 * whose ticks rebuild the state and whose end calls the same method as a manual skip. Both ways
 * out stop the timer first, then act only while this preview is the top route.
 */
#include "kelo_components/features/prescription/view/prescription_preview_dialog_model.h"

#include "kelo_components/navigation/routes.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/utils/text_helpers.h"

namespace kelo::components {

PrescriptionPreviewDialogModel::~PrescriptionPreviewDialogModel() {
    // Both timer callbacks capture this, so the subscription and then the timer go before the
    // members they use.
    m_seconds.cancel();
    m_timer.reset();
}

void PrescriptionPreviewDialogModel::setPrescribedExercise(const QVariant& exercise) {
    // A value of another type is ignored and the earlier exercise stays.
    if (exercise.canConvert<api::PrescribedExercise>())
        m_exercise = exercise.value<api::PrescribedExercise>();
}

void PrescriptionPreviewDialogModel::onAttached() {
    m_awake = read(keepAwakeProvider)->hold();
    m_timer = std::make_unique<platform::CountdownTimer>(*read(clockProvider), kPreviewMs,
                                                         platform::CountdownTimer::SecondsCallback{},
                                                         [this] { goToNext(); });
    m_seconds = m_timer->subscribe([this](int) { rebuild(); });
    m_timer->start();
}

QVariantMap PrescriptionPreviewDialogModel::buildState() {
    // Before attaching there is no timer, so 5000 / 1000 gives 5 and the state already reads
    // "0:05".
    const int seconds = m_timer ? m_timer->seconds() : static_cast<int>(kPreviewMs / 1000);
    return {{QStringLiteral("name"), QString::fromStdString(m_exercise.name)},
            {QStringLiteral("videoUrl"), QString::fromStdString(m_exercise.exerciseVideo)},
            {QStringLiteral("time"), QString::fromStdString(utils::toMinutesFormat(seconds))}};
}

bool PrescriptionPreviewDialogModel::isShown() const {
    const Navigator* stack = navigator();
    // Without a navigator the preview counts as not shown, so callers may use navigator()
    // unchecked after a true result.
    return stack && stack->top().screen == QLatin1String(kScreen);
}

void PrescriptionPreviewDialogModel::back() {
    if (m_timer)
        m_timer->stop();
    if (isShown())
        navigator()->pop();
}

void PrescriptionPreviewDialogModel::goToNext() {
    // After a manual skip, a count-down left running could call this again.
    if (m_timer)
        m_timer->stop();
    if (!isShown())
        return;
    // The exercise page may lie under dialogs opened over it (the sound settings while the
    // cue list kept the count-down running); they go with it, this preview among them.
    const Route next = routes::prescription(m_exercise.id, m_index);
    navigator()->replaceNamed(next.name, next);
}

} // namespace kelo::components
