/*
 * Checks the audio switches of the two players, workout and prescription, which keep separate
 * settings behind a common set of setters. Parameterized tests run each switch against each
 * player, to show that a flip reaches one field on one side only. Further tests make sure that a
 * new configuration from the host does not reset the switches, and that the dialog's view model
 * reads and writes the settings of the player it was made for.
 */
#include "kelo_components/features/prescription/provider/prescription_audio_settings_controller.h"
#include "kelo_components/features/workout/presentation/widgets/audio_settings_content_model.h"
#include "kelo_components/features/workout/presentation/widgets/audio_settings_controller.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/services/platform_providers.h"
#include "support/fake_method_channel.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using kelo::components::AudioSettingsContentModel;
using kelo::components::prescriptionAudioSettingsControllerProvider;
using kelo::reactive::Container;
using kelo::workout::AudioSettings;
using kelo::workout::audioSettingsControllerProvider;
using kelo::workout::AudioSwitches;

// Relies on the default member values of AudioSettings being true. The first test checks that both
// controllers start from them.
constexpr AudioSettings allOn{};

// One switch as the dialog row sees it: the controller's setter and the field it flips.
struct Switch {
    const char* name;
    // The pointer goes to the shared base of both controllers, so one table entry can be applied
    // to either player.
    void (AudioSwitches::*flip)();
    bool AudioSettings::*field;
};
const Switch kSwitches[] = {
    {"audioName", &AudioSwitches::setAudioName, &AudioSettings::audioName},
    {"timingCues", &AudioSwitches::setTimingCues, &AudioSettings::timingCues},
    {"formTips", &AudioSwitches::setFormTips, &AudioSettings::formTips},
};

// Whether the workout's or the prescription's switches are changed.
struct Side {
    const char* name;
    // Passed on as the argument of the fixture's helpers; negating it addresses the other player.
    bool workout;
};

// Three switches times two sides give six runs of each parameterized test, each with a container
// of its own.
class AudioSettingsTest : public ::testing::TestWithParam<std::tuple<Switch, Side>> {
protected:
    // Returns a reference to an object held by the container, so it must not be used after the
    // container has let go of the notifier.
    AudioSwitches& controller(bool workout) {
        if (workout)
            return *container.notifier(audioSettingsControllerProvider);
        return *container.notifier(prescriptionAudioSettingsControllerProvider);
    }
    AudioSettings settings(bool workout) {
        return workout ? container.read(audioSettingsControllerProvider)
                       : container.read(prescriptionAudioSettingsControllerProvider);
    }

    Container container;
};

TEST(AudioSettingsControllers, EveryPlayerStartsWithAllAudioOn) {
    Container container;
    EXPECT_EQ(container.read(audioSettingsControllerProvider), allOn);
    EXPECT_EQ(container.read(prescriptionAudioSettingsControllerProvider), allOn);
}

// Starts from all on and clears the one expected field, so a setter that also touched a
// neighbouring switch would fail the comparison. The last check reads the other player, which must
// be unchanged.
TEST_P(AudioSettingsTest, ASetterFlipsOnlyItsSwitchOfOnlyItsPlayer) {
    const auto& [flipped, side] = GetParam();
    (controller(side.workout).*flipped.flip)();

    AudioSettings expected = allOn;
    expected.*flipped.field = false;
    EXPECT_EQ(settings(side.workout), expected);
    EXPECT_EQ(settings(!side.workout), allOn);
}

// The setters take no value and toggle instead, so a second call has to bring back the starting
// state.
TEST_P(AudioSettingsTest, TwoTapsReturnTheSwitch) {
    const auto& [flipped, side] = GetParam();
    AudioSwitches& switches = controller(side.workout);
    (switches.*flipped.flip)();
    (switches.*flipped.flip)();
    EXPECT_EQ(settings(side.workout), allOn);
}

// The prefix is left empty, and the generator builds names such as workout_timingCues. GoogleTest
// requires these to be unique and free of characters such as hyphens or spaces, which limits what
// the name fields may hold.
INSTANTIATE_TEST_SUITE_P(, AudioSettingsTest,
                         ::testing::Combine(::testing::ValuesIn(kSwitches),
                                            ::testing::Values(Side{"workout", true},
                                                              Side{"prescription", false})),
                         [](const auto& test) {
                             return std::string(std::get<1>(test.param).name) + "_" +
                                    std::get<0>(test.param).name;
                         });

// One switch is turned off on each side before the host sends a different user and address. Both
// must still be off afterwards, and the others still on.
TEST(AudioSettingsControllers, ANewHostConfigurationLeavesTheSwitchesAsTheUserSetThem) {
    auto channel = std::make_shared<kelo::platform::FakeMethodChannel>();
    Container container{{kelo::components::methodChannelProvider.overrideWithValue(channel)}};
    // Read for its effect: the receiving side of the channel has to be in place before the host's
    // message is delivered.
    container.read(kelo::components::invokeMethodChannelProvider);
    container.notifier(audioSettingsControllerProvider)->setTimingCues();
    container.notifier(prescriptionAudioSettingsControllerProvider)->setFormTips();

    const auto delivery = channel->deliver(
        "getResult", R"({"apiBaseUrl": "http://other", "apiKey": "k", "userId": "someone-else",
                         "startingPage": "minis"})");
    QCoreApplication::processEvents();
    // The answer and the new starting page prove that the configuration was really taken over.
    // Without this the checks below would also pass if the message had been lost.
    ASSERT_TRUE(delivery->answer && delivery->answer->success);
    ASSERT_EQ(container.read(kelo::components::moduleKeysManagerProvider).startingPage, "minis");

    EXPECT_EQ(container.read(audioSettingsControllerProvider), (AudioSettings{.timingCues = false}));
    EXPECT_EQ(container.read(prescriptionAudioSettingsControllerProvider),
              (AudioSettings{.formTips = false}));
}

// The dialog's view model reads and flips the switches of the player it is made for.
TEST(AudioSettingsContentModel, ShowsAndFlipsTheSwitchesOfItsOwnPlayer) {
    Container container;
    AudioSettingsContentModel workout;
    AudioSettingsContentModel prescription;
    // Chosen before attaching. The other model is left at its default, which is the workout
    // player.
    prescription.setPlayer(AudioSettingsContentModel::Player::Prescription);
    workout.attach(container);
    prescription.attach(container);

    prescription.setTimingCues();
    workout.setAudioName();
    workout.setFormTips();
    // The models take over changed settings through the event loop, so their state is compared
    // only after it has run.
    QCoreApplication::processEvents();

    const QVariantMap workoutShown{{"audioName", false}, {"timingCues", true}, {"formTips", false}};
    const QVariantMap prescriptionShown{{"audioName", true}, {"timingCues", false}, {"formTips", true}};
    EXPECT_EQ(workout.state(), workoutShown);
    EXPECT_EQ(prescription.state(), prescriptionShown);
    // The flip must reach the controller itself, not just the copy that the dialog shows.
    EXPECT_EQ(container.read(prescriptionAudioSettingsControllerProvider),
              (AudioSettings{.timingCues = false}));
}

} // namespace
