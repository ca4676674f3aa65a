#pragma once

#include "kelo_api/models/prescriptions/prescribed_exercise.h"
#include "kelo_components/common_widgets/exercise_player/exercise_player.h"
#include "kelo_components/common_widgets/video_player/video_player_models.h"
#include "kelo_components/features/prescription/provider/prescription_navigation.h"
#include "kelo_components/view_model/view_model.h"

#include <QJSValue>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace kelo::components {

// PrescriptionContent: one prescribed exercise on its player, with the page's controls.
//
// state: {name, time ("0:30"), running, initialized, aspectRatio, showCues, cues (labels),
//         previousEnabled, showConfirmation}
class PrescriptionContentModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant prescribedExercise READ prescribedExercise WRITE setPrescribedExercise)
    // The cached-file entry of the clip, or nothing to stream it.
    Q_PROPERTY(QVariant file MEMBER m_file)
    // The prescription index, or nothing when the page was opened without one.
    Q_PROPERTY(QVariant index READ index WRITE setIndex)
    Q_PROPERTY(bool showConfirmation MEMBER m_showConfirmation)
    // Runs instead of the next-exercise preview, at the end and on forward.
    Q_PROPERTY(QJSValue customAction READ customAction WRITE setCustomAction)
    // Runs when the user confirms leaving.
    Q_PROPERTY(QJSValue customLeaveAction READ customLeaveAction WRITE setCustomLeaveAction)
    Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
    explicit PrescriptionContentModel(QObject* parent = nullptr);
    ~PrescriptionContentModel() override;

    QVariant prescribedExercise() const { return QVariant::fromValue(m_exercise); }
    void setPrescribedExercise(const QVariant& exercise);
    QVariant index() const { return m_index ? QVariant(*m_index) : QVariant(); }
    void setIndex(const QVariant& index);
    QJSValue customAction() const { return m_customAction; }
    void setCustomAction(const QJSValue& action) { m_customAction = action; }
    QJSValue customLeaveAction() const { return m_customLeaveAction; }
    void setCustomLeaveAction(const QJSValue& action) { m_customLeaveAction = action; }
    QObject* videoSink() const { return m_output.sink(); }
    void setVideoSink(QObject* sink);

    // Previous: a tap starts the exercise again, a double tap opens the previous one.
    Q_INVOKABLE void tapPrevious();
    Q_INVOKABLE void doubleTapPrevious();
    Q_INVOKABLE void tapPlay();
    Q_INVOKABLE void tapForward();
    Q_INVOKABLE void tapSound();
    Q_INVOKABLE void tapInfo();
    // The back control when it asks before leaving.
    Q_INVOKABLE void tapBack();

    ExercisePlayer* player() const { return m_player.get(); }

signals:
    void videoSinkChanged();

protected:
    void onAttached() override;
    QVariantMap buildState() override;

private:
    static QCoro::Task<> askToLeave(QPointer<PrescriptionContentModel> self);
    static QCoro::Task<> openAudioSettings(QPointer<PrescriptionContentModel> self);

    PrescriptionPosition position() const { return {m_exercise.id, m_index}; }
    void endOfExercise();
    void showNextPrescriptionDialog();

    api::PrescribedExercise m_exercise;
    QVariant m_file;
    std::optional<int> m_index;
    bool m_showConfirmation = false;
    QJSValue m_customAction;
    QJSValue m_customLeaveAction;
    bool m_showCues = false;
    VideoOutputLink m_output;
    std::unique_ptr<ExercisePlayer> m_player;
};

} // namespace kelo::components
