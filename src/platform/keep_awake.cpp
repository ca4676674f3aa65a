/*
 * Counts live holds and passes each change of count or visibility through update(), which compares
 * isOn() before and after.
 */
#include "platform/keep_awake.h"

#include <utility>

namespace kelo::platform {

KeepAwake::Hold::Hold(Hold&& other) noexcept
    : m_owner(std::exchange(other.m_owner, {})) {}

KeepAwake::Hold& KeepAwake::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        release();
        m_owner = std::exchange(other.m_owner, {});
    }
    return *this;
}

KeepAwake::Hold::~Hold() {
    release();
}

void KeepAwake::Hold::release() {
    // Emptying m_owner first makes a repeated release do nothing; lock() yields null once the
    // KeepAwake is gone.
    if (const auto owner = std::exchange(m_owner, {}).lock())
        owner->update([&owner] { --owner->m_holds; });
}

KeepAwake::Hold KeepAwake::hold() {
    update([this] { ++m_holds; });
    return Hold(weak_from_this());
}

void KeepAwake::setShown(bool shown) {
    update([this, shown] { m_shown = shown; });
}

template <typename F>
void KeepAwake::update(F change) {
    const bool before = isOn();
    change();
    const bool after = isOn();
    // A second hold takes m_holds from 1 to 2: isOn() stays as it was, so no call.
    if (before != after && m_listener)
        m_listener(after);
}

} // namespace kelo::platform
