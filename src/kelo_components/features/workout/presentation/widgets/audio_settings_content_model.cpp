/*
 * Shows and flips three audio switches for whichever guided player m_player names. Reads and
 * writes both go to that player's own provider, so a flip made here comes back through the watch
 * in buildState().
 */
#include "kelo_components/features/workout/presentation/widgets/audio_settings_content_model.h"

#include "kelo_components/features/prescription/provider/prescription_audio_settings_controller.h"

namespace kelo::components {

void AudioSettingsContentModel::setAudioName() {
    switches().setAudioName();
}

void AudioSettingsContentModel::setTimingCues() {
    switches().setTimingCues();
}

void AudioSettingsContentModel::setFormTips() {
    switches().setFormTips();
}

QVariantMap AudioSettingsContentModel::buildState() {
    const workout::AudioSettings settings = m_player == Player::Prescription
                                                ? watch(prescriptionAudioSettingsControllerProvider)
                                                : watch(workout::audioSettingsControllerProvider);
    return {{QStringLiteral("audioName"), settings.audioName},
            {QStringLiteral("timingCues"), settings.timingCues},
            {QStringLiteral("formTips"), settings.formTips}};
}

// Picks the provider by the same test as buildState(). If the two tests differed, a tap would flip
// one player's switches while the dialog showed the other's.
workout::AudioSwitches& AudioSettingsContentModel::switches() const {
    if (m_player == Player::Prescription)
        return *notifier(prescriptionAudioSettingsControllerProvider);
    return *notifier(workout::audioSettingsControllerProvider);
}

} // namespace kelo::components
