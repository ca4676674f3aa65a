/*
 * Checks the pregenerated workouts page from tag matching up to its view models. The tag matching
 * is called directly on a fixed list of minis; the other tests share a container whose HTTP client
 * is a fake. Page tests follow one order: configure writes the module keys, the fake gets its two
 * list answers, and only then is the page opened, because opening it sends the requests at once.
 * The last test follows a mini from its own scope to the selected id and the route.
 */
#include "kelo_components/features/workout/presentation/workout_pregenerated/sessions_page_model.h"
#include "kelo_components/features/workout/presentation/workout_pregenerated/workout_item_model.h"
#include "kelo_components/features/workout/presentation/workout_pregenerated/workout_pregenerated_controller.h"
#include "kelo_components/navigation/navigator.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "support/fake_http_client.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kelo::workout {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; otherwise a failed EXPECT_EQ would not print the readable form.
void PrintTo(const WorkoutCategory& category, std::ostream* out) {
    *out << toString(category);
}

void PrintTo(const WorkoutPregeneratedState& state, std::ostream* out) {
    *out << toString(state);
}

} // namespace kelo::workout

namespace {

using namespace kelo::workout;
using kelo::components::httpClientProvider;
using kelo::components::moduleKeysManagerProvider;
using kelo::platform::FakeHttpClient;
using kelo::platform::HttpClient;
using kelo::platform::HttpResponse;
using kelo::reactive::Container;
using kelo::reactive::Subscription;
using nlohmann::json;

// Must stay above the two URLs: globals of one file are initialised in the order they are written,
// and both URLs are built from it.
const std::string base = "https://api.example.test";
// Compared with the recorded request as whole text, so the order of the query parameters counts as
// well.
const std::string recommendedUrl = base + "/api/v1/workout_templates/list?user_id=user-1&tags=recommended";
const std::string allUrl = base + "/api/v1/workout_templates/list?user_id=user-1";

// Only id and tags vary. The fixed parts are relied on further down: the name becomes "Mini 1" and
// the duration of 10 is shown as "10 min".
WorkoutTemplate mini(int id, std::vector<std::string> tags) {
    return {.id = id,
            .name = "Mini " + std::to_string(id),
            .numExercises = 3,
            .modality = "Mobility",
            .duration = 10,
            .tags = std::move(tags)};
}

// Wraps the templates in the service's envelope, so the code under test has to parse real response
// text.
HttpResponse listAnswer(const std::vector<WorkoutTemplate>& templates) {
    // The explicit array matters for an empty input: a default json would stay null, and the body
    // would carry "result":null instead of "result":[].
    json list = json::array();
    for (const auto& t : templates)
        list.push_back(json::parse(toJson(t).dump()));
    return {.status = 200,
            .headers = {{"content-type", "application/json"}},
            .body = json{{"success", true}, {"result", list}}.dump()};
}

// Gives raw JSON, not a WorkoutCategory, because the module keys hold the host's categories
// unconverted and converting them is part of what is tested.
json category(const std::string& name, const std::vector<std::string>& tags) {
    return json::object({{"name", name}, {"tags", tags}});
}

// Reduces templates to their ids, so one comparison covers both which templates matched and in
// what order.
std::vector<int> ids(const std::vector<WorkoutTemplate>& templates) {
    std::vector<int> list;
    for (const auto& t : templates)
        list.push_back(t.id);
    return list;
}

// core+upper, Core, legs, no tags, core, in the service's order.
const std::vector<WorkoutTemplate> service = {mini(1, {"core", "upper"}), mini(2, {"Core"}),
                                              mini(3, {"legs"}), mini(4, {}), mini(5, {"core"})};

TEST(WorkoutCategoriesTest, MatchTagsExactlyAndKeepTheServiceOrder) {
    struct Row {
        std::string what;
        std::vector<std::string> tags;
        std::optional<std::vector<int>> matched; // none: the category is left out
    };
    // First row traced: mini 1 carries both tags yet appears once, mini 2 has "Core" and is passed
    // over, mini 5 has "core", which gives {1, 5}.
    const std::vector<Row> rows = {
        {"any shared tag; a capital letter does not match", {"upper", "core"}, std::vector<int>{1, 5}},
        {"the service's order, not the tags'", {"legs", "core"}, std::vector<int>{1, 3, 5}},
        {"only Core with a capital", {"Core"}, std::vector<int>{2}},
        {"no tags never match", {}, std::nullopt},
        {"no template has the tag", {"arms"}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A template the host sent with its category is replaced, not merged.
        const WorkoutCategory given{.name = "C", .tags = row.tags, .workoutTemplates = {mini(99, row.tags)}};
        const auto filled = categoriesWithWorkouts({given}, service);
        // A category without matches is dropped from the result, not returned with an empty list.
        if (!row.matched) {
            EXPECT_TRUE(filled.empty());
            continue;
        }
        // ASSERT, since the lines below index element 0. A failure here ends the whole test, not
        // just the row.
        ASSERT_EQ(filled.size(), 1u);
        EXPECT_EQ(filled[0].name, "C");
        EXPECT_EQ(filled[0].tags, row.tags);
        EXPECT_EQ(ids(filled[0].workoutTemplates), *row.matched);
    }

    const auto both = categoriesWithWorkouts({{.name = "Legs", .tags = {"legs"}},
                                              {.name = "None", .tags = {"x"}},
                                              {.name = "Upper", .tags = {"upper"}}},
                                             service);
    ASSERT_EQ(both.size(), 2u) << "the host's order, without the category nothing matched";
    EXPECT_EQ(both[0].name, "Legs");
    EXPECT_EQ(both[1].name, "Upper");
}

// GoogleTest builds a new fixture for each test, so neither answers nor module keys carry over
// from one test to the next.
class WorkoutPregeneratedTest : public ::testing::Test {
protected:
    // Has to run before the page opens: the base address and user id set here end up in the
    // request URLs.
    void configure(std::vector<json> categories) {
        container.notifier(moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = base,
                                .apiKey = "key-1",
                                .userId = "user-1",
                                .workoutCategories = std::move(categories)});
    }

    // The callback ignores updates because tests read through state(). Callers keep the returned
    // subscription in a local, which stands for the open page.
    Subscription openPage() {
        return container.listen(workoutPregeneratedControllerProvider, [](const auto&) {});
    }
    kelo::reactive::AsyncValue<WorkoutPregeneratedState> state() {
        return container.read(workoutPregeneratedControllerProvider);
    }

    // Declared before the container because the container's initialiser uses it. The tests keep
    // the fake's own type to set answers and to look at the recorded requests.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    Container container{{httpClientProvider.overrideWithValue(std::shared_ptr<HttpClient>(http))}};
};

TEST_F(WorkoutPregeneratedTest, WithoutHostCategoriesEveryMiniIsListed) {
    configure({});
    // Both answers are in place before the page opens, as the state is read right after it without
    // running an event loop.
    http->respond("GET", recommendedUrl, listAnswer({service[4]}));
    http->respond("GET", allUrl, listAnswer(service));
    auto page = openPage();
    ASSERT_EQ(http->requests().size(), 2u);
    EXPECT_EQ(http->requests()[0].url, recommendedUrl) << "recommended first, then all";
    EXPECT_EQ(http->requests()[1].url, allUrl);
    // categoriesWithWorkouts is left at its default here, so the comparison also proves that no
    // category was made up.
    EXPECT_EQ(state().value(),
              (WorkoutPregeneratedState{.recommendedWorkouts = {service[4]}, .workouts = service}));
}

TEST_F(WorkoutPregeneratedTest, HostCategoriesTakeTheirMinisAndEmptyTheFullList) {
    struct Row {
        std::string what;
        std::vector<json> categories;
        std::vector<std::string> names;
    };
    // In the first row Legs takes mini 3, Core takes 1 and 5, and Arms finds nothing and is
    // dropped. In the second, the category without a tags key is accepted but matches nothing.
    const std::vector<Row> rows = {
        {"two of three match",
         {category("Legs", {"legs"}), category("Arms", {"arms"}), category("Core", {"core"})},
         {"Legs", "Core"}},
        {"none matches", {category("Arms", {"arms"}), json::object({{"name", "Empty"}})}, {}},
    };
    http->respond("GET", recommendedUrl, listAnswer({service[0]}));
    http->respond("GET", allUrl, listAnswer(service));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        configure(row.categories);
        // Declared inside the loop, so the subscription ends with its row.
        auto page = openPage();
        ASSERT_TRUE(state().hasValue());
        const WorkoutPregeneratedState loaded = state().value();
        std::vector<std::string> names;
        for (const auto& category : loaded.categoriesWithWorkouts)
            names.push_back(category.name);
        EXPECT_EQ(names, row.names);
        // Holds for the second row too: once the host gives categories, the full list stays empty
        // even if none of them matched.
        EXPECT_TRUE(state().value().workouts.empty());
        EXPECT_EQ(ids(state().value().recommendedWorkouts), std::vector<int>{1});
    }
}

