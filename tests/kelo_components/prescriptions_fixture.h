/*
 * Gives tests a container whose prescription requests are answered by a fake HTTP client, along
 * with builders for the JSON the service sends. A test registers segments for a user first and
 * then makes that user current and listens to the list, because the user id is part of the request
 * URL.
 */
#pragma once

#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "support/fake_http_client.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace kelo::testing_support {

// An exercise on the wire; its name is "Exercise <id>".
inline nlohmann::json wirePrescribedExercise(int id, const std::string& image = "") {
    // The image is an empty string by default and the cue list an empty array, so both fields are
    // present even when a test does not care about them.
    return {{"id", id},
            {"name", "Exercise " + std::to_string(id)},
            {"is_bilateral", false},
            {"exercise_image", image},
            {"exercise_cues", nlohmann::json::array()}};
}

// A body segment on the wire with these exercises.
inline nlohmann::json wireSegment(int id, const std::string& label, nlohmann::json exercises) {
    return {{"body_segment_id", id}, {"status", "RED"}, {"label", label}, {"prescribed_execises", exercises}};
}

// A container whose service is a FakeHttpClient, with keys for "user-1".
class PrescriptionsFixture : public ::testing::Test {
protected:
    static constexpr const char* kBase = "https://api.example.test";

    PrescriptionsFixture() { setUser("user-1"); }
    // Runs queued work while the container and the client still exist, as members are destroyed
    // only after this body.
    ~PrescriptionsFixture() override { QCoreApplication::processEvents(); }

    void setUser(const std::string& userId) {
        // The base URL and key are passed again on each call: updateModuleKeys clears a key that
        // is left out, so naming the user alone would lose it.
        container.notifier(components::moduleKeysManagerProvider)
            ->updateModuleKeys({.apiBaseUrl = kBase, .apiKey = "key-1", .userId = userId});
    }

    static std::string listUrl(const std::string& userId) {
        // The text has to equal the requested URL, including the order of the parameters. The user
        // id is inserted without escaping, so use plain ids like "user-2".
        return std::string(kBase) + "/api/v1/body_segments/body_segment_exercises?user_id=" + userId +
               "&exclude_all_equipment=true";
    }

    // The body segments the service answers for the user.
    void serveSegments(const nlohmann::json& segments, const std::string& userId = "user-1") {
        // Answers are registered per user, so lists for several users can be ready before setUser
        // switches between them.
        http->respond("GET", listUrl(userId),
                      {.status = 200,
                       .headers = {{"content-type", "application/json"}},
                       .body = nlohmann::json{{"result", segments}}.dump()});
    }

    // Declared before the container that shares it, so it exists when the override is made.
    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    reactive::Container container{
        {components::httpClientProvider.overrideWithValue(std::shared_ptr<platform::HttpClient>(http))}};
};

} // namespace kelo::testing_support
