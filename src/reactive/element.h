#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace kelo::reactive {

class Container;
class ElementBase;
class Graph;
class Ref;

// Raised when a provider watches itself, directly or through others.
class CircularDependencyError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct ProviderOptions {
    // Dropped (and its onDispose callbacks run) once nothing listens to or watches it.
    bool autoDispose = false;
    std::string name;
    // Declarations (see origin()) this provider watches and that a scope may override:
    // a provider that lists one lives in the scope overriding it, not in the parent.
    std::vector<const void*> dependencies;
};

// The key of one family member, compared by value.
class FamilyKey {
public:
    virtual ~FamilyKey() = default;
    virtual std::size_t hash() const = 0;
    virtual bool equals(const FamilyKey& other) const = 0;
};

template <typename K>
class FamilyKeyOf final : public FamilyKey {
public:
    explicit FamilyKeyOf(K key)
        : value(std::move(key)) {}
    std::size_t hash() const override { return std::hash<K>{}(value); }
    bool equals(const FamilyKey& other) const override {
        const auto* same = dynamic_cast<const FamilyKeyOf*>(&other);
        return same && same->value == value;
    }
    const K value;
};

// Identity of a provider or of one family member, and how to make its element. Copies
// share the identity: a declaration is one provider however often it is copied.
class ProviderBase {
public:
    virtual ~ProviderBase() = default;

    // The declaration: the provider itself, or the family a member belongs to.
    const void* origin() const { return m_origin; }
    const FamilyKey* familyKey() const { return m_key.get(); }
    const ProviderOptions& options() const { return *m_options; }

    std::size_t identityHash() const;
    bool sameIdentity(const ProviderBase& other) const;

    virtual std::shared_ptr<ElementBase> createElement() const = 0;
    virtual std::unique_ptr<ProviderBase> clone() const = 0;

protected:
    ProviderBase(const void* origin, std::shared_ptr<const FamilyKey> key,
                 std::shared_ptr<const ProviderOptions> options)
        : m_origin(origin)
        , m_key(std::move(key))
        , m_options(std::move(options)) {}
    ProviderBase(const ProviderBase&) = default;
    ProviderBase& operator=(const ProviderBase&) = default;

private:
    const void* m_origin;
    std::shared_ptr<const FamilyKey> m_key;
    std::shared_ptr<const ProviderOptions> m_options;
};

// Replaces one provider, or every member of one family, inside a container or scope.
struct Override {
    const void* origin;
    std::function<std::shared_ptr<ElementBase>(const ProviderBase& requested)> makeElement;
};

namespace detail {
struct ListenerSlot {
    std::function<void(ElementBase&)> onChange;
    bool active = true;
};

struct Edge {
    ElementBase* source;
    bool plain = false; // a whole-value watch: every change of the source rebuilds
    // Narrowed watches: each returns whether its selected field changed, remembering it.
    std::vector<std::function<bool()>> selections;
    bool afresh = false; // a change through this edge drops the dependent's last value
};
} // namespace detail

// Unsubscribes on destruction. Returned by Container::listen.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<ElementBase> element, std::shared_ptr<detail::ListenerSlot> slot)
        : m_element(std::move(element))
        , m_slot(std::move(slot)) {}
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            m_element = std::move(other.m_element);
            m_slot = std::move(other.m_slot);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel();
    bool active() const { return m_slot && m_slot->active && !m_element.expired(); }

private:
    std::weak_ptr<ElementBase> m_element;
    std::shared_ptr<detail::ListenerSlot> m_slot;
};

// The live instance of a provider inside one container: its state, its place in the
// dependency graph, its listeners and its lifetime.
class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    virtual ~ElementBase() = default;
    ElementBase(const ElementBase&) = delete;
    ElementBase& operator=(const ElementBase&) = delete;

    const ProviderBase& provider() const { return *m_provider; }
    Container& owner() const { return *m_owner; }
    std::uint64_t generation() const { return m_generation; }
    bool disposed() const { return m_disposed; }
    bool building() const { return m_building; }

protected:
    ElementBase() = default;

    // Runs the provider's build; returns whether dependents and listeners must hear of it.
    virtual bool performBuild(Ref& ref) = 0;
    // Called when a build is superseded or the element is dropped.
    virtual void onDisposed() {}
    // Around telling listeners: the state they saw last becomes the "previous" they are
    // given, and a change made by a listener starts a new round from the current state.
    virtual void beginNotify() = 0;
    virtual void endNotify() = 0;
    // Reports the state change of this element to the graph (outside of a build).
    void publishChange();
    // Whether this build follows a change of a source watched afresh; asks once per build.
    bool takeStartAfresh() { return std::exchange(m_startAfresh, false); }

private:
    friend class Graph;
    friend class Container;
    friend class Ref;
    friend class Subscription;

    bool used() const { return !m_listeners.empty() || !m_dependents.empty(); }

    Container* m_owner = nullptr;
    std::unique_ptr<ProviderBase> m_provider;
    std::vector<detail::Edge> m_dependencies;
    std::vector<ElementBase*> m_dependents;
    std::vector<std::shared_ptr<detail::ListenerSlot>> m_listeners;
    std::vector<std::function<void()>> m_onDispose;
    std::vector<Subscription> m_ownedSubscriptions; // made by Ref::listen, end with the build
    std::uint64_t m_generation = 0;
    int m_depth = 0;
    bool m_dirty = false;
    bool m_building = false;
    bool m_disposed = false;
    bool m_changedThisRound = false;
    bool m_startAfresh = false;
};

// An element whose state has the type S (the value a read gives).
template <typename S>
class StateElement : public ElementBase {
public:
    // Throws what the build threw, if it threw.
    const S& state() const {
        if (m_error) {
            std::rethrow_exception(m_error);
        }
        return *m_state;
    }
    bool hasState() const { return m_state.has_value() && !m_error; }
    // While listeners are told: the state they saw before this round of changes.
    const S& previousState() const { return m_shown ? *m_shown : *m_state; }

protected:
    // Replaces the state; returns whether it differs from the one it replaces.
    bool assign(S next) {
        bool changed = true;
        if constexpr (std::equality_comparable<S>) {
            changed = !m_state || m_error || !(*m_state == next);
        }
        if (!m_previous && m_state) {
            m_previous = std::move(m_state);
        }
        m_state = std::move(next);
        m_error = nullptr;
        return changed;
    }
    void assignError(std::exception_ptr error) { m_error = std::move(error); }
    void beginNotify() override {
        m_shown = std::move(m_previous);
        m_previous.reset();
    }
    void endNotify() override { m_shown.reset(); }
    const std::optional<S>& currentState() const { return m_state; }

private:
    std::optional<S> m_state;
    std::optional<S> m_previous;
    std::optional<S> m_shown;
    std::exception_ptr m_error;
};

} // namespace kelo::reactive
