/*
 * Checks how the API records are read from JSON, written back, compared, hashed and printed as
 * text. The table tests pair an input with a type-erased reader and writer from as(); expectRows()
 * sends each row through outcome(), which turns either the written JSON or the reported failure
 * into one string to compare. with() and without() derive inputs from a minimal valid record, so a
 * row shows just the key it is about. Separate assertions cover what a JSON round trip cannot
 * show: equality, hashing, enum numbers and the text form.
 */
#include "kelo_api/models/assessments/assessment.h"
#include "kelo_api/models/assessments/assessments_dimensions.h"
#include "kelo_api/models/assessments/user_assessment_value.h"
#include "kelo_api/models/events/user_event.h"
#include "kelo_api/models/json.h"
#include "kelo_api/models/prescriptions/body_segment_exercise.h"
#include "kelo_api/models/prescriptions/prescribed_exercise.h"
#include "kelo_api/models/record.h"
#include "kelo_api/models/relief/info_page.h"
#include "kelo_api/models/relief/relief_response.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

namespace kelo::api {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of the
// records it prints. With it a failed EXPECT_EQ on a record shows field names and values instead
// of raw bytes.
template <class T>
requires requires(const T& value) {
    // This only asks that the call compiles. Types without a toString drop out of the overload set
    // and keep GoogleTest's default printing instead of causing a compile error.
    toString(value);
}
// The result is streamed as it stands, so a failure message shows the same text that the text form
// tests below pin.
void PrintTo(const T& value, std::ostream* out) {
    *out << toString(value);
}

} // namespace kelo::api

namespace {

using namespace kelo::api;
using nlohmann::json_literals::operator""_json;

// A row reads `input` as one record and writes it back; the outcome is the written JSON
// text (key order included) or the record and key the read failed at.
struct Row {
    // Label added to the failure message; without it a failing row could be told apart only by its
    // JSON.
    std::string what;
    // Holds the record type behind one signature, which lets rows for different records share a
    // vector.
    std::function<nlohmann::ordered_json(const nlohmann::json&)> readAndWrite;
    // A plain json object sorts its keys, so the order in which a row's input is typed has no
    // effect on the result.
    nlohmann::json input;
    // Compared character by character with a compact dump(), so JSON here must have no spaces
    // between tokens and must list its keys in the order toJson writes them.
    std::string expected;
};

// Any T with a static fromJson and a matching toJson works here. T has to be named at the call,
// because nothing in the arguments lets the compiler deduce it.
template <class T>
std::function<nlohmann::ordered_json(const nlohmann::json&)> as() {
    // Reading comes first, so a shape error leaves the lambda before anything is written and
    // reaches the catch in outcome().
    return [](const nlohmann::json& input) { return toJson(T::fromJson(input)); };
}

// Folds success and failure into one string, so a single equality check covers both kinds of row.
// A row that should fail but is read shows the JSON it produced, and a row that should be read but
// fails shows where it stopped.
std::string outcome(const Row& row) {
    // Only JsonShapeError is turned into text. Another exception type, such as one thrown by the
    // JSON library itself, leaves expectRows() and fails the test without running the remaining
    // rows.
    try {
        // dump() without an indent gives one compact line, and ordered_json keeps the keys in the
        // order they were inserted, which makes key order part of the check.
        return row.readAndWrite(row.input).dump();
    } catch (const kelo::json::JsonShapeError& error) {
        // The record is the innermost one that failed, not the one the row asked for: an answer
        // without its value inside an assessment gives "fails at AvailableAssessmentValue.value".
        // A bad list element carries its index in the key, as in "cues[1]", and input that is no
        // object has an empty key, so the text ends in a dot.
        return "fails at " + error.record + "." + error.key;
    }
}

// Shared by the three table tests, so records from different headers are held to the same
// comparison.
void expectRows(const std::vector<Row>& rows) {
    // EXPECT_EQ rather than ASSERT_EQ lets the loop go on after a mismatch, so one run reports all
    // the rows that differ.
    for (const auto& row : rows)
        EXPECT_EQ(outcome(row), row.expected) << row.what;
}

// Takes the object by value, so the shared minimal records stay unchanged for later rows.
nlohmann::json with(nlohmann::json object, const nlohmann::json& changes) {
    // The merge is shallow: a given key replaces the whole old value, lists included. A null is
    // stored as null and does not remove the key, which is what the rows about keys sent as null
    // depend on.
    for (const auto& [key, value] : changes.items())
        object[key] = value;
    // The result can hold keys the minimal record lacks, as in the row that adds has_user_data.
    return object;
}

// Differs from with() and a null value: here the key is gone altogether, the other way a sender
// can leave a value out.
nlohmann::json without(nlohmann::json object, const std::string& key) {
    // Erasing a key that is not there does nothing, so a misspelled key would leave the record
    // valid and the row would fail with written JSON where a failure was expected.
    object.erase(key);
    return object;
}

// Must build the same text as the catch branch in outcome(); changing the prefix in one place only
// breaks the rows that expect a failure.
std::string fails(const std::string& recordAndKey) {
    return "fails at " + recordAndKey;
}

// Holds just the keys Assessment cannot be read without, plus one answer that is minimal in the
// same way. Adding an optional key here would stop the first row from proving its default.
const nlohmann::json minimalAssessment = R"({
    "id": 12, "partner_id": 3, "label": "Squat", "assessment_type": "Drop-down",
    "cues": ["Feet apart"], "description": "How deep?",
    "available_assessment_values": [
        {"id": 1, "description": "Deep", "assessment_id": 12, "value": "3"}
    ],
    "is_bilateral": false
})"_json;

