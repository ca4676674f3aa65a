/*
 * Fetches equipment, templates and generated workouts from the sandbox and checks that a session
 * could play them. The helpers parse replies into the workout feature's own models, so the tests
 * judge what those models read, not raw JSON. The template and builder tests run expectPlayable
 * for the common rules, then compare the workout with the listed template or the answers given.
 * expanded unrolls block repetitions for checks on the played sequence.
 */
#include "kelo_api/models/json.h"
#include "kelo_components/features/workout/data/models/equipment.h"
#include "kelo_components/features/workout/data/models/workout.h"
#include "kelo_components/features/workout/data/models/workout_template.h"
#include "sandbox/sandbox_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using kelo::sandbox::testing::SandboxTest;
using nlohmann::json;
namespace workout = kelo::workout;

class SandboxWorkoutsTest : public SandboxTest {
protected:
    // query is appended directly after user_id=u, so it must be empty or start with an ampersand.
    std::vector<workout::WorkoutTemplate> templates(const std::string& query) {
        return kelo::json::listOf<workout::WorkoutTemplate>(
            envelopeResult("/api/v1/workout_templates/list?user_id=u" + query), "templates");
    }

    workout::Workout generated(const std::string& target) {
        return workout::Workout::fromJson(envelopeResult(target));
    }

    // What the session plays: each block's exercises, repeated, in order.
    static std::vector<workout::WorkoutExercise> expanded(const workout::Workout& workout) {
        std::vector<workout::WorkoutExercise> sequence;
        for (const auto& block : workout.workoutTemplateBody.workoutBlocks) {
            // Whole rounds repeat, not single exercises: a block of A and B with two repetitions
            // gives A, B, A, B. Zero repetitions add nothing.
            for (int round = 0; round < block.numberOfRepetitions; ++round)
                sequence.insert(sequence.end(), block.workoutExercises.begin(), block.workoutExercises.end());
        }
        return sequence;
    }

    // Checks that hold for any workout the session can play.
    static void expectPlayable(const workout::Workout& workout, const std::string& what) {
        const auto& body = workout.workoutTemplateBody;
        EXPECT_FALSE(body.workoutName.empty()) << what;
        // Fails when no block has exercises, and also when the blocks that have them are repeated
        // zero times.
        EXPECT_FALSE(expanded(workout).empty()) << what;
        std::set<std::string> blockNames;
        for (const auto& block : body.workoutBlocks) {
            // Blocks are told apart by name, so two with one name would merge.
            EXPECT_TRUE(blockNames.insert(block.blockName).second) << what << ": " << block.blockName;
            // Goes over the listed exercises, not the expanded ones, so each is checked once
            // however often its block repeats.
            for (const auto& exercise : block.workoutExercises) {
                EXPECT_GT(exercise.duration, 0) << what << ": the count-down needs a length";
                EXPECT_EQ(exercise.exerciseId, exercise.exerciseData.id) << what;
                EXPECT_FALSE(exercise.exerciseData.exerciseVideoUrl.empty()) << what;
                // The parameter called workout does not hide the namespace here, because a name
                // before :: is looked up only among namespaces and types.
                EXPECT_FALSE(workout::getExerciseCues(exercise.exerciseData).empty()) << what;
            }
        }
    }
};

TEST_F(SandboxWorkoutsTest, EquipmentAndAttributesRead) {
    const auto equipment =
        kelo::json::listOf<workout::Equipment>(envelopeResult("/api/v1/exercises/equipment"), "equipment");
    EXPECT_FALSE(equipment.empty());
    const auto attributes =
        workout::TemplateAttributes::fromJson(envelopeResult("/api/v1/workout_templates/attributes"));
    EXPECT_FALSE(attributes.modality.empty());
    EXPECT_FALSE(attributes.duration.empty());
    EXPECT_FALSE(attributes.areaOfBody.empty());
}

TEST_F(SandboxWorkoutsTest, TagsFilterTheTemplateList) {
    const auto all = templates("");
    const auto recommended = templates("&tags=recommended");
    // Fatal, since with an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(recommended.empty());
    // Strictly fewer, so at least one template must lack the tag; otherwise a filter that did
    // nothing would pass.
    EXPECT_LT(recommended.size(), all.size());
    for (const auto& listed : recommended)
        EXPECT_NE(std::find(listed.tags.begin(), listed.tags.end(), "recommended"), listed.tags.end())
            << listed.name;
    // An unknown tag has to give an empty list, not fall back to the full one.
    EXPECT_TRUE(templates("&tags=no-such-tag").empty());
}

