#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace kelo::platform {

// Runs the event loop until `done` holds or timeoutMs have passed; true when it held. For
// tests of real media and real sockets, which report in real time.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(10);
    if (!done())
        loop.exec();
    return done();
}

} // namespace kelo::platform
