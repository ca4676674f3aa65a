#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelo::platform {

namespace detail {

template <typename T>
struct TaskOutcome {
    QEventLoop loop;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
};

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    outcome->loop.quit();
}

} // namespace detail

// Runs Qt's event loop until the task has finished and hands back its result, rethrowing
// its exception. Unlike QCoro::waitFor it does not hang when the task fails. A task that
// can never finish (a request a FakeHttpClient holds back) blocks for good, so release
// first or check Task::isReady() instead.
template <typename T>
T runTask(QCoro::Task<T> task) {
    auto outcome = std::make_shared<detail::TaskOutcome<T>>();
    (void)detail::settle(std::move(task), outcome);
    if (!outcome->done) {
        outcome->loop.exec();
    }
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*outcome->value);
    }
}

} // namespace kelo::platform
