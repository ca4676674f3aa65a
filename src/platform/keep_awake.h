#pragma once

#include <functional>
#include <memory>

namespace kelo::platform {

// Whether the display must stay on: while anything holds it and the module is shown.
// Timed and playing screens take a hold when they are made and let it go when they go, so
// that no screen has to know which others keep the display on too. The listener hears each
// change, and only changes.
class KeepAwake : public std::enable_shared_from_this<KeepAwake> {
public:
    // Keeps the display on while it lives. An empty hold (default-made, or moved from)
    // holds nothing; a hold that outlives its KeepAwake is harmless.
    class Hold {
    public:
        Hold() = default;
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        friend class KeepAwake;
        explicit Hold(std::weak_ptr<KeepAwake> owner)
            : m_owner(std::move(owner)) {}
        void release();

        std::weak_ptr<KeepAwake> m_owner;
    };

    using Listener = std::function<void(bool on)>;

    // Only ever made shared: holds refer back to it.
    static std::shared_ptr<KeepAwake> create() { return std::shared_ptr<KeepAwake>(new KeepAwake); }

    Hold hold();
    // A module out of sight (its window hidden, or closed) keeps nothing on, whatever holds
    // it; shown again, the holds count again. Shown from the start.
    void setShown(bool shown);
    bool isOn() const { return m_holds > 0 && m_shown; }

    void setListener(Listener listener) { m_listener = std::move(listener); }

private:
    KeepAwake() = default;
    // Runs `change` and tells the listener when the answer of isOn() moved.
    template <typename F>
    void update(F change);

    int m_holds = 0;
    bool m_shown = true;
    Listener m_listener;
};

} // namespace kelo::platform
