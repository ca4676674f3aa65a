#pragma once

#include "reactive/reactive.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <iterator>
#include <vector>

namespace kelo::components {

// Remembers what one build read with watch() and reports a change of any of it once per
// turn of the event loop, however many providers changed together. The report comes
// after the provider container has finished notifying, so the next build reads a
// settled state and may subscribe to new providers freely.
class ProviderWatcher {
public:
    ProviderWatcher(QObject* context, std::function<void()> onChange)
        : m_context(context)
        , m_onChange(std::move(onChange)) {}

    void setContainer(reactive::Container* container) { m_container = container; }
    reactive::Container* container() const { return m_container; }

    // Subscriptions of the previous build stay until the new build is done, so a provider
    // that both builds watch is never dropped in between.
    void beginBuild() { m_next.clear(); }
    void endBuild() { m_current = std::move(m_next); }
    // A build that failed part way keeps every subscription, old and new, so that a
    // change of anything it depended on before tries again.
    void abandonBuild() {
        std::move(m_next.begin(), m_next.end(), std::back_inserter(m_current));
        m_next.clear();
    }

    template <reactive::AnyProvider P>
    typename P::State watch(const P& provider) {
        m_next.push_back(m_container->listen(provider, [this](const auto&, const auto&) { changed(); }));
        return m_container->read(provider);
    }

    template <typename S, typename F>
    auto watch(const reactive::Selection<S, F>& selection) {
        m_next.push_back(m_container->listen(selection, [this](const auto&, const auto&) { changed(); }));
        return m_container->read(selection);
    }

    void clear() {
        m_next.clear();
        m_current.clear();
    }

private:
    void changed() {
        if (m_pending || !m_context)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                m_pending = false;
                m_onChange();
            },
            Qt::QueuedConnection);
    }

    QPointer<QObject> m_context; // the owner: the queued report dies with it
    std::function<void()> m_onChange;
    reactive::Container* m_container = nullptr;
    std::vector<reactive::Subscription> m_current;
    std::vector<reactive::Subscription> m_next;
    bool m_pending = false;
};

} // namespace kelo::components
