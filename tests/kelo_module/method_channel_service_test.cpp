/*
 * Runs the host's method channel against a fake host, a fake HTTP service and a recording
 * platform, all injected into one container. A "getResult" call resets the usage counters and then
 * takes one of two branches: the payload's own values go straight into the module keys, or, with
 * fetchConfiguration set, identity comes from the payload and the rest from the service. The
 * branches differ in how they treat absent and malformed values, and most tests pin such a
 * difference. The last ones cover leaving, which sends the counters to the host and asks the
 * platform to close.
 */
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/services/platform_providers.h"
#include "support/fake_http_client.h"
#include "support/fake_method_channel.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kelo::components {
namespace {

using nlohmann::json;
using platform::FakeHttpClient;
using platform::FakeMethodChannel;
using platform::HttpResponse;
using platform::MethodCallAnswer;
using Items = std::vector<std::string>;

// What the dashboard falls back to when a payload handled by the direct branch names no items.
const Items fiveDefaultItems = {"assessments", "prescriptions", "session-builder", "minis", "health-score"};
const std::string configurationUrl = "https://cfg.example.test/api/v1/sdk_configuration";
// Compared as text, so the order of the counters matters as well as their values.
const std::string freshReport =
    R"({"assessmentsStarted":0,"assessmentsSubmitted":0,"exercisesViewed":0,"workoutsStarted":0,"workoutsCompleted":0})";

class RecordingPlatform final : public platform::AppPlatform {
public:
    void lockPortrait() override {}
    void setStatusBarTransparent() override {}
    void closeScreenStack() override {
        // Counted before the throw, so a failed attempt to close still shows up as a request.
        ++closeRequests;
        if (failClose)
            throw std::runtime_error("no stack to close");
    }
    int closeRequests = 0;
    bool failClose = false;
};

// The service wraps the configuration in a "result" object; the fields are not at the top level.
HttpResponse configurationAnswer(const json& configuration) {
    return HttpResponse{200, {}, json{{"result", configuration}}.dump()};
}

json configurationPayload(json extra = json::object()) {
    json payload = {
        {"fetchConfiguration", true}, {"apiBaseUrl", "https://cfg.example.test"}, {"apiKey", "k-1"}};
    // update() overwrites keys that are already there, so a test can replace the base address or
    // key as well as add fields.
    payload.update(extra);
    return payload;
}

// One module's container with a fake host on the channel and a fake service.
class HostChannelTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    std::shared_ptr<FakeMethodChannel> channel = std::make_shared<FakeMethodChannel>();
    std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
    // Built from the three fakes above, so it has to stay declared after them: members are
    // initialised in order of declaration.
    reactive::Container container{{
        httpClientProvider.overrideWithValue(http),
        methodChannelProvider.overrideWithValue(channel),
        appPlatformProvider.overrideWithValue(platform),
    }};

    void SetUp() override {
        // Reading the provider creates the endpoint, and that registers the handler on the
        // channel. Without this line a delivered call would find nobody to answer it.
        container.read(invokeMethodChannelProvider);
        // Every usage event the counters post is accepted.
        http->respond("POST", "https://cfg.example.test/api/v1/events", HttpResponse{200, {}, "{}"});
        http->respond("POST", "https://direct.example.test/api/v1/events", HttpResponse{200, {}, "{}"});
    }

    // Returned by value, so a test can hold a snapshot and compare it with the keys after a later
    // call.
    ModuleKeys keys() { return container.read(moduleKeysManagerProvider); }

    // Sends "getResult" and returns its answer, which must have arrived.
    MethodCallAnswer getResult(const std::string& argument) {
        const auto delivery = channel->deliver("getResult", argument);
        // A fatal assertion cannot be used in a function that returns a value, so a missing answer
        // is recorded here and replaced below by an error answer.
        EXPECT_TRUE(delivery->answer.has_value()) << "the call is still running";
        return delivery->answer.value_or(MethodCallAnswer::error("pending", ""));
    }
    MethodCallAnswer getResult(const json& payload) { return getResult(payload.dump()); }

