/*
 * Checks the keys that a host app hands to the components: their initial values, how copyWith and
 * updateModuleKeys merge a new set into the old one, equality and the text form. The provider
 * tests drive a Container: updateModuleKeys goes through the manager's notifier, and the result is
 * read back from moduleKeysManagerProvider and, for a workout id, from selectedWorkoutIdProvider.
 * The two merges differ for absent values: copyWith alone leaves the dashboard items and
 * categories empty of any value, while updateModuleKeys ends with the default items and an empty
 * category list.
 */
#include "kelo_components/persistence/module_keys.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kelo::components {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of ModuleKeys; inside the unnamed namespace below it would be missed. Going through toString
// also keeps the API key out of failure messages.
void PrintTo(const ModuleKeys& keys, std::ostream* os) {
    *os << toString(keys);
}

namespace {

using kelo::reactive::Container;
using nlohmann::json;
using Items = std::vector<std::string>;

// The order counts, because the lists are compared as vectors and the text form prints them in
// this sequence.
const Items fiveDefaultItems = {"assessments", "prescriptions", "session-builder", "minis", "health-score"};

// Every field differs from its initial value.
ModuleKeys populatedKeys() {
    ModuleKeys keys;
    keys.apiKey = "key-1";
    keys.userId = "user-1";
    keys.assessmentId = 12;
    keys.isAppBarTransparent = true;
    keys.fontFamily = "Lato";
    keys.primaryColor = "#112233";
    keys.startingPage = "assessment";
    keys.apiBaseUrl = "https://api.example.test";
    keys.textTheme = json{{"body_large", {{"size", 18}}}};
    keys.colorTheme = json{{"kelo_navy", "#000080"}};
    keys.workoutCategories = std::vector<json>{json{{"name", "Mobility"}}};
    keys.reliefId = 3;
    keys.dashboardItems = Items{"minis"};
    keys.workoutId = 7;
    return keys;
}

// Returns an optional so that a test can compare with an id or with std::nullopt, which means that
// no workout is selected.
std::optional<int> selectedWorkoutId(Container& container) {
    return container.read(selectedWorkoutIdProvider);
}

// The five default dashboard items are there from the start, while the other optional fields
// without a default are null. No workout is selected either.
TEST(ModuleKeysTest, BeforeAnyHostCallTheKeysHoldTheirInitialValues) {
    Container container;
    const ModuleKeys keys = container.read(moduleKeysManagerProvider);

    EXPECT_EQ(keys.apiKey, "");
    EXPECT_EQ(keys.userId, "");
    EXPECT_EQ(keys.startingPage, "splash-page");
    EXPECT_EQ(keys.primaryColor, "#3E66B9");
    EXPECT_EQ(keys.fontFamily, "Montserrat");
    EXPECT_EQ(keys.isAppBarTransparent, std::optional<bool>(false));
    EXPECT_EQ(keys.apiBaseUrl, "");
    EXPECT_EQ(keys.dashboardItems, fiveDefaultItems);
    EXPECT_EQ(keys.assessmentId, std::nullopt);
    EXPECT_EQ(keys.reliefId, std::nullopt);
    EXPECT_EQ(keys.workoutId, std::nullopt);
    EXPECT_EQ(keys.textTheme, std::nullopt);
    EXPECT_EQ(keys.colorTheme, std::nullopt);
    EXPECT_EQ(keys.workoutCategories, std::nullopt);
    EXPECT_EQ(selectedWorkoutId(container), std::nullopt);
}

TEST(ModuleKeysTest, CopyWithAlwaysReplacesTheFourSessionFieldsAndKeepsTheOthersWhenAbsent) {
    const ModuleKeys before = populatedKeys();

    // Starting from the old keys means that the comparison also catches a change to a field that
    // should have been kept, such as assessmentId 12. For the four fields reset here, absent means
    // cleared: the two texts become empty and the two lists become null.
    ModuleKeys expected = before;
    expected.apiKey = "";
    expected.userId = "";
    expected.workoutCategories = std::nullopt;
    expected.dashboardItems = std::nullopt;
    EXPECT_EQ(before.copyWith({}), expected);
}

TEST(ModuleKeysTest, CopyWithReplacesEveryFieldThatIsGiven) {
    const ModuleKeys wanted = populatedKeys();
    // The copy starts from initial keys, and each wanted value differs from its initial one, so a
    // field that copyWith forgot would keep its default and fail the comparison. Designated
    // initializers must follow the declaration order of the parameter struct, so a new field has
    // to be inserted at its place there.
    const ModuleKeys copy = ModuleKeys{}.copyWith({
        .apiBaseUrl = wanted.apiBaseUrl,
        .apiKey = wanted.apiKey,
        .assessmentId = wanted.assessmentId,
        .colorTheme = wanted.colorTheme,
        .dashboardItems = wanted.dashboardItems,
        .fontFamily = wanted.fontFamily,
        .isAppBarTransparent = wanted.isAppBarTransparent,
        .primaryColor = wanted.primaryColor,
        .reliefId = wanted.reliefId,
        .startingPage = wanted.startingPage,
        .textTheme = wanted.textTheme,
        .userId = wanted.userId,
        .workoutCategories = wanted.workoutCategories,
        .workoutId = wanted.workoutId,
    });
    EXPECT_EQ(copy, wanted);
}

// Null and empty are different requests: no list brings back the five defaults, whereas an empty
// list is a host's choice to show none and stays empty. A given list keeps its own order.
TEST(ModuleKeysTest, DashboardItemsFallBackToTheDefaultsOnlyWhenNoneAreGiven) {
    struct Case {
        const char* name;
        std::optional<Items> given;
        Items expected;
    };
    const std::vector<Case> cases = {
        {"none", std::nullopt, fiveDefaultItems},
        {"empty list", Items{}, Items{}},
        {"host's own order", Items{"health-score", "assessments"}, Items{"health-score", "assessments"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Container container;
        // An earlier choice must not leak into the fallback.
        container.notifier(moduleKeysManagerProvider)->updateModuleKeys({.dashboardItems = Items{"minis"}});
        // The merge must not fall back to the stored "minis": for the first case the result is the
        // five defaults, not the one item set just before.
        container.notifier(moduleKeysManagerProvider)->updateModuleKeys({.dashboardItems = c.given});
        EXPECT_EQ(container.read(moduleKeysManagerProvider).dashboardItems, c.expected);
    }
}

TEST(ModuleKeysTest, ALaterUpdateKeepsOptionalFieldsButClearsTheTextsAndCategoriesItLeavesOut) {
    Container container;
    auto manager = container.notifier(moduleKeysManagerProvider);
    manager->updateModuleKeys({
        .apiBaseUrl = "https://api.example.test",
        .apiKey = "key-1",
        .assessmentId = 12,
        .colorTheme = json{{"kelo_navy", "#000080"}},
        .fontFamily = "Lato",
        .isAppBarTransparent = true,
        .primaryColor = "#112233",
        .reliefId = 3,
        .startingPage = "assessment",
        .textTheme = json{{"body_large", {{"size", 18}}}},
        .userId = "user-1",
        .workoutCategories = {json{{"name", "Mobility"}}},
        .workoutId = 7,
    });
    // An update that names nothing still has an effect. The ids 12, 3 and 7, the themes, the font
    // and the base URL survive, but both session texts are cleared.
    manager->updateModuleKeys({});

    ModuleKeys expected = populatedKeys();
    expected.apiKey = "";
    expected.userId = "";
    // The categories end as an empty list here, not as null as after copyWith({}). The two compare
    // unequal, so the distinction matters.
    expected.workoutCategories = std::vector<json>{};
    expected.dashboardItems = fiveDefaultItems;
    EXPECT_EQ(container.read(moduleKeysManagerProvider), expected);
}

TEST(ModuleKeysTest, AGivenWorkoutIdBecomesTheSelectedWorkoutAndAnAbsentOneLeavesTheSelectionAlone) {
    Container container;
    auto manager = container.notifier(moduleKeysManagerProvider);

    // A given id goes to two places, the stored keys and the selection, which are separate state
    // and can drift apart later.
    manager->updateModuleKeys({.workoutId = 7});
    EXPECT_EQ(container.read(moduleKeysManagerProvider).workoutId, 7);
    EXPECT_EQ(selectedWorkoutId(container), 7);

    manager->updateModuleKeys({.userId = "user-2"});
    EXPECT_EQ(selectedWorkoutId(container), 7);

    // The user's own pick survives a host update without a workout id...
    container.notifier(selectedWorkoutIdProvider)->set(9);
    // After this update the keys still hold 7 while the selection stays 9. The selection must
    // therefore follow only an id given in the update itself; applying the merged keys would put 7
    // back over the user's pick.
    manager->updateModuleKeys({});
    EXPECT_EQ(selectedWorkoutId(container), 9);
    EXPECT_EQ(container.read(moduleKeysManagerProvider).workoutId, 7);

    // ...but not one with a workout id.
    manager->updateModuleKeys({.workoutId = 8});
    EXPECT_EQ(selectedWorkoutId(container), 8);
}

TEST(ModuleKeysTest, InvalidatingTheSelectedWorkoutClearsIt) {
    Container container;
    container.notifier(moduleKeysManagerProvider)->updateModuleKeys({.workoutId = 7});
    // The selection falls back to nothing although the host gave 7 before, so rebuilding the
    // provider must not fetch the id from the keys again.
    container.invalidate(selectedWorkoutIdProvider);
    EXPECT_EQ(selectedWorkoutId(container), std::nullopt);
}

TEST(ModuleKeysTest, KeysDifferingInAnyOneFieldAreUnequal) {
    struct Case {
        const char* field;
        std::function<void(ModuleKeys&)> change;
    };
    // Each entry changes exactly one field of the populated keys, so a comparison that leaves that
    // field out finds the two equal and fails under its name. A new field of ModuleKeys needs an
    // entry here and a value in populatedKeys.
    const std::vector<Case> cases = {
        {"apiKey", [](ModuleKeys& k) { k.apiKey = "other"; }},
        {"userId", [](ModuleKeys& k) { k.userId = "other"; }},
        {"assessmentId", [](ModuleKeys& k) { k.assessmentId = std::nullopt; }},
        {"isAppBarTransparent", [](ModuleKeys& k) { k.isAppBarTransparent = false; }},
        {"fontFamily", [](ModuleKeys& k) { k.fontFamily = "Montserrat"; }},
        {"primaryColor", [](ModuleKeys& k) { k.primaryColor = "#445566"; }},
        {"startingPage", [](ModuleKeys& k) { k.startingPage = "relief"; }},
        {"apiBaseUrl", [](ModuleKeys& k) { k.apiBaseUrl = "https://other.example.test"; }},
        {"textTheme",
         [](ModuleKeys& k) {
             // Only the nested size changes, from 18 to 19, so the comparison has to look into the
             // JSON value and not just at its presence or its keys.
             k.textTheme = json{{"body_large", {{"size", 19}}}};
         }},
        {"colorTheme", [](ModuleKeys& k) { k.colorTheme = json::object(); }},
        {"workoutCategories", [](ModuleKeys& k) { k.workoutCategories = std::vector<json>{}; }},
        {"reliefId", [](ModuleKeys& k) { k.reliefId = 4; }},
        {"dashboardItems",
         [](ModuleKeys& k) {
             // Repeating the same item must count as a difference, which a comparison of the lists
             // as sets would miss.
             k.dashboardItems = Items{"minis", "minis"};
         }},
        {"workoutId", [](ModuleKeys& k) { k.workoutId = std::nullopt; }},
    };
    // The baseline: without it, an operator that calls all keys unequal would pass every case
    // below.
    EXPECT_EQ(populatedKeys(), populatedKeys());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ModuleKeys changed = populatedKeys();
        c.change(changed);
        EXPECT_NE(changed, populatedKeys());
    }
}

TEST(ModuleKeysTest, TextFormListsEveryFieldButNeverTheApiKey) {
    // Pins the exact wording, the field order and "null" for absent values. An empty API key
    // prints as nothing, not as asterisks, so the text still shows whether a key was set.
    EXPECT_EQ(toString(ModuleKeys{}),
              "ModuleKeys(apiKey: , userId: , assessmentId: null, isAppBarTransparent: false, "
              "fontFamily: Montserrat, primaryColor: #3E66B9, startingPage: splash-page, apiBaseUrl: , "
              "textTheme: null, colorTheme: null, workoutCategories: null, reliefId: null, "
              "dashboardItems: [assessments, prescriptions, session-builder, minis, health-score], "
              "workoutId: null)");

    ModuleKeys keys;
    keys.apiKey = "sk-live-5f2c9a";
    const std::string text = toString(keys);
    // Looks for the beginning of the key only, so a text that printed a shortened key would fail
    // as well.
    EXPECT_EQ(text.find("sk-live"), std::string::npos) << text;
    // rfind with position 0 can match only at the very start, which makes this a starts-with test
    // for the masked key.
    EXPECT_EQ(text.rfind("ModuleKeys(apiKey: ***, userId: ", 0), 0u) << text;
}

} // namespace
} // namespace kelo::components
