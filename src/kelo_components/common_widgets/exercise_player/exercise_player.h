#pragma once

#include "kelo_components/features/workout/data/models/audio_settings.h"
#include "platform/app_lifecycle.h"
#include "platform/audio_player.h"
#include "platform/audio_session.h"
#include "platform/clock.h"
#include "platform/countdown_timer.h"
#include "platform/file_cache.h"
#include "platform/keep_awake.h"
#include "platform/video_player.h"
#include "reactive/reactive.h"

#include <QObject>
#include <QPointer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelo::components {

// What a player takes from the platform. from() reads the module-wide providers, which
// tests override with fakes.
struct ExercisePlayerDevices {
    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<platform::VideoPlayerFactory> videoPlayers;
    std::shared_ptr<platform::AudioPlayerFactory> audioPlayers;
    std::shared_ptr<platform::AudioSession> audioSession;
    std::shared_ptr<platform::AppLifecycle> lifecycle;
    // Where the spoken recordings are fetched to before they play; without one they stream.
    std::shared_ptr<platform::FileCache> files = nullptr;
    // Kept on from the player's making to its end, paused or not; none: the display is
    // nobody's business.
    std::shared_ptr<platform::KeepAwake> keepAwake = nullptr;

    static ExercisePlayerDevices from(reactive::Container& container);
};

// The exercise being played.
struct ExerciseMedia {
    std::string videoUrl;
    // The clip's copy in the file cache, when it has one.
    std::optional<std::string> videoFile;
    int durationSeconds = 0;
    // Spoken name and form tip; appended as they are, even when empty.
    std::string nameRecording;
    std::string tipRecording;
};

// Where the prescription player and the workout session's exercise screen differ.
struct ExercisePlayerOptions {
    // Count N + 1 seconds instead of N: the display shows N almost at once and the end
    // comes a second after 0 has shown. The timing cues hear only the seconds shown.
    bool extraSecond = false;
    // Start counting only once the audio session is configured and the start-up playlist
    // is built; a session that cannot be configured leaves the player preparing.
    bool awaitAudioSetUp = false;
    // Stop the spoken audio before a due timing cue, so the cue cuts in cleanly.
    bool stopAudioBeforeCue = false;
    // Restart rebuilds the start-up playlist (dropping the cues appended so far) instead
    // of replaying the playlist as it grew.
    bool rebuildPlaylistOnRestart = false;
};

// What a screen reader says of the count-down when it comes to `seconds` of `duration`:
// the length at the start, half-way, and each of the last three seconds. Empty on every
// other second: a voice reading every second would drown the exercise's own.
std::string countdownAnnouncement(int seconds, int duration);

// One exercise on a count-down with its looping video and one concatenated playlist of
// spoken audio: the name and form tip at the start, the half-way and count-down cues when
// they fall due. Nothing runs until the video is initialised. The player owns the
// count-down, the video player and the audio player, and releases them when destroyed.
//
// The recordings are fetched into the file cache as soon as the player is made, beside
// the clip, and play from there: a cue sounds on its second whatever the network does, and
// a recording that cannot be had is left out while the rest goes on.
class ExercisePlayer : public QObject {
    Q_OBJECT

public:
    using SettingsReader = std::function<workout::AudioSettings()>;

    static constexpr const char* kHalfWaySound = "assets/audio/audio-half-way.mp3";
    static constexpr const char* kCountdownSound = "assets/audio/audio-countdown.mp3";

    // `settings` is read at the moments the switches take effect, never watched. `onEnded`
    // runs when the count-down reaches zero (and again if played on from there); it may
    // destroy the player.
    ExercisePlayer(ExercisePlayerDevices devices, ExerciseMedia media, ExercisePlayerOptions options,
                   SettingsReader settings, std::function<void()> onEnded, QObject* parent = nullptr);
    ~ExercisePlayer() override;

    // Runs count-down, video and spoken audio; `restart` rebuilds the start-up playlist first.
    void playTimerVideo(bool restart = false);
    void stopTimerVideo();
    // Back to the start of the exercise, then playing.
    void restartExercise();
    // The centre button: pause while counting, play otherwise.
    void togglePlay();
    // The count-down alone, leaving video and audio as they are.
    void toggleTimer();

    bool isVideoInitialized() const { return m_video->isInitialized(); }
    bool isRunning() const { return m_timer->isRunning(); }
    // The whole seconds the display shows. The extra second of `extraSecond` is never
    // shown: N shows from the start, while the player is still preparing too.
    int seconds() const { return std::min(m_timer->seconds(), m_media.durationSeconds); }
    const std::shared_ptr<platform::VideoPlayer>& videoPlayer() const { return m_video; }
    // The last thing the count-down had to say (countdownAnnouncement), and how many times
    // it has spoken: the same words said again count anew.
    const std::string& announcement() const { return m_announcement; }
    int announcements() const { return m_announcements; }

signals:
    // Something the page draws changed: the seconds, running, the video's readiness.
    void changed();

private:
    static QCoro::Task<> startUp(QPointer<ExercisePlayer> self);
    // True when the audio session took the configuration.
    static QCoro::Task<bool> initAudio(QPointer<ExercisePlayer> self);
    static QCoro::Task<> setInitialPlaylist(QPointer<ExercisePlayer> self);
    // What the playlist plays for a recording: its local copy, the source itself when it
    // is not fetched (a module asset, a file, no cache), or nothing when it cannot be had.
    static QCoro::Task<std::optional<std::string>> playable(std::shared_ptr<platform::FileCache> files,
                                                            std::string recording);
    static QCoro::Task<> playAudio(QPointer<ExercisePlayer> self, bool restart);
    static QCoro::Task<> checkCues(QPointer<ExercisePlayer> self, int seconds);
    static QCoro::Task<> sounding(QPointer<ExercisePlayer> self, std::string source);

    static bool alive(const QPointer<ExercisePlayer>& self) { return self && !self->m_disposed; }
    void onSeconds(int seconds);

    const ExercisePlayerDevices m_devices;
    const ExerciseMedia m_media;
    const ExercisePlayerOptions m_options;
    const SettingsReader m_settings;
    const std::function<void()> m_onEnded;

    platform::KeepAwake::Hold m_awake;
    std::shared_ptr<platform::VideoPlayer> m_video;
    std::shared_ptr<platform::AudioPlayer> m_audio;
    std::unique_ptr<platform::CountdownTimer> m_timer;
    platform::AppLifecycle::Subscription m_lifecycle;
    std::uint64_t m_playlistBuild = 0;
    std::string m_announcement;
    int m_announcements = 0;
    bool m_disposed = false;
};

} // namespace kelo::components
