#pragma once

#include <QCoro/QCoroTask>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace kelo::platform {

// One call in the standard method-call encoding: a method name and one argument. Both
// directions of the host channel carry the argument as text (JSON, for the module's calls).
struct MethodCall {
    std::string method;
    std::string argument;
};

// What the other side gets back for one call: success (no value) or an error with a
// machine-readable code and a human-readable message.
struct MethodCallAnswer {
    bool success = true;
    std::string errorCode;
    std::string errorMessage;

    static MethodCallAnswer ok() { return {}; }
    static MethodCallAnswer error(std::string code, std::string message) {
        return {false, std::move(code), std::move(message)};
    }

    friend bool operator==(const MethodCallAnswer&, const MethodCallAnswer&) = default;
};

// A failure of the channel itself: the other side is missing, has no handler, or answered
// an outbound call with an error. Handlers treat it differently from their own failures.
class PlatformChannelError : public std::runtime_error {
public:
    PlatformChannelError(std::string code, const std::string& message)
        : std::runtime_error(message)
        , m_code(std::move(code)) {}
    const std::string& code() const { return m_code; }

private:
    std::string m_code;
};

// A handler failure that the other side should receive under a code of its own; any other
// exception escaping a handler is answered with the code "error".
class MethodCallFailure : public std::runtime_error {
public:
    MethodCallFailure(std::string code, const std::string& message)
        : std::runtime_error(message)
        , m_code(std::move(code)) {}
    const std::string& code() const { return m_code; }

private:
    std::string m_code;
};

using MethodCallHandler = std::function<QCoro::Task<>(MethodCall)>;

// One named channel between the module and its host.
class MethodChannel {
public:
    virtual ~MethodChannel() = default;

    virtual std::string name() const = 0;
    // Replaces the previous handler; an empty function removes it.
    virtual void setMethodCallHandler(MethodCallHandler handler) = 0;
    // Calls the host and completes when it has answered. Throws PlatformChannelError when
    // the host cannot take the call or answers with an error.
    virtual QCoro::Task<> invokeMethod(std::string method, std::string argument) = 0;
};

// Runs a handler for one inbound call and turns its outcome into the answer the other
// side receives: MethodCallFailure keeps its code, everything else becomes "error".
QCoro::Task<MethodCallAnswer> answerCall(MethodCallHandler handler, MethodCall call);

} // namespace kelo::platform
