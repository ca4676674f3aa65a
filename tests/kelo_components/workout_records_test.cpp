/*
 * Checks how the workout records are read from JSON, written back, compared, hashed and printed.
 * The two lenient value readers, for ids and for dates, come first with tables of their own. The
 * large table then sends JSON through fromJson and toJson of one record type per row and compares
 * the exact text, or the place where reading failed. Shared inputs and expected texts are built
 * once as constants and varied by small helpers, so a changed key, default or key order in a
 * record usually means changing both an input and its expected text here.
 */
#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"
#include "kelo_components/features/workout/data/models/audio_settings.h"
#include "kelo_components/features/workout/data/models/date_time.h"
#include "kelo_components/features/workout/data/models/equipment.h"
#include "kelo_components/features/workout/data/models/exercise_data.h"
#include "kelo_components/features/workout/data/models/json_string_to_int.h"
#include "kelo_components/features/workout/data/models/workout.h"
#include "kelo_components/features/workout/data/models/workout_question.h"
#include "kelo_components/features/workout/data/models/workout_template.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace kelo::workout {

// The constraint limits this printer to types that have a toString; for others GoogleTest keeps
// its own way of printing. It has to sit in the records' namespace to be found by
// argument-dependent lookup.
template <class T>
requires requires(const T& value) {
    toString(value);
}
void PrintTo(const T& value, std::ostream* out) {
    *out << toString(value);
}

} // namespace kelo::workout

