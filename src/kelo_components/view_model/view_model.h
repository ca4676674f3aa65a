#pragma once

#include "kelo_components/navigation/navigator.h"
#include "kelo_components/view_model/provider_watcher.h"
#include "reactive/reactive.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <vector>

namespace kelo::components {

// Base of every screen's view model.
//
// A view model has one property, `state`: a map of ready-to-draw values that
// buildState() makes whole from provider values. Every provider buildState() reads with
// watch() is subscribed; when any of them changes the state is built again (once per
// turn of the event loop) and `stateChanged` is emitted only if the new map differs.
// Actions are Q_INVOKABLE methods; they change providers (or navigate) and never set
// the state themselves.
//
// In QML the view model finds its module through the engine when the component is
// complete, after its own properties (route arguments) are set:
//
//     AssessmentPageModel { id: model; assessmentId: page.assessmentId }
//     Text { text: model.state.title ?? "" }
//
// In C++ tests, attach() binds it to a container and a navigator directly.
class ViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariantMap state READ state NOTIFY stateChanged)

public:
    explicit ViewModel(QObject* parent = nullptr);
    ~ViewModel() override;

    const QVariantMap& state() const { return m_state; }

    // Builds the first state right away.
    void attach(reactive::Container& container, Navigator* navigator = nullptr);
    bool isAttached() const { return m_watcher.container() != nullptr; }

    void classBegin() override {}
    void componentComplete() override;

    // Closes the top route with `result`, or leaves the module when it is the only route:
    // the rule every close, leave and finish action follows (components::closePage).
    Q_INVOKABLE void closePage(const QVariant& result = {});

signals:
    void stateChanged();

protected:
    // The whole state, from what watch() and read() return. Exceptions leave the
    // previous state in place.
    virtual QVariantMap buildState() = 0;

    template <reactive::AnyProvider P>
    typename P::State watch(const P& provider) {
        return m_watcher.watch(provider);
    }
    template <typename S, typename F>
    auto watch(const reactive::Selection<S, F>& selection) {
        return m_watcher.watch(selection);
    }
    template <reactive::AnyProvider P>
    typename P::State read(const P& provider) const {
        return container().read(provider);
    }
    template <reactive::NotifierHolder P>
    auto notifier(const P& provider) const {
        return container().notifier(provider);
    }
    // For side effects (navigating when a submission succeeds): runs the listener with
    // (previous, next) on each change for as long as the view model lives.
    template <reactive::AnyProvider P, typename L>
    void listen(const P& provider, L listener) {
        m_listeners.push_back(container().listen(provider, std::move(listener)));
    }

    // Throws std::logic_error before the view model is attached.
    reactive::Container& container() const;
    // The navigator of the app root this screen belongs to; null outside a module (a
    // component test), so actions called from QML check it rather than throw.
    Navigator* navigator() const { return m_navigator; }
    // The exit operation: usage report to the host, then the module closes.
    void exitModule();

    // Builds the state again now, for view-local values that no provider holds.
    void rebuild();
    // For a screen on its way out: drops what the last build watched, so that a provider
    // reset by the leaving action is not built again for a screen that is going away.
    // Later builds subscribe again when they watch.
    void stopWatching() { m_watcher.clear(); }
    // Runs once, after attaching and before the first build: the place for listen().
    virtual void onAttached() {}

private:
    ProviderWatcher m_watcher;
    QPointer<Navigator> m_navigator;
    QVariantMap m_state;
    std::vector<reactive::Subscription> m_listeners;
};

} // namespace kelo::components
