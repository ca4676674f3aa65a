#include "screen_saver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <utility>

namespace kelo::host {

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage screenSaverCall(const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, method);
    call.setArguments(arguments);
    return call;
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent)
    : QObject(parent) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    m_wanted = false;
    if (m_inhibiting) {
        m_inhibiting->waitForFinished();
        takeInhibitReply();
    }
    sync();
    // The process may end right after this; a release still on its way would be lost.
    for (QDBusPendingCall& release : m_releases)
        release.waitForFinished();
}

void ScreenSaverInhibitor::setInhibited(bool inhibited) {
    m_wanted = inhibited;
    sync();
}

void ScreenSaverInhibitor::sync() {
    if (m_inhibiting || m_wanted == m_cookie.has_value())
        return;
    // The bus is looked for only once the display has to stay on.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (!m_wanted) {
        std::erase_if(m_releases, [](const QDBusPendingCall& call) { return call.isFinished(); });
        m_releases.push_back(bus.asyncCall(screenSaverCall(QStringLiteral("UnInhibit"), {*m_cookie})));
        m_cookie.reset();
        return;
    }
    m_inhibiting = bus.asyncCall(
        screenSaverCall(QStringLiteral("Inhibit"),
                        {QStringLiteral("kelo_host"), QStringLiteral("an exercise is on screen")}));
    auto* watcher = new QDBusPendingCallWatcher(*m_inhibiting, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        takeInhibitReply();
        sync();
    });
}

void ScreenSaverInhibitor::takeInhibitReply() {
    if (!m_inhibiting)
        return;
    const QDBusPendingReply<unsigned> reply = *std::exchange(m_inhibiting, std::nullopt);
    // A desktop without the service keeps its screen saver; the next "on" asks again.
    if (!reply.isError())
        m_cookie = reply.value();
}

} // namespace kelo::host
