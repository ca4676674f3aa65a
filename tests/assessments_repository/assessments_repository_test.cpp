/*
 * Runs the assessments repository against a fake HTTP client and checks what it returns, what it
 * requests and how it fails. Small builders turn short rows into the JSON the service would
 * answer, wrapped in a "result" member, and the tests queue those answers or tie them to a URL.
 * Grouped categories are folded into one line of text so that a table row can state a whole
 * expected grouping. Failures are likewise reduced to text that names the exception type and tells
 * whether a service error is nested inside. The last tests need no client and check equality and
 * hashing of the records themselves.
 */
#include "assessments_repository/assessments_repository.h"
#include "kelo_api/api_client_error.h"
#include "support/fake_http_client.h"
#include "support/run_task.h"

#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

namespace kelo::assessments_repository {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of the
// printed type. With it, a failed comparison shows the record's text.
void PrintTo(const AssessmentInfo& info, std::ostream* out) {
    *out << toString(info);
}

void PrintTo(const AssessmentCategory& category, std::ostream* out) {
    *out << toString(category);
}

} // namespace kelo::assessments_repository

namespace {

using namespace kelo::assessments_repository;
using kelo::api::ApiClientError;
using kelo::platform::FakeHttpClient;
using kelo::platform::HttpResponse;
using kelo::platform::HttpTransportError;
using kelo::platform::runTask;
using nlohmann::json;

// Has no trailing slash because the paths appended below start with one.
const std::string base = "https://api.example.test";
const std::string assessmentsUrl = base + "/api/v1/assessments";
// The query is part of the URL: tests register answers under this exact string and compare
// recorded requests with it.
const std::string valuesUrl = base + "/api/v1/assessment_values?user_id=user-1";
const std::string dimensionsUrl = base + "/api/v1/assessments_dimensions";

// Wraps the value in an object with a single "result" member and answers with status 200, the form
// the repository's reads expect.
HttpResponse result(json value) {
    return {.status = 200,
            .headers = {{"content-type", "application/json"}},
            .body = json{{"result", value}}.dump()};
}

// The body is fixed because one test expects it quoted word for word in the text of the nested
// service error.
HttpResponse status(int code) {
    return {.status = code, .headers = {}, .body = R"({"detail":"nope"})"};
}

// Rows fill these fields by position, so their order matters: {2, "", 10, 5} is assessment 2
// without a thumbnail, in series 10 and category 5. Use std::nullopt to skip a field in the
// middle.
struct AssessmentJson {
    int id;
    std::string thumbnail;
    std::optional<int> seriesId;
    std::optional<int> categoryId;
    int subAssessmentOrder = 0;
};

// Label and description are derived from the id, so a test can tell from the text which assessment
// an entry came from: id 2 gives "Assessment 2" and "About 2".
json assessment(const AssessmentJson& a) {
    json j = {{"id", a.id},
              {"partner_id", 1},
              {"label", "Assessment " + std::to_string(a.id)},
              {"assessment_type", "Drop-down"},
              {"cues", json::array()},
              {"description", "About " + std::to_string(a.id)},
              {"available_assessment_values", json::array()},
              {"is_bilateral", false},
              {"sub_assessment_order", a.subAssessmentOrder}};
    // An empty thumbnail or an unset id leaves its key out altogether instead of writing null or
    // an empty string.
    if (!a.thumbnail.empty())
        j["assessment_thumbnail"] = a.thumbnail;
    if (a.seriesId)
        j["assessment_series_id"] = *a.seriesId;
    if (a.categoryId)
        j["assessment_category_id"] = *a.categoryId;
    return j;
}

json assessments(const std::vector<AssessmentJson>& list) {
    json array = json::array();
    for (const auto& a : list)
        array.push_back(assessment(a));
    return array;
}

// Builds one value record per listed id, duplicates included, so {3, 1, 3} yields two records for
// assessment 3. Record ids are offset by 500 to keep them distinct from assessment ids; the value
// for assessment 3 has id 503.
json values(const std::vector<int>& assessmentIds) {
    json array = json::array();
    for (const int id : assessmentIds) {
        array.push_back({{"id", 500 + id},
                         {"user_id", "user-1"},
                         {"kelo_user_id", 9},
                         {"partner_id", 1},
                         {"assessment_id", id},
                         {"value", "3"}});
    }
    return array;
}

// Name, description and thumbnail all contain the id, which lets a test trace each field back to
// its series.
json serie(int id, int order = 0) {
    return {{"id", id},
            {"name", "Series " + std::to_string(id)},
            {"order", order},
            {"description", "Series about " + std::to_string(id)},
            {"thumbnail_url", "https://cdn.test/s" + std::to_string(id) + ".png"}};
}

// Expects series to be a JSON array already; an empty array makes a category without series, which
// the repository fills by a different rule.
json category(int id, const std::string& name, json series, int order = 0) {
    return {{"id", id}, {"name", name}, {"order", order}, {"assessment_series", std::move(series)}};
}

json dimensions(json categories) {
    // The top-level series list is not used for grouping; a stray one proves it.
    return {{"assessment_series", json::array({serie(77)})},
            {"assessment_categories", std::move(categories)}};
}

// "Name{s10(1 3)* a4}": per category its entries, "s" for a series with the ids of its
// assessments, "a" for a single assessment, "*" when complete.
std::string summary(const std::vector<AssessmentCategory>& categories) {
    std::string text;
    for (const auto& c : categories) {
        // Testing for empty text is enough to place separators, because even a nameless category
        // has written its braces by the time the next one starts.
        if (!text.empty())
            text += ' ';
        text += c.name + '{';
        for (std::size_t i = 0; i < c.assessmentInfos.size(); ++i) {
            const AssessmentInfo& info = c.assessmentInfos[i];
            if (i > 0)
                text += ' ';
            // The series id decides the form, not the presence of assessments, so a series nothing
            // points to still shows as "s12()".
            if (info.serieId) {
                text += 's' + std::to_string(*info.serieId) + '(';
                for (std::size_t k = 0; k < info.assessments.size(); ++k)
                    text += (k > 0 ? " " : "") + std::to_string(info.assessments[k].id);
                text += ')';
            } else {
                // An entry with neither id prints as "a-1", which no expected text contains, so it
                // shows up as a mismatch instead of throwing.
                text += 'a' + std::to_string(info.assessmentId.value_or(-1));
            }
            if (info.isComplete)
                text += '*';
        }
        text += '}';
    }
    return text;
}

// The cause of the service error nested in a repository failure, or "" without one.
std::string nestedCause(const std::exception& failure) {
    // rethrow_if_nested simply returns when the failure has no std::nested_exception base, and the
    // function then falls through to "". A nested exception of a type other than ApiClientError is
    // not caught here and leaves the function.
    try {
        std::rethrow_if_nested(failure);
    } catch (const ApiClientError& error) {
        return error.cause;
    }
    return "";
}

// Judges nesting by the cause text being non-empty, so the result is the bare name or the name
// followed by " <- ApiClientError".
std::string described(const std::exception& failure, const std::string& name) {
    return nestedCause(failure).empty() ? name : name + " <- ApiClientError";
}

// How an operation ended: "ok", or the failure type and whether a service error is nested.
template <typename T>
std::string outcome(QCoro::Task<T> task) {
    // Handlers are tried from top to bottom, so std::exception has to stay last; placed earlier it
    // would take failures meant for the named handlers.
    try {
        // The value of a successful task is dropped, so tests that care about it run the operation
        // again and inspect the result.
        runTask(std::move(task));
        return "ok";
    } catch (const GetAssessmentsFailure& failure) {
        return described(failure, "GetAssessmentsFailure");
    } catch (const GetAssessmentCategoriesFailure& failure) {
        return described(failure, "GetAssessmentCategoriesFailure");
    } catch (const GetAssessmentFailure& failure) {
        return described(failure, "GetAssessmentFailure");
    } catch (const SubmitAssessmentValue& failure) {
        return described(failure, "SubmitAssessmentValue");
    } catch (const HttpTransportError&) {
        // Reached when the transport error arrives as itself and not wrapped in a repository
        // failure, which is what the "passes through" rows check.
        return "HttpTransportError";
    } catch (const std::exception& error) {
        // No expected text begins with "unexpected: ", so a foreign exception fails the comparison
        // and shows its message.
        return std::string("unexpected: ") + error.what();
    }
}

// GoogleTest builds a new fixture for each test, so queued answers and recorded requests never
// carry over from one test to another. Within a test they do, which matters for the table tests
// that loop over rows on one client.
class AssessmentsRepositoryTest : public ::testing::Test {
protected:
    // Must be declared before repository, whose initializer copies this pointer: members are
    // initialized in declaration order. Sharing the client lets a test script answers after the
    // repository exists.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    AssessmentsRepository repository{std::make_shared<kelo::api::KeloApi>("key-1", base, http)};