// What minimalAssessment turns into. Absent keys are written out rather than skipped: texts become
// "", sub_assessment_order becomes 0, and the three optional ids become null. The nested answer
// gains an empty assessment_value_image in the same way.
const std::string minimalAssessmentOut =
    R"({"id":12,"partner_id":3,"label":"Squat","assessment_thumbnail":"","assessment_video":"",)"
    R"("assessment_type":"Drop-down","assessment_series_id":null,"assessment_category_id":null,)"
    R"("cues":["Feet apart"],"description":"How deep?","available_assessment_values":[{"id":1,)"
    R"("description":"Deep","assessment_id":12,"value":"3","assessment_value_image":""}],)"
    R"("is_bilateral":false,"assessment_question":"","answering_directions":"",)"
    R"("sub_assessment_order":0,"primary_assessment_id":null})";

// The minimal output with some keys changed in place, so key order stays the documented one.
std::string minimalAssessmentOutWith(const nlohmann::ordered_json& changes) {
    // Parsed as ordered_json because plain json would sort the keys and the dump could no longer
    // match toJson's order.
    auto expected = nlohmann::ordered_json::parse(minimalAssessmentOut);
    // Assigning to an existing key keeps its position, while a new key would be added at the end.
    // Callers build the changes with _json, so an object nested in them would arrive with sorted
    // keys; the present ones hold only plain values and empty lists.
    for (const auto& [key, value] : changes.items())
        expected[key] = value;
    // Dumped with the same compact settings as outcome(), so the two strings differ only where the
    // records do.
    return expected.dump();
}

