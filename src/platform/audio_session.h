#pragma once

#include <QCoro/QCoroTask>

namespace kelo::platform {

// How the module's sound should share the device with other apps. The fields name the
// notions of the two phone platforms; a platform uses the ones it has and ignores the rest.
struct AudioSessionConfiguration {
    enum class Category { ambient, playback };
    enum class Mode { defaultMode, spokenAudio };
    enum class ContentType { music, speech };
    enum class Usage { media, game };
    enum class FocusGain { gain, gainTransient, gainTransientMayDuck };

    Category category = Category::playback;
    Mode mode = Mode::defaultMode;
    ContentType contentType = ContentType::music;
    Usage usage = Usage::media;
    FocusGain focusGain = FocusGain::gain;
    // Whether the system should pause us, rather than lower our volume, when another app
    // briefly needs the speaker.
    bool pauseWhenDucked = false;

    // Spoken exercise names, tips and timing cues: another app's music stops for them
    // instead of playing underneath, and a short interruption pauses the voice instead of
    // talking over it.
    static AudioSessionConfiguration speech() {
        return {.category = Category::playback,
                .mode = Mode::spokenAudio,
                .contentType = ContentType::speech,
                .usage = Usage::media,
                .focusGain = FocusGain::gain,
                .pauseWhenDucked = true};
    }

    friend bool operator==(const AudioSessionConfiguration&, const AudioSessionConfiguration&) = default;
};

class AudioSession {
public:
    virtual ~AudioSession() = default;
    virtual QCoro::Task<> configure(AudioSessionConfiguration configuration) = 0;
};

// Desktops have no session to negotiate: every app simply mixes into the output device.
class NullAudioSession final : public AudioSession {
public:
    QCoro::Task<> configure(AudioSessionConfiguration) override { co_return; }
};

} // namespace kelo::platform
