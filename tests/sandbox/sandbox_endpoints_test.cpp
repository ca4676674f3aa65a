/*
 * Runs the sandbox server inside the test process, reads its HTTP endpoints through the fixture's
 * client and parses many of the answers into the module's own model types, so a record the models
 * cannot read fails here. Tests that depend on a user post assessment values first and then read
 * with the same user id. Loops over answers are paired with a check that something was seen,
 * because a loop over an empty list would pass unnoticed. The media test gathers addresses out of
 * whole answers and fetches them, and the last test goes below HTTP to inspect the server's own
 * socket.
 */
#include "kelo_api/models/assessments/assessment.h"
#include "kelo_api/models/assessments/assessments_dimensions.h"
#include "kelo_api/models/json.h"
#include "kelo_api/models/prescriptions/body_segment_exercise.h"
#include "kelo_api/models/prescriptions/prescribed_exercise.h"
#include "kelo_api/models/relief/info_page.h"
#include "kelo_components/features/workout/data/models/workout.h"
#include "kelo_components/features/workout/data/models/workout_template.h"
#include "sandbox/sandbox_fixture.h"

#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using kelo::sandbox::testing::SandboxTest;
using nlohmann::json;
namespace api = kelo::api;
namespace workout = kelo::workout;

// Adds a sweep over answers to the fixture: everyAnswer() fetches them and collectMedia() picks
// out the media texts without knowing the shape of an answer. A new media field in these answers
// is therefore checked with no change here, while a new endpoint has to be added to the list in
// everyAnswer().
class SandboxEndpointsTest : public SandboxTest {
protected:
    // Every text of an answer that looks like an address of ours or a bare media path.
    static void collectMedia(const json& value, std::set<std::string>& found) {
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            // The match may sit anywhere and the text is kept whole, so a bare "/media/x.png"
            // lands in the set too and then fails the later check for the server's address in
            // front.
            if (text.find("/media/") != std::string::npos)
                found.insert(text);
        } else if (value.is_structured()) {
            // Iterating a JSON object yields its values, not its keys, so one loop serves arrays
            // and objects. Numbers, booleans and null enter neither branch and end the recursion.
            for (const auto& element : value)
                collectMedia(element, found);
        }
    }

    // The answers of every read the module makes, for checks that span all of them.
    std::vector<json> everyAnswer() {
        // Braces holding only pairs that start with a string become a JSON object, so this posts
        // {"1": "3", "2": {"left_value": "1", "right_value": "1"}, ...}: a plain value for one
        // assessment, a left and a right one for the others. It comes first so that the reads for
        // media-user follow the submission.
        submit("media-user", {{"1", "3"},
                              {"2", {{"left_value", "1"}, {"right_value", "1"}}},
                              {"8", {{"left_value", "1"}, {"right_value", "2"}}}});
        // The order matters: the loop below finds the workout template list by its index, 6, so an
        // entry added before it shifts that index.
        std::vector<json> answers = {
            getJson("/api/v1/assessments"),
            getJson("/api/v1/assessments_dimensions"),
            getJson("/api/v1/body_segments/"
                    "body_segment_exercises?user_id=media-user&exclude_all_equipment=false"),
            getJson("/api/v1/info_pages/1"),
            getJson("/api/v1/info_pages/2"),
            getJson("/api/v1/sdk_configuration"),
            getJson("/api/v1/workout_templates/list?user_id=media-user"),
            getJson("/api/v1/exercises/equipment"),
        };
        // Appending may reallocate the vector while the loop runs over a list inside one of its
        // elements. The loop survives this because a json value keeps its children on the heap and
        // hands that storage over when moved, so the list itself stays where it is.
        for (const auto& listed : answers.at(6).at("result"))
            answers.push_back(getJson("/api/v1/workout_templates/" +
                                      std::to_string(listed.at("id").get<int>()) +
                                      "/generate_workout?user_id=media-user"));
        return answers;
    }
};