    // A state every later call can be compared with: non-default values everywhere.
    void configureEverything() {
        // There is no fetchConfiguration, so this goes through the direct branch and the keys are
        // set by the time it returns.
        ASSERT_TRUE(getResult(json{
                                  {"apiBaseUrl", "https://direct.example.test"},
                                  {"apiKey", "key-0"},
                                  {"userId", "user-0"},
                                  {"assessmentId", 12},
                                  {"primaryColor", "#112233"},
                                  {"isAppBarTransparent", true},
                                  {"fontFamily", "Lato"},
                                  {"startingPage", "minis"},
                                  {"reliefId", 5},
                                  {"workoutId", 7},
                                  {"dashboard_items", {"minis"}},
                                  {"workout_categories", {{{"name", "Mobility"}}}},
                                  {"theme",
                                   {{"text_styles", {{"body_large", {{"size", 18}}}}},
                                    {"colors", {{"kelo_navy", "#000080"}}}}},
                              })
                        .success);
    }

    // Makes the counters differ from a fresh UsageData, so a later reset can be seen. It expects
    // exactly 1 and therefore needs counters at zero; in the loops, the configureEverything()
    // before it sees to that.
    void countSomething() {
        container.notifier(usageDataManagerProvider)->incrementAssessmentsStarted();
        ASSERT_EQ(container.read(usageDataManagerProvider).assessmentsStarted, 1);
    }
};

TEST_F(HostChannelTest, CreatingTheEndpointRegistersItsHandlerOnce) {
    EXPECT_TRUE(channel->hasHandler());
    EXPECT_EQ(channel->registrations, 1);
}

TEST_F(HostChannelTest, AnEmptyPayloadResetsTheSessionFieldsAndBothThemeObjects) {
    configureEverything();
    // The explicit std::string selects the overload for raw text; as a json value the same
    // characters would be sent as a quoted string.
    ASSERT_TRUE(getResult(std::string("{}")).success);

    // Absent keys fall into two groups. The API key, user id, categories and themes are emptied
    // and the dashboard returns to its defaults, while the starting page, assessment id and base
    // address keep the values set before.
    const ModuleKeys after = keys();
    EXPECT_EQ(after.apiKey, "");
    EXPECT_EQ(after.userId, "");
    EXPECT_EQ(after.startingPage, "minis");
    EXPECT_EQ(after.assessmentId, 12);
    EXPECT_EQ(after.apiBaseUrl, "https://direct.example.test");
    EXPECT_EQ(after.dashboardItems, fiveDefaultItems);
    EXPECT_EQ(after.workoutCategories, std::vector<json>{});
    EXPECT_EQ(after.textTheme, json::object());
    EXPECT_EQ(after.colorTheme, json::object());
}