// Pins three kinds of key. Required keys fail when absent, defaulted keys turn absence or null
// into "" or 0, and nullable ids stay null. A wrong type fails in each kind:
// "sub_assessment_order": 1.5 is rejected, not rounded or defaulted. Numbers are strict too, so
// 12.0 is no valid id although it is whole.
TEST(AssessmentWireRecords, ReadAndWriteByTheirKeyRules) {
    // Not const, because the two loops after the table append the rows for absent required keys.
    std::vector<Row> rows = {
        {"only required keys: defaults and nulls fill in", as<Assessment>(), minimalAssessment,
         minimalAssessmentOut},
        {"defaulted keys sent as null", as<Assessment>(),
         with(minimalAssessment, R"({"assessment_thumbnail": null, "assessment_video": null,
              "assessment_question": null, "answering_directions": null, "sub_assessment_order": null,
              "assessment_series_id": null})"_json),
         minimalAssessmentOut},
        {"every optional key given", as<Assessment>(),
         with(minimalAssessment, R"({"assessment_thumbnail": "t.png", "assessment_video": "v.mp4",
              "assessment_series_id": 4, "assessment_category_id": 5, "assessment_question": "Q?",
              "answering_directions": "Pick one", "sub_assessment_order": 2, "primary_assessment_id": 9})"_json),
         minimalAssessmentOutWith(R"({"assessment_thumbnail": "t.png", "assessment_video": "v.mp4",
              "assessment_series_id": 4, "assessment_category_id": 5, "assessment_question": "Q?",
              "answering_directions": "Pick one", "sub_assessment_order": 2, "primary_assessment_id": 9})"_json)},
        {"has_user_data on the wire is not read", as<Assessment>(),
         with(minimalAssessment, R"({"has_user_data": true})"_json), minimalAssessmentOut},
        {"empty lists are allowed", as<Assessment>(),
         with(minimalAssessment, R"({"cues": [], "available_assessment_values": []})"_json),
         minimalAssessmentOutWith(R"({"cues": [], "available_assessment_values": []})"_json)},
        {"Video-Slider", as<Assessment>(),
         with(minimalAssessment, R"({"assessment_type": "Video-Slider"})"_json),
         minimalAssessmentOutWith(R"({"assessment_type": "Video-Slider"})"_json)},
        {"Multiple Choice", as<Assessment>(),
         with(minimalAssessment, R"({"assessment_type": "Multiple Choice"})"_json),
         minimalAssessmentOutWith(R"({"assessment_type": "Multiple Choice"})"_json)},
        {"Discrete slider", as<Assessment>(),
         with(minimalAssessment, R"({"assessment_type": "Discrete slider"})"_json),
         minimalAssessmentOutWith(R"({"assessment_type": "Discrete slider"})"_json)},
        {"Dropdown is not Drop-down", as<Assessment>(),
         with(minimalAssessment, R"({"assessment_type": "Dropdown"})"_json),
         fails("Assessment.assessment_type")},
        {"type text in another case", as<Assessment>(),
         with(minimalAssessment, R"({"assessment_type": "discrete slider"})"_json),
         fails("Assessment.assessment_type")},
        {"type as its index", as<Assessment>(), with(minimalAssessment, R"({"assessment_type": 0})"_json),
         fails("Assessment.assessment_type")},
        {"description null", as<Assessment>(), with(minimalAssessment, R"({"description": null})"_json),
         fails("Assessment.description")},
        {"id as a float", as<Assessment>(), with(minimalAssessment, R"({"id": 12.0})"_json),
         fails("Assessment.id")},
        {"id as text", as<Assessment>(), with(minimalAssessment, R"({"id": "12"})"_json),
         fails("Assessment.id")},
        {"is_bilateral as 0", as<Assessment>(), with(minimalAssessment, R"({"is_bilateral": 0})"_json),
         fails("Assessment.is_bilateral")},
        {"a cue that is no text", as<Assessment>(), with(minimalAssessment, R"({"cues": ["a", 1]})"_json),
         fails("Assessment.cues[1]")},
        {"optional id as text", as<Assessment>(),
         with(minimalAssessment, R"({"assessment_series_id": "4"})"_json),
         fails("Assessment.assessment_series_id")},
        {"defaulted order as a float", as<Assessment>(),
         with(minimalAssessment, R"({"sub_assessment_order": 1.5})"_json),
         fails("Assessment.sub_assessment_order")},
        {"one bad answer fails the assessment", as<Assessment>(),
         with(
             minimalAssessment,
             R"({"available_assessment_values": [{"id": 1, "description": "d", "assessment_id": 12}]})"_json),
         fails("AvailableAssessmentValue.value")},
        {"not an object", as<Assessment>(), R"([])"_json, fails("Assessment.")},

        {"user value with one value", as<UserAssessmentValue>(),
         R"({"id": 1, "user_id": "u1", "kelo_user_id": 2, "partner_id": 3, "assessment_id": 12, "value": "4"})"_json,
         R"({"id":1,"user_id":"u1","kelo_user_id":2,"partner_id":3,"assessment_id":12,"value":"4",)"
         R"("left_value":null,"right_value":null})"},
        {"user value per side with value null", as<UserAssessmentValue>(),
         R"({"id": 1, "user_id": "u1", "kelo_user_id": 2, "partner_id": 3, "assessment_id": 12,
             "value": null, "left_value": "2", "right_value": "3"})"_json,
         R"({"id":1,"user_id":"u1","kelo_user_id":2,"partner_id":3,"assessment_id":12,"value":null,)"
         R"("left_value":"2","right_value":"3"})"},
        {"user id as a number", as<UserAssessmentValue>(),
         R"({"id": 1, "user_id": 7, "kelo_user_id": 2, "partner_id": 3, "assessment_id": 12})"_json,
         fails("UserAssessmentValue.user_id")},
        {"side value as a number", as<UserAssessmentValue>(),
         R"({"id": 1, "user_id": "u", "kelo_user_id": 2, "partner_id": 3, "assessment_id": 12,
             "left_value": 2})"_json,
         fails("UserAssessmentValue.left_value")},

        {"serie without order", as<AssessmentSerie>(),
         R"({"id": 1, "name": "Hips", "description": "d", "thumbnail_url": "t"})"_json,
         R"({"id":1,"name":"Hips","order":0,"description":"d","thumbnail_url":"t"})"},
        {"serie without thumbnail", as<AssessmentSerie>(),
         R"({"id": 1, "name": "Hips", "description": "d"})"_json, fails("AssessmentSerie.thumbnail_url")},
        {"category keeps its series in the order sent", as<AssessmentCategory>(),
         R"({"id": 2, "name": "Lower", "order": 5, "assessment_series": [
             {"id": 9, "name": "B", "order": 2, "description": "", "thumbnail_url": ""},
             {"id": 8, "name": "A", "order": 1, "description": "", "thumbnail_url": ""}]})"_json,
         R"({"id":2,"name":"Lower","order":5,"assessment_series":[)"
         R"({"id":9,"name":"B","order":2,"description":"","thumbnail_url":""},)"
         R"({"id":8,"name":"A","order":1,"description":"","thumbnail_url":""}]})"},
        {"category without series", as<AssessmentCategory>(), R"({"id": 2, "name": "Lower"})"_json,
         fails("AssessmentCategory.assessment_series")},
        {"dimensions", as<AssessmentsDimensions>(),
         R"({"assessment_categories": [{"id": 2, "name": "Lower", "assessment_series": []}],
             "assessment_series": []})"_json,
         R"({"assessment_series":[],"assessment_categories":[{"id":2,"name":"Lower","order":0,"assessment_series":[]}]})"},
        {"dimensions without categories", as<AssessmentsDimensions>(), R"({"assessment_series": []})"_json,
         fails("AssessmentsDimensions.assessment_categories")},
    };
    // One row for each required key, with the others left in place, so the reported key can only
    // be the removed one. For "label" the row is named "without label" and expects "fails at
    // Assessment.label". A key that becomes optional has to leave this list.
    for (const char* key : {"id", "partner_id", "label", "assessment_type", "cues", "description",
                            "available_assessment_values", "is_bilateral"})
        rows.push_back({std::string("without ") + key, as<Assessment>(), without(minimalAssessment, key),
                        fails(std::string("Assessment.") + key)});
    // Reads the answer as a record of its own, taken from the minimal assessment's list. The const
    // operator[] needs both the key and element 0 to exist, so that list must keep at least one
    // answer.
    for (const char* key : {"id", "description", "assessment_id", "value"})
        rows.push_back({std::string("answer without ") + key, as<AvailableAssessmentValue>(),
                        without(minimalAssessment["available_assessment_values"][0], key),
                        fails(std::string("AvailableAssessmentValue.") + key)});
    // Runs last, after both loops have added their rows.
    expectRows(rows);
}