namespace {

using namespace kelo::workout;
using nlohmann::json_literals::operator""_json;

// Turns a read error into text, so that success and failure can share one expected column. If the
// record itself had the wrong shape the key is empty, and the text ends in a dot, as in "fails at
// ExerciseData.".
std::string failure(const kelo::json::JsonShapeError& error) {
    return "fails at " + error.record + "." + error.key;
}

// Separates two kinds of bad input: text that is no usable number reads as 0, while a JSON value
// of the wrong type, or a number outside the int range, throws.
TEST(JsonStringToInt, ReadsNumbersAndLenientTextAndWritesText) {
    struct Row {
        nlohmann::json value;
        std::string expected;
    };
    // Floats are cut toward zero, so -12.9 gives -12. Text may have outer white space, one sign
    // and a 0x prefix: "-0x10" is -16, yet "012" is decimal 12, not octal. The limits show the
    // split: the text "2147483648" is one above the largest 32-bit int and gives 0, while the
    // number 4294967296 fails.
    const std::vector<Row> rows = {
        {12, "12"},
        {"12", "12"},
        {12.9, "12"},
        {-12.9, "-12"},
        {"abc", "0"},
        {"", "0"},
        {" \t42\n", "42"},
        {"+7", "7"},
        {"-7", "-7"},
        {"0x1F", "31"},
        {"-0x10", "-16"},
        {"0x", "0"},
        {"012", "12"},
        {"12abc", "0"},
        {"1.5", "0"},
        {"1 2", "0"},
        {"--5", "0"},
        {"+-5", "0"},
        {"2147483647", "2147483647"},
        {"-2147483648", "-2147483648"},
        {"2147483648", "0"},
        {nullptr, "fails at WorkoutExercise.exercise_id"},
        {true, "fails at WorkoutExercise.exercise_id"},
        {nlohmann::json::array(), "fails at WorkoutExercise.exercise_id"},
        {nlohmann::json::object(), "fails at WorkoutExercise.exercise_id"},
        {1e12, "fails at WorkoutExercise.exercise_id"},
        {4294967296, "fails at WorkoutExercise.exercise_id"},
    };
    for (const auto& row : rows) {
        std::string actual;
        try {
            // The reader takes the record and key names only to report them; they come back in the
            // error and so appear in the expected text.
            actual = std::to_string(JsonStringToInt::fromJson(row.value, "WorkoutExercise", "exercise_id"));
        } catch (const kelo::json::JsonShapeError& error) {
            actual = failure(error);
        }
        EXPECT_EQ(actual, row.expected) << row.value.dump();
    }
    // Writing is stricter than reading: the id goes out as JSON text with quotes, even if it came
    // in as a number.
    EXPECT_EQ(JsonStringToInt::toJson(12).dump(), R"("12")");
    EXPECT_EQ(JsonStringToInt::toJson(-3).dump(), R"("-3")");
}

// Covers the accepted spellings, the one written form they are brought to, and the texts that are
// refused.
TEST(WorkoutDateTime, ReadsIsoTextAndWritesItBack) {
    struct Row {
        std::string text;
        std::string expected; // written form, or "" when the text is refused
    };
    // A zone offset is subtracted to reach UTC: 12:30 at +02:30 becomes 10:00Z, and 00:30 at +01
    // falls on the day before. Text without a zone is written without the Z. At least three
    // fraction digits are written and at most six kept, the rest being cut and not rounded:
    // .1234569 gives .123456. Dates are checked against the calendar, so February 29 passes in
    // 2024 and is refused in 2023, and hour 24 is refused.
    const std::vector<Row> rows = {
        {"2024-01-05T10:00:00.000Z", "2024-01-05T10:00:00.000Z"},
        {"2024-01-05T10:00:00Z", "2024-01-05T10:00:00.000Z"},
        {"2024-01-05t10:00:00z", "2024-01-05T10:00:00.000Z"},
        {"2024-01-05T12:30:00+02:30", "2024-01-05T10:00:00.000Z"},
        {"2024-01-05T08:00:00-0200", "2024-01-05T10:00:00.000Z"},
        {"2024-01-05T00:30:00+01", "2024-01-04T23:30:00.000Z"},
        {"2024-01-05T10:00:00.123456Z", "2024-01-05T10:00:00.123456Z"},
        {"2024-01-05T10:00:00.1234569Z", "2024-01-05T10:00:00.123456Z"},
        {"2024-01-05T10:00:00,5Z", "2024-01-05T10:00:00.500Z"},
        {"2024-01-05 10:00:00", "2024-01-05T10:00:00.000"},
        {"2024-01-05T10:00", "2024-01-05T10:00:00.000"},
        {"2024-01-05", "2024-01-05T00:00:00.000"},
        {"20240105T100000Z", "2024-01-05T10:00:00.000Z"},
        {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00.000Z"},
        {"0000-01-01T00:30:00+01:00", "-000001-12-31T23:30:00.000Z"},
        {"2023-02-29T00:00:00Z", ""},
        {"2024-13-01", ""},
        {"2024-01-05T24:00:00Z", ""},
        {"2024-01-05T10:60:00Z", ""},
        {"2024-01-05T10:00:00.Z", ""},
        {"2024-01-05T10:00:00Zjunk", ""},
        {"2024-1-5", ""},
        {"yesterday", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        const auto parsed = DateTime::parse(row.text);
        // A refused text gives an empty optional, which is mapped to "" here so that it is never
        // dereferenced.
        EXPECT_EQ(parsed ? toIsoString(*parsed) : std::string(), row.expected) << row.text;
    }

    // The same moment in two spellings is one value; a zone-less reading is not that moment.
    EXPECT_EQ(DateTime::parse("2024-01-05T10:00:00Z"), DateTime::parse("2024-01-05T11:00:00+01:00"));
    EXPECT_NE(DateTime::parse("2024-01-05T10:00:00Z"), DateTime::parse("2024-01-05T10:00:00"));
}

// A row reads `input` as one record and writes it back; the outcome is the written JSON
// text (key order included) or the record and key the read failed at.
struct Row {
    std::string what;
    // The std::function hides the record type, which lets one table hold rows for many different
    // records.
    std::function<nlohmann::ordered_json(const nlohmann::json&)> readAndWrite;
    nlohmann::json input;
    std::string expected;
};

// Nothing is read while the table is being built. fromJson runs when the row is called, inside the
// loop's try block, so a shape error is caught there and counts as that row's outcome.
template <class T>
std::function<nlohmann::ordered_json(const nlohmann::json&)> as() {
    return [](const nlohmann::json& input) { return toJson(T::fromJson(input)); };
}

// Takes the object by value, so the shared constants stay unchanged. Keys are added or replaced,
// and a null in `changes` is stored as null; it does not remove the key.
nlohmann::json with(nlohmann::json object, const nlohmann::json& changes) {
    for (const auto& [key, value] : changes.items())
        object[key] = value;
    return object;
}

// The counterpart for an absent key, which the records may treat differently from a null one.
// Erasing a key that is not there does nothing.
nlohmann::json without(nlohmann::json object, const std::string& key) {
    object.erase(key);
    return object;
}

// Builds the expected side of a failure. The prefix has to match the one in failure(), or all
// failure rows would break together.
std::string fails(const std::string& recordAndKey) {
    return "fails at " + recordAndKey;
}

// What an empty map turns into: each field at its default, written out in full. Rows compare text,
// so the order of the keys is part of the expectation.
const std::string emptyExerciseDataOut =
    R"({"id":0,"name":"","is_bilateral":false,"tags":[],"recommended_duration":0,"exercise_video_url":"",)"
    R"("exercise_image_url":"","exercise_equipment":[],"exercise_cues":[],"exercise_audio_cue_url":"",)"
    R"("exercise_audio_name_url":""})";

// Holds the nine required keys and leaves out block_name, the one optional key. Its id is a number
// on purpose, while the written form is text.
const nlohmann::json exercise = R"({
    "reps": 10, "rest": 30, "sets": 3, "duration": 45, "is_amrap": false, "is_timed": true,
    "exercise_id": 12, "exercise_type": "strength", "exercise_data": {}
})"_json;

// Both arguments are pasted in as raw JSON, so text has to bring its own quotes: R"("12")" yields
// "exercise_id":"12", and the default yields "block_name":null. The other values repeat those of
// `exercise` and have to change with it.
std::string exerciseOut(const std::string& exerciseId, const std::string& blockName = "null") {
    return R"({"reps":10,"rest":30,"sets":3,"duration":45,"is_amrap":false,"is_timed":true,"exercise_id":)" +
           exerciseId + R"(,"exercise_type":"strength","exercise_data":)" + emptyExerciseDataOut +
           R"(,"block_name":)" + blockName + "}";
}

// Only the required keys; required_equipment_labels is left out, so that its default of an empty
// list can be tested.
const nlohmann::json templateBody = R"({
    "workout_name": "Core", "workout_blocks": [], "workout_duration": 20, "workout_modality": "Strength",
    "workout_description": "d", "workout_area_of_body": "Core"
})"_json;

