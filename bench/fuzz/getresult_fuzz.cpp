// Arbitrary argument text for the host's "getResult", in both branches, against a fake
// service whose answer the input also chooses. Whatever arrives: nothing crashes, the
// call completes, the usage counters start again at zero, and a refused call (error
// answer) or a failed configuration leaves the module keys as they were.
//
// Input layout: byte 0 picks the service's answer to the configuration request (200 with
// the body, 404, 500, or no connection); the bytes up to the first NUL are the argument,
// the rest is the configuration body.
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/services/platform_providers.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace {

using namespace kelo;
using nlohmann::json;

class ScriptedService final : public platform::HttpClient {
public:
    int status = 200;
    bool unreachable = false;
    std::string body;

    QCoro::Task<platform::HttpResponse> send(platform::HttpRequest) override {
        if (unreachable)
            throw platform::HttpTransportError("connection refused");
        co_return platform::HttpResponse{status, {}, body};
    }
};

class HostSide final : public platform::MethodChannel {
public:
    std::string name() const override { return "fuzz"; }
    void setMethodCallHandler(platform::MethodCallHandler handler) override {
        m_handler = std::move(handler);
    }
    QCoro::Task<> invokeMethod(std::string, std::string) override { co_return; }

    std::optional<platform::MethodCallAnswer> deliver(std::string argument) {
        std::optional<platform::MethodCallAnswer> answer;
        (void)collect(m_handler, {"getResult", std::move(argument)}, answer);
        return answer;
    }

private:
    static QCoro::Task<> collect(platform::MethodCallHandler handler, platform::MethodCall call,
                                 std::optional<platform::MethodCallAnswer>& answer) {
        answer = co_await platform::answerCall(std::move(handler), std::move(call));
    }
    platform::MethodCallHandler m_handler;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "getResult fuzz: %s\n", what);
    std::abort();
}

// The configuration branch is taken, and reaches the service, for this argument.
bool asksTheService(const std::string& argument) {
    const json payload = json::parse(argument, nullptr, false);
    if (!payload.is_object())
        return false;
    const auto flag = payload.find("fetchConfiguration");
    const auto base = payload.find("apiBaseUrl");
    const auto key = payload.find("apiKey");
    return flag != payload.end() && flag->is_boolean() && flag->get<bool>() && base != payload.end() &&
           base->is_string() && key != payload.end() && key->is_string();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto zero = rest.find('\0');
    const std::string argument = rest.substr(0, zero);

    auto service = std::make_shared<ScriptedService>();
    const int mode = data[0] % 4;
    service->status = mode == 1 ? 404 : mode == 2 ? 500 : 200;
    service->unreachable = mode == 3;
    service->body = zero == std::string::npos ? std::string() : rest.substr(zero + 1);
    auto host = std::make_shared<HostSide>();

    reactive::Container container{{components::httpClientProvider.overrideWithValue(service),
                                   components::methodChannelProvider.overrideWithValue(host)}};
    container.read(components::invokeMethodChannelProvider);
    // A module that was configured and used before this call.
    container.notifier(components::moduleKeysManagerProvider)
        ->updateModuleKeys({.apiBaseUrl = "http://127.0.0.1:1",
                            .apiKey = "previous-key",
                            .assessmentId = 3,
                            .colorTheme = json{{"kelo_navy", "#000080"}},
                            .startingPage = "minis",
                            .userId = "previous-user"});
    container.notifier(components::usageDataManagerProvider)->incrementWorkoutsStarted();
    const components::ModuleKeys before = container.read(components::moduleKeysManagerProvider);

    const std::optional<platform::MethodCallAnswer> answer = host->deliver(argument);
    if (!answer)
        fail("the call did not complete");
    if (!(container.read(components::usageDataManagerProvider) == components::UsageData{}))
        fail("the usage counters were not reset");
    const components::ModuleKeys after = container.read(components::moduleKeysManagerProvider);
    if (!answer->success && !(after == before))
        fail("a refused call changed the keys");
    if (asksTheService(argument) && mode != 0 && mode != 1 && !(after == before))
        fail("a failed configuration changed the keys");
    return 0;
}
