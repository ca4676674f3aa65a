#pragma once

#include <QCoro/QCoroTask>
#include <array>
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

// The error codes of the channel's answers, in either direction. Every error answer the
// module or its host bridge makes carries one of these, and kAnswerCodes lists them all
// for the host's documentation.
namespace answer_code {
// The payload of "getResult" is not JSON, not an object, or has a value of the wrong type.
inline constexpr char invalidPayload[] = "invalid-payload";
// The call itself is malformed (no method name or no argument), or a host API refused it:
// on a NULL or destroyed module, or from another thread than the module's.
inline constexpr char invalidCall[] = "invalid-call";
// The side called has no handler for calls.
inline constexpr char notImplemented[] = "not-implemented";
// The host channel went away while a call of the module's waited for its answer.
inline constexpr char detached[] = "detached";
// The module runs with no host at all.
inline constexpr char noHost[] = "no-host";
// Any other failure of the side called.
inline constexpr char error[] = "error";
} // namespace answer_code

inline constexpr std::array<const char*, 6> kAnswerCodes{
    answer_code::invalidPayload, answer_code::invalidCall, answer_code::notImplemented,
    answer_code::detached,       answer_code::noHost,      answer_code::error,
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
