/*
 * Implements the C++ host API as a thin layer over the module runtime. Calls that reach the
 * runtime check the thread first, then forward to its channel, platform, keep-awake relay,
 * lifecycle or navigator. On the wrong thread they throw std::logic_error, except that
 * deliverMethodCall() reports the refusal through its callback and the destructor ends the
 * process. Public answer and lifecycle types are converted to and from the platform's own at this
 * boundary.
 */
#include "kelo/module_host.h"

#include "kelo_components/services/method_channel_service.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_module/call_refusal.h"
#include "kelo_module/module_runtime.h"
#include "kelo_module/my_app.h"
#include "platform/manual_clock.h"
#include "platform/method_channel.h"

#include <QQuickWindow>
#include <QtGlobal>
#include <stdexcept>

namespace kelo {

namespace {

// Throws before the caller touches the runtime, so a refused call changes nothing.
void requireModuleThread(const char* entryPoint) {
    if (std::string refusal = shell::moduleThreadRefusal(entryPoint); !refusal.empty())
        throw std::logic_error(refusal);
}

} // namespace

ModuleHost::ModuleHost()
    : ModuleHost(Options{}) {}

ModuleHost::ModuleHost(Options options) {
    requireModuleThread("kelo::ModuleHost::ModuleHost");
    shell::RuntimeOptions runtimeOptions;
    runtimeOptions.windowSize = QSize(options.width, options.height);
    runtimeOptions.showWindow = options.showWindow;
    // Zero and negative timeouts are rejected here, before a runtime exists that would need
    // tearing down.
    if (options.requestTimeoutMs <= 0)
        throw std::invalid_argument("requestTimeoutMs must be positive");
    runtimeOptions.http.transferTimeout = std::chrono::milliseconds(options.requestTimeoutMs);
    runtimeOptions.http.extraCaCertificatesFile = options.extraCaCertificatesFile;
    // The module and advanceTime() share this one clock. The override has to be in the options
    // before the runtime is built from them; without virtual time m_clock stays null.
    if (options.virtualTime) {
        m_clock = std::make_shared<platform::ManualClock>();
        runtimeOptions.overrides.push_back(components::clockProvider.overrideWithValue(m_clock));
    }
    m_runtime = std::make_unique<shell::ModuleRuntime>(std::move(runtimeOptions));
}

// The body runs before the members are destroyed, so the thread is checked while the runtime is
// still whole.
ModuleHost::~ModuleHost() {
    // A destructor cannot refuse, and tearing the windows down from here would corrupt the
    // host's memory at some later point; stopping now names the fault.
    if (std::string refusal = shell::moduleThreadRefusal("kelo::ModuleHost::~ModuleHost"); !refusal.empty())
        qFatal("%s", refusal.c_str());
}

const char* ModuleHost::channelName() {
    return components::kMethodChannelName;
}

QQuickWindow* ModuleHost::window() const {
    requireModuleThread("kelo::ModuleHost::window");
    return m_runtime->window();
}

void ModuleHost::deliverMethodCall(const std::string& method, const std::string& argument,
                                   std::function<void(const MethodCallAnswer&)> onAnswer) {
    if (std::string refusal = shell::moduleThreadRefusal("kelo::ModuleHost::deliverMethodCall");
        !refusal.empty()) {
        qWarning("%s", refusal.c_str());
        // Runs on the calling thread, before this function returns, and not on the module's
        // thread.
        if (onAnswer)
            onAnswer(MethodCallAnswer{false, platform::answer_code::invalidCall, refusal});
        return;
    }
    // An answer that comes after the host destroyed the module is not delivered.
    std::weak_ptr<const bool> alive = m_alive;
    // The callback captures a weak pointer to m_alive instead of this, so it can still run once
    // the host object is gone.
    m_runtime->channel().deliver({method, argument}, [alive, onAnswer = std::move(onAnswer)](
                                                         const platform::MethodCallAnswer& answer) {
        if (onAnswer && !alive.expired())
            onAnswer(MethodCallAnswer{answer.success, answer.errorCode, answer.errorMessage});
    });
}

// Applies to calls the module makes from now on; those already queued keep the handler they were
// made with. An empty handler makes later calls fail with "not-implemented".
void ModuleHost::setOutboundHandler(
    std::function<void(const std::string& method, const std::string& argument)> handler) {
    requireModuleThread("kelo::ModuleHost::setOutboundHandler");
    m_runtime->channel().setOutboundHandler(std::move(handler));
}

void ModuleHost::setCloseHandler(std::function<void()> handler) {
    requireModuleThread("kelo::ModuleHost::setCloseHandler");
    m_runtime->hostPlatform()->setCloseHandler(std::move(handler));
}

// The new handler is not called from here: if the display is being kept on, it hears so on a later
// turn of the event loop.
void ModuleHost::setKeepAwakeHandler(std::function<void(bool keepAwake)> handler) {
    requireModuleThread("kelo::ModuleHost::setKeepAwakeHandler");
    m_runtime->keepAwake().setHandler(std::move(handler));
}

void ModuleHost::setLifecycleState(AppLifecycleState state) {
    requireModuleThread("kelo::ModuleHost::setLifecycleState");
    // Any state other than paused counts as resumed.
    m_runtime->lifecycle().setState(state == AppLifecycleState::paused
                                        ? platform::AppLifecycleState::paused
                                        : platform::AppLifecycleState::resumed);
}

std::vector<std::string> ModuleHost::routeNames() const {
    requireModuleThread("kelo::ModuleHost::routeNames");
    std::vector<std::string> names;
    // The list stays empty while the app has no navigator.
    if (const auto* navigator = m_runtime->app().navigator()) {
        for (const QString& name : navigator->routeNames())
            names.push_back(name.toStdString());
    }
    return names;
}

void ModuleHost::handleBack() {
    requireModuleThread("kelo::ModuleHost::handleBack");
    m_runtime->handleBack();
}

// Returns false, leaving the clock alone, without virtual time or for a negative step: -5 is
// refused, while 0 and 250 are passed on and return true.
bool ModuleHost::advanceTime(std::int64_t ms) {
    requireModuleThread("kelo::ModuleHost::advanceTime");
    if (!m_clock || ms < 0)
        return false;
    m_clock->advance(ms);
    return true;
}

} // namespace kelo
