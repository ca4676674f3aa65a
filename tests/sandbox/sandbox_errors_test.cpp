/*
 * Checks how the sandbox server turns requests down: 401 for a key that does not match exactly,
 * 404 for unknown ids, paths and media files, 405 for a wrong method, 400 for bad bodies or
 * queries. The server cases run on the fixture, which starts a fresh server for each test, and go
 * through its client, or through a bare one where the headers or the raw path are the point. A
 * shared helper reads the refusal text from either answer style. The last case calls the media
 * lookup directly on a temporary folder tree.
 */
#include "kelo_sandbox/media_files.h"
#include "sandbox/sandbox_fixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kelo::sandbox::testing::kTestKey;
using kelo::sandbox::testing::SandboxTest;
using nlohmann::json;

// Adds a client that sends no key by itself and a reader of refusals.
class SandboxErrorsTest : public SandboxTest {
protected:
    // An answer from a client with no default headers: what each case sends is explicit.
    httplib::Result bare(const std::string& method, const std::string& target,
                         const httplib::Headers& headers, const std::string& body = {}) {
        httplib::Client plain("127.0.0.1", server->port());
        // The target must go out as written, because the media cases depend on %2e%2e, %00 or a
        // backslash reaching the server unchanged.
        plain.set_url_encode(false);
        if (method == "POST")
            return plain.Post(target.c_str(), headers, body, "application/json");
        if (method == "DELETE")
            return plain.Delete(target.c_str(), headers);
        // Any method name other than POST and DELETE is sent as a GET, and the body is used for
        // POST alone.
        return plain.Get(target.c_str(), headers);
    }

    // The refusal text of an answer in either style; fails when the answer is no refusal.
    static std::string refusal(const httplib::Result& response) {
        // The caller must have checked that a response arrived, since it is dereferenced here. A
        // body that is no JSON throws, which gtest reports as a failure.
        const json answer = json::parse(response->body);
        if (answer.contains("success")) {
            EXPECT_EQ(answer.at("success"), false);
            return answer.at("error_message").get<std::string>();
        }
        // at() throws when the key is absent, so an ordinary answer fails the test instead of
        // giving an empty text.
        return answer.at("error").get<std::string>();
    }
};

TEST_F(SandboxErrorsTest, TheApiKeyIsCheckedInEitherSpellingOfTheHeader) {
    struct Row {
        std::string what;
        httplib::Headers headers;
        int status;
    };
    // Header names compare without regard to case, while the scheme, the single blank and the key
    // must match exactly. With the key test-key, the cut row sends est-key and the longer one
    // test-keyx, so a check that looked for one text inside the other would fail here.
    const std::vector<Row> rows = {
        {"no header", {}, 401},
        {"wrong key", {{"Authorization", "Apikey not-the-key"}}, 401},
        {"key without its scheme", {{"Authorization", kTestKey}}, 401},
        {"another scheme", {{"Authorization", "Bearer " + kTestKey}}, 401},
        {"scheme in other letters", {{"Authorization", "apikey " + kTestKey}}, 401},
        {"two blanks", {{"Authorization", "Apikey  " + kTestKey}}, 401},
        {"key with more after it", {{"Authorization", "Apikey " + kTestKey + "x"}}, 401},
        {"key cut short", {{"Authorization", "Apikey " + kTestKey.substr(1)}}, 401},
        {"first client's spelling", {{"Authorization", "Apikey " + kTestKey}}, 200},
        {"second client's spelling", {{"authorization", "Apikey " + kTestKey}}, 200},
    };
    for (const auto& row : rows) {
        for (const std::string target : {"/api/v1/assessments", "/api/v1/exercises/equipment"}) {
            const auto response = bare("GET", target, row.headers);
            ASSERT_TRUE(response) << row.what;
            EXPECT_EQ(response->status, row.status) << row.what << " " << target;
            if (row.status == 401) {
                EXPECT_FALSE(refusal(response).empty()) << row.what;
                // Several refused rows carry the whole key, for example Bearer test-key, so an
                // error text that quoted the header would be caught.
                EXPECT_EQ(response->body.find(kTestKey), std::string::npos) << "the key must not be echoed";
            }
        }
    }
}

TEST_F(SandboxErrorsTest, MediaNeedsNoKeyBecausePlayersSendNone) {
    // The fixture's own client adds the key to its requests, which would hide a key check on
    // media.
    const auto response = bare("GET", "/media/exercises/cat_cow.mp4", {});
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
}

