#pragma once

#include "reactive/async_value.h"
#include "reactive/container.h"

#include <QCoro/QCoroTask>

namespace kelo::reactive {

template <typename Key, typename P>
class Family;

namespace detail {

// What every provider kind shares: identity, options, its build and how it is overridden.
template <typename Derived, typename S, typename B>
class ProviderOf : public ProviderBase {
public:
    using State = S;
    using Build = B;

    // A family member: the family is its origin, the key tells it apart.
    ProviderOf(Build build, const void* origin, std::shared_ptr<const FamilyKey> key,
               std::shared_ptr<const ProviderOptions> options)
        : ProviderBase(origin, std::move(key), std::move(options))
        , m_build(std::make_shared<const Build>(std::move(build))) {}

    template <typename F>
    auto select(F selector) const {
        return reactive::select(static_cast<const Derived&>(*this), std::move(selector));
    }

    // Replaces this provider's build inside a container or scope.
    Override overrideWith(Build build) const {
        return Override{origin(), [build = std::move(build)](const ProviderBase&) {
                            return Derived::makeElement(build);
                        }};
    }

    std::shared_ptr<ElementBase> createElement() const override { return Derived::makeElement(*m_build); }
    std::unique_ptr<ProviderBase> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    ProviderOf(Build build, ProviderOptions options)
        : ProviderOf(std::make_shared<const Build>(std::move(build)),
                     std::make_shared<const ProviderOptions>(std::move(options))) {}

private:
    // A declaration is identified by its build, which all its copies share.
    ProviderOf(std::shared_ptr<const Build> build, std::shared_ptr<const ProviderOptions> options)
        : ProviderBase(build.get(), nullptr, std::move(options))
        , m_build(std::move(build)) {}

    std::shared_ptr<const Build> m_build;
};

template <typename T>
class ComputedElement final : public StateElement<T> {
public:
    explicit ComputedElement(std::function<T(Ref&)> build)
        : m_build(std::move(build)) {}

protected:
    bool performBuild(Ref& ref) override {
        try {
            return this->assign(m_build(ref));
        } catch (...) {
            this->assignError(std::current_exception());
            return true;
        }
    }

private:
    std::function<T(Ref&)> m_build;
};

template <typename T>
class AsyncElement;

// Waits for one async build and hands its outcome to the element, unless the element has
// been rebuilt or dropped in the meantime: a stale outcome is never published.
template <typename T>
QCoro::Task<> settle(std::weak_ptr<ElementBase> weak, std::uint64_t generation, QCoro::Task<T> task) {
    std::optional<AsyncValue<T>> outcome;
    try {
        outcome.emplace(AsyncValue<T>::data(co_await std::move(task)));
    } catch (...) {
        outcome.emplace(AsyncValue<T>::error(std::current_exception()));
    }
    if (auto element = weak.lock()) {
        static_cast<AsyncElement<T>&>(*element).complete(generation, std::move(*outcome));
    }
}

template <typename T>
class AsyncElement : public StateElement<AsyncValue<T>> {
public:
    void complete(std::uint64_t generation, AsyncValue<T> outcome) {
        if (generation != this->generation() || this->disposed()) {
            return;
        }
        replace(std::move(outcome));
    }

    // Takes a new state, keeping the last value (see AsyncValue).
    void replace(AsyncValue<T> next) {
        const auto& current = this->currentState();
        this->assign(current ? next.keepingPrevious(*current) : std::move(next));
        if (!this->building()) {
            this->publishChange();
        }
    }

protected:
    virtual QCoro::Task<T> startBuild(Ref ref) = 0;

