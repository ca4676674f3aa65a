#pragma once

#include "platform/playlist_audio_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <string>

namespace kelo::platform {

// Where a playlist source is read from: "assets/..." from the module's resources, http(s)
// addresses and absolute local paths as they are. Anything else gives an invalid URL, an
// item the player skips.
QUrl audioSourceUrl(const std::string& source);

// AudioPlayer over one QMediaPlayer: the output holds one item at a time and the player
// moves to the next when Qt reports the end of the media (or that it cannot play it).
//
// Without an audio output device (a headless machine, a CI runner) the items are still
// opened and decoded, but each counts as played as soon as it has loaded: Qt 6.4's ffmpeg
// backend crashes when asked to play into no device.
class QtAudioPlayer final : public QObject, public PlaylistAudioPlayer {
    Q_OBJECT

public:
    explicit QtAudioPlayer(QObject* parent = nullptr);
    ~QtAudioPlayer() override;

    QMediaPlayer::MediaStatus mediaStatus() const { return m_player.mediaStatus(); }
    QMediaPlayer::Error error() const { return m_player.error(); }

signals:
    // The playlist, the current item or the playing intent changed.
    void playbackChanged();
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);

protected:
    void present(const std::string& source, std::int64_t positionMs, bool playing) override;
    void setOutputPlaying(bool playing) override;
    void release() override;
    void changed() override { emit playbackChanged(); }

private:
    void onMediaStatusChanged(QMediaPlayer::MediaStatus status);
    // Moves on from the presented item later, from the event loop, unless something else
    // has been presented by then (or, when asked, the player was stopped meanwhile).
    void endPresentedItemLater(bool onlyIfStillPlaying = false);
    void applyWhenLoaded();
    // Plays the loaded item, or passes over it when there is nothing to play it on.
    void startOutput();

    const bool m_silent;

    QAudioOutput m_output;
    QMediaPlayer m_player;
    // Counts presentations, so that news about an item replaced in the meantime is dropped.
    std::uint64_t m_presentation = 0;
    bool m_wantPlaying = false;
    // What to do once the presented media has loaded; Qt ignores a position set earlier.
    bool m_loading = false;
    std::int64_t m_startPositionMs = 0;
};

class QtAudioPlayerFactory final : public AudioPlayerFactory {
public:
    std::shared_ptr<AudioPlayer> create() override { return std::make_shared<QtAudioPlayer>(); }
};

} // namespace kelo::platform
