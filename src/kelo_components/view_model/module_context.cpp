#include "kelo_components/view_model/module_context.h"

#include "kelo_components/navigation/routes.h"
#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/theme/module_fonts.h"

#include <QFile>
#include <QHash>
#include <QQmlEngine>

namespace kelo::components {

namespace {

// The module's QML files by type name, as its qmldir lists them ("Name 1.0 dir/Name.qml";
// singletons have a word more). A screen is made from the compiled file itself: a
// component written on the fly ("Name {}") would start the QML compiler at run time.
const QHash<QString, QUrl>& moduleFiles() {
    static const QHash<QString, QUrl> files = [] {
        QHash<QString, QUrl> result;
        QFile qmldir(QStringLiteral(":/Kelo/Components/qmldir"));
        if (!qmldir.open(QIODevice::ReadOnly))
            return result;
        while (!qmldir.atEnd()) {
            const QList<QByteArray> fields = qmldir.readLine().simplified().split(' ');
            if (fields.size() == 3 && fields[2].endsWith(".qml")) {
                result.insert(QString::fromUtf8(fields[0]),
                              QUrl(QStringLiteral("qrc:/Kelo/Components/") + QString::fromUtf8(fields[2])));
            }
        }
        return result;
    }();
    return files;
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
    const auto file = moduleFiles().constFind(screen);
    if (file == moduleFiles().constEnd())
        return nullptr;
    if (const auto found = m_components.constFind(screen); found != m_components.constEnd() && *found)
        return (*found)->isReady() ? found->data() : nullptr;
    // Start-up registers only the face the splash draws with; any other screen may use them all.
    if (screen != routes::splashPage().screen)
        registerModuleFonts();

    auto* component = new QQmlComponent(&m_engine, *file, this);
    m_components.insert(screen, component);
    return component->isReady() ? component : nullptr;
}

} // namespace kelo::components
