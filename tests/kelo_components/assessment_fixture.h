/*
 * Gives the component tests a reactive container whose HTTP client is a fake, so providers and
 * notifiers run for real while replies are scripted. The constructor registers replies for posted
 * answers and events and sets the module keys; a test that needs the assessment list calls
 * serveList() before it first reads or listens to it. Requests collect in the shared fake client,
 * and the helper methods filter them by method and full URL to show what was sent.
 */
#pragma once

#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/api_providers.h"
#include "support/fake_http_client.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kelo::testing_support {

// inline gives the test files that include this header one shared string. Replies and recorded
// requests are matched on the full URL, so the module keys and the helpers below must use the same
// base.
inline const std::string kBase = "https://api.example.test";

// Wraps the payload in the "result" envelope: an empty list is sent as {"result":[]}.
inline platform::HttpResponse okResult(const nlohmann::json& value) {
    return {.status = 200,
            .headers = {{"content-type", "application/json"}},
            .body = nlohmann::json{{"result", value}}.dump()};
}

// A wire assessment; `series` puts it in that series.
inline nlohmann::json wireAssessment(int id, bool bilateral = false,
                                     std::optional<int> series = std::nullopt) {
    // Holds the keys an assessment needs plus a thumbnail that differs by id, so tests can tell
    // assessments apart.
    nlohmann::json j = {{"id", id},
                        {"partner_id", 1},
                        {"label", "Assessment " + std::to_string(id)},
                        {"assessment_thumbnail", "https://cdn.test/" + std::to_string(id) + ".png"},
                        {"assessment_type", "Drop-down"},
                        {"cues", nlohmann::json::array()},
                        {"description", ""},
                        {"available_assessment_values", nlohmann::json::array()},
                        {"is_bilateral", bilateral}};
    // Without a series the key is left out rather than sent as null.
    if (series)
        j["assessment_series_id"] = *series;
    return j;
}

// A container whose service is a FakeHttpClient, with keys for "user-1" and accepting
// answers and usage events.
class AssessmentFixture : public ::testing::Test {
protected:
    // Runs after the members below are initialised, so the fake client and the container are ready
    // for use.
    AssessmentFixture() {
        http->respond("POST", kBase + "/api/v1/assessment_values", platform::HttpResponse{.status = 200});
        http->respond("POST", kBase + "/api/v1/events", platform::HttpResponse{.status = 200});
        setUser("user-1");
    }
    // The members still exist while this body runs, so work left in the event queue is handled
    // before the container and the client are destroyed.
    ~AssessmentFixture() override { QCoreApplication::processEvents(); }

    // May be called again in mid-test to switch users; base URL and API key stay the same, so only
    // the user id changes.
    void setUser(const std::string& userId) {
        container.notifier(components::moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = kBase, .apiKey = "key-1", .userId = userId});
    }

    // The list the service holds: assessments, categories (wire form) and the ids the
    // user has answered.
    void serveList(const nlohmann::json& assessments, const nlohmann::json& categories,
                   const std::vector<int>& answered = {}) {
        // Each answered id gets one record whose own id is 100 higher: assessment 11 gives record
        // 111.
        nlohmann::json values = nlohmann::json::array();
        for (int id : answered)
            values.push_back({{"id", 100 + id},
                              {"user_id", "user-1"},
                              {"kelo_user_id", 1},
                              {"partner_id", 1},
                              {"assessment_id", id},
                              {"value", "1"}});
        http->respond("GET", kBase + "/api/v1/assessments", okResult(assessments));
        // The query is part of the matched URL, so these answers are served for user-1 only.
        http->respond("GET", kBase + "/api/v1/assessment_values?user_id=user-1", okResult(values));
        http->respond("GET", kBase + "/api/v1/assessments_dimensions",
                      okResult({{"assessment_series", nlohmann::json::array()},
                                {"assessment_categories", categories}}));
    }

    // Returns raw bodies in the order they were recorded, so tests can compare the exact text
    // sent.
    std::vector<std::string> bodiesPostedTo(const std::string& path) const {
        std::vector<std::string> bodies;
        for (const auto& request : http->requests()) {
            if (request.method == "POST" && request.url == kBase + path)
                bodies.push_back(request.body);
        }
        return bodies;
    }

    // The count runs from the start of the test; take a baseline first to measure a single step.
    std::size_t requestsTo(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const auto& request : http->requests()) {
            if (request.method == method && request.url == kBase + path)
                ++count;
        }
        return count;
    }

    // at() and get() throw if an event has no name or one that is no text, which fails the test
    // instead of hiding the event.
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& body : bodiesPostedTo("/api/v1/events"))
            names.push_back(nlohmann::json::parse(body).at("name").get<std::string>());
        return names;
    }

    int submittedCount() { return container.read(components::usageDataManagerProvider).assessmentsSubmitted; }

    // Declared before the container, whose initialiser uses it; members are destroyed in reverse
    // order, so the client also outlives the container.
    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    reactive::Container container{
        {components::httpClientProvider.overrideWithValue(std::shared_ptr<platform::HttpClient>(http))}};
};

} // namespace kelo::testing_support
