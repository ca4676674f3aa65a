#include "kelo_components/view_model/module_context.h"

#include "kelo_components/navigation/routes.h"
#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/theme/module_fonts.h"

#include <QQmlEngine>

namespace kelo::components {

namespace {

// A QML type name: an upper-case ASCII letter, then letters, digits or underscores. Checked
// by hand: a regular expression would load and JIT-compile PCRE on the splash's path.
bool isTypeName(const QString& name) {
    if (name.isEmpty() || name.front() < u'A' || name.front() > u'Z')
        return false;
    for (const QChar c : name) {
        const bool letterOrDigit = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (!letterOrDigit && c != u'_')
            return false;
    }
    return true;
}

} // namespace

ModuleContext::ModuleContext(QQmlEngine& engine, reactive::Container* container)
    : QObject(&engine)
    , m_engine(engine)
    , m_container(container) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ModuleContext* ModuleContext::install(QQmlEngine& engine, reactive::Container& container) {
    if (auto* existing = ofEngine(&engine)) {
        existing->m_container = &container;
        return existing;
    }
    return new ModuleContext(engine, &container);
}

ModuleContext* ModuleContext::ofEngine(const QQmlEngine* engine) {
    return engine ? engine->findChild<ModuleContext*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

ModuleContext* ModuleContext::of(const QObject* object) {
    return object ? ofEngine(qmlEngine(object)) : nullptr;
}

ModuleContext* ModuleContext::create(QQmlEngine* engine, QJSEngine*) {
    if (auto* existing = ofEngine(engine))
        return existing;
    // An engine without a module (a component test that needs no providers) still gets
    // the screen metrics and an empty navigator slot.
    return new ModuleContext(*engine, nullptr);
}

void ModuleContext::setNavigator(Navigator* navigator) {
    if (m_navigator == navigator)
        return;
    m_navigator = navigator;
    emit navigatorChanged();
}

void ModuleContext::setScreenHeight(qreal height) {
    if (qFuzzyCompare(m_screenHeight, height))
        return;
    m_screenHeight = height;
    emit screenHeightChanged();
}

void ModuleContext::exitSDK() {
    if (m_container)
        components::exitSDK(*m_container);
}

void ModuleContext::closePage(const QVariant& result) {
    components::closePage(m_navigator, m_container, result);
}

void ModuleContext::handleBack() {
    if (m_navigator) {
        if (BackAction* action = m_backActions.forRoute(m_navigator->topKey())) {
            action->trigger();
            return;
        }
    }
    closePage();
}

void closePage(Navigator* navigator, reactive::Container* container, const QVariant& result) {
    if (navigator && navigator->pop(result))
        return;
    if (container)
        exitSDK(*container);
}

QQmlComponent* ModuleContext::screenComponent(const QString& screen) {
    if (!isTypeName(screen))
        return nullptr;
    if (const auto found = m_components.constFind(screen); found != m_components.constEnd() && *found)
        return (*found)->isReady() ? found->data() : nullptr;
    // Start-up registers only the face the splash draws with; any other screen may use them all.
    if (screen != routes::splashPage().screen)
        registerModuleFonts();

    // Going through the module by type name keeps the route table free of file paths.
    auto* component = new QQmlComponent(&m_engine, this);
    component->setData(QStringLiteral("import Kelo.Components\n%1 {}\n").arg(screen).toUtf8(),
                       QUrl(QStringLiteral("qrc:/Kelo/Components/routes/%1.qml").arg(screen)));
    m_components.insert(screen, component);
    return component->isReady() ? component : nullptr;
}

} // namespace kelo::components
