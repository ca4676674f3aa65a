#pragma once

#include "reactive/element.h"
#include "reactive/graph.h"

#include <type_traits>
#include <unordered_map>

namespace kelo::reactive {

template <typename Key, typename P>
class Family;

// A provider narrowed to one field: watchers and listeners hear of it only when the
// selected value changes.
template <typename S, typename F>
struct Selection {
    using Value = std::decay_t<std::invoke_result_t<const F&, const S&>>;
    std::shared_ptr<const ProviderBase> provider;
    F selector;
};

template <typename P, typename F>
auto select(const P& provider, F selector) {
    return Selection<typename P::State, F>{std::shared_ptr<const ProviderBase>(provider.clone()),
                                           std::move(selector)};
}

template <typename P>
concept AnyProvider = std::derived_from<P, ProviderBase> && requires { typename P::State; };

template <typename P>
concept NotifierHolder = AnyProvider<P> && requires { typename P::NotifierType; };

namespace detail {
// Calls a listener given either (next) or (previous, next).
template <typename L, typename V>
void callListener(L& listener, const V& previous, const V& next) {
    if constexpr (std::is_invocable_v<L&, const V&, const V&>) {
        listener(previous, next);
    } else {
        listener(next);
    }
}

template <typename P>
using NotifierOf = typename P::NotifierType;
} // namespace detail

// Owns the live providers of the module (or of one scope inside it).
//
// A scope is a container made with a parent and overrides: an overridden provider, and
// every provider that declares an overridden one among its dependencies, lives in the
// scope; everything else is shared with the parent. A scope must die before its parent,
// and providers must outlive the containers that use them.
class Container {
public:
    explicit Container(std::vector<Override> overrides = {});
    Container(Container& parent, std::vector<Override> overrides);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    template <AnyProvider P>
    typename P::State read(const P& provider) {
        return stateOf<typename P::State>(*element(provider)).state();
    }

    template <typename S, typename F>
    auto read(const Selection<S, F>& selection) {
        return selection.selector(stateOf<S>(*element(*selection.provider)).state());
    }

    // Calls the listener with (next) or (previous, next) after each change.
    template <AnyProvider P, typename L>
    Subscription listen(const P& provider, L listener, bool fireImmediately = false) {
        using S = typename P::State;
        auto target = element(provider);
        if (fireImmediately) {
            const S& current = stateOf<S>(*target).state();
            detail::callListener(listener, current, current);
        }
        return subscribe(target, [listener = std::move(listener)](ElementBase& changed) mutable {
            auto& typed = stateOf<S>(changed);
            if (typed.hasState()) {
                detail::callListener(listener, typed.previousState(), typed.state());
            }
        });
    }

    template <typename S, typename F, typename L>
    Subscription listen(const Selection<S, F>& selection, L listener, bool fireImmediately = false) {
        using V = typename Selection<S, F>::Value;
        auto target = element(*selection.provider);
        V current = selection.selector(stateOf<S>(*target).state());
        if (fireImmediately) {
            detail::callListener(listener, current, current);
        }
        return subscribe(target, [listener = std::move(listener), selector = selection.selector,
                                  last = std::move(current)](ElementBase& changed) mutable {
            auto& typed = stateOf<S>(changed);
            if (!typed.hasState()) {
                return;
            }
            V next = selector(typed.state());
            if (!(next == last)) {
                V previous = std::exchange(last, next);
                detail::callListener(listener, previous, next);
            }
        });
    }

    // The notifier object of a notifier provider, built if needed.
    template <NotifierHolder P>
    std::shared_ptr<detail::NotifierOf<P>> notifier(const P& provider) {
        return P::notifierOf(*element(provider));
    }

    void invalidate(const ProviderBase& provider);
    // Every live member of the family, each as invalidate() would.
    template <typename Key, typename P>
    void invalidate(const Family<Key, P>& family) {
        invalidateMembers(family.origin());
    }
    bool exists(const ProviderBase& provider) const;

    // The live element of a provider in the container that owns it, built and fresh.
    std::shared_ptr<ElementBase> element(const ProviderBase& provider);

