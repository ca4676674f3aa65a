/*
 * Awaits a handler and converts its normal end or its exception into a MethodCallAnswer value.
 */
#include "platform/method_channel.h"

#include <exception>

namespace kelo::platform {

// Both parameters are taken by value, so the coroutine frame keeps the handler alive across its
// suspensions.
QCoro::Task<MethodCallAnswer> answerCall(MethodCallHandler handler, MethodCall call) {
    if (!handler) {
        co_return MethodCallAnswer::error(answer_code::notImplemented,
                                          "no handler for \"" + call.method + "\"");
    }
    try {
        co_await handler(std::move(call));
        co_return MethodCallAnswer::ok();
    } catch (const MethodCallFailure& failure) {
        co_return MethodCallAnswer::error(failure.code(), failure.what());
    } catch (const PlatformChannelError& failure) {
        co_return MethodCallAnswer::error(failure.code(), failure.what());
    } catch (const std::exception& failure) {
        // Both failure types above derive from std::exception, so catching this first would lose
        // their codes.
        co_return MethodCallAnswer::error(answer_code::error, failure.what());
    } catch (...) {
        co_return MethodCallAnswer::error(answer_code::error, "unknown failure");
    }
}

} // namespace kelo::platform
