/*
 * Checks how submitted assessment answers turn into stored values, body flags, a movement score
 * and prescribed exercises, all read back over HTTP. The fixture's helpers each query one endpoint
 * for one user and reduce the reply to a value that can be compared whole. Answers accumulate per
 * user until the state is deleted, so the order of submits and reads within a test matters. The
 * tests use different user ids from one another.
 */
#include "kelo_api/models/assessments/user_assessment_value.h"
#include "kelo_api/models/json.h"
#include "kelo_api/models/prescriptions/body_segment_exercise.h"
#include "sandbox/sandbox_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using kelo::sandbox::testing::SandboxTest;
using nlohmann::json;
namespace api = kelo::api;

// The user's flags, read the way the health score screen reads them.
using Flags = std::vector<std::pair<std::string, std::string>>; // label, status
// Prescribed exercise ids per body segment label, segments without exercises left out
// as the module's repository leaves them out.
using Prescriptions = std::map<std::string, std::vector<int>>;

class SandboxStateTest : public SandboxTest {
protected:
    Flags flags(const std::string& userId) {
        Flags list;
        for (const auto& flag : envelopeResult("/api/v1/body_segments/user_body_flags?user_id=" + userId)) {
            // No module record for flags yet: the shape is checked here by hand.
            EXPECT_TRUE(flag.at("body_segment_id").is_number_integer());
            // The list keeps the reply's order, so comparing two Flags also checks the order of
            // the segments.
            list.emplace_back(flag.at("label").get<std::string>(), flag.at("status").get<std::string>());
        }
        return list;
    }

    std::optional<int> score(const std::string& userId) {
        const json answer = envelopeResult("/api/v1/movement_health/score?user_id=" + userId);
        // A missing key means there is no score yet. A null under that key would make get<int>
        // throw instead of counting as none.
        if (!answer.contains("movement_health_score"))
            return std::nullopt;
        return answer.at("movement_health_score").get<int>();
    }

    Prescriptions prescriptions(const std::string& userId, bool excludeEquipment = true) {
        const auto segments = kelo::json::listOf<api::BodySegmentExercise>(
            result("/api/v1/body_segments/body_segment_exercises?user_id=" + userId +
                   "&exclude_all_equipment=" + (excludeEquipment ? "true" : "false")),
            "segments");
        Prescriptions byLabel;
        for (const auto& segment : segments) {
            // operator[] creates the label's entry at its first exercise, so a segment without
            // exercises leaves no key and a reply full of such segments gives an empty map. Ids
            // keep the reply's order.
            for (const auto& exercise : segment.prescribedExercises)
                byLabel[segment.label].push_back(exercise.id);
        }
        return byLabel;
    }

    std::vector<api::UserAssessmentValue> values(const std::string& userId) {
        return kelo::json::listOf<api::UserAssessmentValue>(
            result("/api/v1/assessment_values?user_id=" + userId), "values");
    }
};

TEST_F(SandboxStateTest, NothingIsPrescribedOrScoredBeforeTheFirstAnswers) {
    EXPECT_TRUE(values("fresh").empty());
    EXPECT_TRUE(flags("fresh").empty());
    EXPECT_EQ(score("fresh"), std::nullopt);
    EXPECT_TRUE(prescriptions("fresh").empty());
    // The segments are still listed, each with no exercise.
    const json segments =
        result("/api/v1/body_segments/body_segment_exercises?user_id=fresh&exclude_all_equipment=true");
    // This needs the raw reply, because prescriptions() gives the same empty map for no segments
    // and for segments without exercises.
    ASSERT_FALSE(segments.empty());
    for (const auto& segment : segments)
        EXPECT_TRUE(segment.at("prescribed_execises").empty());
}

