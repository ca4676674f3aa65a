#pragma once

#include "platform/method_channel.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelo::platform {

// The host side of the channel for tests: delivers calls to the registered handler and
// records what the module sends. Outbound calls are answered at once with `outboundAnswer`.
class FakeMethodChannel final : public MethodChannel {
public:
    std::string name() const override { return "fake"; }
    void setMethodCallHandler(MethodCallHandler handler) override {
        m_handler = std::move(handler);
        ++registrations;
    }
    QCoro::Task<> invokeMethod(std::string method, std::string argument) override {
        sent.push_back({std::move(method), std::move(argument)});
        if (!outboundAnswer.success)
            throw PlatformChannelError(outboundAnswer.errorCode, outboundAnswer.errorMessage);
        co_return;
    }

    bool hasHandler() const { return static_cast<bool>(m_handler); }
    // The answer, once the handler has completed; empty while it still runs.
    struct Delivery {
        std::optional<MethodCallAnswer> answer;
    };
    // Starts the call; the returned delivery fills in when the handler completes.
    std::shared_ptr<Delivery> deliver(std::string method, std::string argument) {
        auto delivery = std::make_shared<Delivery>();
        (void)run(m_handler, {std::move(method), std::move(argument)}, delivery);
        return delivery;
    }

    std::vector<MethodCall> sent;
    MethodCallAnswer outboundAnswer;
    int registrations = 0;

private:
    static QCoro::Task<> run(MethodCallHandler handler, MethodCall call, std::shared_ptr<Delivery> delivery) {
        delivery->answer = co_await answerCall(std::move(handler), std::move(call));
    }

    MethodCallHandler m_handler;
};

} // namespace kelo::platform
