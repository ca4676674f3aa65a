/*
 * Carries method calls between host and module in both directions, and tells the host about
 * closing and keep-awake changes. An inbound call runs the module's handler as a coroutine and
 * passes its result to the host's callback. An outbound call is posted to the event loop while its
 * caller awaits a shared PendingAnswer, completed by the posted call or by the channel's
 * destructor. Posted work is bound to a context object that its sender owns, so it is dropped if
 * the sender is destroyed first.
 */
#include "kelo_module/host_bridge.h"

#include <QCoroSignal>
#include <QMetaObject>
#include <QWindow>
#include <exception>

namespace kelo::shell {

namespace detail {

// The host's answer to one outbound call, delivered at most once.
class PendingAnswer : public QObject {
    Q_OBJECT
public:
    void answer(const platform::MethodCallAnswer& answer) {
        if (m_answered)
            return;
        // Stored before the signal goes out, so a waiter that starts later reads value() instead
        // of waiting for a signal already emitted.
        m_answered = true;
        m_answer = answer;
        emit answered(answer);
    }
    bool isAnswered() const { return m_answered; }
    const platform::MethodCallAnswer& value() const { return m_answer; }

signals:
    void answered(const platform::MethodCallAnswer& answer);

private:
    bool m_answered = false;
    platform::MethodCallAnswer m_answer;
};

} // namespace detail

namespace {

// Takes the pointer by value: the coroutine keeps the PendingAnswer alive, while the channel's
// list and the queued call hold weak pointers.
QCoro::Task<> awaitAnswer(std::shared_ptr<detail::PendingAnswer> pending) {
    platform::MethodCallAnswer answer;
    if (pending->isAnswered())
        answer = pending->value();
    else
        answer = co_await qCoro(pending.get(), &detail::PendingAnswer::answered);
    if (!answer.success)
        throw platform::PlatformChannelError(answer.errorCode, answer.errorMessage);
}

// Parameters are copies owned by the coroutine, so replacing the channel's handler does not
// disturb a call that is still running.
QCoro::Task<> answerHost(platform::MethodCallHandler handler, platform::MethodCall call,
                         HostMethodChannel::AnswerHandler onAnswer) {
    const platform::MethodCallAnswer answer =
        co_await platform::answerCall(std::move(handler), std::move(call));
    if (onAnswer)
        onAnswer(answer);
}

} // namespace

HostMethodChannel::HostMethodChannel(std::string name)
    : m_name(std::move(name)) {}

HostMethodChannel::~HostMethodChannel() {
    // Nobody is left to answer; the module's calls fail instead of waiting for ever.
    for (const auto& weak : m_pending) {
        if (const auto pending = weak.lock())
            pending->answer(platform::MethodCallAnswer::error(platform::answer_code::detached,
                                                              "the host channel is gone"));
    }
}

void HostMethodChannel::setMethodCallHandler(platform::MethodCallHandler handler) {
    m_handler = std::move(handler);
}

void HostMethodChannel::deliver(platform::MethodCall call, AnswerHandler onAnswer) {
    (void)answerHost(m_handler, std::move(call), std::move(onAnswer));
}

// Not a coroutine itself: without an outbound handler it throws straight at the caller, before
// anything is queued. Later failures surface when the returned task is awaited.
QCoro::Task<> HostMethodChannel::invokeMethod(std::string method, std::string argument) {
    if (!m_outbound)
        throw platform::PlatformChannelError(platform::answer_code::notImplemented,
                                             "the host has no handler for \"" + method + "\"");
    auto pending = std::make_shared<detail::PendingAnswer>();
    // Finished calls leave expired entries; dropping them here keeps the list from growing with
    // every call.
    std::erase_if(m_pending, [](const auto& weak) { return weak.expired(); });
    m_pending.push_back(pending);
    QMetaObject::invokeMethod(
        &m_context,
        [handler = m_outbound, method = std::move(method), argument = std::move(argument),
         weak = std::weak_ptr<detail::PendingAnswer>(pending)] {
            platform::MethodCallAnswer answer;
            try {
                handler(method, argument);
            } catch (const std::exception& failure) {
                answer = platform::MethodCallAnswer::error(platform::answer_code::error, failure.what());
            } catch (...) {
                answer = platform::MethodCallAnswer::error(platform::answer_code::error,
                                                           "the host's handler failed");
            }
            // The handler may have destroyed the channel, so nothing here touches it. The
            // destructor has then already answered "detached", and this second answer is ignored.
            if (const auto waiting = weak.lock())
                waiting->answer(answer);
        },
        Qt::QueuedConnection);
    return awaitAnswer(std::move(pending));
}

HostAppPlatform::HostAppPlatform() = default;

void HostAppPlatform::closeScreenStack() {
    if (auto* window = qobject_cast<QWindow*>(m_window.data()))
        window->hide();
    QMetaObject::invokeMethod(
        m_context.get(),
        [this] {
            // Read when the queued call runs, so a handler set after closeScreenStack() but before
            // that turn is the one told.
            if (m_onClose)
                m_onClose();
        },
        Qt::QueuedConnection);
}

namespace {

// Nothing the host's handler throws may reach the event loop or a destructor.
void tellHost(const std::function<void(bool on)>& handler, bool on) {
    try {
        handler(on);
    } catch (...) {
    }
}

} // namespace

KeepAwakeRelay::KeepAwakeRelay(std::shared_ptr<platform::KeepAwake> keepAwake)
    : m_keepAwake(std::move(keepAwake)) {
    // The reported value is ignored; tell() reads the state afresh when its turn comes.
    m_keepAwake->setListener([this](bool) { schedule(); });
}

KeepAwakeRelay::~KeepAwakeRelay() {
    // The KeepAwake is shared and may outlive the relay, whose address the listener holds.
    m_keepAwake->setListener({});
}

void KeepAwakeRelay::setHandler(std::function<void(bool on)> handler) {
    m_handler = std::move(handler);
    m_told = false;
    schedule();
}

void KeepAwakeRelay::release() {
    if (std::exchange(m_released, true))
        return;
    // Called directly rather than queued, since the context may be gone before another turn. A
    // tell() already queued sees m_released and does nothing.
    m_keepAwake->setListener({});
    if (std::exchange(m_told, false) && m_handler)
        tellHost(m_handler, false);
}

// Merges changes: on, off and on again within one turn queue a single tell().
void KeepAwakeRelay::schedule() {
    if (m_released || std::exchange(m_scheduled, true))
        return;
    QMetaObject::invokeMethod(
        m_context.get(), [this] { tell(); }, Qt::QueuedConnection);
}

void KeepAwakeRelay::tell() {
    // Cleared before the handler runs, so a change made from inside it can queue another tell().
    m_scheduled = false;
    const bool on = m_keepAwake->isOn();
    if (m_released || !m_handler || on == m_told)
        return;
    // Recorded before the call, so a release() from inside the handler knows whether "off" is
    // still owed.
    m_told = on;
    // The handler may destroy the module, and this with it.
    const auto handler = m_handler;
    tellHost(handler, on);
}

} // namespace kelo::shell

#include "host_bridge.moc"
