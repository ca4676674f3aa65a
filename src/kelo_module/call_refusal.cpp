/*
 * Compares the calling thread with the application object's thread and turns a mismatch, or a
 * missing application object, into a message that starts with the entry point's name.
 */
#include "kelo_module/call_refusal.h"

#include <QCoreApplication>
#include <QThread>

namespace kelo::shell {

std::string moduleThreadRefusal(const char* entryPoint) {
    const QCoreApplication* application = QCoreApplication::instance();
    // Tested first, because the thread comparison below dereferences the pointer.
    if (!application)
        return std::string(entryPoint) +
               ": there is no application object; the module runs on the thread that makes one";
    if (QThread::currentThread() == application->thread())
        return {};
    return std::string(entryPoint) +
           " was called from another thread: every call on the module must come from the thread "
           "that made the application object (the Qt GUI thread)";
}

} // namespace kelo::shell