    Graph& graph() const { return *m_graph; }

private:
    friend class Graph;

    template <typename S>
    static StateElement<S>& stateOf(ElementBase& element) {
        return static_cast<StateElement<S>&>(element);
    }

    Subscription subscribe(const std::shared_ptr<ElementBase>& element, std::function<void(ElementBase&)> onChange);
    Container& ownerOf(const ProviderBase& provider);
    bool ownsLocally(const ProviderBase& provider) const;
    const Override* overrideFor(const ProviderBase& provider) const;
    std::shared_ptr<ElementBase> find(const ProviderBase& provider) const;
    void forget(ElementBase& element);
    void invalidateMembers(const void* origin);

    std::shared_ptr<Graph> m_graph;
    Container* m_parent = nullptr;
    std::vector<Override> m_overrides;
    std::unordered_map<std::size_t, std::vector<std::shared_ptr<ElementBase>>> m_elements;
};

// A provider's handle on the container while it builds. It is a small value: async builds
// take it by value and may keep it across suspensions. Once the build is superseded
// (rebuilt or disposed) the handle is stale: watch no longer subscribes and mounted()
// turns false.
class Ref {
public:
    Ref(std::weak_ptr<ElementBase> element, std::uint64_t generation)
        : m_element(std::move(element))
        , m_generation(generation) {}

    template <AnyProvider P>
    typename P::State watch(const P& provider) const {
        auto self = current();
        auto source = container().element(provider);
        if (self) {
            checkNotSelf(*self, *source);
            container().graph().addDependency(*self, *source, nullptr);
        }
        return static_cast<StateElement<typename P::State>&>(*source).state();
    }

    template <typename S, typename F>
    auto watch(const Selection<S, F>& selection) const {
        return watchSelection(selection, false);
    }

    // As watch, for an async build whose value belongs to what it selects: a change of it
    // rebuilds from a plain loading state, without the last value (which would show the
    // old key's data while the new one loads). Other rebuilds keep the last value.
    template <typename S, typename F>
    auto watchAfresh(const Selection<S, F>& selection) const {
        return watchSelection(selection, true);
    }

    template <AnyProvider P>
    typename P::State read(const P& provider) const {
        return container().read(provider);
    }

    template <NotifierHolder P>
    auto notifier(const P& provider) const {
        return container().notifier(provider);
    }

    // Listens for as long as this build is current.
    template <AnyProvider P, typename L>
    void listen(const P& provider, L listener, bool fireImmediately = false) const {
        if (auto self = current()) {
            auto subscription = container().listen(provider, std::move(listener), fireImmediately);
            self->m_ownedSubscriptions.push_back(std::move(subscription));
        }
    }

    void invalidate(const ProviderBase& provider) const { container().invalidate(provider); }
    void invalidateSelf() const;
    bool exists(const ProviderBase& provider) const { return container().exists(provider); }
    // Runs when this build is superseded or the provider is dropped.
    void onDispose(std::function<void()> callback) const;
    // Whether this build is still the provider's current one.
    bool mounted() const { return current() != nullptr; }

    Container& container() const;

private:
    template <typename S, typename F>
    auto watchSelection(const Selection<S, F>& selection, bool afresh) const {
        using V = typename Selection<S, F>::Value;
        auto self = current();
        auto source = container().element(*selection.provider);
        auto& typed = static_cast<StateElement<S>&>(*source);
        V value = selection.selector(typed.state());
        if (self) {
            checkNotSelf(*self, *source);
            container().graph().addDependency(
                *self, *source,
                [&typed, selector = selection.selector, last = value]() mutable {
                    try {
                        V next = selector(typed.state());
                        if (next == last) {
                            return false;
                        }
                        last = std::move(next);
                    } catch (...) {
                        // A failed source is a change the dependent must see.
                    }
                    return true;
                },
                afresh);
        }
        return value;
    }

    std::shared_ptr<ElementBase> current() const;
    static void checkNotSelf(const ElementBase& self, const ElementBase& source);

    std::weak_ptr<ElementBase> m_element;
    std::uint64_t m_generation;
};

} // namespace kelo::reactive