TEST_F(SandboxEndpointsTest, AssessmentsReadAsTheModuleReadsThemAndCoverEveryInputKind) {
    const auto assessments =
        kelo::json::listOf<api::Assessment>(result("/api/v1/assessments"), "assessments");
    ASSERT_FALSE(assessments.empty());

    // Collected over the whole list and compared after the loop, since no single assessment can
    // show that all kinds and both kinds of sidedness occur.
    std::set<api::AssessmentType> kinds;
    std::set<bool> sidedness;
    bool someValueHasAnImage = false;
    for (const auto& assessment : assessments) {
        kinds.insert(assessment.assessmentType);
        sidedness.insert(assessment.isBilateral);
        for (const auto& value : assessment.availableAssessmentValues)
            someValueHasAnImage = someValueHasAnImage || !value.assessmentValueImage.empty();
        // Every input kind but the video slider offers values to pick from; the video
        // slider and the multiple choice with video need their clip.
        if (assessment.assessmentType == api::AssessmentType::videoSlider) {
            EXPECT_FALSE(assessment.assessmentVideo.empty()) << assessment.label;
        } else {
            EXPECT_FALSE(assessment.availableAssessmentValues.empty()) << assessment.label;
        }

        // The single fetch answers the same record the list holds.
        const auto single =
            api::Assessment::fromJson(result("/api/v1/assessments/" + std::to_string(assessment.id)));
        EXPECT_EQ(single, assessment);
    }
    // Set equality works both ways: a kind missing from the demo content fails, and so does one
    // that is not listed here.
    EXPECT_EQ(kinds, (std::set<api::AssessmentType>{
                         api::AssessmentType::dropdown, api::AssessmentType::videoSlider,
                         api::AssessmentType::multipleChoice, api::AssessmentType::discreteSlider}));
    EXPECT_EQ(sidedness, (std::set<bool>{false, true}));
    EXPECT_TRUE(someValueHasAnImage);
}

TEST_F(SandboxEndpointsTest, DimensionsGroupIndividualAssessmentsAndSeries) {
    const auto assessments =
        kelo::json::listOf<api::Assessment>(result("/api/v1/assessments"), "assessments");
    const auto dimensions = api::AssessmentsDimensions::fromJson(result("/api/v1/assessments_dimensions"));

    bool hasCategoryOfSeries = false;
    bool hasCategoryOfIndividuals = false;
    for (const auto& category : dimensions.assessmentCategories) {
        // A category sets exactly one of the two flags, depending on whether its series list is
        // empty, so both can only end up true with at least two categories.
        hasCategoryOfSeries = hasCategoryOfSeries || !category.assessmentSeries.empty();
        hasCategoryOfIndividuals = hasCategoryOfIndividuals || category.assessmentSeries.empty();
        for (const auto& serie : category.assessmentSeries) {
            // Membership is recorded on the assessments, not in the series, so the members are
            // found by scanning the full list for this series' id.
            std::vector<int> members;
            for (const auto& assessment : assessments) {
                if (assessment.assessmentSeriesId == serie.id)
                    members.push_back(assessment.id);
            }
            EXPECT_GE(members.size(), 2u) << "a series of one is no series: " << serie.name;
        }
    }
    EXPECT_TRUE(hasCategoryOfSeries);
    EXPECT_TRUE(hasCategoryOfIndividuals);

    // A category without series lists the assessments that have a thumbnail; those in a
    // series have none, so they are not listed twice.
    for (const auto& assessment : assessments) {
        if (assessment.assessmentSeriesId) {
            EXPECT_TRUE(assessment.assessmentThumbnail.empty()) << assessment.label;
        }
    }
}

