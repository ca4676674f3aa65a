/*
 * Gives audio settings a text form and a hash. Both use the same three fields as the defaulted
 * equality, so equal settings hash alike; a new field belongs in both.
 */
#include "kelo_components/features/workout/data/models/audio_settings.h"

#include "kelo_api/models/record.h"

namespace kelo::workout {

std::string toString(const AudioSettings& settings) {
    return TextForm("AudioSettings")
        .field("audioName", settings.audioName)
        .field("timingCues", settings.timingCues)
        .field("formTips", settings.formTips)
        .text();
}

} // namespace kelo::workout

std::size_t
std::hash<kelo::workout::AudioSettings>::operator()(const kelo::workout::AudioSettings& s) const noexcept {
    return kelo::hashValues(s.audioName, s.timingCues, s.formTips);
}
