#pragma once

// Embedding the KELO SDK Module in a Qt host app (C++). See kelo_module.h for the C ABI.

#include "kelo/kelo_export.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QQuickWindow;

namespace kelo {

namespace shell {
class ModuleRuntime;
}
namespace platform {
class ManualClock;
}

// The module's answer to one call: success, or an error code and message.
struct MethodCallAnswer {
    bool success = true;
    std::string errorCode;
    std::string errorMessage;
};

enum class AppLifecycleState { resumed, paused };

// One module instance in its own full-screen window. A QGuiApplication must exist first.
//
// Threading: the module lives on the thread that made the application object (the Qt GUI
// thread). Every member but channelName() must be called there, and every callback runs
// there. Called from another thread, deliverMethodCall() answers the error "invalid-call"
// at once, on the calling thread; the constructor and the other members throw
// std::logic_error; the destructor, which cannot refuse, ends the process (qFatal). Each
// names the rule in its message.
//
// Re-entrancy: an answer may arrive synchronously, from inside deliverMethodCall(), before
// it returns; outbound calls and the close notice come on a later turn of the event loop.
// From inside any callback the host may call any member or destroy the ModuleHost, and
// nothing reaches the host from a ModuleHost that has been destroyed.
class KELO_EXPORT ModuleHost {
public:
    struct Options {
        int width = 390;
        int height = 844;
        bool showWindow = true;
        // Runs the module's clock (count-downs, timed screens, delays) by advanceTime()
        // alone, for scripted tests. Media decoding and animations keep real time.
        bool virtualTime = false;
        // A request to the service with no progress for this long fails like any other
        // failure (the page shows its error screen), instead of loading for ever.
        int requestTimeoutMs = 30'000;
        // A PEM file of further certificate authorities to trust for an https service
        // signed by a private one. The system's authorities are always trusted and a
        // certificate that does not verify is never accepted. The constructor throws
        // std::invalid_argument when the file holds no certificate.
        std::string extraCaCertificatesFile;
    };

    ModuleHost();
    explicit ModuleHost(Options options);
    ~ModuleHost();
    ModuleHost(const ModuleHost&) = delete;
    ModuleHost& operator=(const ModuleHost&) = delete;

    // The channel both sides name; from any thread.
    static const char* channelName();

    // The module's window. The module owns it: it is shown on construction (unless
    // showWindow is false), hidden when the module closes and destroyed with the module; the
    // host may move, resize, show, hide and capture it, and must not destroy it. The module
    // draws only into this top-level window of its own: it offers no widget or Qt Quick item
    // to put in the host's own, and making the window a child of another
    // (QWindow::setParent, QWidget::createWindowContainer, which takes it over) is not
    // supported.
    QQuickWindow* window() const;

    // Delivers one call ("getResult" with the configuration JSON as text). The answer may
    // come before this returns, and does whenever the module answers without asking the
    // service (a configuration given in full, a malformed or refused call); a "getResult"
    // that fetches its configuration from the service is answered on a later turn of the
    // event loop.
    void deliverMethodCall(const std::string& method, const std::string& argument,
                           std::function<void(const MethodCallAnswer&)> onAnswer = {});

    // The module's calls to the host ("receiveResult" with the usage report JSON as text),
    // on a later turn of the event loop. A handler that throws answers the module with an
    // error, which the module ignores.
    void
    setOutboundHandler(std::function<void(const std::string& method, const std::string& argument)> handler);

    // The module has closed its screen stack (its window is hidden). Called on a later
    // turn of the event loop, after the outbound calls made before closing; destroying
    // the ModuleHost from here is fine.
    void setCloseHandler(std::function<void()> handler);

    // Whether the display must stay on: true from the first frame of a timed or playing
    // screen (an exercise on its count-down, the preview of the next exercise, the whole of
    // a workout session, a playing clip) until the module leaves the last of them or its
    // window is hidden. Called on a later turn of the event loop, and only on a change:
    // true, then false, and so on. A handler set while the display is kept on hears true.
    // The last call is false: when the module leaves (before the close handler) and, if
    // the last call was true, from inside the destructor. A desktop host inhibits its
    // screen saver; a phone host keeps its window on: Android's
    // WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON on the activity's window, iOS's
    // UIApplication.shared.isIdleTimerDisabled.
    void setKeepAwakeHandler(std::function<void(bool keepAwake)> handler);

    // The host app going to the background and back. Paused, the module pauses the clips
    // that are playing and stops the voice (the spoken cues and the screens' sounds);
    // count-downs and timed screens run on, and the window stays as it is. Resumed, the
    // clips it paused play on; what the voice was saying is not said again.
    void setLifecycleState(AppLifecycleState state);

    // The route names of the module's navigation stack, bottom first.
    std::vector<std::string> routeNames() const;

    // The platform back action, for hosts that forward their own back button: does what
    // the top screen's back control does (asking first where that control asks), or
    // closes the top route; on the only route the module leaves, as its close control does.
    void handleBack();

    // With virtual time: moves the module's clock forward by ms, running the timers that
    // fall due on the way in the order of their due times, before this returns; what they
    // queue runs on the next turns of the event loop. Without virtual time (or with a
    // negative ms) nothing happens and the answer is false.
    bool advanceTime(std::int64_t ms);

private:
    std::unique_ptr<shell::ModuleRuntime> m_runtime;
    std::shared_ptr<platform::ManualClock> m_clock;
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

} // namespace kelo