TEST_F(HostChannelTest, ThemeObjectsAreReplacedOnlyWhenPresentInsideAPresentTheme) {
    const json navy = {{"kelo_navy", "#000080"}};
    const json red = {{"kelo_navy", "#FF0000"}};
    const json large = {{"body_large", {{"size", 18}}}};
    struct Case {
        const char* name;
        json theme;
        json expectedColors;
        json expectedTextStyles;
    };
    // Null counts as absent and keeps the old object, whereas an empty object is a value and
    // replaces it. So null colours leave navy in place, but empty text styles wipe out the large
    // body text.
    const Case cases[] = {
        {"colours only", {{"colors", red}}, red, large},
        {"text styles only", {{"text_styles", json::object()}}, navy, json::object()},
        {"null colours", {{"colors", nullptr}, {"text_styles", large}}, navy, large},
        {"empty theme", json::object(), navy, large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores both objects to known values before each case, so that no case sees what the
        // previous one left behind.
        ASSERT_TRUE(getResult(json{{"theme", {{"colors", navy}, {"text_styles", large}}}}).success);
        ASSERT_TRUE(getResult(json{{"theme", c.theme}}).success);
        EXPECT_EQ(keys().colorTheme, c.expectedColors);
        EXPECT_EQ(keys().textTheme, c.expectedTextStyles);
    }
}

TEST_F(HostChannelTest, DirectBranchTakesEveryPayloadKey) {
    ASSERT_TRUE(getResult(json{
                              {"apiBaseUrl", "https://direct.example.test"},
                              {"apiKey", "k"},
                              {"userId", "u"},
                              {"assessmentId", 3},
                              {"primaryColor", "#010203"},
                              {"isAppBarTransparent", true},
                              {"fontFamily", "Lato"},
                              {"startingPage", "relief"},
                              {"reliefId", 4},
                              {"workoutId", 9},
                              {"dashboard_items", json::array()},
                              {"workout_categories", {{{"name", "Core"}}}},
                          })
                    .success);

    // Compared as a whole, so a key that the payload changed by accident would fail the test too.
    ModuleKeys expected;
    expected.apiBaseUrl = "https://direct.example.test";
    expected.apiKey = "k";
    expected.userId = "u";
    expected.assessmentId = 3;
    expected.primaryColor = "#010203";
    expected.isAppBarTransparent = true;
    expected.fontFamily = "Lato";
    expected.startingPage = "relief";
    expected.reliefId = 4;
    expected.workoutId = 9;
    // An empty list sent by the host means no items; the five defaults are only for a list that is
    // absent.
    expected.dashboardItems = Items{};
    expected.workoutCategories = std::vector<json>{{{"name", "Core"}}};
    expected.textTheme = json::object();
    expected.colorTheme = json::object();
    EXPECT_EQ(keys(), expected);
    // The workout id also feeds a separate provider for the selected workout, which must follow
    // it.
    EXPECT_EQ(container.read(selectedWorkoutIdProvider), 9);
}

TEST_F(HostChannelTest, OtherMethodsAreIgnoredAndLeaveTheCountersAlone) {
    countSomething();
    // The argument is not valid JSON, so the successful answer shows that the method name is
    // checked before the payload can cause an error.
    const auto delivery = channel->deliver("somethingElse", "not even json");
    ASSERT_TRUE(delivery->answer.has_value());
    EXPECT_TRUE(delivery->answer->success);
    EXPECT_EQ(container.read(usageDataManagerProvider).assessmentsStarted, 1);
    EXPECT_EQ(keys(), ModuleKeys{});
}

// The counters go back to zero even though the payload is refused, so the reset cannot depend on
// the payload being valid. The keys must be exactly as before, with nothing applied in part.
TEST_F(HostChannelTest, AnUnusablePayloadIsAnErrorAnswerAfterTheCountersWereReset) {
    struct Case {
        const char* name;
        std::string argument;
    };
    // Each payload breaks one expectation. 9999999999 is a whole number but does not fit a 32-bit
    // int, and 12.5 must not be rounded to 12.
    const Case cases[] = {
        {"not JSON", R"({"apiKey": "secret-key", )"},
        {"not an object", "[1, 2]"},
        {"a number", "12"},
        {"string assessmentId", R"({"assessmentId": "12"})"},
        {"fractional assessmentId", R"({"assessmentId": 12.5})"},
        {"assessmentId out of range", R"({"assessmentId": 9999999999})"},
        {"numeric apiKey", R"({"apiKey": 12})"},
        {"non-string dashboard item", R"({"dashboard_items": ["minis", 3]})"},
        {"dashboard items not a list", R"({"dashboard_items": "minis"})"},
        {"category not an object", R"({"workout_categories": ["Core"]})"},
        {"theme not an object", R"({"theme": "dark"})"},
        {"colours not an object", R"({"theme": {"colors": []}})"},
        {"string flag", R"({"isAppBarTransparent": "yes"})"},
        {"string branch flag", R"({"fetchConfiguration": "true"})"},
        {"configuration without base address", R"({"fetchConfiguration": true, "apiKey": "k"})"},
        {"configuration with numeric key",
         R"({"fetchConfiguration": true, "apiBaseUrl": "https://x.test", "apiKey": 1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configureEverything();
        const ModuleKeys before = keys();
        countSomething();

        const MethodCallAnswer answer = getResult(c.argument);
        EXPECT_FALSE(answer.success);
        EXPECT_EQ(answer.errorCode, "invalid-payload");
        // The first case carries this text in its broken JSON; parser messages tend to quote their
        // input, and a key must not reach the host's error output that way.
        EXPECT_EQ(answer.errorMessage.find("secret-key"), std::string::npos) << answer.errorMessage;
        EXPECT_EQ(keys(), before);
        EXPECT_EQ(container.read(usageDataManagerProvider), UsageData{});
    }
}

TEST_F(HostChannelTest, ADeeplyNestedPayloadIsRefusedNotFatal) {
    // Code that recurses once per level, when parsing or when destroying the value, could exhaust
    // the stack at this depth.
    const std::size_t depth = 200000;
    const std::string nested =
        R"({"theme": {"colors": {"kelo_navy": )" + std::string(depth, '[') + std::string(depth, ']') + "}}}";
    const MethodCallAnswer answer = getResult(nested);
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.errorCode, "invalid-payload");
    EXPECT_EQ(keys(), ModuleKeys{});
}

// The service also sends an "apiKey", and the host sends an app bar flag; neither may win. The
// host's k-1 stays, and the flag remains true from the earlier direct configuration despite the
// false in this payload.
TEST_F(HostChannelTest, ConfigurationBranchTakesIdentityFromTheHostAndTheRestFromTheService) {
    configureEverything();
    http->respond("GET", configurationUrl,
                  configurationAnswer({
                      {"assessmentId", 21},
                      {"primaryColor", "#445566"},
                      {"fontFamily", "Inter"},
                      {"startingPage", "assessments"},
                      {"reliefId", 8},
                      {"workoutId", 30},
                      {"dashboard_items", {"health-score"}},
                      {"workout_categories", {{{"name", "Calm"}}}},
                      {"theme", {{"colors", {{"kelo_navy", "#101010"}}}}},
                      {"apiKey", "ignored"},
                  }));

    ASSERT_TRUE(
        getResult(configurationPayload({{"userId", "host-user"}, {"isAppBarTransparent", false}})).success);

    const ModuleKeys after = keys();
    EXPECT_EQ(after.apiBaseUrl, "https://cfg.example.test");
    EXPECT_EQ(after.apiKey, "k-1");
    EXPECT_EQ(after.userId, "host-user");
    EXPECT_EQ(after.assessmentId, 21);
    EXPECT_EQ(after.primaryColor, "#445566");
    EXPECT_EQ(after.fontFamily, "Inter");
    EXPECT_EQ(after.startingPage, "assessments");
    EXPECT_EQ(after.reliefId, 8);
    EXPECT_EQ(after.workoutId, 30);
    EXPECT_EQ(after.dashboardItems, Items{"health-score"});
    EXPECT_EQ(after.workoutCategories, (std::vector<json>{{{"name", "Calm"}}}));
    EXPECT_EQ(after.colorTheme, (json{{"kelo_navy", "#101010"}}));
    EXPECT_EQ(after.textTheme, (json{{"body_large", {{"size", 18}}}}))
        << "absent text styles keep their value";
    EXPECT_EQ(after.isAppBarTransparent, true) << "the configuration branch never passes the app bar flag";
    EXPECT_EQ(container.read(selectedWorkoutIdProvider), 30);

    // One request in total, so the direct configuration before it asked the service for nothing.
    ASSERT_EQ(http->requests().size(), 1u);
    const platform::HttpHeaders expectedHeader = {{"Authorization", "Apikey k-1"}};
    EXPECT_EQ(http->lastRequest().headers, expectedHeader);
}

TEST_F(HostChannelTest, DashboardItemsAbsentMeanNoneFromTheServiceButTheDefaultsFromTheHost) {
    // A successful answer with an empty configuration, so the lists are absent rather than the
    // whole configuration missing.
    http->respond("GET", configurationUrl, configurationAnswer(json::object()));
    ASSERT_TRUE(getResult(configurationPayload()).success);
    EXPECT_EQ(keys().dashboardItems, Items{});
    EXPECT_EQ(keys().workoutCategories, std::vector<json>{});

    // Without fetchConfiguration this call takes the direct branch, where the same absence gives
    // the five defaults.
    ASSERT_TRUE(getResult(json{{"startingPage", "directory"}}).success);
    EXPECT_EQ(keys().dashboardItems, fiveDefaultItems);
}

// An absent theme resets both objects, unlike a present theme that lacks one of them, which keeps
// the old value of the missing part.
TEST_F(HostChannelTest, AConfigurationWithoutThemeResetsBothThemeObjects) {
    configureEverything();
    http->respond("GET", configurationUrl, configurationAnswer({{"startingPage", "minis"}}));
    ASSERT_TRUE(getResult(configurationPayload()).success);
    EXPECT_EQ(keys().colorTheme, json::object());
    EXPECT_EQ(keys().textTheme, json::object());
}

// A 404 is not treated as a failure: the host's identity is applied and the dashboard becomes
// empty, just as for an empty configuration. Other error statuses leave the keys untouched.
TEST_F(HostChannelTest, AMissingConfigurationCountsAsAnEmptyOne) {
    configureEverything();
    http->respond("GET", configurationUrl, HttpResponse{404, {}, R"({"detail":"not found"})"});

    ASSERT_TRUE(getResult(configurationPayload({{"userId", "u-404"}})).success);

    const ModuleKeys after = keys();
    EXPECT_EQ(after.apiKey, "k-1");
    EXPECT_EQ(after.userId, "u-404");
    EXPECT_EQ(after.startingPage, "minis") << "the previous starting page stays";
    EXPECT_EQ(after.dashboardItems, Items{});
}

// The host is told of success although nothing was applied. Not even the identity from the payload
// is taken: the API key stays key-0 instead of becoming k-1. The counters are reset all the same.
TEST_F(HostChannelTest, AFailedConfigurationIsSwallowedAndKeepsTheKeys) {
    struct Case {
        const char* name;
        std::variant<HttpResponse, platform::HttpTransportError> answer;
    };
    const Case cases[] = {
        {"server error", HttpResponse{500, {}, "boom"}},
        {"unauthorised", HttpResponse{401, {}, "{}"}},
        {"not JSON", HttpResponse{200, {}, "<html>"}},
        {"result not an object", HttpResponse{200, {}, R"({"result": [1]})"}},
        {"wrong type inside", configurationAnswer({{"assessmentId", "21"}})},
        {"bad dashboard item", configurationAnswer({{"dashboard_items", {1}}})},
        {"network down", platform::HttpTransportError("connection refused")},
        {"nested too deeply", HttpResponse{200,
                                           {},
                                           R"({"result": {"theme": )" + std::string(200000, '[') +
                                               std::string(200000, ']') + "}}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configureEverything();
        const ModuleKeys before = keys();
        countSomething();
        // The generic lambda is instantiated for both alternatives, so one table can hold answers
        // as well as transport errors.
        std::visit([&](const auto& answer) { http->respondOnce("GET", configurationUrl, answer); }, c.answer);

        EXPECT_TRUE(getResult(configurationPayload()).success);
        EXPECT_EQ(keys(), before);
        EXPECT_EQ(container.read(usageDataManagerProvider), UsageData{});
    }
}

TEST_F(HostChannelTest, AWrongTypeOfUserIdIsSwallowedInTheConfigurationBranch) {
    configureEverything();
    const ModuleKeys before = keys();
    // The service answers properly, so the unchanged keys can only come from the numeric user id.
    // An "apiKey" of the wrong type, by contrast, is refused with an error even in this branch.
    http->respond("GET", configurationUrl, configurationAnswer(json::object()));

    EXPECT_TRUE(getResult(configurationPayload({{"userId", 5}})).success);
    EXPECT_EQ(keys(), before);
}

// Both requests are held and the later one is released first. The keys then go from "second" to
// "first": the configuration that completes last wins, not the one requested last.
TEST_F(HostChannelTest, OverlappingConfigurationsApplyInTheOrderTheyComplete) {
    http->holdNext(2);
    http->respond("GET", configurationUrl, configurationAnswer({{"startingPage", "minis"}}));
    const auto first = channel->deliver("getResult", configurationPayload({{"userId", "first"}}).dump());
    const auto second = channel->deliver("getResult", configurationPayload({{"userId", "second"}}).dump());
    ASSERT_EQ(http->heldCount(), 2u);
    EXPECT_FALSE(first->answer.has_value());
    // Nothing from the payload is applied while its request is pending, so the starting page still
    // has its default.
    EXPECT_EQ(keys().startingPage, "splash-page") << "the splash stays up while the configuration loads";

    http->release(1);
    EXPECT_EQ(keys().userId, "second");
    http->release(0);
    EXPECT_EQ(keys().userId, "first");
    EXPECT_TRUE(first->answer.has_value() && first->answer->success);
    EXPECT_TRUE(second->answer.has_value() && second->answer->success);
}

TEST_F(HostChannelTest, AConfigurationCompletingAfterTheModuleWentAwayChangesNothing) {
    http->holdNext(1);
    http->respond("GET", configurationUrl, configurationAnswer({{"startingPage", "minis"}}));
    // Declared outside the block so that the answer can be read after the container is gone.
    auto delivery = std::make_shared<FakeMethodChannel::Delivery>();
    {
        reactive::Container scoped{
            {httpClientProvider.overrideWithValue(http), methodChannelProvider.overrideWithValue(channel)}};
        scoped.read(invokeMethodChannelProvider);
        delivery = channel->deliver("getResult", configurationPayload().dump());
        // The request must still be pending when the block ends; otherwise the completion would
        // find a living container and the test would prove nothing.
        ASSERT_EQ(http->heldCount(), 1u);
    }
    // The answer arrives when the container no longer exists. The host still gets its reply, but
    // the completion must not touch the destroyed state.
    http->release(0);
    EXPECT_TRUE(delivery->answer.has_value());
    EXPECT_FALSE(channel->hasHandler());
}

TEST_F(HostChannelTest, ExitSendsTheReportAndThenClosesTheStack) {
    exitSDK(container);
    ASSERT_EQ(channel->sent.size(), 1u);
    EXPECT_EQ(channel->sent[0].method, "receiveResult");
    EXPECT_EQ(channel->sent[0].argument, freshReport);
    EXPECT_EQ(platform->closeRequests, 1);
}

// Sending the report does not reset the counters; that happens on the next "getResult".
TEST_F(HostChannelTest, LeavingTwiceReportsTheSameCountersTwice) {
    countSomething();
    exitSDK(container);
    exitSDK(container);
    ASSERT_EQ(channel->sent.size(), 2u);
    EXPECT_EQ(channel->sent[0].argument, channel->sent[1].argument);
    EXPECT_NE(channel->sent[0].argument.find(R"("assessmentsStarted":1)"), std::string::npos);
}

// Both steps of leaving fail here. The single close request shows that a rejected report does not
// stop the closing, and the exception from the platform must not escape exitSDK().
TEST_F(HostChannelTest, ExitSurvivesAHostThatRejectsTheReportAndAPlatformThatCannotClose) {
    channel->outboundAnswer = MethodCallAnswer::error("gone", "no host");
    platform->failClose = true;
    EXPECT_NO_THROW(exitSDK(container));
    EXPECT_EQ(platform->closeRequests, 1);
}

} // namespace
} // namespace kelo::components