// Covers what the wire rows cannot reach: the numbers behind the enum, a field that is not
// written, hashing and the printed form.
TEST(AssessmentWireRecords, TypeOrderEqualityAndTextForm) {
    // Pins the numeric order apart from the wire text. The numbers are not accepted on the wire,
    // as the row that sends the type as 0 shows, so reordering the enum would pass the rows and
    // fail only here.
    EXPECT_EQ(static_cast<int>(AssessmentType::dropdown), 0);
    EXPECT_EQ(static_cast<int>(AssessmentType::videoSlider), 1);
    EXPECT_EQ(static_cast<int>(AssessmentType::multipleChoice), 2);
    EXPECT_EQ(static_cast<int>(AssessmentType::discreteSlider), 3);

    // const, so the comparisons below can rely on copyWith() leaving its source as it was.
    const auto assessment = Assessment::fromJson(minimalAssessment);
    // The minimal input says nothing about user data, and the row that sends has_user_data as true
    // shows that the key is ignored; a record fresh from JSON therefore starts with false.
    EXPECT_FALSE(assessment.hasUserData);
    // copyWith() takes a member pointer and a new value and returns a changed copy.
    const auto withUserData = kelo::copyWith(assessment, &Assessment::hasUserData, true);
    // Equality includes the flag, so two assessments can differ while their JSON is identical.
    // Comparing JSON is no substitute for comparing records.
    EXPECT_NE(assessment, withUserData);
    EXPECT_EQ(toJson(assessment), toJson(withUserData)); // hasUserData never goes on the wire
    // Setting the flag back gives an equal record, so copyWith() changed nothing else that
    // equality looks at.
    EXPECT_EQ(kelo::copyWith(withUserData, &Assessment::hasUserData, false), assessment);

    // Assessments key provider families.
    const std::unordered_set<Assessment> keys{assessment, Assessment::fromJson(minimalAssessment),
                                              withUserData};
    // Three records go in and two stay: the two read from the same JSON collapse into one, and the
    // one with the flag set remains separate. This needs a hash that agrees with equality; if
    // equal records hashed differently, the set could hold three.
    EXPECT_EQ(keys.size(), 2u);

    // An absent optional prints as null, and texts print without quotes, so leftValue shows as 2
    // although it holds a string.
    EXPECT_EQ(
        toString(UserAssessmentValue::fromJson(
            R"({"id": 1, "user_id": "u1", "kelo_user_id": 2, "partner_id": 3, "assessment_id": 12,
                      "left_value": "2", "right_value": "3"})"_json)),
        "UserAssessmentValue(id: 1, userId: u1, keloUserId: 2, partnerId: 3, assessmentId: 12, value: null, "
        "leftValue: 2, rightValue: 3)");
    // The nested serie sets only its id, so this also pins the defaults of a serie built in code:
    // order 0 and empty texts, which print as nothing after the colon.
    EXPECT_EQ(
        toString(AssessmentCategory{.id = 2, .name = "Lower", .order = 0, .assessmentSeries = {{.id = 9}}}),
        "AssessmentCategory(id: 2, name: Lower, order: 0, assessmentSeries: [AssessmentSerie(id: 9, name: , "
        "order: 0, description: , thumbnailUrl: )])");
    // The text form shows hasUserData although the JSON leaves it out, so a failed comparison can
    // reveal a difference in that flag. The enum prints with its type name, not with its wire text
    // "Drop-down".
    EXPECT_EQ(
        toString(assessment),
        "Assessment(id: 12, partnerId: 3, label: Squat, assessmentThumbnail: , assessmentVideo: , "
        "assessmentType: AssessmentType.dropdown, assessmentSeriesId: null, assessmentCategoryId: null, "
        "cues: [Feet apart], description: How deep?, availableAssessmentValues: [AvailableAssessmentValue("
        "id: 1, description: Deep, assessmentId: 12, value: 3, assessmentValueImage: )], isBilateral: false, "
        "hasUserData: false, assessmentQuestion: , answeringDirections: , subAssessmentOrder: 0, "
        "primaryAssessmentId: null)");
}

