#pragma once

#include "kelo_sandbox/content.h"
#include "kelo_sandbox/sandbox_options.h"
#include "kelo_sandbox/sandbox_server.h"

#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace kelo::sandbox::testing {

inline const std::string kTestKey = "test-key";

// The sandbox on a free loopback port with the shipped demo content, and a client that
// sends the key the way the module does.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        startWith([](SandboxOptions&) {});
    }

    void TearDown() override { stopServer(); }

    // Restarts the server with the test options changed by `configure`.
    void startWith(const std::function<void(SandboxOptions&)>& configure) {
        stopServer();
        SandboxOptions options;
        options.port = 0;
        options.apiKey = kTestKey;
        configure(options);
        server = std::make_unique<SandboxServer>(options, Content::load(options.dataDir));
        std::string error;
        ASSERT_TRUE(server->start(&error)) << error;
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_default_headers({{"Authorization", "Apikey " + kTestKey}});
    }

    void stopServer() {
        client.reset();
        if (server)
            server->stop();
        server.reset();
    }

    std::string base() const { return server->baseUrl(); }

    // The answer of a GET, which must have arrived with `status`, parsed as JSON.
    nlohmann::json getJson(const std::string& target, int status = 200) {
        const auto response = client->Get(target.c_str());
        EXPECT_TRUE(response) << target;
        if (!response)
            return nullptr;
        EXPECT_EQ(response->status, status) << target << " answered " << response->body;
        return parse(response->body, target);
    }

    nlohmann::json postJson(const std::string& target, const std::string& body, int status = 200) {
        const auto response = client->Post(target.c_str(), body, "application/json");
        EXPECT_TRUE(response) << target;
        if (!response)
            return nullptr;
        EXPECT_EQ(response->status, status) << target << " " << body << " answered " << response->body;
        return parse(response->body, target);
    }

    // "result" of a first-client answer.
    nlohmann::json result(const std::string& target) { return getJson(target).at("result"); }

    // "result" of a second-client answer, after checking the envelope says success.
    nlohmann::json envelopeResult(const std::string& target) {
        const auto answer = getJson(target);
        EXPECT_EQ(answer.value("success", false), true) << target << " answered " << answer.dump();
        return answer.at("result");
    }

    void submit(const std::string& userId, const nlohmann::json& values) {
        const nlohmann::json body =
            nlohmann::json::array({{{"user_id", userId}, {"assessment_values", values}}});
        postJson("/api/v1/assessment_values", body.dump());
    }

    static nlohmann::json parse(const std::string& body, const std::string& what) {
        try {
            return nlohmann::json::parse(body);
        } catch (const nlohmann::json::parse_error&) {
            ADD_FAILURE() << what << " answered no JSON: " << body;
            return nullptr;
        }
    }

    std::unique_ptr<SandboxServer> server;
    std::unique_ptr<httplib::Client> client;
};

} // namespace kelo::sandbox::testing