// The five required keys alone. Rows add optional keys through with(), and a loop further down
// removes the required ones in turn.
const nlohmann::json workoutTemplate = R"({
    "id": 7, "name": "Mini", "num_exercises": 4, "modality": "Mobility", "duration": 10
})"_json;

// The form above after one round trip: the missing optional keys appear as empty text or empty
// lists, at their fixed places between the given ones.
const std::string workoutTemplateOut =
    R"({"id":7,"name":"Mini","num_exercises":4,"link_to_image":"","modality":"Mobility","duration":10,)"
    R"("area_of_body":"","equipment_needed":[],"tags":[],"description":""})";

// Each row states one rule about a key: required or defaulted, which JSON type it takes, and which
// record and key an error names.
TEST(WorkoutRecords, ReadAndWriteByTheirKeyRules) {
    // Null is read as the default for optional keys, but fails for required ones. Errors name the
    // innermost record: a null exercise_data fails at "ExerciseData.", and a bad list element adds
    // its index, as in "tags[1]". One bad exercise fails its whole block. Keys match by exact
    // case, so "Area_Of_Body" counts as a missing "Area_of_body"; with all three attributes in
    // lower case the error names Modality, the first one read. Dates are brought to UTC on the
    // way: 10:00:00.250 at +01:00 is written as 09:00:00.250Z.
    std::vector<Row> rows = {
        {"exercise data from an empty map", as<ExerciseData>(), nlohmann::json::object(),
         emptyExerciseDataOut},
        {"exercise data with nulls", as<ExerciseData>(),
         R"({"id": null, "name": null, "tags": null, "exercise_cues": null})"_json, emptyExerciseDataOut},
        {"exercise data in full", as<ExerciseData>(),
         R"({"id": 3, "name": "Plank", "is_bilateral": true, "tags": ["core", "floor"], "recommended_duration": 40,
             "exercise_video_url": "v", "exercise_image_url": "i", "exercise_equipment": [{"id": 2, "label": "Mat"}],
             "exercise_cues": [{"id": 1, "exercise_id": 3, "label": "Brace", "created_at": "2024-01-05T10:00:00Z",
                                "updated_at": "2024-01-06T10:00:00.000Z"}],
             "exercise_audio_cue_url": "c", "exercise_audio_name_url": "n"})"_json,
         R"({"id":3,"name":"Plank","is_bilateral":true,"tags":["core","floor"],"recommended_duration":40,)"
         R"("exercise_video_url":"v","exercise_image_url":"i","exercise_equipment":[{"id":2,"label":"Mat"}],)"
         R"("exercise_cues":[{"id":1,"exercise_id":3,"label":"Brace","created_at":"2024-01-05T10:00:00.000Z",)"
         R"("updated_at":"2024-01-06T10:00:00.000Z"}],"exercise_audio_cue_url":"c","exercise_audio_name_url":"n"})"},
        {"exercise data with a tag that is no text", as<ExerciseData>(), R"({"tags": ["core", 1]})"_json,
         fails("ExerciseData.tags[1]")},
        {"exercise data with a float id", as<ExerciseData>(), R"({"id": 3.5})"_json,
         fails("ExerciseData.id")},
        {"exercise data that is no map", as<ExerciseData>(), R"([])"_json, fails("ExerciseData.")},

        {"exercise id as a number", as<WorkoutExercise>(), exercise, exerciseOut(R"("12")")},
        {"exercise id as text", as<WorkoutExercise>(), with(exercise, R"({"exercise_id": "12"})"_json),
         exerciseOut(R"("12")")},
        {"exercise id as a float", as<WorkoutExercise>(), with(exercise, R"({"exercise_id": 12.9})"_json),
         exerciseOut(R"("12")")},
        {"exercise id as unreadable text", as<WorkoutExercise>(),
         with(exercise, R"({"exercise_id": "abc"})"_json), exerciseOut(R"("0")")},
        {"exercise id null", as<WorkoutExercise>(), with(exercise, R"({"exercise_id": null})"_json),
         fails("WorkoutExercise.exercise_id")},
        {"block name given", as<WorkoutExercise>(), with(exercise, R"({"block_name": "Warm-up"})"_json),
         exerciseOut(R"("12")", R"("Warm-up")")},
        {"block name null stays absent", as<WorkoutExercise>(),
         with(exercise, R"({"block_name": null})"_json), exerciseOut(R"("12")")},
        {"reps as text", as<WorkoutExercise>(), with(exercise, R"({"reps": "10"})"_json),
         fails("WorkoutExercise.reps")},
        {"is_amrap as 0", as<WorkoutExercise>(), with(exercise, R"({"is_amrap": 0})"_json),
         fails("WorkoutExercise.is_amrap")},
        {"exercise data null", as<WorkoutExercise>(), with(exercise, R"({"exercise_data": null})"_json),
         fails("ExerciseData.")},

        {"block without exercises", as<WorkoutBlock>(),
         R"({"block_name": "Main", "number_of_repetitions": 2})"_json,
         R"({"exercises":[],"block_name":"Main","number_of_repetitions":2,"block_description":""})"},
        {"block exercises under the field's name are not read", as<WorkoutBlock>(),
         nlohmann::json{
             {"block_name", "Main"}, {"number_of_repetitions", 2}, {"workout_exercises", {exercise}}},
         R"({"exercises":[],"block_name":"Main","number_of_repetitions":2,"block_description":""})"},
        {"block with exercises", as<WorkoutBlock>(),
         nlohmann::json{{"exercises", {exercise}},
                        {"block_name", "Main"},
                        {"number_of_repetitions", 2},
                        {"block_description", "Go"}},
         R"({"exercises":[)" + exerciseOut(R"("12")") +
             R"(],"block_name":"Main","number_of_repetitions":2,"block_description":"Go"})"},
        {"one bad exercise fails the block", as<WorkoutBlock>(),
         nlohmann::json{{"exercises", {exercise, without(exercise, "sets")}},
                        {"block_name", "Main"},
                        {"number_of_repetitions", 2}},
         fails("WorkoutExercise.sets")},
        {"block without block name", as<WorkoutBlock>(), R"({"number_of_repetitions": 2})"_json,
         fails("WorkoutBlock.block_name")},

        {"body without equipment labels", as<WorkoutTemplateBody>(), templateBody,
         R"({"workout_name":"Core","workout_blocks":[],"workout_duration":20,"workout_modality":"Strength",)"
         R"("workout_description":"d","workout_area_of_body":"Core","required_equipment_labels":[]})"},
        {"body with equipment labels", as<WorkoutTemplateBody>(),
         with(templateBody, R"({"required_equipment_labels": ["Mat", "Bands"]})"_json),
         R"({"workout_name":"Core","workout_blocks":[],"workout_duration":20,"workout_modality":"Strength",)"
         R"("workout_description":"d","workout_area_of_body":"Core","required_equipment_labels":["Mat","Bands"]})"},
        {"body with blocks null", as<WorkoutTemplateBody>(),
         with(templateBody, R"({"workout_blocks": null})"_json), fails("WorkoutTemplateBody.workout_blocks")},

        {"workout", as<Workout>(),
         nlohmann::json{{"id", 99},
                        {"workout_template_body", templateBody},
                        {"partner_id", 3},
                        {"created_at", "2024-01-05T10:00:00Z"},
                        {"updated_at", "2024-01-05T10:00:00.250+01:00"}},
         R"({"id":99,"workout_template_body":{"workout_name":"Core","workout_blocks":[],"workout_duration":20,)"
         R"("workout_modality":"Strength","workout_description":"d","workout_area_of_body":"Core",)"
         R"("required_equipment_labels":[]},"partner_id":3,"created_at":"2024-01-05T10:00:00.000Z",)"
         R"("updated_at":"2024-01-05T09:00:00.250Z"})"},
        {"workout with a date that is no date", as<Workout>(),
         nlohmann::json{{"id", 99},
                        {"workout_template_body", templateBody},
                        {"partner_id", 3},
                        {"created_at", "soon"},
                        {"updated_at", "2024-01-05T10:00:00Z"}},
         fails("Workout.created_at")},
        {"workout with a date as a number", as<Workout>(),
         nlohmann::json{{"id", 99},
                        {"workout_template_body", templateBody},
                        {"partner_id", 3},
                        {"created_at", "2024-01-05T10:00:00Z"},
                        {"updated_at", 1704448800}},
         fails("Workout.updated_at")},
        {"workout with a body that is no map", as<Workout>(),
         nlohmann::json{{"id", 99},
                        {"workout_template_body", "Core"},
                        {"partner_id", 3},
                        {"created_at", "2024-01-05T10:00:00Z"},
                        {"updated_at", "2024-01-05T10:00:00Z"}},
         fails("WorkoutTemplateBody.")},

        {"cue with exercise id as text", as<ExerciseCue>(),
         R"({"id": 1, "exercise_id": "3", "label": "Brace", "created_at": "2024-01-05T10:00:00Z",
             "updated_at": "2024-01-05T10:00:00Z"})"_json,
         fails("ExerciseCue.exercise_id")},
        {"cue without updated_at", as<ExerciseCue>(),
         R"({"id": 1, "exercise_id": 3, "label": "Brace", "created_at": "2024-01-05T10:00:00Z"})"_json,
         fails("ExerciseCue.updated_at")},

        {"equipment", as<Equipment>(), R"({"label": "Bands", "id": 3})"_json, R"({"id":3,"label":"Bands"})"},
        {"equipment with id as text", as<Equipment>(), R"({"id": "3", "label": "Bands"})"_json,
         fails("Equipment.id")},

        {"template with only required keys", as<WorkoutTemplate>(), workoutTemplate, workoutTemplateOut},
        {"template with link_to_image null", as<WorkoutTemplate>(),
         with(workoutTemplate, R"({"link_to_image": null, "tags": null})"_json), workoutTemplateOut},
        {"template with equipment ids as text", as<WorkoutTemplate>(),
         with(workoutTemplate, R"({"equipment_needed": [1, "2"]})"_json),
         fails("WorkoutTemplate.equipment_needed[1]")},

        {"category with only a name", as<WorkoutCategory>(), R"({"name": "Upper body"})"_json,
         R"({"name":"Upper body","tags":[],"workout_templates":[]})"},
        {"category with templates", as<WorkoutCategory>(),
         nlohmann::json{
             {"name", "Upper"}, {"tags", {"upper", "core"}}, {"workout_templates", {workoutTemplate}}},
         R"({"name":"Upper","tags":["upper","core"],"workout_templates":[)" + workoutTemplateOut + "]}"},
        {"category without name", as<WorkoutCategory>(), R"({"tags": ["upper"]})"_json,
         fails("WorkoutCategory.name")},

        {"template attributes", as<TemplateAttributes>(),
         R"({"Area_of_body": ["Core"], "Duration": [10, 20], "Modality": ["Strength", "Mobility"]})"_json,
         R"({"Modality":["Strength","Mobility"],"Duration":[10,20],"Area_of_body":["Core"]})"},
        {"template attributes in lower case", as<TemplateAttributes>(),
         R"({"area_of_body": ["Core"], "duration": [10], "modality": ["Strength"]})"_json,
         fails("TemplateAttributes.Modality")},
        {"template attributes with every word capitalised", as<TemplateAttributes>(),
         R"({"Area_Of_Body": ["Core"], "Duration": [10], "Modality": ["Strength"]})"_json,
         fails("TemplateAttributes.Area_of_body")},
        {"template attributes with a duration as text", as<TemplateAttributes>(),
         R"({"Area_of_body": [], "Duration": [10, "20"], "Modality": []})"_json,
         fails("TemplateAttributes.Duration[1]")},
    };
    // Adds one row per required key with just that key removed, and expects the error to name it.
    // A new required key of the record needs an entry in this list, or nothing checks that it is
    // required.
    for (const char* key : {"reps", "rest", "sets", "duration", "is_amrap", "is_timed", "exercise_id",
                            "exercise_type", "exercise_data"})
        rows.push_back({std::string("exercise without ") + key, as<WorkoutExercise>(), without(exercise, key),
                        fails(std::string("WorkoutExercise.") + key)});
    // Same check for the template body. required_equipment_labels is not in the list because its
    // absence is allowed.
    for (const char* key : {"workout_name", "workout_blocks", "workout_duration", "workout_modality",
                            "workout_description", "workout_area_of_body"})
        rows.push_back({std::string("body without ") + key, as<WorkoutTemplateBody>(),
                        without(templateBody, key), fails(std::string("WorkoutTemplateBody.") + key)});
    // Same check for the template; its remaining keys fall back to defaults and so do not belong
    // here.
    for (const char* key : {"id", "name", "num_exercises", "modality", "duration"})
        rows.push_back({std::string("template without ") + key, as<WorkoutTemplate>(),
                        without(workoutTemplate, key), fails(std::string("WorkoutTemplate.") + key)});

    // Runs after the loops above have added their rows, so the written rows and the generated ones
    // are judged alike.
    for (const auto& row : rows) {
        std::string actual;
        try {
            // dump() keeps the order in which the record wrote its keys, because the writer
            // returns ordered_json; with plain json the keys would come out sorted and a changed
            // order would go unnoticed.
            actual = row.readAndWrite(row.input).dump();
        } catch (const kelo::json::JsonShapeError& error) {
            // Only shape errors count as an outcome. Another exception type would leave the loop
            // and end the test.
            actual = failure(error);
        }
        // EXPECT and not ASSERT, so one broken row does not hide the results of the rows after it.
        EXPECT_EQ(actual, row.expected) << row.what;
    }
}

