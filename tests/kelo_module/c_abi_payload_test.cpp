/*
 * Drives the module through its C interface with malformed, mistyped and oversized configurations,
 * and expects one answer to each. The callbacks get a pointer to one Heard object, which collects
 * the answers, the outbound calls and the close. One module takes the payloads in turn, so damage
 * done by an early one would show up later, at the latest in the ordinary configuration and exit
 * at the end.
 */
#include "kelo/kelo_module.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct Heard {
    std::vector<std::string> answers;
    std::vector<std::string> outbound;
    bool closed = false;
};

void record(void* user, int success, const char* code, const char*) {
    // The code is read only on failure, and it is copied into a string, so nothing here depends on
    // how long the module keeps it.
    static_cast<Heard*>(user)->answers.push_back(success ? "ok" : code);
}

// Every key a host may send, each with values of every JSON type but its own.
std::vector<std::string> wrongTypesAtEveryKey() {
    const std::vector<std::string> keys = {
        "apiBaseUrl",   "apiKey",       "userId",    "startingPage", "primaryColor",
        "fontFamily",   "assessmentId", "reliefId",  "workoutId",    "fetchConfiguration",
        "isAppBarTransparent", "dashboard_items", "workout_categories", "theme",
    };
    const std::vector<json> values = {json(7), json(-1.5), json("text"), json(true), json::array({1, 2}),
                                      json::object({{"a", 1}}), json::array({json::object()})};
    std::vector<std::string> payloads;
    // 14 keys with 7 values give 98 payloads. When the key is itself "startingPage", the object
    // keeps the first of the two pairs, so the odd value is still the one sent.
    for (const auto& key : keys) {
        for (const auto& value : values)
            payloads.push_back(json{{key, value}, {"startingPage", "splash-page"}}.dump());
    }
    return payloads;
}

TEST(HostilePayloadTest, EveryPayloadIsAnsweredAndTheModuleCarriesOn) {
    std::vector<std::string> payloads = wrongTypesAtEveryKey();
    const std::string huge(8 << 20, 'x');
    json manyItems = json::array();
    for (int i = 0; i < 200000; ++i)
        manyItems.push_back(i % 2 ? "health-score" : "unknown-tile");
    // The integers sit just outside a type's range: 2147483648 is one past a 32-bit int, the
    // reliefId one below the 64-bit minimum, the workoutId one past the unsigned 64-bit maximum.
    // The length 17 on the last entry keeps its embedded NUL in the string.
    payloads.insert(payloads.end(), {
        json{{"userId", huge}, {"primaryColor", huge}, {"startingPage", "splash-page"}}.dump(),
        json{{"dashboard_items", manyItems}, {"startingPage", "splash-page"}}.dump(),
        R"({"theme": {"colors": )" + std::string(100000, '[') + std::string(100000, ']') + "}}",
        "{\"userId\": \"\xff\xfe\xc3\"}",
        "{\"userId\": \"a\\ud800b\"}", // a lone surrogate
        R"({"assessmentId": 1e300})",
        R"({"assessmentId": 2147483648})",
        R"({"reliefId": -9223372036854775809})",
        R"({"workoutId": 18446744073709551616})",
        R"({"assessmentId": NaN})",
        R"({"assessmentId": 1.5})",
        "[" + std::string(1000, ' ') + "]",
        "",
        std::string("{\"userId\": \"a\0b\"}", 17),
    });

    Heard heard;
    kelo_module* module = kelo_module_create(390, 844);
    ASSERT_NE(module, nullptr);
    kelo_module_set_outbound_handler(
        module, [](void* user, const char* method, const char*) { static_cast<Heard*>(user)->outbound.push_back(method); },
        &heard);
    kelo_module_set_close_handler(module, [](void* user) { static_cast<Heard*>(user)->closed = true; }, &heard);

    for (const auto& payload : payloads) {
        // Cut to 80 characters, because some payloads run to megabytes and would flood the log.
        SCOPED_TRACE(payload.substr(0, 80));
        heard.answers.clear();
        // Passed as a C string, so the payload with the embedded NUL reaches the module cut off
        // after the "a".
        kelo_module_deliver_method_call(module, "getResult", payload.c_str(), record, &heard);
        QCoreApplication::processEvents();
        ASSERT_EQ(heard.answers.size(), 1u);
        EXPECT_TRUE(heard.answers[0] == "ok" || heard.answers[0] == "invalid-payload") << heard.answers[0];
    }

    // Still itself after all of it: a plain configuration is taken and leaving reports.
    heard.answers.clear();
    kelo_module_deliver_method_call(module, "getResult", R"({"startingPage": "splash-page", "userId": "u"})", record,
                                    &heard);
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.answers, std::vector<std::string>{"ok"});
    kelo_module_handle_back(module);
    QElapsedTimer waited;
    waited.start();
    while (!heard.closed && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The outbound list is not cleared between payloads, so this also proves that none of them
    // made the module send a call.
    EXPECT_EQ(heard.outbound, std::vector<std::string>{"receiveResult"});
    EXPECT_TRUE(heard.closed);
    kelo_module_destroy(module);
}

} // namespace
