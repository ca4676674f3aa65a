#pragma once

#include "kelo_components/features/workout/data/models/audio_settings.h"
#include "reactive/reactive.h"

namespace kelo::workout {

// The spoken-audio switches of one guided player, all on at first. Each setter flips its
// switch whatever the caller believes it shows, so a tap always changes it once. The
// build watches nothing: a new host configuration leaves the user's choice alone.
class AudioSwitches : public reactive::Notifier<AudioSettings> {
public:
    AudioSettings build(reactive::Ref&) override { return {}; }

    void setAudioName();
    void setTimingCues();
    void setFormTips();
};

// The workout session's switches.
class AudioSettingsController final : public AudioSwitches {};

inline const reactive::NotifierProvider<AudioSettingsController>
    audioSettingsControllerProvider({.name = "audioSettingsControllerProvider"});

} // namespace kelo::workout