TEST_F(SandboxStateTest, AnswersFlagSegmentsScoreAndPrescribeAsTheyAccumulate) {
    struct Step {
        std::string what;
        json submission;
        Flags flags;
        int score;
        Prescriptions prescriptions;
    };
    // The rows build on each other for one user and cannot be reordered. Answer numbers do not
    // compare across assessments: 0 is good for assessment 3, while 3 is good for assessment 4.
    // The 63 matches the mean of the red-only 25 and the all-green 100, 62.5 rounded up.
    // Assessment 4 reaches both Lower Back and Hips, so its 2 pulls Lower Back from GREEN to
    // YELLOW; its later 3 lets Lower Back return to GREEN, because the old answer no longer
    // counts.
    const std::vector<Step> steps = {
        {"a two-sided test flags by its weaker side",
         {{"2", {{"left_value", "1"}, {"right_value", "3"}}}},
         {{"Neck", "RED"}},
         25,
         {{"Neck", {101, 102, 103}}}},
        {"a good answer prescribes one exercise",
         {{"3", "0"}},
         {{"Neck", "RED"}, {"Lower Back", "GREEN"}},
         63,
         {{"Neck", {101, 102, 103}}, {"Lower Back", {107}}}},
        {"a segment takes the worst flag of the tests that reach it",
         {{"4", "2"}},
         {{"Neck", "RED"}, {"Lower Back", "YELLOW"}, {"Hips", "YELLOW"}},
         48,
         {{"Neck", {101, 102, 103}}, {"Lower Back", {107, 108}}, {"Hips", {109, 110}}}},
        {"a video slider answer is read as seconds",
         {{"1", "7"}},
         {{"Neck", "RED"}, {"Lower Back", "YELLOW"}, {"Hips", "YELLOW"}},
         48,
         {{"Neck", {101, 102, 103}}, {"Lower Back", {107, 108}}, {"Hips", {109, 110}}}},
        {"a new answer replaces the earlier one",
         {{"2", {{"left_value", "3"}, {"right_value", "3"}}}, {"4", "3"}},
         {{"Neck", "GREEN"}, {"Lower Back", "GREEN"}, {"Hips", "GREEN"}},
         100,
         {{"Neck", {101}}, {"Lower Back", {107}}, {"Hips", {109}}}},
    };
    for (const auto& step : steps) {
        // The video slider step expects exactly the state of the step before it: the answer 7 is
        // accepted but changes no flag, score or exercise.
        submit("walker", step.submission);
        EXPECT_EQ(flags("walker"), step.flags) << step.what;
        EXPECT_EQ(score("walker"), step.score) << step.what;
        EXPECT_EQ(prescriptions("walker"), step.prescriptions) << step.what;
    }
}

TEST_F(SandboxStateTest, ExercisesNeedingEquipmentAreLeftOutOnlyWhenAsked) {
    submit("band", {{"8", {{"left_value", "1"}, {"right_value", "1"}}}});
    // Unfiltered, 105 sits between 104 and 103. With the filter it drops out and the other two
    // keep their order.
    EXPECT_EQ(prescriptions("band", true), (Prescriptions{{"Shoulders", {104, 103}}}));
    EXPECT_EQ(prescriptions("band", false), (Prescriptions{{"Shoulders", {104, 105, 103}}}));
}

TEST_F(SandboxStateTest, SubmittedValuesReadBackOnePerAssessmentInTheirShape) {
    submit("reader", {{"3", "1"}, {"7", {{"left_value", "2"}, {"right_value", "3"}}}});
    // Names only assessment 3, so the answer to assessment 7 has to survive a submission that does
    // not mention it.
    submit("reader", {{"3", "2"}});

    const auto stored = values("reader");
    // Fatal, as the indexing below needs both entries.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].assessmentId, 3);
    EXPECT_EQ(stored[0].value, "2");
    EXPECT_EQ(stored[0].leftValue, std::nullopt);
    EXPECT_EQ(stored[1].assessmentId, 7);
    EXPECT_EQ(stored[1].value, std::nullopt);
    EXPECT_EQ(stored[1].leftValue, "2");
    EXPECT_EQ(stored[1].rightValue, "3");
    for (const auto& value : stored) {
        EXPECT_EQ(value.userId, "reader");
        // The user's id is shared by both values, while each value has an id of its own.
        EXPECT_EQ(value.keloUserId, stored[0].keloUserId);
    }
    EXPECT_NE(stored[0].id, stored[1].id);
}

TEST_F(SandboxStateTest, UsersDoNotSeeEachOthersAnswers) {
    submit("alice", {{"3", "3"}});
    // Nothing was submitted for this user, so a value here could only come from the other one.
    EXPECT_TRUE(values("bob").empty());
    EXPECT_TRUE(prescriptions("bob").empty());
    EXPECT_EQ(values("alice").size(), 1u);
}

TEST_F(SandboxStateTest, RefusedSubmissionStoresNothing) {
    // The second answer is not offered by its assessment, so the first must not be kept.
    const json body =
        json::array({{{"user_id", "careful"}, {"assessment_values", {{"3", "1"}, {"4", "9"}}}}});
    postJson("/api/v1/assessment_values", body.dump(), 400);
    EXPECT_TRUE(values("careful").empty());
}

TEST_F(SandboxStateTest, EventsAreKeptPerUserAndResetClearsEverything) {
    const json event = {{"user_id", "eve"},
                        {"name", "assessment_started"},
                        {"ref_type", nullptr},
                        {"ref_id", nullptr},
                        {"properties", nullptr}};
    postJson("/api/v1/events", event.dump());
    submit("eve", {{"3", "1"}});

    // The state is keyed by user id. It is checked as filled first, so that the empty result after
    // the delete proves something.
    const json state = getJson("/_sandbox/state").at("result").at("eve");
    ASSERT_EQ(state.at("events").size(), 1u);
    EXPECT_EQ(state.at("events")[0].at("name"), "assessment_started");
    EXPECT_EQ(state.at("assessment_values").size(), 1u);

    ASSERT_TRUE(client->Delete("/_sandbox/state"));
    EXPECT_TRUE(getJson("/_sandbox/state").at("result").empty());
    EXPECT_TRUE(values("eve").empty());
}

} // namespace