// Questions are only written here, not read back. The second answer has an id of -1 and an empty
// value, and both must come out unchanged.
TEST(WorkoutRecords, BuilderQuestionsWriteTheirDocumentedKeys) {
    const WorkoutQuestion question{
        .id = 1,
        .question = "Select the equipment available to you.",
        .answers = {{.id = 2, .questionId = 1, .description = "Mat", .value = "Mat", .selected = true},
                    {.id = -1, .questionId = 1, .description = "None", .value = ""}},
        .multipleChoice = true,
        .type = "Equipment",
        .icon = "assets/weight_icon.svg",
        .answersSelected = "Mat",
    };
    // `expanded` and the second answer's `selected` were not set above, yet they are written as
    // false: defaults are not left out of the output.
    EXPECT_EQ(toJson(question).dump(),
              R"({"id":1,"question":"Select the equipment available to you.","answers":[)"
              R"({"id":2,"question_id":1,"description":"Mat","value":"Mat","selected":true},)"
              R"({"id":-1,"question_id":1,"description":"None","value":"","selected":false}],)"
              R"("expanded":false,"multiple_choice":true,"type":"Equipment","icon":"assets/weight_icon.svg",)"
              R"("answers_selected":"Mat"})");
}

// Covers the value behaviour of the records: equality field by field, a hash that agrees with it,
// copies that change one field, and the printed form.
TEST(WorkoutRecords, EqualityHashCopyAndTextForm) {
    const auto first =
        WorkoutTemplate::fromJson(with(workoutTemplate, R"({"tags": ["upper", "core"]})"_json));
    const auto reordered =
        WorkoutTemplate::fromJson(with(workoutTemplate, R"({"tags": ["core", "upper"]})"_json));
    // The same tags in another order make a different template; lists are compared as sequences,
    // not as sets.
    EXPECT_NE(first, reordered);
    EXPECT_EQ(first, WorkoutTemplate::fromJson(with(workoutTemplate, R"({"tags": ["upper", "core"]})"_json)));

    // Three values go in and two remain, since copyWith without changes gives a value equal to
    // `reordered`. This needs equal values to have equal hashes; otherwise the set could keep
    // both.
    const std::unordered_set<WorkoutTemplate> templates{first, reordered, kelo::copyWith(reordered)};
    EXPECT_EQ(templates.size(), 2u);

    const auto workout = Workout::fromJson(nlohmann::json{{"id", 99},
                                                          {"workout_template_body", templateBody},
                                                          {"partner_id", 3},
                                                          {"created_at", "2024-01-05T10:00:00Z"},
                                                          {"updated_at", "2024-01-05T10:00:00Z"}});
    // The member pointer names the field to replace. The source stays as it was, which is why the
    // two can be compared below, where they differ by one second.
    const auto later = kelo::copyWith(workout, &Workout::updatedAt, *DateTime::parse("2024-01-05T10:00:01Z"));
    EXPECT_NE(workout, later);
    EXPECT_EQ(later.workoutTemplateBody, workout.workoutTemplateBody);
    // The third element went through toJson and fromJson. It has to equal `workout` again, dates
    // included, for the size to be 2.
    const std::unordered_set<Workout> workouts{workout, later, Workout::fromJson(toJson(workout))};
    EXPECT_EQ(workouts.size(), 2u);

    // `selected` is left at its default of false, so the copy below differs from the source in
    // that one field.
    const QuestionAnswer answer{.id = 0, .questionId = 0, .description = "10 min", .value = "10"};
    EXPECT_EQ(
        kelo::copyWith(answer, &QuestionAnswer::selected, true),
        (QuestionAnswer{.id = 0, .questionId = 0, .description = "10 min", .value = "10", .selected = true}));

    // The printed form uses the field names, not the JSON keys, and puts no quotes around text.
    EXPECT_EQ(toString(Equipment{3, "Bands"}), "Equipment(id: 3, label: Bands)");
    EXPECT_EQ(toString(WorkoutCategory{.name = "Upper", .tags = {"upper", "core"}}),
              "WorkoutCategory(name: Upper, tags: [upper, core], workoutTemplates: [])");
    // Only timingCues is set, so the two true values in the text are the defaults.
    EXPECT_EQ(toString(AudioSettings{.timingCues = false}),
              "AudioSettings(audioName: true, timingCues: false, formTips: true)");
    // A nested record is printed in full inside its parent. Empty text leaves nothing after the
    // colon, while the missing block name is printed as null, which keeps the two apart. The id is
    // a plain 12 here, without the quotes of its JSON form.
    EXPECT_EQ(
        toString(WorkoutExercise::fromJson(exercise)),
        "WorkoutExercise(reps: 10, rest: 30, sets: 3, duration: 45, isAmrap: false, isTimed: true, "
        "exerciseId: 12, exerciseType: strength, exerciseData: ExerciseData(id: 0, name: , isBilateral: "
        "false, "
        "tags: [], recommendedDuration: 0, exerciseVideoUrl: , exerciseImageUrl: , exerciseEquipment: [], "
        "exerciseCues: [], exerciseAudioCueUrl: , exerciseAudioNameUrl: ), blockName: null)");
    // The two dates differ only in the Z, and the printed form has to keep that difference:
    // createdAt ends in Z, updatedAt does not.
    EXPECT_EQ(toString(ExerciseCue{.id = 1,
                                   .exerciseId = 3,
                                   .label = "Brace",
                                   .createdAt = *DateTime::parse("2024-01-05T10:00:00Z"),
                                   .updatedAt = *DateTime::parse("2024-01-05T10:00:00")}),
              "ExerciseCue(id: 1, exerciseId: 3, label: Brace, createdAt: 2024-01-05T10:00:00.000Z, "
              "updatedAt: 2024-01-05T10:00:00.000)");
}

// The ids run 2, 1 on purpose: the labels follow the order of the list and are not sorted by id.
TEST(WorkoutRecords, ExerciseCuesGiveTheFormTipsInOrder) {
    const auto data = ExerciseData::fromJson(R"({"exercise_cues": [
        {"id": 2, "exercise_id": 3, "label": "Brace", "created_at": "2024-01-05", "updated_at": "2024-01-05"},
        {"id": 1, "exercise_id": 3, "label": "Breathe", "created_at": "2024-01-05", "updated_at": "2024-01-05"}]})"_json);
    EXPECT_EQ(getExerciseCues(data), (std::vector<std::string>{"Brace", "Breathe"}));
    // Data without cues gives an empty list, so callers need no special case for it.
    EXPECT_TRUE(getExerciseCues(ExerciseData{}).empty());
}

} // namespace
