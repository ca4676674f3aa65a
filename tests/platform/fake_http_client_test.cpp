/*
 * Checks the FakeHttpClient that stands in for a network: how it picks an answer, how it holds
 * requests back, and how it treats a request nobody scripted. Small coroutines send requests and
 * note each outcome in a log, so the log's order is the order in which requests finished. An
 * answer has to be scripted before the request is sent or, for a held request, before it is
 * released.
 */
#include "support/fake_http_client.h"
#include "support/run_task.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelo::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string itemUrl = "http://h/api/v1/item";

HttpRequest get(const std::string& url) {
    return {"GET", url, {}, {}};
}

// Awaits one request and notes its outcome, as code under test would.
QCoro::Task<> fetchInto(HttpClient& client, HttpRequest request, std::vector<std::string>& log) {
    try {
        const HttpResponse response = co_await client.send(std::move(request));
        log.push_back(std::to_string(response.status) + " " + response.body);
    } catch (const HttpTransportError& error) {
        log.push_back(std::string("transport: ") + error.what());
    }
}

QCoro::Task<> fetchTwice(HttpClient& client, std::vector<std::string>& log) {
    // The second request is sent only after the first has finished, so at most one of them is held
    // at a time.
    co_await fetchInto(client, get(itemUrl), log);
    co_await fetchInto(client, get(itemUrl), log);
}

TEST(FakeHttpClientTest, AnswersOneShotThenStandingThenQueuedAnswers) {
    FakeHttpClient fake;
    fake.enqueue(HttpResponse{200, {}, "queued"});
    fake.respond("GET", itemUrl, {200, {}, "standing"});
    fake.respondOnce("GET", itemUrl, {503, {}, "once"});
    fake.respondOnce("GET", itemUrl, HttpTransportError("refused"));

    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        runTask(fetchInto(fake, get(itemUrl), log));
    }
    // Nothing is scripted for POST on this URL, so the queued answer is taken, although it was
    // added before all the others.
    runTask(fetchInto(fake, {"POST", itemUrl, {}, "{}"}, log));

    EXPECT_THAT(log, ElementsAre("503 once", "transport: refused", "200 standing", "200 queued"));
    ASSERT_EQ(fake.requests().size(), 4U);
    EXPECT_EQ(fake.lastRequest().method, "POST");
    EXPECT_EQ(fake.lastRequest().body, "{}");
}

TEST(FakeHttpClientTest, HeldRequestsAreVisibleAndFinishInTheOrderReleased) {
    FakeHttpClient fake;
    fake.holdNext(2);
    std::vector<std::string> log;

    // The coroutine runs up to its first suspension right away, so the request is recorded without
    // any event loop turning.
    auto first = fetchInto(fake, get(itemUrl + "?n=1"), log);
    auto second = fetchInto(fake, get(itemUrl + "?n=2"), log);
    fake.respond("GET", itemUrl + "?n=3", {200, {}, "three"});
    auto third = fetchInto(fake, get(itemUrl + "?n=3"), log);

    ASSERT_EQ(fake.requests().size(), 3U);
    EXPECT_EQ(fake.heldCount(), 2U);
    EXPECT_TRUE(fake.isHeld(0));
    EXPECT_TRUE(fake.isHeld(1));
    EXPECT_FALSE(fake.isHeld(2));
    EXPECT_FALSE(first.isReady());
    EXPECT_FALSE(second.isReady());
    EXPECT_TRUE(third.isReady());

    // Scripted only now: a held request takes the answer current at its release.
    fake.respond("GET", itemUrl + "?n=1", {200, {}, "one"});
    fake.respond("GET", itemUrl + "?n=2", {200, {}, "two"});
    log.clear();
    // The number is the request's position in requests(). Releasing 1 before 0 reverses the order
    // in the log.
    fake.release(1);
    EXPECT_TRUE(second.isReady());
    EXPECT_FALSE(first.isReady());
    fake.release(0);

    EXPECT_THAT(log, ElementsAre("200 two", "200 one"));
    EXPECT_EQ(fake.heldCount(), 0U);
    // Request 0 is still recorded but no longer held, so releasing it again throws.
    EXPECT_THROW(fake.release(0), std::out_of_range);
}

TEST(FakeHttpClientTest, ReleaseAllAlsoReleasesRequestsSentByReleasedWork) {
    FakeHttpClient fake;
    fake.holdAll(true);
    fake.respond("GET", itemUrl, {200, {}, "item"});
    std::vector<std::string> log;

    auto outer = fetchTwice(fake, log);
    EXPECT_EQ(fake.heldCount(), 1U);

    // The first answer lets outer send its second request, which is held as well because holdAll
    // stays on; releaseAll() has to go on until none is left.
    fake.releaseAll();

    EXPECT_TRUE(outer.isReady());
    EXPECT_THAT(log, ElementsAre("200 item", "200 item"));
}

TEST(FakeHttpClientTest, UnscriptedRequestFailsTheTestEvenWhenItsErrorIsSwallowed) {
    FakeHttpClient fake;
    // Passes only if the statement raises exactly one non-fatal failure containing that text, so
    // catching the exception does not hide the report.
    EXPECT_NONFATAL_FAILURE(
        {
            try {
                runTask(fake.send({"DELETE", "http://h/api/v1/unknown", {}, {}}));
            } catch (const std::logic_error& error) {
                EXPECT_THAT(error.what(), HasSubstr("DELETE http://h/api/v1/unknown"));
            }
        },
        "DELETE http://h/api/v1/unknown");
}

} // namespace
} // namespace kelo::platform
