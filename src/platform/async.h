#pragma once

#include <QCoro/QCoroTask>

#include <utility>

namespace kelo::platform {

namespace detail {
template <typename T>
QCoro::Task<> swallow(QCoro::Task<T> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        // Work started "without waiting" must never take the module down; its failure is
        // deliberately nobody's business.
    }
}
} // namespace detail

// Runs a task to completion in the background, dropping its result and any exception.
template <typename T>
void fireAndForget(QCoro::Task<T> task) {
    // QCoro tasks are eager and keep running when their handle is dropped.
    (void)detail::swallow(std::move(task));
}

} // namespace kelo::platform