TEST_F(SandboxEndpointsTest, PrescriptionAndReliefRecordsRead) {
    submit("reader", {{"3", "3"}, {"5", "1"}, {"8", {{"left_value", "1"}, {"right_value", "1"}}}});
    const auto segments = kelo::json::listOf<api::BodySegmentExercise>(
        result("/api/v1/body_segments/body_segment_exercises?user_id=reader&exclude_all_equipment=true"),
        "segments");
    std::set<int> exerciseIds;
    for (const auto& segment : segments) {
        for (const auto& exercise : segment.prescribedExercises) {
            // An exercise that appears in several segments is fetched and compared each time but
            // counted once. The set matters only for being non-empty, which proves the inner loop
            // ran.
            exerciseIds.insert(exercise.id);
            EXPECT_GT(exercise.recommendedDuration, 0) << exercise.name;
            EXPECT_FALSE(exercise.exerciseCues.empty()) << exercise.name;
            const auto single = api::PrescribedExercise::fromJson(
                result("/api/v1/partner_exercises/" + std::to_string(exercise.id)));
            EXPECT_EQ(single, exercise);
        }
    }
    EXPECT_FALSE(exerciseIds.empty());

    for (int id : {1, 2}) {
        const auto page = api::InfoPage::fromJson(result("/api/v1/info_pages/" + std::to_string(id)));
        EXPECT_EQ(page.id, id);
        EXPECT_FALSE(page.headerText.empty());
        EXPECT_FALSE(page.buttonLabel.empty());
    }
}

TEST_F(SandboxEndpointsTest, ConfigurationCategoriesEachFindTemplates) {
    const json configuration = result("/api/v1/sdk_configuration");
    ASSERT_TRUE(configuration.is_object());
    EXPECT_TRUE(configuration.at("reliefId").is_number_integer());
    EXPECT_TRUE(configuration.at("assessmentId").is_number_integer());
    const auto categories =
        kelo::json::listOf<workout::WorkoutCategory>(configuration.at("workout_categories"), "categories");
    // Stops the test here, as the loop over categories would otherwise pass without checking
    // anything.
    ASSERT_FALSE(categories.empty());
    // This list comes in the envelope that carries a success flag, hence envelopeResult(), which
    // checks the flag before handing out "result".
    const auto templates = kelo::json::listOf<workout::WorkoutTemplate>(
        envelopeResult("/api/v1/workout_templates/list?user_id=u"), "templates");
    for (const auto& category : categories) {
        // One shared tag is enough: a category tagged a and b matches a template tagged b and c
        // through b. A category without tags matches nothing and fails.
        const bool matched =
            std::any_of(templates.begin(), templates.end(), [&](const workout::WorkoutTemplate& t) {
                return std::any_of(t.tags.begin(), t.tags.end(), [&](const std::string& tag) {
                    return std::find(category.tags.begin(), category.tags.end(), tag) != category.tags.end();
                });
            });
        EXPECT_TRUE(matched) << category.name << " would show no workouts";
    }
}

TEST_F(SandboxEndpointsTest, AnswersAreUtf8JsonNamingTheirCharset) {
    // Clients decode by the charset the answer names and fall back to Latin-1, which
    // would garble the degree signs of the neck test.
    const auto response = client->Get("/api/v1/assessments/2");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->get_header_value("Content-Type"), "application/json; charset=utf-8");
    EXPECT_NE(response->body.find("45\xC2\xB0"), std::string::npos);
}