TEST_F(SandboxErrorsTest, UnknownIdsAndPathsAnswer404InTheirClientsStyle) {
    // The long row of nines exceeds what 64 bits can hold, about 1.8e19, and must still end as a
    // 404 like abc or 999. The template row carries user_id because without it the same route
    // answers 400, as the query cases below show.
    const std::vector<std::string> targets = {
        "/api/v1/assessments/999",
        "/api/v1/assessments/abc",
        "/api/v1/assessments/99999999999999999999",
        "/api/v1/assessments/1/extra",
        "/api/v1/partner_exercises/4040",
        "/api/v1/info_pages/77",
        "/api/v1/workout_templates/999/generate_workout?user_id=u",
        "/api/v1/no_such_thing",
        "/api/v2/assessments",
        "/favicon.ico",
        "/_sandbox/nothing",
    };
    for (const auto& target : targets) {
        const auto response = client->Get(target.c_str());
        ASSERT_TRUE(response) << target;
        EXPECT_EQ(response->status, 404) << target;
        EXPECT_FALSE(refusal(response).empty()) << target;
    }
    // The second client reads only the envelope, so its 404 carries one.
    const auto envelope =
        json::parse(client->Get("/api/v1/workout_templates/999/generate_workout?user_id=u")->body);
    EXPECT_EQ(envelope.at("success"), false);
}

TEST_F(SandboxErrorsTest, AKnownPathWithTheWrongMethodIs405) {
    // The POST further down carries valid JSON, so its 405 comes from the method and not from the
    // body.
    const auto response = client->Delete("/api/v1/assessments");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 405);
    EXPECT_EQ(client->Post("/api/v1/sdk_configuration", "{}", "application/json")->status, 405);
}

TEST_F(SandboxErrorsTest, BadBodiesAnswer400WithAJsonError) {
    struct Row {
        std::string what;
        std::string target;
        std::string body;
    };
    const std::string values = "/api/v1/assessment_values";
    const std::string relief = "/api/v1/relief/1/next_page";
    const std::string events = "/api/v1/events";
    // The values endpoint takes an array with one entry, so this wraps the entry; rows about the
    // array shape itself build their body by hand.
    const auto one = [](const json& entry) { return json::array({entry}).dump(); };
    // Fixes a usable user id, so the values alone are at fault: answers({{"3", "7"}}) gives
    // [{"assessment_values":{"3":"7"},"user_id":"u"}].
    const auto answers = [&](const json& assessmentValues) {
        return one({{"user_id", "u"}, {"assessment_values", assessmentValues}});
    };
    // Nested braces become a JSON object when each inner pair starts with a string, so {{"3",
    // "1"}} means {"3":"1"}, and lists need json::array. Answers are texts, so the number 1 is
    // refused where "1" is meant. Test 3 takes one value, while test 2 takes left_value and
    // right_value and nothing beside them.
    const std::vector<Row> rows = {
        {"not JSON", values, "user_id=u"},
        {"an object, not an array", values,
         json{{"user_id", "u"}, {"assessment_values", {{"3", "1"}}}}.dump()},
        {"two entries", values,
         json::array({{{"user_id", "u"}, {"assessment_values", {{"3", "1"}}}},
                      {{"user_id", "u"}, {"assessment_values", {{"3", "1"}}}}})
             .dump()},
        {"empty array", values, "[]"},
        {"no user id", values, one({{"assessment_values", {{"3", "1"}}}})},
        {"numeric user id", values, one({{"user_id", 7}, {"assessment_values", {{"3", "1"}}}})},
        {"empty user id", values, one({{"user_id", ""}, {"assessment_values", {{"3", "1"}}}})},
        {"no values", values, one({{"user_id", "u"}})},
        {"empty values", values, answers(json::object())},
        {"values as a list", values, answers(json::array({"1"}))},
        {"unknown assessment", values, answers({{"999", "1"}})},
        {"id that is no number", values, answers({{"three", "1"}})},
        {"id with a leading zero", values, answers({{"03", "1"}})},
        {"value as a number", values, answers({{"3", 1}})},
        {"value not offered", values, answers({{"3", "7"}})},
        {"description instead of value", values, answers({{"3", "No discomfort"}})},
        {"one-sided test answered per side", values,
         answers({{"3", {{"left_value", "1"}, {"right_value", "1"}}}})},
        {"two-sided test answered once", values, answers({{"2", "1"}})},
        {"two-sided test missing a side", values, answers({{"2", {{"left_value", "1"}}}})},
        {"two-sided test with a third key", values,
         answers({{"2", {{"left_value", "1"}, {"right_value", "1"}, {"value", "1"}}}})},
        {"video slider answered with words", values, answers({{"1", "far"}})},
        {"video slider answered with a fraction", values, answers({{"1", "7.5"}})},
        {"relief without a node", relief, json{{"assessment_values", json::object()}}.dump()},
        {"relief node as text", relief,
         json{{"current_node", "0"}, {"assessment_values", json::object()}}.dump()},
        {"relief node as a fraction", relief,
         json{{"current_node", 1.5}, {"assessment_values", json::object()}}.dump()},
        {"relief without values", relief, json{{"current_node", 0}}.dump()},
        {"relief values as a list", relief,
         json{{"current_node", 0}, {"assessment_values", json::array()}}.dump()},
        {"relief answer as a number", relief,
         json{{"current_node", 0}, {"assessment_values", {{"20", 4}}}}.dump()},
        {"relief body not JSON", relief, "current_node=0"},
        {"event without a name", events, json{{"user_id", "u"}}.dump()},
        {"event name as a number", events, json{{"user_id", "u"}, {"name", 3}}.dump()},
        {"event with an empty user", events, json{{"user_id", ""}, {"name", "workout_started"}}.dump()},
        {"event properties as text", events,
         json{{"user_id", "u"}, {"name", "x"}, {"properties", "x"}}.dump()},
        {"event ref id as a number", events, json{{"user_id", "u"}, {"name", "x"}, {"ref_id", 5}}.dump()},
        {"event as a list", events, "[]"},
    };
    // The unknown assessment 999 earns a 400 here, not a 404, because the id sits in the body and
    // not in the path.
    for (const auto& row : rows) {
        const auto response = client->Post(row.target.c_str(), row.body, "application/json");
        ASSERT_TRUE(response) << row.what;
        EXPECT_EQ(response->status, 400) << row.what << ": " << response->body;
        EXPECT_FALSE(refusal(response).empty()) << row.what;
    }
}