// The category has no name. Both requests have answers, so the conversion alone puts the page in
// the error state, and it shows up there instead of as a thrown exception.
TEST_F(WorkoutPregeneratedTest, ACategoryThatDoesNotConvertFailsThePage) {
    configure({json::object({{"tags", json::array({"core"})}})});
    http->respond("GET", recommendedUrl, listAnswer({}));
    http->respond("GET", allUrl, listAnswer(service));
    auto page = openPage();
    EXPECT_TRUE(state().hasError());
}

// The root container has no mini, so reading it there throws. Each child container overrides the
// provider for itself, and the two values do not mix.
TEST_F(WorkoutPregeneratedTest, EachMiniReadsItsOwnTemplateOnlyInsideItsScope) {
    EXPECT_THROW((void)container.read(currentMiniWorkoutProvider), std::logic_error);
    Container first(container, {currentMiniWorkoutProvider.overrideWithValue(service[0])});
    Container second(container, {currentMiniWorkoutProvider.overrideWithValue(service[2])});
    EXPECT_EQ(first.read(currentMiniWorkoutProvider).id, 1);
    EXPECT_EQ(second.read(currentMiniWorkoutProvider).id, 3);
}

TEST_F(WorkoutPregeneratedTest, ThePageShowsAMessageAGridOrSections) {
    struct Row {
        std::string what;
        std::vector<json> categories;
        std::vector<WorkoutTemplate> recommended;
        std::vector<WorkoutTemplate> all;
        QString layout;
    };
    // The last row separates "sections" from "empty": no category matched and the full list is not
    // kept, but one recommended mini is enough to show sections.
    const std::vector<Row> rows = {
        {"no minis at all", {}, {}, {}, "empty"},
        {"no categories: every mini", {}, {service[0]}, service, "grid"},
        {"categories that match nothing, with recommended minis",
         {category("Arms", {"arms"})},
         {service[0]},
         service,
         "sections"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        configure(row.categories);
        http->respond("GET", recommendedUrl, listAnswer(row.recommended));
        http->respond("GET", allUrl, listAnswer(row.all));
        {
            // The inner block destroys the page before the events below are processed; with the
            // page still alive, the next row would not start from a closed one.
            SessionsPageModel page;
            page.attach(container);
            // Both sides become std::string so that a failure prints as plain text.
            EXPECT_EQ(page.state().value("layout").toString().toStdString(), row.layout.toStdString());
            if (row.layout == "sections") {
                EXPECT_EQ(page.state().value("recommended").toList().size(), 1);
                EXPECT_TRUE(page.state().value("categories").toList().isEmpty());
            }
        }
        QCoreApplication::processEvents(); // the page closed: the next row fetches afresh
    }
}

TEST_F(WorkoutPregeneratedTest, AMiniOpensTheTemplateOfItsOwnScope) {
    kelo::components::Navigator navigator{kelo::components::routes::minis()};
    WorkoutItemModel first;
    WorkoutItemModel second;
    first.setWorkoutTemplate(QVariant::fromValue(service[0]));
    second.setWorkoutTemplate(QVariant::fromValue(service[2]));
    // Both items attach to the same container, so their different names and ids can only come from
    // the template each was given beforehand.
    first.attachScoped(container, &navigator);
    second.attachScoped(container, &navigator);
    EXPECT_EQ(first.state().value("name"), "Mini 1");
    EXPECT_EQ(second.state().value("duration"), "10 min");

    second.open();
    // Read from the outer container: the id chosen inside an item's scope has to be visible
    // outside it. The value 3 is the id of service[2].
    EXPECT_EQ(container.read(kelo::components::selectedWorkoutIdProvider), std::optional<int>(3));
    EXPECT_EQ(navigator.top(), kelo::components::routes::buildrSessionLoading());
}

} // namespace
