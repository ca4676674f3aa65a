#pragma once

#include "platform/playlist_audio_player.h"
#include "platform/qt/media_thread_player.h"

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

// AudioPlayer over one MediaThreadPlayer: the output holds one item at a time and the
// player moves to the next when the media reports its end (or that it cannot play it).
// Nothing here waits on the media: a recording that is slow to open holds up only itself.
//
// Without an audio output device (a headless machine, a CI runner without a sound server)
// each item counts as played as soon as it would start.
class QtAudioPlayer final : public QObject, public PlaylistAudioPlayer {
    Q_OBJECT

public:
    enum class Outcome { played, skipped, failed };
    Q_ENUM(Outcome)

    explicit QtAudioPlayer(QObject* parent = nullptr);
    ~QtAudioPlayer() override;

signals:
    // The playlist, the current item or the playing intent changed.
    void playbackChanged();
    // An item left the output: heard to its end, passed over for want of an output device,
    // or failed to open or decode.
    void itemFinished(const QString& source, kelo::platform::QtAudioPlayer::Outcome outcome);

protected:
    void present(const std::string& source, std::int64_t positionMs, bool playing) override;
    void setOutputPlaying(bool playing) override;
    void release() override;
    void changed() override { emit playbackChanged(); }

private:
    void finishItem(Outcome outcome);

    MediaThreadPlayer m_media;
    QString m_source; // the item the output holds, as given
    bool m_wantPlaying = false;
    // Counts presentations, so that an unplayable address ends only its own item.
    std::uint64_t m_presentation = 0;
};

class QtAudioPlayerFactory final : public AudioPlayerFactory {
public:
    std::shared_ptr<AudioPlayer> create() override { return std::make_shared<QtAudioPlayer>(); }
};

} // namespace kelo::platform
