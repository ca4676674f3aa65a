/*
 * Checks which exercise comes before and after a position in the prescription list, where the body
 * segments are flattened into one sequence. A test serves segments through the fixture's HTTP
 * fake, keeps the list alive with a listener on prescriptionsProvider, and then reads the next and
 * previous providers for a position made of an exercise id and an index. The answers are reduced
 * to a Step so that one comparison covers index and exercise together. The neighbour is chosen by
 * the index; the id only helps to tell provider members apart.
 */
#include "kelo_components/features/prescription/provider/prescription_navigation.h"
#include "kelo_components/services/repository_providers.h"
#include "prescriptions_fixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

using namespace kelo::components;
using kelo::platform::HttpResponse;
using kelo::testing_support::PrescriptionsFixture;
using kelo::testing_support::wirePrescribedExercise;
using kelo::testing_support::wireSegment;
using nlohmann::json;

// (index, exercise id) of an answer, or nothing when it is absent.
using Step = std::optional<std::pair<int, int>>;

// Index and exercise must come together or not at all. If only one is present, the expectation
// records a failure and the Step is absent, so the caller can go on without reading an empty
// optional.
Step stepOf(std::optional<int> index, const std::optional<kelo::api::PrescribedExercise>& exercise) {
    EXPECT_EQ(index.has_value(), exercise.has_value()) << "half an answer";
    if (!index || !exercise)
        return std::nullopt;
    return std::pair{*index, exercise->id};
}

class PrescriptionNavigationTest : public PrescriptionsFixture {
protected:
    Step next(const PrescriptionPosition& position) {
        const auto answer = container.read(nextPrescriptionProvider(position));
        return stepOf(answer.nextIndex, answer.nextPrescribedExercise);
    }
    Step previous(const PrescriptionPosition& position) {
        const auto answer = container.read(previousPrescriptionProvider(position));
        return stepOf(answer.previousIndex, answer.previousPrescribedExercise);
    }

    // Exercises 1 and 2 on the neck, 3 on the hips.
    const json threeExercises = json::array(
        {wireSegment(1, "Neck", json::array({wirePrescribedExercise(1), wirePrescribedExercise(2)})),
         wireSegment(2, "Hips", json::array({wirePrescribedExercise(3)}))});
};

// Forward wraps and backward does not: from {3, 2} the next is index 0, exercise 1, but from {1,
// 0} there is no previous. A single exercise is therefore its own next. Segment borders do not
// count, so {2, 1} on the neck leads to exercise 3 on the hips.
TEST_F(PrescriptionNavigationTest, StepsThroughTheFlattenedListWrappingOnlyForward) {
    enum class List { served, loading, failed };
    const struct {
        const char* what;
        List list;
        json segments;
        PrescriptionPosition position;
        Step next;
        Step previous;
    } rows[] = {
        {"one exercise",
         List::served,
         json::array({wireSegment(1, "Neck", json::array({wirePrescribedExercise(7)}))}),
         {7, 0},
         std::pair{0, 7},
         std::nullopt},
        {"last of three", List::served, threeExercises, {3, 2}, std::pair{0, 1}, std::pair{1, 2}},
        {"first of three", List::served, threeExercises, {1, 0}, std::pair{1, 2}, std::nullopt},
        {"across the segment border", List::served, threeExercises, {2, 1}, std::pair{2, 3}, std::pair{0, 1}},
        {"list still loading", List::loading, threeExercises, {2, 1}, std::nullopt, std::nullopt},
        {"list failed", List::failed, threeExercises, {2, 1}, std::nullopt, std::nullopt},
        {"no index", List::served, threeExercises, {2, std::nullopt}, std::nullopt, std::nullopt},
    };
    int user = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row lists for a user of its own, and the list of the row before is dropped:
        // a list reloading for a new user would still hold the old one.
        QCoreApplication::processEvents();
        const std::string userId = "user-row-" + std::to_string(++user);
        // The answer, the failure and the hold must all be in place before the listener below
        // starts the request.
        serveSegments(row.segments, userId);
        if (row.list == List::failed)
            http->respond("GET", listUrl(userId), HttpResponse{.status = 500});
        if (row.list == List::loading)
            http->holdNext();
        setUser(userId);
        // The handle has to live until both reads are done, since it keeps the list in use; it
        // ends with the iteration, which lets the next row start afresh.
        auto listPage = container.listen(prescriptionsProvider, [](const auto&) {});

        // No event processing happens between listening and reading, so a served list must already
        // be available here.
        EXPECT_EQ(next(row.position), row.next);
        EXPECT_EQ(previous(row.position), row.previous);
    }
}

TEST_F(PrescriptionNavigationTest, AnIndexPastTheEndOfAListRefetchedForAnotherUserIsAbsent) {
    serveSegments(threeExercises);
    serveSegments(json::array({wireSegment(4, "Knee", json::array({wirePrescribedExercise(9)}))}), "user-2");
    auto listPage = container.listen(prescriptionsProvider, [](const auto&) {});
    ASSERT_EQ(next({3, 2}), (std::pair{0, 1}));

    setUser("user-2");
    // The new list holds one exercise, so index 1 is the first one past its end. Its previous
    // would be the valid index 0, yet the answer is absent: the position itself has to lie inside
    // the list. Without that check, wrapping could also turn a stale index into a wrong neighbour.
    for (const int index : {1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(next({3, index}), std::nullopt);
        EXPECT_EQ(previous({3, index}), std::nullopt);
    }
    EXPECT_EQ(next({9, 0}), (std::pair{0, 9})) << "the new list must still be stepped through";
}

TEST_F(PrescriptionNavigationTest, TheSameIndexWithTwoIdsIsTwoMembersWithOneAnswer) {
    serveSegments(threeExercises);
    auto listPage = container.listen(prescriptionsProvider, [](const auto&) {});

    auto first = container.listen(nextPrescriptionProvider({1, 0}), [](const auto&) {});
    // Asked before {2, 0} is read, because a read could create that member and spoil the check.
    EXPECT_FALSE(container.exists(nextPrescriptionProvider({2, 0})));
    EXPECT_TRUE(container.exists(nextPrescriptionProvider({1, 0}))) << "equal keys must be one member";

    // Exercise 2 is not at index 0, but the answer is still index 1, exercise 2, the same as for
    // {1, 0}: the id is not checked against the list.
    EXPECT_EQ(next({2, 0}), (std::pair{1, 2}));
    EXPECT_EQ(next({1, 0}), (std::pair{1, 2}));
    EXPECT_EQ(previous({2, 1}), (std::pair{0, 1}));
    EXPECT_EQ(previous({1, 1}), (std::pair{0, 1}));
}

TEST_F(PrescriptionNavigationTest, APageWithoutAnIndexDoesNotLoadTheList) {
    EXPECT_EQ(next({4, std::nullopt}), std::nullopt);
    EXPECT_EQ(previous({4, std::nullopt}), std::nullopt);
    // The missing index has to be noticed before the list provider is touched; looking at the list
    // first would already send a request.
    EXPECT_TRUE(http->requests().empty());
}

} // namespace
