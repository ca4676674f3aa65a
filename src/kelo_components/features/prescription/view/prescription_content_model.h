#pragma once

#include "kelo_api/models/prescriptions/prescribed_exercise.h"
#include "kelo_components/common_widgets/exercise_player/exercise_content_model.h"
#include "kelo_components/features/prescription/provider/prescription_navigation.h"

#include <QCoro/QCoroTask>
#include <QJSValue>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kelo::components {

// The prescription counts exactly its duration, plays while its voice is still being set
// up, and replays the playlist as it grew on a restart.
inline constexpr ExercisePlayerOptions kPrescriptionPlayerOptions{};

// PrescriptionContent: one prescribed exercise on its player, with the page's controls.
//
// state: {name, time ("0:30"), running, initialized, aspectRatio, showCues, cues (labels),
//         previousEnabled, showConfirmation}
class PrescriptionContentModel : public ExerciseContentModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant prescribedExercise READ prescribedExercise WRITE setPrescribedExercise)
    // The prescription index, or nothing when the page was opened without one.
    Q_PROPERTY(QVariant index READ index WRITE setIndex)
    Q_PROPERTY(bool showConfirmation MEMBER m_showConfirmation)
    // Runs instead of the next-exercise preview, at the end and on forward.
    Q_PROPERTY(QJSValue customAction READ customAction WRITE setCustomAction)
    // Runs when the user confirms leaving.
    Q_PROPERTY(QJSValue customLeaveAction READ customLeaveAction WRITE setCustomLeaveAction)

public:
    using ExerciseContentModel::ExerciseContentModel;

    QVariant prescribedExercise() const { return QVariant::fromValue(m_exercise); }
    void setPrescribedExercise(const QVariant& exercise);
    QVariant index() const { return m_index ? QVariant(*m_index) : QVariant(); }
    void setIndex(const QVariant& index);
    QJSValue customAction() const { return m_customAction; }
    void setCustomAction(const QJSValue& action) { m_customAction = action; }
    QJSValue customLeaveAction() const { return m_customLeaveAction; }
    void setCustomLeaveAction(const QJSValue& action) { m_customLeaveAction = action; }

    // Previous, double tap: the previous prescription in this page's place.
    Q_INVOKABLE void doubleTapPrevious();
    Q_INVOKABLE void tapForward();

protected:
    void onAttached() override;
    QVariantMap buildState() override;
    QString audioSettingsContent() const override;
    QVariantMap leaveDialogArguments() const override;

private:
    PrescriptionPosition position() const { return {m_exercise.id, m_index}; }
    void endOfExercise();
    void showNextPrescriptionDialog();
    static QCoro::Task<> previewNext(QPointer<PrescriptionContentModel> self, Route preview);

    api::PrescribedExercise m_exercise;
    std::optional<int> m_index;
    bool m_showConfirmation = false;
    QJSValue m_customAction;
    QJSValue m_customLeaveAction;
};

} // namespace kelo::components
