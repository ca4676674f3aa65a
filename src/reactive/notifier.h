#pragma once

#include "reactive/providers.h"

namespace kelo::reactive {

namespace detail {
template <typename T>
class NotifierElement;
template <typename T>
class AsyncNotifierElement;
} // namespace detail

// Holds one immutable state, replaced whole. Subclasses add the operations that replace
// it. The object lives as long as its provider; build() runs again when something it
// watches changes.
template <typename T>
class Notifier {
public:
    using State = T;
    virtual ~Notifier() = default;

    virtual T build(Ref& ref) = 0;

    // Throws std::logic_error before the first build and after the provider was dropped.
    const T& state() const {
        if (!m_element) {
            throw std::logic_error("notifier is not attached to a provider");
        }
        return m_element->state();
    }

protected:
    // Always replaces the state and tells dependents, even when it equals the old one.
    void setState(T next);
    // The handle of the current build.
    const Ref& ref() const { return *m_ref; }

private:
    friend class detail::NotifierElement<T>;
    detail::NotifierElement<T>* m_element = nullptr;
    std::optional<Ref> m_ref;
};

// A notifier whose state is loaded asynchronously by build() and then replaced by its
// operations.
template <typename T>
class AsyncNotifier {
public:
    using Value = T;
    using State = AsyncValue<T>;
    virtual ~AsyncNotifier() = default;

    virtual QCoro::Task<T> build(Ref ref) = 0;

    const AsyncValue<T>& state() const {
        if (!m_element) {
            throw std::logic_error("notifier is not attached to a provider");
        }
        return m_element->state();
    }
    // False once the provider was dropped: an operation still running must stop there.
    bool attached() const { return m_element != nullptr; }

protected:
    // Replaces the state, keeping the last value while loading or failed; ignored once
    // the provider was dropped.
    void setState(AsyncValue<T> next) {
        if (m_element) {
            m_element->replace(std::move(next));
        }
    }
    const Ref& ref() const { return *m_ref; }

private:
    friend class detail::AsyncNotifierElement<T>;
    detail::AsyncNotifierElement<T>* m_element = nullptr;
    std::optional<Ref> m_ref;
};

namespace detail {

template <typename T>
class NotifierElement final : public StateElement<T> {
public:
    using Make = std::function<std::shared_ptr<Notifier<T>>()>;
    explicit NotifierElement(Make make)
        : m_make(std::move(make)) {}
    ~NotifierElement() override { onDisposed(); }

    const std::shared_ptr<Notifier<T>>& notifier() const { return m_notifier; }

    void replace(T next) {
        this->assign(std::move(next));
        if (!this->building()) {
            this->publishChange();
        }
    }

protected:
    bool performBuild(Ref& ref) override {
        if (!m_notifier) {
            m_notifier = m_make();
            m_notifier->m_element = this;
        }
        m_notifier->m_ref = ref;
        try {
            this->assign(m_notifier->build(ref));
        } catch (...) {
            this->assignError(std::current_exception());
        }
        return true;
    }
    void onDisposed() override {
        if (m_notifier) {
            m_notifier->m_element = nullptr;
        }
    }

private:
    Make m_make;
    std::shared_ptr<Notifier<T>> m_notifier;
};

template <typename T>
class AsyncNotifierElement final : public AsyncElement<T> {
public:
    using Make = std::function<std::shared_ptr<AsyncNotifier<T>>()>;
    explicit AsyncNotifierElement(Make make)
        : m_make(std::move(make)) {}
    ~AsyncNotifierElement() override { onDisposed(); }

    const std::shared_ptr<AsyncNotifier<T>>& notifier() const { return m_notifier; }

protected:
    QCoro::Task<T> startBuild(Ref ref) override {
        if (!m_notifier) {
            m_notifier = m_make();
            m_notifier->m_element = this;
        }
        m_notifier->m_ref = ref;
        return m_notifier->build(std::move(ref));
    }
    void onDisposed() override {
        if (m_notifier) {
            m_notifier->m_element = nullptr;
        }
    }

private:
    Make m_make;
    std::shared_ptr<AsyncNotifier<T>> m_notifier;
};

} // namespace detail

template <typename T>
void Notifier<T>::setState(T next) {
    if (m_element) {
        m_element->replace(std::move(next));
    }
}

// Provides a Notifier subclass N; read gives its state, Container::notifier the object.
template <typename N>
class NotifierProvider : public detail::ProviderOf<NotifierProvider<N>, typename N::State,
                                                   std::function<std::shared_ptr<N>()>> {
    using Base = detail::ProviderOf<NotifierProvider<N>, typename N::State, std::function<std::shared_ptr<N>()>>;
    using T = typename N::State;

public:
    using NotifierType = N;

    explicit NotifierProvider(ProviderOptions options = {})
        : Base([] { return std::make_shared<N>(); }, std::move(options)) {}
    using Base::Base;

    // Members whose notifier is made from the key: N(key).
    template <typename Key>
    static Family<Key, NotifierProvider> family(ProviderOptions options = {}) {
        return Family<Key, NotifierProvider>(
            [](const Key& key) {
                return typename NotifierProvider::Build([key] { return std::make_shared<N>(key); });
            },
            std::move(options));
    }

    static std::shared_ptr<ElementBase> makeElement(const typename Base::Build& make) {
        return std::make_shared<detail::NotifierElement<T>>([make] { return std::shared_ptr<Notifier<T>>(make()); });
    }
    static std::shared_ptr<N> notifierOf(ElementBase& element) {
        return std::static_pointer_cast<N>(static_cast<detail::NotifierElement<T>&>(element).notifier());
    }
};

// Provides an AsyncNotifier subclass N; read gives its AsyncValue state.
template <typename N>
class AsyncNotifierProvider : public detail::ProviderOf<AsyncNotifierProvider<N>, AsyncValue<typename N::Value>,
                                                        std::function<std::shared_ptr<N>()>> {
    using T = typename N::Value;
    using Base = detail::ProviderOf<AsyncNotifierProvider<N>, AsyncValue<T>, std::function<std::shared_ptr<N>()>>;

public:
    using NotifierType = N;
    using Value = T;

    explicit AsyncNotifierProvider(ProviderOptions options = {})
        : Base([] { return std::make_shared<N>(); }, std::move(options)) {}
    using Base::Base;

    template <typename Key>
    static Family<Key, AsyncNotifierProvider> family(ProviderOptions options = {}) {
        return Family<Key, AsyncNotifierProvider>(
            [](const Key& key) {
                return typename AsyncNotifierProvider::Build([key] { return std::make_shared<N>(key); });
            },
            std::move(options));
    }

    static std::shared_ptr<ElementBase> makeElement(const typename Base::Build& make) {
        return std::make_shared<detail::AsyncNotifierElement<T>>(
            [make] { return std::shared_ptr<AsyncNotifier<T>>(make()); });
    }
    static std::shared_ptr<N> notifierOf(ElementBase& element) {
        return std::static_pointer_cast<N>(static_cast<detail::AsyncNotifierElement<T>&>(element).notifier());
    }
};

} // namespace kelo::reactive
