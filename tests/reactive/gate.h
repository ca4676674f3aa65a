/*
 * Lets a test decide when an awaiting coroutine continues and whether it gets a value or an
 * exception. wait hands out an awaiter on the shared state, and open or fail fills that state and
 * then resumes the waiting coroutines inside the same call.
 */
#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace kelo::reactive::testing {

// An answer that arrives when the test says so: async builds await it, the test opens it.
template <typename T>
class Gate {
public:
    void open(T value) {
        m_state->value = std::move(value);
        resumeAll();
    }
    void fail(const std::string& message) {
        m_state->error = std::make_exception_ptr(std::runtime_error(message));
        resumeAll();
    }
    std::size_t waiting() const { return m_state->waiters.size(); }

    auto wait() const {
        struct Awaiter {
            // Shared ownership keeps the state alive for a suspended coroutine even after its Gate
            // is gone.
            std::shared_ptr<State> state;
            // A gate that already has its answer does not suspend the caller.
            bool await_ready() const { return state->value || state->error; }
            void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
            T await_resume() const {
                if (state->error) {
                    std::rethrow_exception(state->error);
                }
                return *state->value;
            }
        };
        return Awaiter{m_state};
    }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

    void resumeAll() {
        // The list is taken out first, so no handle is resumed twice and the loop touches no
        // member while coroutines run.
        auto waiters = std::move(m_state->waiters);
        m_state->waiters.clear();
        for (auto handle : waiters) {
            handle.resume();
        }
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace kelo::reactive::testing
