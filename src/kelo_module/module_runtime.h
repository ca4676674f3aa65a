#pragma once

#include "kelo_module/host_bridge.h"
#include "platform/app_lifecycle.h"
#include "platform/qt/qt_http_client.h"
#include "reactive/reactive.h"

#include <QMetaObject>
#include <QSize>
#include <memory>
#include <thread>
#include <vector>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

namespace kelo::components {
class ModuleContext;
}

namespace kelo::shell {

class LaunchSplash;
class MyApp;

struct RuntimeOptions {
    QSize windowSize{390, 844};
    // Replaces providers for the module's life; tests bring a fake HTTP client here.
    // Without an httpClientProvider override the module talks to the network.
    std::vector<reactive::Override> overrides;
    // The platform's requests go here; a HostAppPlatform when empty.
    std::shared_ptr<platform::AppPlatform> appPlatform;
    bool showWindow = true;
    // For the network client made when no test replaced it.
    platform::QtHttpClient::Options http;
};

// One running module: the entry point's steps in their order, and everything they made.
// Needs a QGuiApplication on this thread.
//
// Start-up shows the launch screen only. The QML engine and the screens are made with the
// host's first configuration (or at once when something asks for the engine): a module
// that is opened pays at once for its first frame alone.
class ModuleRuntime {
public:
    explicit ModuleRuntime(RuntimeOptions options = {});
    ~ModuleRuntime();
    ModuleRuntime(const ModuleRuntime&) = delete;
    ModuleRuntime& operator=(const ModuleRuntime&) = delete;

    reactive::Container& container() { return *m_container; }
    HostMethodChannel& channel() { return *m_channel; }
    // The platform the runtime made itself; null when the options brought one.
    HostAppPlatform* hostPlatform() { return m_hostPlatform.get(); }
    platform::AppLifecycle& lifecycle() { return *m_lifecycle; }
    // Tells the host whether the display must stay on while the module's window is shown.
    KeepAwakeRelay& keepAwake() { return *m_keepAwakeRelay; }
    MyApp& app() { return *m_app; }
    // Makes the screens when they are not made yet.
    QQmlEngine& engine();
    QQuickWindow* window() { return m_window.get(); }
    // Whether the screens stand in the launch screen's place.
    bool screensLoaded() const { return m_screensStep == kScreensSteps; }
    // The platform back action: what the top screen's back control does, or a pop, or leaving.
    void handleBack();

private:
    static constexpr int kScreensSteps = 4;
    // How long the last step waits for the first screen's data, in ms.
    static constexpr int kFirstScreenPatience = 100;

    // Makes the engine, then the screens in steps, one per turn of the event loop, while the
    // launch screen stays; the last step waits a little for the first screen's data.
    // loadScreens makes what is left at once.
    void startLoadingScreens();
    void loadScreens();
    // Whether it made a step and another remains.
    bool loadNextScreensStep();
    void scheduleNextScreensStep();
    void stopWaitingForFirstScreen();
    void showScreens();

    std::shared_ptr<platform::AppPlatform> m_platform;
    std::shared_ptr<HostAppPlatform> m_hostPlatform;
    std::shared_ptr<HostMethodChannel> m_channel;
    std::shared_ptr<platform::AppLifecycle> m_lifecycle;
    std::shared_ptr<platform::KeepAwake> m_keepAwake;
    std::unique_ptr<KeepAwakeRelay> m_keepAwakeRelay;
    std::jthread m_fontConfiguration;
    // Declared before what QML holds on to: it must be the last to go.
    std::unique_ptr<reactive::Container> m_container;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQmlComponent> m_rootComponent;
    int m_screensStep = 0;
    reactive::Subscription m_firstScreenData;
    bool m_firstScreenPending = false;
    std::unique_ptr<MyApp> m_app;
    std::unique_ptr<QQuickWindow> m_window;
    LaunchSplash* m_launchSplash = nullptr;
    reactive::Subscription m_firstConfiguration;
    QMetaObject::Connection m_firstRoutePushed;
};

} // namespace kelo::shell
