#pragma once

#include "platform/app_platform.h"
#include "platform/keep_awake.h"
#include "platform/method_channel.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelo::shell {

namespace detail {
class PendingAnswer;
}

// The host's end of the channel, in-process: the host delivers calls through deliver()
// and receives the module's calls through its outbound handler.
//
// Outbound calls reach the host on a later turn of the event loop, in the order they
// were made, so a host may tear the module down from inside its handlers.
class HostMethodChannel final : public platform::MethodChannel {
public:
    using OutboundHandler = std::function<void(const std::string& method, const std::string& argument)>;
    using AnswerHandler = std::function<void(const platform::MethodCallAnswer&)>;

    explicit HostMethodChannel(std::string name);
    ~HostMethodChannel() override;

    std::string name() const override { return m_name; }
    void setMethodCallHandler(platform::MethodCallHandler handler) override;
    QCoro::Task<> invokeMethod(std::string method, std::string argument) override;

    // Runs the module's handler; the answer comes once the handler completes, which may
    // be after this returns. Without a handler the answer is the error "not-implemented".
    void deliver(platform::MethodCall call, AnswerHandler onAnswer);

    // A handler that throws answers the module with an error.
    void setOutboundHandler(OutboundHandler handler) { m_outbound = std::move(handler); }

private:
    std::string m_name;
    platform::MethodCallHandler m_handler;
    OutboundHandler m_outbound;
    QObject m_context; // queued deliveries die with the channel
    std::vector<std::weak_ptr<detail::PendingAnswer>> m_pending;
};

// The platform as a desktop or embedding host sees it: orientation and status bar
// requests are remembered (a window has neither); closing the screen stack hides the
// window and tells the host on a later turn of the event loop.
class HostAppPlatform final : public platform::AppPlatform {
public:
    HostAppPlatform();

    void lockPortrait() override { m_portraitLocked = true; }
    void setStatusBarTransparent() override { m_statusBarTransparent = true; }
    void closeScreenStack() override;

    void setWindow(QObject* window) { m_window = window; }
    void setCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }

    bool portraitLocked() const { return m_portraitLocked; }
    bool statusBarTransparent() const { return m_statusBarTransparent; }

private:
    bool m_portraitLocked = false;
    bool m_statusBarTransparent = false;
    QPointer<QObject> m_window;
    std::function<void()> m_onClose;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};

// Tells the host whether the display must stay on. Each change reaches the host on a later
// turn of the event loop, and only when it differs from what the host was told last: a
// timed screen that gives way to another is no flicker, and a host may tear the module
// down from inside its handler.
class KeepAwakeRelay final {
public:
    explicit KeepAwakeRelay(std::shared_ptr<platform::KeepAwake> keepAwake);
    ~KeepAwakeRelay();
    KeepAwakeRelay(const KeepAwakeRelay&) = delete;
    KeepAwakeRelay& operator=(const KeepAwakeRelay&) = delete;

    // A new handler has been told nothing: it hears "on" next when the display is kept on.
    void setHandler(std::function<void(bool on)> handler);
    // The module is going away: a host told "on" hears "off" now, and nothing after it.
    void release();

private:
    void schedule();
    void tell();

    std::shared_ptr<platform::KeepAwake> m_keepAwake;
    std::function<void(bool on)> m_handler;
    bool m_told = false;
    bool m_scheduled = false;
    bool m_released = false;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};

} // namespace kelo::shell