TEST_F(SandboxErrorsTest, BadQueriesAnswer400) {
    // Already holds the required user_id, so the added parameter is what earns the 400. %5B and
    // %5D are brackets: the second equipment row reads available_equipment[1]=2, where index and
    // value differ. The areaOfBody row shows that an unknown name is refused and not ignored.
    const std::string build = "/api/v1/workout_templates/generate_workout_from_attributes?user_id=u";
    const std::vector<std::string> targets = {
        "/api/v1/assessment_values",
        "/api/v1/assessment_values?user_id=",
        "/api/v1/body_segments/body_segment_exercises?exclude_all_equipment=true",
        "/api/v1/body_segments/body_segment_exercises?user_id=u&exclude_all_equipment=yes",
        "/api/v1/movement_health/score",
        "/api/v1/body_segments/user_body_flags?user_id=",
        "/api/v1/workout_templates/list",
        "/api/v1/workout_templates/1/generate_workout",
        "/api/v1/workout_templates/generate_workout_from_attributes?duration=10",
        build + "&duration=15",
        build + "&duration=ten",
        build + "&area_of_body=Legs",
        build + "&modality=Yoga",
        build + "&available_equipment%5B9%5D=9",
        build + "&available_equipment%5B1%5D=2",
        build + "&areaOfBody=Core",
    };
    for (const auto& target : targets) {
        const auto response = client->Get(target.c_str());
        ASSERT_TRUE(response) << target;
        EXPECT_EQ(response->status, 400) << target << ": " << response->body;
        EXPECT_FALSE(refusal(response).empty()) << target;
    }
}

TEST_F(SandboxErrorsTest, MediaCannotLeaveItsFolder) {
    // The parent steps come plain, percent-encoded and with backslashes, next to absolute paths
    // and a null byte after a valid name. /media/./exercises/cat_cow.jpg would stay inside the
    // folder, yet it is refused as well.
    const std::vector<std::string> targets = {
        "/media/../data/relief.json",
        "/media/%2e%2e/data/relief.json",
        "/media/%2E%2E%2Fdata%2Frelief.json",
        "/media/exercises/../../data/relief.json",
        "/media/exercises/..%2f..%2fdata%2frelief.json",
        "/media//etc/passwd",
        "/media/%2fetc%2fpasswd",
        "/media/exercises\\..\\..\\data\\relief.json",
        "/media/./exercises/cat_cow.jpg",
        "/media/",
        "/media/exercises",
        "/media/make_media.sh",
        "/media/exercises/cat_cow.jpg%00.txt",
    };
    for (const auto& target : targets) {
        const auto response = bare("GET", target, {});
        ASSERT_TRUE(response) << target;
        EXPECT_EQ(response->status, 404) << target;
        // The status alone would not show that file content stayed out of the body; root: is how a
        // passwd file usually begins.
        EXPECT_EQ(response->body.find("info_pages"), std::string::npos) << target;
        EXPECT_EQ(response->body.find("root:"), std::string::npos) << target;
    }
}

TEST(MediaFilesTest, ALinkInsideTheFolderThatPointsOutIsRefused) {
    // The process id keeps parallel runs apart, and the removal that follows clears leftovers of a
    // run with the same id.
    const auto root = std::filesystem::temp_directory_path() / ("kelo_media_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "media" / "clips");
    // The outside file is a .png like the one that resolves, so its refusal comes from its place
    // and not from its type.
    std::ofstream(root / "secret.png") << "outside";
    std::ofstream(root / "media" / "clips" / "inside.png") << "inside";
    std::filesystem::create_symlink(root / "secret.png", root / "media" / "clips" / "link.png");
    // Points back to the folder above media, so up/secret.png leaves through a linked directory,
    // not a linked file.
    std::filesystem::create_directory_symlink(root, root / "media" / "up");

    using kelo::sandbox::resolveMediaFile;
    EXPECT_TRUE(resolveMediaFile(root / "media", "clips/inside.png"));
    EXPECT_FALSE(resolveMediaFile(root / "media", "clips/link.png"));
    EXPECT_FALSE(resolveMediaFile(root / "media", "up/secret.png"));
    EXPECT_FALSE(resolveMediaFile(root / "media", "clips/missing.png"));
    // remove_all deletes links without following them, so the loop made by up is no problem.
    std::filesystem::remove_all(root);
}

} // namespace
