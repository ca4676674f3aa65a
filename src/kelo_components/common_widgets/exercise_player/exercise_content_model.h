#pragma once

#include "kelo_components/common_widgets/exercise_player/exercise_player.h"
#include "kelo_components/common_widgets/video_player/video_player_models.h"
#include "kelo_components/view_model/view_model.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kelo::components {

// What both exercise pages (a prescription, a workout session's exercise) do around
// their ExercisePlayer: the clip drawn into the view, the playback controls, the form
// tips in place of the count-down, the audio settings and the leave confirmation.
//
// Its part of the state: {time ("0:30"), running, initialized, failed, aspectRatio, showCues,
// announcement and announcements (ExercisePlayer)}
class ExerciseContentModel : public ViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    // The cached-file entry of the clip, or nothing to stream it.
    Q_PROPERTY(QVariant file MEMBER m_file)
    Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
    explicit ExerciseContentModel(QObject* parent = nullptr);
    ~ExerciseContentModel() override;

    QObject* videoSink() const { return m_output.sink(); }
    void setVideoSink(QObject* sink);

    // Previous, single tap: the exercise from its start.
    Q_INVOKABLE void tapPrevious();
    // The centre button.
    Q_INVOKABLE void tapPlay();
    // Form tips in place of the count-down, which the same tap stops or starts alone.
    Q_INVOKABLE void tapInfo();
    // The audio settings. Unless the form tips are open, when the count-down is the
    // user's to run, the exercise pauses meanwhile and plays on from a rebuilt playlist
    // once the dialog has closed, whichever way it closed.
    Q_INVOKABLE void tapSound();
    // Pauses and asks whether to leave: "Leave Anyway" closes the page, "Stay and Finish"
    // plays on, and the dialog's close button leaves the exercise paused.
    Q_INVOKABLE void tapBack();

    ExercisePlayer* player() const { return m_player.get(); }

signals:
    void videoSinkChanged();

protected:
    // Makes the player of the page's exercise; from onAttached().
    void startPlayer(ExerciseMedia media, ExercisePlayerOptions options, ExercisePlayer::SettingsReader settings,
                     std::function<void()> onEnded);
    const QVariant& file() const { return m_file; }
    bool showCues() const { return m_showCues; }
    QVariantMap playerState() const;

    // The KeloDialog body of the page's audio settings.
    virtual QString audioSettingsContent() const = 0;
    // Arguments of the leave confirmation (colours, a leave action).
    virtual QVariantMap leaveDialogArguments() const { return {}; }

private:
    static QCoro::Task<> adjustAudio(QPointer<ExerciseContentModel> self);
    static QCoro::Task<> askToLeave(QPointer<ExerciseContentModel> self);

    QVariant m_file;
    bool m_showCues = false;
    VideoOutputLink m_output;
    std::unique_ptr<ExercisePlayer> m_player;
};

} // namespace kelo::components