// As with minimalAssessment, only required keys are present. The cue list is not empty, so the
// nested record is read and written too.
const nlohmann::json minimalExercise = R"({
    "id": 40, "name": "Bridge", "is_bilateral": true,
    "exercise_cues": [{"id": 1, "exercise_id": 40, "label": "Squeeze"}]
})"_json;

// The absent duration comes out as 0 and the four media keys as "", all placed before the cue list
// because toJson fixes the order, not the input.
const std::string minimalExerciseOut =
    R"({"id":40,"name":"Bridge","is_bilateral":true,"recommended_duration":0,"exercise_video":"",)"
    R"("exercise_image":"","exercise_audio_cue":"","exercise_audio_name":"",)"
    R"("exercise_cues":[{"id":1,"exercise_id":40,"label":"Squeeze"}]})";

// Applies the same key rules to exercises, body segments, info pages and relief answers. In a
// relief answer both keys may be absent or null, but a page that is present must be complete and
// of a known type: "Video" fails the whole answer instead of yielding a null page.
TEST(PrescriptionAndReliefWireRecords, ReadAndWriteByTheirKeyRules) {
    // The key "prescribed_execises" is the spelling the wire uses; the properly spelled one is
    // refused, so correcting it here or in the record breaks reading. In the row built with
    // braces, the two exercises form a JSON array because they are not pairs that start with a
    // string.
    std::vector<Row> rows = {
        {"exercise without duration and media", as<PrescribedExercise>(), minimalExercise,
         minimalExerciseOut},
        {"exercise with duration and media", as<PrescribedExercise>(),
         with(minimalExercise, R"({"recommended_duration": 30, "exercise_video": "v", "exercise_image": "i",
              "exercise_audio_cue": "c", "exercise_audio_name": "n"})"_json),
         R"({"id":40,"name":"Bridge","is_bilateral":true,"recommended_duration":30,"exercise_video":"v",)"
         R"("exercise_image":"i","exercise_audio_cue":"c","exercise_audio_name":"n",)"
         R"("exercise_cues":[{"id":1,"exercise_id":40,"label":"Squeeze"}]})"},
        {"defaulted media sent as null", as<PrescribedExercise>(),
         with(minimalExercise, R"({"recommended_duration": null, "exercise_video": null})"_json),
         minimalExerciseOut},
        {"duration as a float", as<PrescribedExercise>(),
         with(minimalExercise, R"({"recommended_duration": 30.5})"_json),
         fails("PrescribedExercise.recommended_duration")},
        {"exercise without cues", as<PrescribedExercise>(), without(minimalExercise, "exercise_cues"),
         fails("PrescribedExercise.exercise_cues")},
        {"cue without label", as<PrescribedExercise>(),
         with(minimalExercise, R"({"exercise_cues": [{"id": 1, "exercise_id": 40}]})"_json),
         fails("ExerciseCue.label")},
        {"cue with exercise id as text", as<ExerciseCue>(),
         R"({"id": 1, "exercise_id": "40", "label": "x"})"_json, fails("ExerciseCue.exercise_id")},

        {"body segment under the wire's spelling", as<BodySegmentExercise>(),
         R"({"body_segment_id": 3, "status": "RED", "label": "Hips", "prescribed_execises": []})"_json,
         R"({"body_segment_id":3,"status":"RED","label":"Hips","prescribed_execises":[]})"},
        {"body segment under the correct spelling", as<BodySegmentExercise>(),
         R"({"body_segment_id": 3, "status": "RED", "label": "Hips", "prescribed_exercises": []})"_json,
         fails("BodySegmentExercise.prescribed_execises")},
        {"one bad exercise fails the segment", as<BodySegmentExercise>(),
         nlohmann::json{{"body_segment_id", 3},
                        {"status", "RED"},
                        {"label", "Hips"},
                        {"prescribed_execises", {minimalExercise, without(minimalExercise, "name")}}},
         fails("PrescribedExercise.name")},

        {"info page with only an id", as<InfoPage>(), R"({"id": 5, "header_text": null})"_json,
         R"({"id":5,"header_text":"","body_text":"","button_label":"","image_url":""})"},
        {"info page without id", as<InfoPage>(), R"({"header_text": "Hi"})"_json, fails("InfoPage.id")},
        {"info page with a numeric text", as<InfoPage>(), R"({"id": 5, "body_text": 5})"_json,
         fails("InfoPage.body_text")},

        {"assessment page in a relief answer", as<ReliefResponse>(),
         R"({"node_id": 1, "page": {"type": "Assessment", "id": 2}})"_json,
         R"({"node_id":1,"page":{"type":"Assessment","id":2}})"},
        {"prescription page", as<Page>(), R"({"id": 2, "type": "Prescription"})"_json,
         R"({"type":"Prescription","id":2})"},
        {"infographic page", as<Page>(), R"({"type": "Infographic", "id": 2})"_json,
         R"({"type":"Infographic","id":2})"},
        {"info page page", as<Page>(), R"({"type": "InfoPage", "id": 2})"_json,
         R"({"type":"InfoPage","id":2})"},
        {"video page fails the whole answer", as<ReliefResponse>(),
         R"({"node_id": 1, "page": {"type": "Video", "id": 2}})"_json, fails("Page.type")},
        {"page without type", as<Page>(), R"({"id": 2})"_json, fails("Page.type")},
        {"page with id as text", as<Page>(), R"({"type": "InfoPage", "id": "2"})"_json, fails("Page.id")},
        {"node with page null", as<ReliefResponse>(), R"({"node_id": 5, "page": null})"_json,
         R"({"node_id":5,"page":null})"},
        {"node null and no page", as<ReliefResponse>(), R"({"node_id": null})"_json,
         R"({"node_id":null,"page":null})"},
        {"node id as text", as<ReliefResponse>(), R"({"node_id": "5"})"_json,
         fails("ReliefResponse.node_id")},
        {"page that is no object", as<ReliefResponse>(), R"({"page": "InfoPage"})"_json, fails("Page.")},
    };
    // Only these three: exercise_cues is required as well but has its own row above, and the
    // duration and media keys have defaults.
    for (const char* key : {"id", "name", "is_bilateral"})
        rows.push_back({std::string("exercise without ") + key, as<PrescribedExercise>(),
                        without(minimalExercise, key), fails(std::string("PrescribedExercise.") + key)});
    // One call covers several record types, since each row brings its own reader.
    expectRows(rows);
}

