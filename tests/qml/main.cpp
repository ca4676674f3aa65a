/*
 * Runs the QML component tests with a fake host around the module. When an engine is ready, Setup
 * creates a TestHost for it, installs the host's container as the module context and exposes the
 * host to QML. That container replaces the method channel and the platform with fakes, through
 * which QML can deliver configuration and read back what the module sent or asked for. Each engine
 * has its own host, so these records are not shared between engines.
 */
#include "kelo_components/common_widgets/asset_image_providers.h"
#include "kelo_components/navigation/navigator.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/view_model/module_context.h"
#include "kelo_components/view_model/view_model.h"
#include "support/fake_method_channel.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

// A statically linked QML plugin has to be referenced explicitly, or the linker may leave it out
// and its import fails.
Q_IMPORT_QML_PLUGIN(Kelo_ComponentsPlugin)

namespace {

class CountingPlatform final : public kelo::platform::AppPlatform {
public:
    void lockPortrait() override {}
    void setStatusBarTransparent() override {}
    void closeScreenStack() override { ++closeRequests; }
    int closeRequests = 0;
};

// The host side for component tests: configures the module as a host would, makes
// navigators, and shows what the module sent and asked for.
class TestHost : public QObject {
    Q_OBJECT
    Q_PROPERTY(int closeRequests READ closeRequests)
    Q_PROPERTY(QStringList reports READ reports)

public:
    explicit TestHost(QObject* parent)
        : QObject(parent) {
        // The value is dropped, so the read matters only for its effect. It runs after the members
        // below are initialised and therefore sees both overrides.
        container.read(kelo::components::invokeMethodChannelProvider);
    }

    // Sends "getResult"; true when the module took it.
    Q_INVOKABLE bool configure(const QString& payload) {
        // Gives false for an error answer and also when no answer has been given by the time
        // deliver returns.
        const auto delivery = channel->deliver("getResult", payload.toStdString());
        return delivery->answer && delivery->answer->success;
    }
    // The host as parent keeps the navigator alive until the host goes; without a parent, the QML
    // engine would own it and could collect it.
    Q_INVOKABLE kelo::components::Navigator* makeNavigator(const QString& screen) {
        kelo::components::Route first{.name = screen, .screen = screen};
        return new kelo::components::Navigator(first, this);
    }
    // A page route whose screen does not exist yet.
    Q_INVOKABLE kelo::components::Route unbuiltRoute(const QString& screen) {
        return {.name = screen, .screen = screen};
    }
    // Makes the navigator the module's current one (KeloModule.navigator); null clears it.
    Q_INVOKABLE void useNavigator(kelo::components::Navigator* navigator) {
        if (auto* context = kelo::components::ModuleContext::ofEngine(qobject_cast<QQmlEngine*>(parent())))
            context->setNavigator(navigator);
    }
    // The property has no notify signal, so a QML binding does not follow it; read it afresh after
    // each action.
    int closeRequests() const { return platform->closeRequests; }
    QStringList reports() const {
        QStringList sent;
        for (const auto& call : channel->sent)
            sent << QString::fromStdString(call.method + " " + call.argument);
        return sent;
    }

    // The channel and platform must stay declared before the container, whose initialiser takes
    // both.
    std::shared_ptr<kelo::platform::FakeMethodChannel> channel =
        std::make_shared<kelo::platform::FakeMethodChannel>();
    std::shared_ptr<CountingPlatform> platform = std::make_shared<CountingPlatform>();
    kelo::reactive::Container container{{kelo::components::methodChannelProvider.overrideWithValue(channel),
                                         kelo::components::appPlatformProvider.overrideWithValue(platform)}};
};

// A view model as a screen would write one, to check that QML instances find their module.
class StartingPageModel : public kelo::components::ViewModel {
    Q_OBJECT
protected:
    QVariantMap buildState() override {
        using kelo::components::ModuleKeys;
        const std::string page = watch(kelo::components::moduleKeysManagerProvider.select(
            [](const ModuleKeys& k) { return k.startingPage; }));
        return {{"startingPage", QString::fromStdString(page)}};
    }
};

class Setup : public QObject {
    Q_OBJECT
public slots:
    // Qt Quick Test finds this slot by its name and signature, so neither may change. It runs
    // before the test's QML is loaded, which is why import paths, context and types are set up
    // here.
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        kelo::components::installAssetImageProviders(*engine);
        // Owned by the engine, which deletes it; TestHost also relies on this parent to find its
        // module context.
        auto* host = new TestHost(engine);
        kelo::components::ModuleContext::install(*engine, host->container);
        engine->rootContext()->setContextProperty(QStringLiteral("TestHost"), host);
        qmlRegisterType<StartingPageModel>("KeloTest", 1, 0, "StartingPageModel");
    }
};

} // namespace

// Supplies main. The classes with Q_OBJECT are defined in this source, so main.moc has to be
// included after them.
QUICK_TEST_MAIN_WITH_SETUP(kelo_components, Setup)

#include "main.moc"
