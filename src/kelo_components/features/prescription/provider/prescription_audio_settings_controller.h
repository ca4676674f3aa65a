#pragma once

#include "kelo_components/features/workout/presentation/widgets/audio_settings_controller.h"
#include "reactive/reactive.h"

namespace kelo::components {

// The prescription player's switches, kept apart from the workout session's.
class PrescriptionAudioSettingsController final : public workout::AudioSwitches {};

inline const reactive::NotifierProvider<PrescriptionAudioSettingsController>
    prescriptionAudioSettingsControllerProvider({.name = "prescriptionAudioSettingsControllerProvider"});

} // namespace kelo::components