    // The four answers of a grouping, in the order the requests must go out.
    void answerGrouping(json assessmentList, json firstValues, json dims, json secondValues) {
        // Queued answers name no URL, so their position alone pairs them with the requests:
        // assessments, values, dimensions, values.
        http->enqueue(result(std::move(assessmentList)));
        http->enqueue(result(std::move(firstValues)));
        http->enqueue(result(std::move(dims)));
        http->enqueue(result(std::move(secondValues)));
    }

    // Runs the grouping to its end, so the answers must have been queued beforehand.
    std::vector<AssessmentCategory> categories() {
        return runTask(repository.getAssessmentCategories("user-1"));
    }
};

// Covers the grouping rules. Without categories, one nameless category takes every assessment. A
// category with series takes just its series and the assessments pointing to them. A category
// without series takes every assessment that has a thumbnail, whatever its own category or series
// id says.
TEST_F(AssessmentsRepositoryTest, GroupsAssessmentsByTheServiceDimensions) {
    struct Row {
        std::string what;
        std::vector<AssessmentJson> assessments;
        std::vector<int> values;
        json categories;
        std::string expected;
    };
    // In the "Core{s10(1 3)* s11(2)}" row, assessments 1 and 3 point to series 10 and 2 points to
    // series 11. The value for 3 alone completes series 10, and assessment 4 is absent because it
    // has no series. In the "Second{...} First{...}" row, the order fields and sub-assessment
    // orders all run against the order of the lists, and the expected text follows the lists.
    const std::vector<Row> rows = {
        {"no category: one nameless category lists every assessment, thumbnail or not",
         {{1, "t1.png"}, {2, "", 10, 5}, {3, "t3.png"}},
         {2},
         json::array(),
         "{a1 a2* a3}"},
        {"categories without series list every thumbnailed assessment, whatever it belongs to",
         {{1, "t1.png", 10, 5}, {2, "", std::nullopt, 5}, {3, "t3.png", std::nullopt, 6}},
         {3},
         json::array({category(5, "Upper", json::array()), category(6, "Lower", json::array())}),
         "Upper{a1 a3*} Lower{a1 a3*}"},
        {"series hold the assessments pointing to them; one value completes a series",
         {{1, "", 10}, {2, "", 11}, {3, "", 10}, {4, "t4.png"}},
         {3},
         json::array({category(5, "Core", json::array({serie(10), serie(11)}))}),
         "Core{s10(1 3)* s11(2)}"},
        {"a series nothing points to is listed, empty and not complete",
         {{1, "t1.png", 10}},
         {1},
         json::array({category(5, "Core", json::array({serie(10), serie(12)}))}),
         "Core{s10(1)* s12()}"},
        {"service order wins over order fields and sub-assessment order",
         {{3, "t3.png", 20, std::nullopt, 2}, {1, "t1.png", 20, std::nullopt, 1}, {2, "t2.png"}},
         {},
         json::array({category(6, "Second", json::array({serie(21, 2), serie(20, 1)}), 2),
                      category(5, "First", json::array(), 1)}),
         "Second{s21() s20(3 1)} First{a3 a1 a2}"},
        {"a user value matching no assessment changes nothing",
         {{1, "t1.png"}, {2, "", 10}},
         {99},
         json::array({category(5, "Core", json::array({serie(10)})), category(6, "All", json::array())}),
         "Core{s10(2)} All{a1}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Both values answers are the same here, so these rows do not depend on which of them
        // decides completion; a later test separates the two. Each row has to use up its four
        // answers, or the remainder would be served to the next row.
        answerGrouping(assessments(row.assessments), values(row.values), dimensions(row.categories),
                       values(row.values));
        EXPECT_EQ(summary(categories()), row.expected);
    }
}

TEST_F(AssessmentsRepositoryTest, EntriesCarryTheirSourceFields) {
    // The orders 4, 3 and 8 all differ, so an order taken from the wrong record would be noticed.
    answerGrouping(assessments({{1, "t1.png", 10}, {2, "t2.png"}}), values({}),
                   dimensions(json::array({category(5, "Core", json::array({serie(10, 4)}), 3),
                                           category(6, "All", json::array(), 8)})),
                   values({2}));
    const auto grouped = categories();
    // An assertion and not an expectation, because the lines below index both categories and must
    // not run on a shorter list.
    ASSERT_EQ(grouped.size(), 2u);

    EXPECT_EQ(grouped[0].id, 5);
    EXPECT_EQ(grouped[0].name, "Core");
    EXPECT_EQ(grouped[0].order, 3);
    const AssessmentInfo series = grouped[0].assessmentInfos.at(0);
    // Equality of AssessmentInfo ignores the assessments of a series, so this comparison says
    // nothing about them and they are checked separately below.
    EXPECT_EQ(series, (AssessmentInfo{.id = 10,
                                      .name = "Series 10",
                                      .order = 4,
                                      .description = "Series about 10",
                                      .thumbnailUrl = "https://cdn.test/s10.png",
                                      .isComplete = false,
                                      .serieId = 10,
                                      .assessmentId = std::nullopt}));
    ASSERT_EQ(series.assessments.size(), 1u);
    EXPECT_EQ(series.assessments[0].label, "Assessment 1");

    EXPECT_EQ(grouped[1].order, 8);
    // Category 6 has no series, so it lists both thumbnailed assessments and index 1 is assessment
    // 2. It is complete because the second values answer contains 2.
    EXPECT_EQ(grouped[1].assessmentInfos.at(1), (AssessmentInfo{.id = 2,
                                                                .name = "Assessment 2",
                                                                .order = 0,
                                                                .description = "About 2",
                                                                .thumbnailUrl = "t2.png",
                                                                .isComplete = true,
                                                                .serieId = std::nullopt,
                                                                .assessmentId = 2}));
    // Checked by itself because the comparison above would also pass with a filled list.
    EXPECT_TRUE(grouped[1].assessmentInfos.at(1).assessments.empty());
}

// The two values answers disagree on purpose: the first marks assessment 1, the second marks 2.
// The expected "a1 a2*" can only come from the second answer replacing the marks of the first.
TEST_F(AssessmentsRepositoryTest, CompletionFollowsTheSecondValuesAnswer) {
    answerGrouping(assessments({{1, "t1.png"}, {2, "t2.png", 10}}), values({1}),
                   dimensions(json::array(
                       {category(5, "All", json::array()), category(6, "S", json::array({serie(10)}))})),
                   values({2}));
    const auto grouped = categories();
    EXPECT_EQ(summary(grouped), "All{a1 a2*} S{s10(2)*}");
    EXPECT_TRUE(grouped[1].assessmentInfos[0].assessments[0].hasUserData)
        << "assessments inside a series carry the recomputed mark too";
}

// Proves the requests are sequential by holding each answer back and counting what has been sent
// so far.
TEST_F(AssessmentsRepositoryTest, GroupingRequestsGoOutOneAfterTheOther) {
    // Answers are tied to URLs here, not queued, so the order of the requests is free to vary and
    // can be observed. The values answer is registered once and serves both values requests.
    http->respond("GET", assessmentsUrl, result(assessments({{1, "t1.png"}})));
    http->respond("GET", valuesUrl, result(values({})));
    http->respond("GET", dimensionsUrl, result(dimensions(json::array())));
    http->holdAll(true);

    // A QCoro task starts running when it is called, so the first request is already out before
    // runTask is reached.
    auto task = repository.getAssessmentCategories("user-1");
    std::vector<std::string> urls;
    for (std::size_t i = 0; i < 4; ++i) {
        // At i = 0 exactly one request may exist, and releasing it must bring out the second.
        // Requests sent in parallel would make the count too high already in the first round.
        ASSERT_EQ(http->requests().size(), i + 1)
            << "request " << i + 1 << " must go out once the one before is answered";
        urls.push_back(http->requests()[i].url);
        http->release(i);
    }
    EXPECT_EQ(urls, (std::vector<std::string>{assessmentsUrl, valuesUrl, dimensionsUrl, valuesUrl}));
    EXPECT_EQ(summary(runTask(std::move(task))), "{a1}");
    // Counted again after the task has ended, to show that no fifth request follows the last
    // answer.
    EXPECT_EQ(http->requests().size(), 4u);
}

// The failure type depends on the step, not on the URL. The first values request belongs to
// loading the assessments and fails as GetAssessmentsFailure, while the same request made after
// the dimensions fails as GetAssessmentCategoriesFailure.
TEST_F(AssessmentsRepositoryTest, GroupingFailuresNameTheStepThatFailed) {
    using Answer = FakeHttpClient::Answer;
    struct Row {
        std::string what;
        // Zero-based position in the sequence assessments, values, dimensions, values.
        std::size_t failingRequest;
        Answer failure;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"assessments", 0, status(500), "GetAssessmentsFailure <- ApiClientError"},
        {"first values", 1, status(404), "GetAssessmentsFailure <- ApiClientError"},
        {"dimensions", 2, status(500), "GetAssessmentCategoriesFailure <- ApiClientError"},
        {"dimensions unreadable", 2, HttpResponse{.status = 200, .headers = {}, .body = "<html>"},
         "GetAssessmentCategoriesFailure <- ApiClientError"},
        {"second values", 3, status(503), "GetAssessmentCategoriesFailure <- ApiClientError"},
        {"transport on dimensions passes through", 2, HttpTransportError("connection refused"),
         "HttpTransportError"},
        {"transport on assessments passes through", 0, HttpTransportError("connection refused"),
         "HttpTransportError"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts from four good answers and replaces the one at the failing position, so the steps
        // before it succeed.
        FakeHttpClient::Answer answers[] = {result(assessments({{1, "t1.png"}})), result(values({})),
                                            result(dimensions(json::array())), result(values({}))};
        answers[row.failingRequest] = row.failure;
        // A new client per row lets the request count below start from zero.
        auto fresh = std::make_shared<FakeHttpClient>();
        // Queues nothing beyond the failing answer. With failingRequest 2, three answers are
        // queued and exactly three requests must have been recorded.
        for (std::size_t i = 0; i <= row.failingRequest; ++i)
            std::visit([&](auto&& answer) { fresh->enqueue(answer); }, answers[i]);
        const AssessmentsRepository failing(std::make_shared<kelo::api::KeloApi>("key-1", base, fresh));

        EXPECT_EQ(outcome(failing.getAssessmentCategories("user-1")), row.expected);
        EXPECT_EQ(fresh->requests().size(), row.failingRequest + 1) << "nothing may be asked after a failure";
    }
}

// The failure's own text is just its type name, while the status and the body stay reachable
// through the nested service error. The nested text names the path without the version prefix of
// the requested URL.
TEST_F(AssessmentsRepositoryTest, FailuresHideTheServiceMessageButKeepTheServiceError) {
    http->respond("GET", assessmentsUrl, status(500));
    try {
        runTask(repository.getAssessments("user-1"));
        // Returns from the test at once, so a call that wrongly succeeds is reported as such.
        FAIL() << "expected GetAssessmentsFailure";
    } catch (const GetAssessmentsFailure& failure) {
        EXPECT_STREQ(failure.what(), "GetAssessmentsFailure");
        EXPECT_EQ(nestedCause(failure),
                  R"(GET /assessments returned status 500 with the following response: "{"detail":"nope"}")");
    }
}

// The values hold a duplicate (3) and an id that matches no assessment (42). Neither changes the
// list, which keeps its three entries in service order with 1 and 3 marked.
TEST_F(AssessmentsRepositoryTest, GetAssessmentsMarksWhatTheUserAnswered) {
    http->respond("GET", assessmentsUrl, result(assessments({{1, ""}, {2, ""}, {3, ""}})));
    http->respond("GET", valuesUrl, result(values({3, 1, 3, 42})));

    const auto list = runTask(repository.getAssessments("user-1"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ((std::vector<bool>{list[0].hasUserData, list[1].hasUserData, list[2].hasUserData}),
              (std::vector<bool>{true, false, true}));
    EXPECT_EQ(list[2].id, 3);
}

// A 404 and a 500 both end as GetAssessmentFailure, but a nested service error is present just for
// the 500. That difference is how a caller can tell an unknown id from a broken service.
TEST_F(AssessmentsRepositoryTest, GetAssessmentFetchesOneOrFails) {
    using Answer = FakeHttpClient::Answer;
    struct Row {
        std::string what;
        Answer answer;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"found", result(assessment({7, "t7.png"})), "ok"},
        {"unknown id is a failure, not an empty result", status(404), "GetAssessmentFailure"},
        {"service error", status(500), "GetAssessmentFailure <- ApiClientError"},
        {"unreadable", result(json{{"id", "seven"}}), "GetAssessmentFailure <- ApiClientError"},
        {"transport passes through", HttpTransportError("offline"), "HttpTransportError"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The answer is registered for a single use, so each row is served its own answer for the
        // same URL.
        std::visit([&](auto&& answer) { http->respondOnce("GET", assessmentsUrl + "/7", answer); },
                   row.answer);
        EXPECT_EQ(outcome(repository.getAssessment(7)), row.expected);
    }

    // outcome drops the value it received, so the "found" case is run once more to look at the
    // record.
    http->respond("GET", assessmentsUrl + "/7", result(assessment({7, "t7.png"})));
    const auto found = runTask(repository.getAssessment(7));
    EXPECT_EQ(found.id, 7);
    EXPECT_EQ(found.assessmentThumbnail, "t7.png");
    // No values answer is registered in this test: a single fetch does not look up the user's
    // values, and the mark keeps its default.
    EXPECT_FALSE(found.hasUserData);
}

TEST_F(AssessmentsRepositoryTest, SubmitPostsTheValuesUnchangedAndMapsRefusals) {
    // ordered_json keeps insertion order, whereas the plain json type sorts its keys. Inserting
    // "13" before "12" therefore shows in the body below whether the order survives.
    nlohmann::ordered_json submitted;
    submitted["13"] = {{"left_value", "1"}, {"right_value", "2"}};
    submitted["12"] = "3";

    http->respondOnce("POST", base + "/api/v1/assessment_values", HttpResponse{.status = 200});
    EXPECT_EQ(outcome(repository.submitAssessmentValue("user-1", submitted)), "ok");
    // The values travel as one object inside an array, next to the user id, and are compared as
    // raw text so that key order counts too.
    EXPECT_EQ(
        http->lastRequest().body,
        R"([{"user_id":"user-1","assessment_values":{"13":{"left_value":"1","right_value":"2"},"12":"3"}}])");

    // Status 201 is refused although it is in the success range; the submit accepts 200.
    http->respondOnce("POST", base + "/api/v1/assessment_values", HttpResponse{.status = 201});
    EXPECT_EQ(outcome(repository.submitAssessmentValue("user-1", submitted)),
              "SubmitAssessmentValue <- ApiClientError");
    http->respondOnce("POST", base + "/api/v1/assessment_values", HttpTransportError("offline"));
    EXPECT_EQ(outcome(repository.submitAssessmentValue("user-1", submitted)), "HttpTransportError");
}

// Two infos that differ just in their loaded assessments must be equal and hash alike, as
// unordered containers require of equal keys.
TEST(AssessmentInfoTest, EqualityAndHashIgnoreOnlyTheAssessmentsOfASeries) {
    const AssessmentInfo info{.id = 10,
                              .name = "Hips",
                              .order = 2,
                              .description = "d",
                              .thumbnailUrl = "t",
                              .isComplete = true,
                              .serieId = 10,
                              .assessmentId = std::nullopt,
                              .assessments = {kelo::api::Assessment{.id = 1}}};
    const std::hash<AssessmentInfo> hash;

    AssessmentInfo reloaded = info;
    reloaded.assessments = {kelo::api::Assessment{.id = 1}, kelo::api::Assessment{.id = 2}};
    EXPECT_EQ(reloaded, info);
    EXPECT_EQ(hash(reloaded), hash(info));

    // One change per compared field, each giving a value different from the one in info. A field
    // added to AssessmentInfo needs a row here to be covered.
    const std::vector<std::pair<std::string, std::function<void(AssessmentInfo&)>>> changes = {
        {"id", [](AssessmentInfo& i) { i.id = 11; }},
        {"name", [](AssessmentInfo& i) { i.name = "Knees"; }},
        {"order", [](AssessmentInfo& i) { i.order = 3; }},
        {"description", [](AssessmentInfo& i) { i.description = "e"; }},
        {"thumbnailUrl", [](AssessmentInfo& i) { i.thumbnailUrl = "u"; }},
        {"isComplete", [](AssessmentInfo& i) { i.isComplete = false; }},
        {"serieId", [](AssessmentInfo& i) { i.serieId = std::nullopt; }},
        {"assessmentId", [](AssessmentInfo& i) { i.assessmentId = 10; }},
    };
    // Starts with the unchanged hash, and a set keeps each hash once, so its size counts the
    // distinct hashes.
    std::unordered_set<std::size_t> hashes{hash(info)};
    for (const auto& [field, change] : changes) {
        // Copied from info each time, so every comparison sees exactly one changed field.
        AssessmentInfo changed = info;
        change(changed);
        EXPECT_NE(changed, info) << field;
        hashes.insert(hash(changed));
    }
    // Unequal values may share a hash, so the test does not ask for a different hash per field,
    // just for more than one among all of them.
    EXPECT_GT(hashes.size(), 1u) << "the hash ignores every field";
}

// Changing a flag inside a single entry must make the categories unequal, so the comparison
// reaches into the list and does not stop at id, name and order.
TEST(AssessmentInfoTest, CategoriesCompareTheirEntries) {
    const AssessmentCategory category{
        .id = 5, .name = "Core", .order = 1, .assessmentInfos = {{.id = 1, .assessmentId = 1}}};
    AssessmentCategory other = category;
    EXPECT_EQ(other, category);
    other.assessmentInfos[0].isComplete = true;
    EXPECT_NE(other, category);
}

} // namespace
