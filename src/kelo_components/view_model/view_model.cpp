/*
 * Binds a view model to a reactive container and keeps its state map in step with the providers
 * read while building it. Attaching, on QML completion or directly, runs the listener hook once
 * and then the first build. Later changes come back through the watcher's callback into the same
 * rebuild, which signals only when the new map differs.
 */
#include "kelo_components/view_model/view_model.h"

#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/view_model/module_context.h"

#include <stdexcept>

namespace kelo::components {

ViewModel::ViewModel(QObject* parent)
    : QObject(parent)
    , m_watcher(this, [this] { rebuild(); }) {}

ViewModel::~ViewModel() {
    // Subscriptions go before the watcher's callback target does.
    m_listeners.clear();
    m_watcher.clear();
}

void ViewModel::attach(reactive::Container& container, Navigator* navigator) {
    if (isAttached())
        return;
    m_watcher.setContainer(&container);
    m_navigator = navigator;
    try {
        onAttached();
    } catch (...) {
        // A listener that cannot be set up must not take the screen down with it.
    }
    rebuild();
}

void ViewModel::componentComplete() {
    const ModuleContext* context = ModuleContext::of(this);
    if (context && context->container())
        attach(*context->container(), context->navigator());
}

reactive::Container& ViewModel::container() const {
    if (!m_watcher.container())
        throw std::logic_error("the view model is not attached to a module");
    return *m_watcher.container();
}

void ViewModel::exitModule() {
    if (isAttached())
        exitSDK(*m_watcher.container());
}

void ViewModel::closePage(const QVariant& result) {
    components::closePage(m_navigator, m_watcher.container(), result);
}

void ViewModel::rebuild() {
    if (!isAttached())
        return;
    // A throw from buildState() abandons this build and returns before m_state is touched, so the
    // last good map stays and no signal goes out.
    m_watcher.beginBuild();
    QVariantMap next;
    try {
        next = buildState();
    } catch (...) {
        m_watcher.abandonBuild();
        return;
    }
    m_watcher.endBuild();
    if (next != m_state) {
        m_state = std::move(next);
        emit stateChanged();
    }
}

} // namespace kelo::components
