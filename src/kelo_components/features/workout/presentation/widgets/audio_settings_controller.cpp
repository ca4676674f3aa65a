/*
 * Flips one audio switch per call by copying the current state, negating a single field and
 * publishing the copy through setState(), so the other two switches keep their values.
 */
#include "kelo_components/features/workout/presentation/widgets/audio_settings_controller.h"

namespace kelo::workout {

void AudioSwitches::setAudioName() {
    AudioSettings next = state();
    next.audioName = !next.audioName;
    setState(next);
}

void AudioSwitches::setTimingCues() {
    AudioSettings next = state();
    next.timingCues = !next.timingCues;
    setState(next);
}

void AudioSwitches::setFormTips() {
    AudioSettings next = state();
    next.formTips = !next.formTips;
    setState(next);
}

} // namespace kelo::workout
