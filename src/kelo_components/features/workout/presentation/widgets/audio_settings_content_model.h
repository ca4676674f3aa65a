#pragma once

#include "kelo_components/features/workout/presentation/widgets/audio_settings_controller.h"
#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// The audio settings dialog of either guided player: the three switches of the player's
// own controller, and the actions that flip them.
class AudioSettingsContentModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Player player MEMBER m_player)

public:
    enum class Player { Workout, Prescription };
    Q_ENUM(Player)

    using ViewModel::ViewModel;

    void setPlayer(Player player) { m_player = player; }

    Q_INVOKABLE void setAudioName();
    Q_INVOKABLE void setTimingCues();
    Q_INVOKABLE void setFormTips();

protected:
    QVariantMap buildState() override;

private:
    workout::AudioSwitches& switches() const;

    Player m_player = Player::Workout;
};

} // namespace kelo::components