    bool performBuild(Ref& ref) override {
        if (this->takeStartAfresh())
            this->assign(AsyncValue<T>::loading());
        else
            replace(AsyncValue<T>::loading());
        try {
            (void)settle<T>(this->weak_from_this(), this->generation(), startBuild(ref));
        } catch (...) {
            replace(AsyncValue<T>::error(std::current_exception()));
        }
        return true;
    }
};

template <typename T>
class FutureElement final : public AsyncElement<T> {
public:
    explicit FutureElement(std::function<QCoro::Task<T>(Ref)> build)
        : m_build(std::move(build)) {}

protected:
    QCoro::Task<T> startBuild(Ref ref) override { return m_build(std::move(ref)); }

private:
    std::function<QCoro::Task<T>(Ref)> m_build;
};

template <typename T>
QCoro::Task<T> ready(Ref, T value) {
    co_return value;
}

} // namespace detail

// A value computed from other providers. Dependents and listeners hear of a rebuild only
// when the new value differs from the old one.
template <typename T>
class Provider : public detail::ProviderOf<Provider<T>, T, std::function<T(Ref&)>> {
    using Base = detail::ProviderOf<Provider<T>, T, std::function<T(Ref&)>>;

public:
    explicit Provider(typename Base::Build build, ProviderOptions options = {})
        : Base(std::move(build), std::move(options)) {}
    using Base::Base;

    template <typename Key>
    static Family<Key, Provider> family(std::function<T(Ref&, const Key&)> build, ProviderOptions options = {});

    Override overrideWithValue(T value) const {
        return this->overrideWith([value](Ref&) { return value; });
    }

    static std::shared_ptr<ElementBase> makeElement(const typename Base::Build& build) {
        return std::make_shared<detail::ComputedElement<T>>(build);
    }
};

// A value computed asynchronously; its state is an AsyncValue.
template <typename T>
class FutureProvider : public detail::ProviderOf<FutureProvider<T>, AsyncValue<T>, std::function<QCoro::Task<T>(Ref)>> {
    using Base = detail::ProviderOf<FutureProvider<T>, AsyncValue<T>, std::function<QCoro::Task<T>(Ref)>>;

public:
    using Value = T;

    explicit FutureProvider(typename Base::Build build, ProviderOptions options = {})
        : Base(std::move(build), std::move(options)) {}
    using Base::Base;

    template <typename Key>
    static Family<Key, FutureProvider> family(std::function<QCoro::Task<T>(Ref, Key)> build,
                                              ProviderOptions options = {});

    Override overrideWithValue(T value) const {
        return this->overrideWith([value](Ref ref) { return detail::ready<T>(std::move(ref), value); });
    }

    static std::shared_ptr<ElementBase> makeElement(const typename Base::Build& build) {
        return std::make_shared<detail::FutureElement<T>>(build);
    }
};

// Providers keyed by value: members with equal keys are one provider.
template <typename Key, typename P>
class Family {
public:
    using Bind = std::function<typename P::Build(const Key&)>;

    Family(Bind bind, ProviderOptions options)
        : m_shared(std::make_shared<const Shared>(
              Shared{std::move(bind), std::make_shared<const ProviderOptions>(std::move(options))})) {}

    P operator()(const Key& key) const {
        return P(m_shared->bind(key), origin(), std::make_shared<const FamilyKeyOf<Key>>(key), m_shared->options);
    }

    const void* origin() const { return m_shared.get(); }

    // Replaces every member of the family inside a container or scope.
    Override overrideWith(Bind bind) const {
        return Override{origin(), [bind = std::move(bind)](const ProviderBase& requested) {
                            const auto& key = static_cast<const FamilyKeyOf<Key>&>(*requested.familyKey()).value;
                            return P::makeElement(bind(key));
                        }};
    }

private:
    struct Shared {
        Bind bind;
        std::shared_ptr<const ProviderOptions> options;
    };
    std::shared_ptr<const Shared> m_shared;
};

template <typename T>
template <typename Key>
Family<Key, Provider<T>> Provider<T>::family(std::function<T(Ref&, const Key&)> build, ProviderOptions options) {
    return Family<Key, Provider<T>>(
        [build = std::move(build)](const Key& key) {
            return typename Provider<T>::Build([build, key](Ref& ref) { return build(ref, key); });
        },
        std::move(options));
}

template <typename T>
template <typename Key>
Family<Key, FutureProvider<T>> FutureProvider<T>::family(std::function<QCoro::Task<T>(Ref, Key)> build,
                                                         ProviderOptions options) {
    return Family<Key, FutureProvider<T>>(
        [build = std::move(build)](const Key& key) {
            // Not a coroutine itself: the build coroutine gets its own copies of ref and key.
            return typename FutureProvider<T>::Build([build, key](Ref ref) { return build(std::move(ref), key); });
        },
        std::move(options));
}

} // namespace kelo::reactive
