#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kelo::reactive {

// State of an asynchronous provider: loading, data or error. Loading and error keep the
// last value there was, so a screen can go on showing it while it reloads or after a
// failed refresh.
template <typename T>
class AsyncValue {
public:
    static AsyncValue loading() { return AsyncValue{}; }
    static AsyncValue data(T value) {
        AsyncValue v;
        v.m_value = std::move(value);
        v.m_loading = false;
        return v;
    }
    static AsyncValue error(std::exception_ptr error) {
        AsyncValue v;
        v.m_error = std::move(error);
        v.m_loading = false;
        return v;
    }

    // This state with the value (and, while loading, the error) of the state it replaces.
    AsyncValue keepingPrevious(const AsyncValue& previous) const {
        AsyncValue v = *this;
        if (!v.m_value && previous.m_value) {
            v.m_value = previous.m_value;
        }
        if (v.m_loading && !v.m_error) {
            v.m_error = previous.m_error;
        }
        return v;
    }

    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return m_error != nullptr; }

    // The value; throws the error (or std::logic_error while loading) when there is none.
    const T& value() const {
        if (m_value) {
            return *m_value;
        }
        if (m_error) {
            std::rethrow_exception(m_error);
        }
        throw std::logic_error("AsyncValue has no value yet");
    }
    const T* valueOrNull() const { return m_value ? &*m_value : nullptr; }
    std::exception_ptr error() const { return m_error; }

    // Loading first (including a reload that still holds a value), then error, then data.
    template <typename OnData, typename OnError, typename OnLoading>
    auto when(OnData&& onData, OnError&& onError, OnLoading&& onLoading) const {
        if (m_loading) {
            return onLoading();
        }
        if (m_error) {
            return onError(m_error);
        }
        return onData(*m_value);
    }

    bool operator==(const AsyncValue& other) const
        requires std::equality_comparable<T>
    {
        return m_loading == other.m_loading && m_error == other.m_error && m_value == other.m_value;
    }

private:
    AsyncValue() = default;

    std::optional<T> m_value;
    std::exception_ptr m_error;
    bool m_loading = true;
};

} // namespace kelo::reactive
