/*
 * Plays short scripts of holds and window visibility against a KeepAwake and compares what its
 * listener heard with the expected on and off calls. The state is on while at least one hold
 * exists and the window is shown, and the listener is called when that answer flips, not at each
 * step. A hold ends when it is destroyed or assigned over; the last test lets one outlive its
 * KeepAwake.
 */
#include "platform/keep_awake.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kelo::platform {
namespace {

using ::testing::ElementsAreArray;

// One script of steps over named holds; what the listener hears after each.
//   "+a" takes hold a, "-a" lets it go, "hide" / "show" the module's window,
//   "a>b" moves hold a into hold b (b's own hold, if any, goes).
struct Script {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> heard;
};

// GoogleTest uses this to print a parameter by its name and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const Script& script) {
    return out << script.name;
}

class KeepAwakeScripts : public ::testing::TestWithParam<Script> {};

TEST_P(KeepAwakeScripts, TheListenerHearsEachChangeOnly) {
    const auto keepAwake = KeepAwake::create();
    std::vector<std::string> heard;
    keepAwake->setListener([&](bool on) { heard.push_back(on ? "on" : "off"); });
    // Declared last, so holds that a script leaves behind are released while heard, which the
    // listener writes to, still exists.
    std::map<std::string, KeepAwake::Hold> holds;
    for (const std::string& step : GetParam().steps) {
        if (step == "hide" || step == "show") {
            keepAwake->setShown(step == "show");
        } else if (const auto arrow = step.find('>'); arrow != std::string::npos) {
            // The source name stays in the map with an emptied hold. In "+a", "a>b", "-a", "-b"
            // the third step therefore releases nothing, and off is heard at "-b".
            holds[step.substr(arrow + 1)] = std::move(holds[step.substr(0, arrow)]);
        } else if (step[0] == '+') {
            holds[step.substr(1)] = keepAwake->hold();
        } else {
            holds.erase(step.substr(1));
        }
    }
    EXPECT_THAT(heard, ElementsAreArray(GetParam().heard));
    // isOn() has to agree with the last call heard; no call at all counts as off.
    const bool on = !heard.empty() && heard.back() == "on";
    EXPECT_EQ(keepAwake->isOn(), on);
}

// Script names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Holds, KeepAwakeScripts,
    ::testing::Values(Script{"OneHoldOnThenOff", {"+a", "-a"}, {"on", "off"}},
                      Script{"OverlappingHoldsStayOnUntilTheLast", {"+a", "+b", "-a", "-b"}, {"on", "off"}},
                      Script{"AScreenGivingWayToAnotherIsNoChange", {"+a", "+b", "-a", "+c", "-b"}, {"on"}},
                      Script{"AMovedHoldHoldsOnce", {"+a", "a>b", "-a", "-b"}, {"on", "off"}},
                      Script{"MovingOntoAHoldLetsItGo", {"+a", "+b", "a>b", "-b"}, {"on", "off"}},
                      Script{
                          "HiddenKeepsNothingOn", {"+a", "hide", "show", "-a"}, {"on", "off", "on", "off"}},
                      Script{"HoldsWhileHiddenCountOnceShown", {"hide", "+a", "+b", "show"}, {"on"}},
                      Script{"ShowingTwiceIsNoChange", {"+a", "show", "show"}, {"on"}},
                      Script{"NothingHeldNothingHeard", {"hide", "show"}, {}}),
    [](const ::testing::TestParamInfo<Script>& row) { return std::string(row.param.name); });

TEST(KeepAwakeTest, AHoldThatOutlivesItsKeepAwakeIsHarmless) {
    KeepAwake::Hold hold;
    {
        const auto keepAwake = KeepAwake::create();
        hold = keepAwake->hold();
        EXPECT_TRUE(keepAwake->isOn());
    }
    // The KeepAwake handle went with the inner scope, so the release happens without it; the test
    // passes by getting through this line.
    hold = {};
}

} // namespace
} // namespace kelo::platform
