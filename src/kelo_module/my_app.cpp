/*
 * Keeps one navigator for the current starting page and replaces it whenever that page changes.
 * The runtime makes the object with no context and hands one over through setContext() once the
 * engine exists, so the navigator is made first and reported to the context later.
 */
#include "kelo_module/my_app.h"

#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/view_model/module_context.h"
#include "kelo_module/starting_page.h"

namespace kelo::shell {

using components::ModuleKeys;

MyApp::MyApp(reactive::Container& container, components::ModuleContext* context, QObject* parent)
    : QObject(parent)
    , m_container(container)
    , m_context(context) {
    const auto startingPage = components::moduleKeysManagerProvider.select(
        [](const ModuleKeys& keys) { return keys.startingPage; });
    // Selecting startingPage alone keeps a change of, say, assessmentId from resetting the stack.
    m_startingPage = container.listen(startingPage, [this](const std::string& page) { rebuild(page); });
    rebuild(container.read(startingPage));
}

MyApp::~MyApp() {
    m_startingPage.cancel();
    // Clears the context only while it still points at this navigator, so another one set since
    // then stays.
    if (m_context && m_context->navigator() == m_navigator)
        m_context->setNavigator(nullptr);
}

void MyApp::setContext(components::ModuleContext* context) {
    m_context = context;
    if (m_context)
        m_context->setNavigator(m_navigator);
}

void MyApp::rebuild(const std::string& startingPage) {
    const ModuleKeys keys = m_container.read(components::moduleKeysManagerProvider);
    QPointer<components::Navigator> previous = m_navigator;
    m_navigator = new components::Navigator(firstRoute(keys), this);
    m_identityKey = QStringLiteral("key-") + QString::fromStdString(startingPage);
    // The context gets the new navigator before the signal, so whatever reacts to navigatorChanged
    // finds both in agreement.
    if (m_context)
        m_context->setNavigator(m_navigator);
    emit navigatorChanged();
    // The screens of the old stack are being torn down right now and may still look at it.
    if (previous)
        previous->deleteLater();
}

} // namespace kelo::shell
