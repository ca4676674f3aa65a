#include "kelo_components/common_widgets/exercise_player/exercise_player.h"

#include "kelo_components/common_widgets/video_player/clip_players.h"
#include "kelo_components/services/media_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "platform/async.h"

namespace kelo::components {

ExercisePlayerDevices ExercisePlayerDevices::from(reactive::Container& container) {
    return {.clock = container.read(clockProvider),
            .videoPlayers = container.read(videoPlayerFactoryProvider),
            .audioPlayers = container.read(audioPlayerFactoryProvider),
            .audioSession = container.read(audioSessionProvider),
            .lifecycle = container.read(appLifecycleProvider),
            .files = container.read(fileCacheProvider),
            .keepAwake = container.read(keepAwakeProvider)};
}

namespace {

bool fetched(const std::string& recording) {
    return recording.starts_with("http://") || recording.starts_with("https://");
}

} // namespace

ExercisePlayer::ExercisePlayer(ExercisePlayerDevices devices, ExerciseMedia media,
                               ExercisePlayerOptions options, SettingsReader settings,
                               std::function<void()> onEnded, QObject* parent)
    : QObject(parent)
    , m_devices(std::move(devices))
    , m_media(std::move(media))
    , m_options(options)
    , m_settings(std::move(settings))
    , m_onEnded(std::move(onEnded)) {
    if (m_devices.keepAwake)
        m_awake = m_devices.keepAwake->hold();
    if (m_devices.files) {
        for (const std::string* recording : {&m_media.nameRecording, &m_media.tipRecording}) {
            if (fetched(*recording))
                platform::fireAndForget(m_devices.files->getFile(*recording));
        }
    }
    m_video = ClipPlayers(m_devices.videoPlayers, m_devices.files, m_devices.lifecycle, m_devices.keepAwake)
                  .create(m_media.videoUrl, m_media.videoFile);
    m_video->setLooping(true);
    m_audio = m_devices.audioPlayers->create();
    const std::int64_t presetMs =
        std::int64_t{m_media.durationSeconds + (m_options.extraSecond ? 1 : 0)} * 1000;
    m_timer = std::make_unique<platform::CountdownTimer>(
        *m_devices.clock, presetMs, [this](int seconds) { onSeconds(seconds); },
        [this] {
            // The owner may destroy this player from its end action.
            const auto ended = m_onEnded;
            emit changed();
            if (ended)
                ended();
        });
    m_lifecycle = m_devices.lifecycle->listen([this](platform::AppLifecycleState state) {
        // Only the voice stops in the background; the count-down and the video are the
        // platform's to pause.
        if (state == platform::AppLifecycleState::paused)
            m_audio->stop();
    });
    platform::fireAndForget(startUp(this));
}

ExercisePlayer::~ExercisePlayer() {
    // Coroutines that resume while the members below go must not touch them.
    m_disposed = true;
    m_lifecycle.cancel();
    m_timer.reset();
    m_video->dispose();
    m_audio->stop();
}

QCoro::Task<> ExercisePlayer::startUp(QPointer<ExercisePlayer> self) {
    const auto video = self->m_video;
    try {
        co_await video->initialize();
    } catch (const platform::VideoPlayerError&) {
        // The loading indicator stays and nothing counts or sounds.
        if (alive(self))
            emit self->changed();
        co_return;
    }
    if (!alive(self))
        co_return;
    emit self->changed();
    if (self->m_options.awaitAudioSetUp) {
        const bool prepared = co_await initAudio(self);
        if (!alive(self) || !prepared)
            co_return;
    } else {
        // The player is told to play before its playlist is filled; items appended while
        // it plays are heard as they arrive.
        platform::fireAndForget(initAudio(self));
        if (!alive(self))
            co_return;
    }
    self->playTimerVideo();
}

QCoro::Task<bool> ExercisePlayer::initAudio(QPointer<ExercisePlayer> self) {
    const auto session = self->m_devices.audioSession;
    try {
        co_await session->configure(platform::AudioSessionConfiguration::speech());
    } catch (...) {
        co_return false;
    }
    if (!alive(self))
        co_return false;
    co_await setInitialPlaylist(self);
    co_return true;
}

QCoro::Task<> ExercisePlayer::setInitialPlaylist(QPointer<ExercisePlayer> self) {
    const auto audio = self->m_audio;
    const std::string name = self->m_media.nameRecording;
    const std::string tip = self->m_media.tipRecording;
    // A rebuild that starts while an earlier one waits for a slow recording replaces it:
    // the earlier one must not append its items after the new ones.
    const std::uint64_t build = ++self->m_playlistBuild;
    const auto current = [&self, build] { return alive(self) && self->m_playlistBuild == build; };
    try {
        co_await audio->clear();
        if (!current())
            co_return;
        const workout::AudioSettings settings = self->m_settings();
        const auto files = self->m_devices.files;
        if (settings.audioName) {
            const std::optional<std::string> playableName = co_await playable(files, name);
            if (!current())
                co_return;
            if (playableName) {
                co_await audio->append(*playableName);
                if (!current())
                    co_return;
            }
        }
        if (settings.formTips) {
            const std::optional<std::string> playableTip = co_await playable(files, tip);
            if (!current())
                co_return;
            if (playableTip)
                co_await audio->append(*playableTip);
        }
    } catch (...) {
        // Without its start-up playlist the exercise still runs, silently until a cue.
    }
}

QCoro::Task<std::optional<std::string>> ExercisePlayer::playable(std::shared_ptr<platform::FileCache> files,
                                                                 std::string recording) {
    if (!files || !fetched(recording))
        co_return recording;
    try {
        // Shares the download started when the player was made.
        const platform::CachedFile file = co_await files->getFile(recording);
        co_return file.path;
    } catch (const platform::FileCacheError&) {
        co_return std::nullopt;
    }
}

void ExercisePlayer::playTimerVideo(bool restart) {
    m_timer->start();
    m_video->play();
    platform::fireAndForget(playAudio(this, restart));
    emit changed();
}

QCoro::Task<> ExercisePlayer::playAudio(QPointer<ExercisePlayer> self, bool restart) {
    if (restart) {
        co_await setInitialPlaylist(self);
        // Paused while the playlist was rebuilt: stay silent.
        if (!alive(self) || !self->m_timer->isRunning())
            co_return;
    }
    self->m_audio->play();
}

void ExercisePlayer::stopTimerVideo() {
    m_timer->stop();
    m_video->pause();
    m_audio->stop();
    emit changed();
}

void ExercisePlayer::restartExercise() {
    m_audio->stop();
    m_timer->reset();
    m_video->seekTo(0);
    // With nothing in the playlist (name and tips off, no cue yet) there is no start to
    // seek to; the exercise simply plays on.
    if (m_audio->itemCount() > 0)
        platform::fireAndForget(m_audio->seek(0, 0));
    playTimerVideo(m_options.rebuildPlaylistOnRestart);
}

void ExercisePlayer::togglePlay() {
    if (m_timer->isRunning())
        stopTimerVideo();
    else
        playTimerVideo();
}

void ExercisePlayer::toggleTimer() {
    if (m_timer->isRunning())
        m_timer->stop();
    else
        m_timer->start();
    emit changed();
}

void ExercisePlayer::onSeconds(int seconds) {
    // Cues and announcements fall due while counting, on the seconds the display shows.
    // The extra second is reported at the start and on every restart but never shown: a
    // cue due at its value would cut into the spoken name and tip of a short exercise. A
    // restart's own report is followed by the first tick, which reports the same value again.
    const bool due = m_timer->isRunning() && seconds <= m_media.durationSeconds;
    if (due) {
        if (std::string words = countdownAnnouncement(seconds, m_media.durationSeconds); !words.empty()) {
            m_announcement = std::move(words);
            ++m_announcements;
        }
    }
    emit changed();
    if (due)
        platform::fireAndForget(checkCues(this, seconds));
}

std::string countdownAnnouncement(int seconds, int duration) {
    const auto secondsText = [](int count) {
        const int minutes = count / 60;
        const int rest = count % 60;
        const auto unit = [](int n, const char* one, const char* many) {
            return std::to_string(n) + " " + (n == 1 ? one : many);
        };
        if (minutes == 0)
            return unit(rest, "second", "seconds");
        std::string text = unit(minutes, "minute", "minutes");
        if (rest > 0)
            text += " " + unit(rest, "second", "seconds");
        return text;
    };
    if (seconds <= 0 || seconds > duration)
        return {};
    if (seconds == duration)
        return secondsText(duration);
    if (seconds == duration / 2)
        return "Half way, " + secondsText(seconds) + " left";
    if (seconds <= 3)
        return std::to_string(seconds);
    return {};
}

QCoro::Task<> ExercisePlayer::checkCues(QPointer<ExercisePlayer> self, int seconds) {
    if (seconds == self->m_media.durationSeconds / 2) {
        co_await sounding(self, kHalfWaySound);
        if (!alive(self))
            co_return;
    }
    if (seconds == 3)
        co_await sounding(self, kCountdownSound);
}

QCoro::Task<> ExercisePlayer::sounding(QPointer<ExercisePlayer> self, std::string source) {
    const auto audio = self->m_audio;
    if (self->m_options.stopAudioBeforeCue)
        audio->stop();
    try {
        if (self->m_settings().timingCues) {
            co_await audio->append(std::move(source));
            if (!alive(self))
                co_return;
            co_await audio->seek(audio->itemCount() - 1, 0);
            if (!alive(self))
                co_return;
        }
    } catch (...) {
        // A cue that cannot be queued is skipped; the voice still resumes.
    }
    // Played whether or not a cue was added: a due cue also resumes stopped audio.
    audio->play();
}

} // namespace kelo::components
