#pragma once

#include <QDBusPendingCall>
#include <QObject>
#include <optional>
#include <vector>

namespace kelo::host {

// Keeps the desktop's screen saver away while the module asks for the display to stay on,
// through the freedesktop screen-saver service (org.freedesktop.ScreenSaver) on the
// session bus. Without a session bus, or a service on it, it does nothing.
class ScreenSaverInhibitor : public QObject {
public:
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    // Lets the screen saver back in, and waits until the service has heard it.
    ~ScreenSaverInhibitor() override;

    void setInhibited(bool inhibited);

private:
    // Brings the service's state to the wanted one, one request at a time.
    void sync();
    // The cookie of the inhibit request on its way, once it has come back.
    void takeInhibitReply();

    bool m_wanted = false;
    std::optional<QDBusPendingCall> m_inhibiting;
    std::optional<unsigned> m_cookie;
    std::vector<QDBusPendingCall> m_releases;
};

} // namespace kelo::host
