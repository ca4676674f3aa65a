#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace kelo::testing_support {

// Runs the event loop, deleting what screens scheduled for deletion, until the condition
// holds or two seconds have passed.
template <typename Condition>
bool eventually(Condition condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 2000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

} // namespace kelo::testing_support