TEST_F(SandboxWorkoutsTest, EveryTemplateGeneratesThePlayableWorkoutItLists) {
    bool someBlockRepeats = false;
    for (const auto& listed : templates("")) {
        const auto workout = generated("/api/v1/workout_templates/" + std::to_string(listed.id) +
                                       "/generate_workout?user_id=u");
        expectPlayable(workout, listed.name);
        const auto& body = workout.workoutTemplateBody;
        EXPECT_EQ(body.workoutName, listed.name);
        EXPECT_EQ(body.workoutDuration, listed.duration);
        EXPECT_EQ(body.workoutModality, listed.modality);
        int exercises = 0;
        for (const auto& block : body.workoutBlocks) {
            // Counts each block's list once: three exercises repeated twice add 3, not 6, because
            // numExercises is compared with the listed ones.
            exercises += static_cast<int>(block.workoutExercises.size());
            someBlockRepeats = someBlockRepeats || block.numberOfRepetitions > 1;
        }
        EXPECT_EQ(exercises, listed.numExercises) << listed.name;
        // Compares only whether both are empty, not the labels themselves.
        EXPECT_EQ(body.requiredEquipmentLabels.empty(), listed.equipmentNeeded.empty()) << listed.name;
    }
    // Also fails when the template list is empty, in which case the loop above has checked
    // nothing.
    EXPECT_TRUE(someBlockRepeats);
}

TEST_F(SandboxWorkoutsTest, TheBuilderFollowsTheAnswers) {
    struct Row {
        std::string what;
        std::string query;
        std::string modality;
        std::string area;
        int minutes;
        std::set<std::string> allowedEquipment;
        bool usesEquipment;
    };
    // Equipment travels as available_equipment[1]=1 with the brackets percent-encoded.
    // allowedEquipment is only an upper bound, which a body-weight workout always meets, so
    // usesEquipment also demands that some of it is used. Omitted answers are expected to become
    // Strength, Full Body and 10 minutes.
    const std::vector<Row> rows = {
        {"every answer, with dumbbells",
         "&duration=20&area_of_body=Lower%20Body&modality=Strength&available_equipment%5B1%5D=1",
         "Strength",
         "Lower Body",
         20,
         {"Dumbbells"},
         true},
        {"no equipment means body weight only",
         "&duration=10&area_of_body=Upper%20Body&modality=Strength",
         "Strength",
         "Upper Body",
         10,
         {},
         false},
        {"several pieces of equipment",
         "&duration=30&area_of_body=Full%20Body&modality=Cardio&available_equipment%5B2%5D=2&available_"
         "equipment%5B3%5D=3",
         "Cardio",
         "Full Body",
         30,
         {"Kettlebell", "Resistance Band"},
         true},
        {"an unanswered focus takes the first one offered",
         "&duration=10&area_of_body=Core",
         "Strength",
         "Core",
         10,
         {},
         false},
        {"nothing answered at all", "", "Strength", "Full Body", 10, {}, false},
    };
    const std::string path = "/api/v1/workout_templates/generate_workout_from_attributes?user_id=u";
    for (const auto& row : rows) {
        const auto workout = generated(path + row.query);
        expectPlayable(workout, row.what);
        const auto& body = workout.workoutTemplateBody;
        EXPECT_EQ(body.workoutModality, row.modality) << row.what;
        EXPECT_EQ(body.workoutAreaOfBody, row.area) << row.what;
        EXPECT_EQ(body.workoutDuration, row.minutes) << row.what;
        EXPECT_GE(body.workoutBlocks.size(), 2u) << row.what;
        bool usedEquipment = false;
        // Only what is played counts, so equipment in a block with zero repetitions would be
        // ignored.
        for (const auto& exercise : expanded(workout)) {
            for (const auto& needed : exercise.exerciseData.exerciseEquipment) {
                // With an empty allowed set, any needed label fails.
                EXPECT_TRUE(row.allowedEquipment.contains(needed.label)) << row.what << ": " << needed.label;
                usedEquipment = true;
            }
        }
        EXPECT_EQ(usedEquipment, row.usesEquipment) << row.what;
    }
}

TEST_F(SandboxWorkoutsTest, EachGeneratedWorkoutHasItsOwnId) {
    const std::string target = "/api/v1/workout_templates/1/generate_workout?user_id=u";
    // The same request made twice must give different ids, so an id cannot be derived from the
    // template and user alone.
    EXPECT_NE(generated(target).id, generated(target).id);
}

} // namespace
