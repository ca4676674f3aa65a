#include "kelo_module/module_runtime.h"

#include "kelo_components/common_widgets/asset_image_providers.h"
#include "kelo_components/common_widgets/network_image_cache.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/media_providers.h"
#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/theme/module_fonts.h"
#include "kelo_components/view_model/module_context.h"
#include "kelo_module/launch_splash.h"
#include "kelo_module/my_app.h"
#include "kelo_module/starting_page.h"
#include "platform/qt/lazy_media_backend.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_file_cache.h"
#include "platform/qt/qt_http_client.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>
#include <stdexcept>
#include <utility>

Q_IMPORT_QML_PLUGIN(Kelo_ComponentsPlugin)

namespace kelo::shell {

namespace {

template <typename P>
bool overridden(const std::vector<reactive::Override>& overrides, const P& provider) {
    for (const auto& item : overrides) {
        if (item.origin == provider.origin())
            return true;
    }
    return false;
}

void bestEffort(void (platform::AppPlatform::*request)(), platform::AppPlatform& platform) {
    try {
        (platform.*request)();
    } catch (...) {
        // A platform that cannot honour a look request still runs the module.
    }
}

const QUrl& rootFile() {
    // A file of Kelo.Components, so that it too is compiled ahead of time.
    static const QUrl file(QStringLiteral("qrc:/Kelo/Components/navigation/ModuleRoot.qml"));
    return file;
}

} // namespace

ModuleRuntime::ModuleRuntime(RuntimeOptions options) {
    // 1. The UI toolkit: the host made the application object.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::logic_error("the module needs a QGuiApplication");
    // While the launch screen is drawn and the host configures the module, the font
    // configuration the screens need is read alongside.
    m_fontConfiguration = components::prepareFontConfiguration();

    if (options.appPlatform) {
        m_platform = std::move(options.appPlatform);
    } else {
        m_hostPlatform = std::make_shared<HostAppPlatform>();
        m_platform = m_hostPlatform;
    }
    // 2, 3. The platform's look.
    bestEffort(&platform::AppPlatform::lockPortrait, *m_platform);
    bestEffort(&platform::AppPlatform::setStatusBarTransparent, *m_platform);

    // 4. The one provider container.
    m_channel = std::make_shared<HostMethodChannel>(components::kMethodChannelName);
    m_lifecycle = std::make_shared<platform::AppLifecycle>();
    m_keepAwake = platform::KeepAwake::create();
    m_keepAwakeRelay = std::make_unique<KeepAwakeRelay>(m_keepAwake);
    std::vector<reactive::Override> overrides = std::move(options.overrides);
    overrides.push_back(components::methodChannelProvider.overrideWithValue(m_channel));
    overrides.push_back(components::appPlatformProvider.overrideWithValue(m_platform));
    overrides.push_back(components::appLifecycleProvider.overrideWithValue(m_lifecycle));
    overrides.push_back(components::keepAwakeProvider.overrideWithValue(m_keepAwake));
    if (!overridden(overrides, components::httpClientProvider)) {
        // Made on the first request: the splash screen needs no network. A host that
        // names its own authorities learns of an unreadable file now, not on a screen.
        std::shared_ptr<platform::HttpClient> eager;
        if (!options.http.extraCaCertificatesFile.empty())
            eager = std::make_shared<platform::QtHttpClient>(options.http);
        overrides.push_back(components::httpClientProvider.overrideWith(
            [eager, http = options.http](reactive::Ref&) -> std::shared_ptr<platform::HttpClient> {
                return eager ? eager : std::make_shared<platform::QtHttpClient>(http);
            }));
    }
    if (!overridden(overrides, components::fileCacheProvider)) {
        overrides.push_back(components::fileCacheProvider.overrideWith(
            [](reactive::Ref& ref) -> std::shared_ptr<platform::FileCache> {
                const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                    QStringLiteral("/kelo_media");
                return std::make_shared<platform::QtFileCache>(ref.watch(components::httpClientProvider), dir,
                                                               std::int64_t{256} << 20);
            }));
    }
    // Qt Multimedia comes with the first player, not with the module.
    const auto media = std::make_shared<platform::LazyMediaBackend>(platform::kModuleMediaBackend);
    if (!overridden(overrides, components::videoPlayerFactoryProvider))
        overrides.push_back(components::videoPlayerFactoryProvider.overrideWithValue(media->videoPlayers()));
    if (!overridden(overrides, components::clockProvider)) {
        overrides.push_back(
            components::clockProvider.overrideWithValue(std::make_shared<platform::QtClock>()));
    }
    if (!overridden(overrides, components::audioPlayerFactoryProvider))
        overrides.push_back(components::audioPlayerFactoryProvider.overrideWithValue(media->audioPlayers()));
    // Desktop and embedded hosts mix every app into the output device: nothing to negotiate,
    // so the default session (which accepts any configuration) stays.
    m_container = std::make_unique<reactive::Container>(std::move(overrides));

    // 5. The channel endpoint, before any screen: a configuration sent right away is kept.
    m_container->read(components::invokeMethodChannelProvider);

    // 6. The app root, bound to the container, in the module's window. Until the host
    // configures the module the window holds the launch screen alone.
    m_app = std::make_unique<MyApp>(*m_container, nullptr);
    m_window = std::make_unique<QQuickWindow>();
    m_window->setTitle(MyApp::title());
    m_window->setColor(Qt::white);
    m_window->resize(options.windowSize);
    // The window sizes its content when it is first exposed; the launch screen is laid out
    // for that size already.
    m_window->contentItem()->setSize(options.windowSize);
    m_launchSplash = new LaunchSplash(m_window->contentItem());
    QObject::connect(m_launchSplash, &LaunchSplash::backRequested, m_window.get(), [this] { handleBack(); });
    // The launch screen stands for the splash page in the default theme; anything else to
    // show needs the screens: a configuration, or a route pushed onto the first stack.
    m_firstConfiguration = m_container->listen(components::moduleKeysManagerProvider,
                                               [this](const components::ModuleKeys&) { startLoadingScreens(); });
    m_firstRoutePushed = QObject::connect(m_app->navigator(), &components::Navigator::stackChanged,
                                          m_window.get(), [this] { startLoadingScreens(); });
    if (m_hostPlatform)
        m_hostPlatform->setWindow(m_window.get());
    // Out of sight (never shown, or hidden by leaving), nothing keeps the display on.
    m_keepAwake->setShown(false);
    QObject::connect(m_window.get(), &QWindow::visibleChanged, m_window.get(),
                     [keepAwake = m_keepAwake](bool visible) { keepAwake->setShown(visible); });
    if (options.showWindow)
        m_window->show();
}

QQmlEngine& ModuleRuntime::engine() {
    loadScreens();
    return *m_engine;
}

void ModuleRuntime::startLoadingScreens() {
    if (m_engine)
        return;
    m_firstConfiguration.cancel();
    QObject::disconnect(m_firstRoutePushed);
    // The first screen's requests go out before anything else. They follow one another, and
    // each answer is read (and the next request sent) between two steps, so that the screen
    // is made with its data instead of its loading placeholders first.
    m_firstScreenPending = true;
    m_firstScreenData = prefetchFirstScreen(m_container->read(components::moduleKeysManagerProvider),
                                            *m_container, [this] { stopWaitingForFirstScreen(); });
    if (!m_firstScreenData.active())
        m_firstScreenPending = false;

    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setUiLanguage(QStringLiteral("en_US"));
    components::installAssetImageProviders(*m_engine);
    components::installNetworkImageCache(*m_engine);
    m_app->setContext(components::ModuleContext::install(*m_engine, *m_container));
    // The window belongs to the engine's context, as a window made in QML would, so that
    // what holds the window finds the module.
    QQmlEngine::setContextForObject(m_window.get(), m_engine->rootContext());

    scheduleNextScreensStep();
}

void ModuleRuntime::scheduleNextScreensStep() {
    QTimer::singleShot(0, m_window.get(), [this] {
        if (loadNextScreensStep())
            scheduleNextScreensStep();
    });
}

void ModuleRuntime::stopWaitingForFirstScreen() {
    if (!std::exchange(m_firstScreenPending, false))
        return;
    if (m_screensStep == kScreensSteps - 1)
        scheduleNextScreensStep();
}

void ModuleRuntime::loadScreens() {
    startLoadingScreens();
    m_firstScreenPending = false;
    while (loadNextScreensStep()) {
    }
}

bool ModuleRuntime::loadNextScreensStep() {
    switch (m_screensStep) {
    case 0:
        // The launch screen draws with no font; the screens' first face sets up the font
        // database, and the other faces come with the first screen but the splash
        // (ModuleContext). The configuration read alongside is there by now, or nearly:
        // waiting for it is shorter than reading it again here.
        if (m_fontConfiguration.joinable())
            m_fontConfiguration.join();
        components::registerStartupFont();
        break;
    case 1:
        // Loading a component loads the types it uses.
        m_rootComponent = std::make_unique<QQmlComponent>(m_engine.get(), rootFile());
        break;
    case 2: {
        // The first screen's, which making the root would load otherwise.
        const std::vector<components::Route> routes = m_app->navigator()->routes();
        if (!routes.empty())
            components::ModuleContext::ofEngine(m_engine.get())->screenComponent(routes.front().screen);
        break;
    }
    case 3:
        if (m_firstScreenPending) {
            // A slow answer does not keep the launch screen: the first screen shows its
            // loading placeholders then, as it would have.
            QTimer::singleShot(kFirstScreenPatience, m_window.get(), [this] { stopWaitingForFirstScreen(); });
            return false;
        }
        showScreens();
        break;
    default:
        return false;
    }
    ++m_screensStep;
    return m_screensStep < kScreensSteps;
}

void ModuleRuntime::showScreens() {
    QObject* created = m_rootComponent->createWithInitialProperties(
        {{QStringLiteral("app"), QVariant::fromValue<QObject*>(m_app.get())}});
    auto* root = qobject_cast<QQuickItem*>(created);
    if (!root) {
        delete created;
        throw std::runtime_error("the app root did not load: " + m_rootComponent->errorString().toStdString());
    }
    m_rootComponent.reset();
    // Goes with the window, before the engine.
    root->setParent(m_window->contentItem());
    root->setParentItem(m_window->contentItem());
    // Later: the screens may be made from within one of its own events.
    LaunchSplash* launchSplash = std::exchange(m_launchSplash, nullptr);
    launchSplash->setVisible(false);
    launchSplash->deleteLater();
    // The first screen listens to its data itself now.
    m_firstScreenData.cancel();
}

void ModuleRuntime::handleBack() {
    if (screensLoaded()) {
        if (auto* context = components::ModuleContext::ofEngine(m_engine.get())) {
            context->handleBack();
            return;
        }
    }
    // Only the launch screen is up, and no screen has a back action of its own yet.
    components::closePage(m_app->navigator(), m_container.get(), {});
}

ModuleRuntime::~ModuleRuntime() {
    // The host hears its last "off" while the module is still whole.
    m_keepAwakeRelay->release();
    // Screens first (their view models listen to the container), then the root, then the
    // engine's singletons, and the container last.
    m_firstConfiguration.cancel();
    m_firstScreenData.cancel();
    m_window.reset();
    m_app.reset();
    // Screens popped just before are only scheduled for deletion; they must go while the
    // engine that runs their animations and bindings still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_rootComponent.reset();
    m_engine.reset();
    m_container.reset();
}

} // namespace kelo::shell
