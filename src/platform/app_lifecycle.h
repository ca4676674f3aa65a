#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace kelo::platform {

enum class AppLifecycleState { resumed, paused };

// Whether the host app is in the foreground. The host reports changes; players pause
// when the app goes to the background.
class AppLifecycle {
public:
    using Listener = std::function<void(AppLifecycleState)>;

    // Unsubscribes on destruction; may outlive the lifecycle object.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(std::weak_ptr<std::map<std::uint64_t, Listener>> listeners, std::uint64_t id)
            : m_listeners(std::move(listeners))
            , m_id(id) {}
        Subscription(Subscription&& other) noexcept
            : m_listeners(std::move(other.m_listeners))
            , m_id(other.m_id) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                cancel();
                m_listeners = std::move(other.m_listeners);
                m_id = other.m_id;
            }
            return *this;
        }
        ~Subscription() { cancel(); }
        void cancel() {
            if (auto listeners = m_listeners.lock())
                listeners->erase(m_id);
            m_listeners.reset();
        }

    private:
        std::weak_ptr<std::map<std::uint64_t, Listener>> m_listeners;
        std::uint64_t m_id = 0;
    };

    AppLifecycleState state() const { return m_state; }

    [[nodiscard]] Subscription listen(Listener listener) {
        const std::uint64_t id = ++m_nextId;
        m_listeners->emplace(id, std::move(listener));
        return Subscription(m_listeners, id);
    }

    // Tells the listeners of a real change only.
    void setState(AppLifecycleState next) {
        if (next == m_state)
            return;
        m_state = next;
        const auto listeners = *m_listeners; // a listener may unsubscribe itself
        for (const auto& [id, listener] : listeners) {
            if (m_listeners->contains(id))
                listener(next);
        }
    }

private:
    AppLifecycleState m_state = AppLifecycleState::resumed;
    std::uint64_t m_nextId = 0;
    std::shared_ptr<std::map<std::uint64_t, Listener>> m_listeners =
        std::make_shared<std::map<std::uint64_t, Listener>>();
};

} // namespace kelo::platform