// Equality looks inside the cue list, and an empty relief answer prints both of its fields as
// null.
TEST(PrescriptionAndReliefWireRecords, EqualityAndTextForm) {
    const auto exercise = PrescribedExercise::fromJson(minimalExercise);
    EXPECT_EQ(exercise, PrescribedExercise::fromJson(minimalExercise));
    // Only the cues differ here, so the check fails if equality leaves the list out.
    EXPECT_NE(exercise,
              kelo::copyWith(exercise, &PrescribedExercise::exerciseCues, std::vector<ExerciseCue>{}));
    // A page that is present prints as a nested record, with the enum's own name rather than the
    // wire text "InfoPage".
    EXPECT_EQ(toString(ReliefResponse{.nodeId = 5, .page = Page{PageType::infoPage, 7}}),
              "ReliefResponse(nodeId: 5, page: Page(type: PageType.infoPage, id: 7))");
    EXPECT_EQ(toString(ReliefResponse{}), "ReliefResponse(nodeId: null, page: null)");
}

// Two rules meet here: unset optional keys are written as null instead of being left out, and
// properties takes no part in equality.
TEST(EventWireRecord, WritesAllFiveKeysAndComparesWithoutProperties) {
    const UserEvent started{.userId = "u1", .name = "workout_started"};
    // Built in code rather than read from JSON, so the null keys come from the record's own
    // defaults.
    EXPECT_EQ(toJson(started).dump(),
              R"({"user_id":"u1","name":"workout_started","ref_type":null,"ref_id":null,"properties":null})");

    // properties may be any JSON object and passes through unchanged, as {"a":[1]} does, but a
    // list is refused. ref_id is text, so the number 7 fails where "7" is read.
    const std::vector<Row> rows = {
        {"module's own event", as<UserEvent>(), R"({"user_id": "u1", "name": "assessment_started"})"_json,
         R"({"user_id":"u1","name":"assessment_started","ref_type":null,"ref_id":null,"properties":null})"},
        {"every key set", as<UserEvent>(),
         R"({"user_id": "u1", "name": "n", "ref_type": "workout", "ref_id": "7", "properties": {"a": [1]}})"_json,
         R"({"user_id":"u1","name":"n","ref_type":"workout","ref_id":"7","properties":{"a":[1]}})"},
        {"without name", as<UserEvent>(), R"({"user_id": "u1"})"_json, fails("UserEvent.name")},
        {"ref id as a number", as<UserEvent>(), R"({"user_id": "u1", "name": "n", "ref_id": 7})"_json,
         fails("UserEvent.ref_id")},
        {"properties that are no object", as<UserEvent>(),
         R"({"user_id": "u1", "name": "n", "properties": [1]})"_json, fails("UserEvent.properties")},
    };
    expectRows(rows);

    // The double braces make an object with one pair, {"k":1}, which is the form properties
    // accepts.
    const auto withProperties =
        kelo::copyWith(started, &UserEvent::properties, nlohmann::ordered_json{{"k", 1}});
    // The two events differ in properties alone and still compare equal, so a test that must check
    // properties has to look at the JSON or the text form.
    EXPECT_EQ(started, withProperties);
    // Together with the next check this shows that equality is not simply loose: refId and name
    // both count.
    EXPECT_NE(started, kelo::copyWith(started, &UserEvent::refId, std::optional<std::string>("7")));
    EXPECT_NE(started, kelo::copyWith(started, &UserEvent::name, "workout_completed"));
    // The text form includes properties, written as compact JSON, although equality skips them.
    EXPECT_EQ(
        toString(withProperties),
        R"(UserEvent(userId: u1, name: workout_started, refType: null, refId: null, properties: {"k":1}))");
}

} // namespace
