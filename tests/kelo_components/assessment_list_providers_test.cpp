/*
 * Checks what is derived from the assessments list: the counter of complete and total entries, and
 * the look-up of the assessment that follows a given one. The look-up is first tried as a plain
 * function on hand-built categories. The other tests go through a container fed by scripted HTTP
 * answers, which can be held back to see what a reader gets during a load. A subscription from
 * listen keeps a provider alive, and read then returns its current value.
 */
#include "assessment_fixture.h"
#include "kelo_components/features/assessments/provider/assessments_providers.h"
#include "kelo_components/services/repository_providers.h"

#include <gtest/gtest.h>

namespace {

using namespace kelo::components;
using kelo::assessments_repository::AssessmentCategory;
using kelo::assessments_repository::AssessmentInfo;
using kelo::platform::HttpResponse;
using kelo::testing_support::AssessmentFixture;
using kelo::testing_support::kBase;
using kelo::testing_support::wireAssessment;
using nlohmann::json;

// The entry id and the assessment id are the same number, so the tables below can name an entry by
// the id that is looked up.
AssessmentInfo single(int id, bool complete = false) {
    return {.id = id, .name = "A" + std::to_string(id), .isComplete = complete, .assessmentId = id};
}
// Carries a serieId and no assessmentId, which is what sets a series entry apart from a single
// one.
AssessmentInfo serie(int id) {
    return {.id = id, .name = "S" + std::to_string(id), .serieId = id};
}

// The look-up takes the direct neighbour or nothing. After 2 comes series 3, so the result is
// empty rather than a jump ahead to 4. Id 6 is last in the second category, so the 7 that follows
// it in the third does not count.
TEST(NextAssessmentId, StaysInsideTheCategoryAndNeverLeadsIntoASeries) {
    const std::vector<AssessmentCategory> categories = {
        {.id = 1, .name = "First", .assessmentInfos = {single(1), single(2), serie(3), single(4)}},
        {.id = 2, .name = "Second", .assessmentInfos = {single(5), single(6)}},
        // Lists 6 again: its first category decides.
        {.id = 3, .name = "Third", .assessmentInfos = {single(6), single(7)}},
    };
    const struct {
        int id;
        std::optional<int> next;
    } rows[] = {
        {1, 2},            // the next entry is an assessment
        {2, std::nullopt}, // the next entry is a series
        {4, std::nullopt}, // last of its category, although the next category starts with one
        {5, 6},
        {6, std::nullopt},
        {7, std::nullopt},
        {3, std::nullopt},  // a series id
        {99, std::nullopt}, // in no entry at all
    };
    for (const auto& row : rows)
        EXPECT_EQ(nextAssessmentId(categories, row.id), row.next) << "after " << row.id;
}

class AssessmentListProvidersTest : public AssessmentFixture {};

// The total of 4 is one series entry plus three singles. Assessment 2 is the only completed one,
// yet it counts twice: it is the sole member of series 1, which completes that entry, and it also
// appears among the singles.
TEST_F(AssessmentListProvidersTest, CounterCountsEntriesOfEveryCategory) {
    serveList(
        json::array({wireAssessment(1), wireAssessment(2, false, 1), wireAssessment(3)}),
        json::array(
            {{{"id", 1},
              {"name", "Series"},
              {"order", 1},
              {"assessment_series",
               json::array(
                   {{{"id", 1}, {"name", "S"}, {"order", 1}, {"description", ""}, {"thumbnail_url", ""}}})}},
             {{"id", 2}, {"name", "Singles"}, {"order", 2}, {"assessment_series", json::array()}}}),
        {2});
    // Holding must start before listen, because listening starts the load and the answers would
    // otherwise already be in when the loading value is read.
    http->holdAll(true);
    auto counter = container.listen(assessmentsCounterProvider, [](const auto&) {});
    EXPECT_EQ(container.read(assessmentsCounterProvider), (AssessmentsCounter{0, 0})) << "while loading";
    http->holdAll(false);
    http->releaseAll();
    // The series and the singles category's copy of assessment 2 are complete: the singles
    // category lists every assessment with a thumbnail, series members included.
    EXPECT_EQ(container.read(assessmentsCounterProvider), (AssessmentsCounter{2, 4}));

    // Only the next request for the list fails. The counter then falls back to zeros and does not
    // keep the 2 of 4 from the earlier load.
    http->respondOnce("GET", kBase + "/api/v1/assessments", HttpResponse{.status = 500});
    container.invalidate(assessmentsProvider);
    EXPECT_EQ(container.read(assessmentsCounterProvider), (AssessmentsCounter{0, 0}))
        << "after a failed load";
}

// Both rows start a new load over a list that is already shown. A plain reload may keep the old
// numbers until the answer arrives, but a changed user id must clear them at once, or one person
// would see another's progress.
TEST_F(AssessmentListProvidersTest, AnotherUsersListNeverStandsInWhileTheNewOneLoads) {
    const struct {
        const char* what;
        bool otherUser;
        AssessmentsCounter whileLoading;
        bool listShown;
    } rows[] = {
        {"a reload after a submission", false, {1, 2}, true},
        {"a new user id", true, {0, 0}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one container, so the user and the served list are set again for each of
        // them.
        setUser("user-1");
        serveList(json::array({wireAssessment(1), wireAssessment(2)}), json::array(), {2});
        // The second user has no submitted values, so that row ends at 0 of 2 where the reload
        // ends at 1 of 2.
        http->respond("GET", kBase + "/api/v1/assessment_values?user_id=user-2",
                      kelo::testing_support::okResult(json::array()));
        auto counter = container.listen(assessmentsCounterProvider, [](const auto&) {});
        ASSERT_EQ(container.read(assessmentsCounterProvider), (AssessmentsCounter{1, 2}));

        http->holdAll(true);
        if (row.otherUser)
            setUser("user-2");
        else
            container.invalidate(assessmentsProvider);
        EXPECT_EQ(container.read(assessmentsCounterProvider), row.whileLoading);
        EXPECT_EQ(shownAssessments(container.read(assessmentsProvider)) != nullptr, row.listShown);
        http->holdAll(false);
        http->releaseAll();
        EXPECT_EQ(container.read(assessmentsCounterProvider), (AssessmentsCounter{row.otherUser ? 0 : 1, 2}));
    }
}

// The look-up only peeks at a list that is already loaded. Without one it yields nothing and sends
// no request.
TEST_F(AssessmentListProvidersTest, NextAssessmentNeedsAListSomeoneElseLoaded) {
    serveList(json::array({wireAssessment(1), wireAssessment(2)}), json::array());
    {
        auto next = container.listen(nextAssessmentIdProvider(1), [](const auto&) {});
        EXPECT_EQ(container.read(nextAssessmentIdProvider(1)), std::nullopt);
        EXPECT_FALSE(container.exists(assessmentsProvider)) << "the next-assessment look-up loaded the list";
        EXPECT_TRUE(http->requests().empty());
    }
    // Lets the container drop the look-up whose subscription has just ended, so the second half
    // starts without a remembered result.
    QCoreApplication::processEvents();

    // This subscription plays the part of the someone else: it loads the list and keeps it alive
    // for the look-ups that follow.
    auto list = container.listen(assessmentsProvider, [](const auto&) {});
    auto dialog = container.listen(nextAssessmentIdProvider(2), [](const auto&) {});
    EXPECT_EQ(container.read(nextAssessmentIdProvider(2)), std::nullopt)
        << "2 is the last of the nameless category";
    auto dialogOfFirst = container.listen(nextAssessmentIdProvider(1), [](const auto&) {});
    EXPECT_EQ(container.read(nextAssessmentIdProvider(1)), 2);
}

} // namespace