TEST_F(SandboxEndpointsTest, EveryMediaAddressPointsAtThisServerAndIsServed) {
    std::set<std::string> addresses;
    for (const auto& answer : everyAnswer())
        collectMedia(answer, addresses);
    // The loop below would pass on an empty set, so finding no address at all has to fail first.
    ASSERT_FALSE(addresses.empty());

    httplib::Client plain("127.0.0.1", server->port()); // players fetch media without a key
    const std::map<std::string, std::string> types = {
        {".mp4", "video/mp4"}, {".jpg", "image/jpeg"}, {".png", "image/png"}, {".mp3", "audio/mpeg"}};
    std::set<std::string> kinds;
    for (const auto& address : addresses) {
        // Asserted rather than expected because the next line cuts off the base by length alone;
        // the remainder is a path on this server only if the prefix really matched.
        ASSERT_TRUE(address.starts_with(base() + "/media/")) << address;
        const std::string path = address.substr(base().size());
        const auto response = plain.Get(path.c_str());
        ASSERT_TRUE(response) << path;
        EXPECT_EQ(response->status, 200) << path;
        EXPECT_FALSE(response->body.empty()) << path;
        // Takes the last dot onwards, so "/media/info/a.png" gives ".png". An extension absent
        // from the table makes types.at() throw, so a new media format needs an entry there and in
        // the final set.
        const std::string extension = path.substr(path.rfind('.'));
        kinds.insert(extension);
        EXPECT_EQ(response->get_header_value("Content-Type"), types.at(extension)) << path;
    }
    EXPECT_EQ(kinds, (std::set<std::string>{".mp4", ".jpg", ".png", ".mp3"}));
}

TEST_F(SandboxEndpointsTest, PublicUrlReplacesTheBoundAddressInMedia) {
    // Replaces the server and client that SetUp made. Requests still go to the loopback port; only
    // the addresses written into answers change, and nothing is fetched from the public one.
    startWith([](kelo::sandbox::SandboxOptions& options) { options.publicUrl = "http://10.0.2.2:9000"; });
    const auto page = api::InfoPage::fromJson(result("/api/v1/info_pages/1"));
    EXPECT_EQ(page.imageUrl, "http://10.0.2.2:9000/media/info/relief_start.png");
}

// The server's end of a loopback connection from `client` (a socket of this process).
int acceptedSocket(int client) {
    // The client's own port identifies the connection: the server's end sees that same port as its
    // peer. Both ends are open in this process, so the server's descriptor is listed under
    // /proc/self/fd, which ties the helper to Linux.
    sockaddr_in local{};
    socklen_t length = sizeof local;
    getsockname(client, reinterpret_cast<sockaddr*>(&local), &length);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        sockaddr_in peer{};
        // getpeername() overwrites the length with the size it filled in, so it is set again for
        // each descriptor.
        length = sizeof peer;
        // Files, listening sockets and other descriptors without a peer make getpeername() fail
        // and are passed over. Both ports are in network byte order and compare without
        // conversion.
        if (fd != client && getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
            peer.sin_family == AF_INET && peer.sin_port == local.sin_port)
            return fd;
    }
    return -1;
}

// An answer's header and body are written apart; with Nagle's algorithm the body would
// wait on a kept-alive connection for the client's delayed acknowledgement of the header.
TEST_F(SandboxTest, AnswersAreSentWithoutWaitingForAcknowledgements) {
    // A raw socket is used because the lookup of the server's end needs the client's descriptor.
    const int connection = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(connection, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server->port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // HTTP/1.1 keeps a connection open unless told otherwise, and no "Connection: close" is sent,
    // so the server's end can still be found after the answer.
    const std::string request = "GET /api/v1/sdk_configuration HTTP/1.1\r\nHost: localhost\r\n"
                                "Authorization: Apikey " +
                                kelo::sandbox::testing::kTestKey + "\r\n\r\n";
    ASSERT_EQ(write(connection, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    char answer[64];
    // connect() can return before the server has accepted the connection. Waiting for the first
    // bytes ensures that the accepted socket exists and is in use; the rest of the answer is not
    // needed.
    ASSERT_GT(read(connection, answer, sizeof answer), 0) << "the sandbox answers";

    const int accepted = acceptedSocket(connection);
    ASSERT_GE(accepted, 0);
    // Starts at zero, so a non-zero value at the end can only have come from the socket.
    int noDelay = 0;
    socklen_t length = sizeof noDelay;
    ASSERT_EQ(getsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &noDelay, &length), 0);
    EXPECT_NE(noDelay, 0);
    close(connection);
}

} // namespace
