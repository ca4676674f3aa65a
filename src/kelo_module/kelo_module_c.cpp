#include "kelo/kelo_module.h"
#include "kelo/module_host.h"
#include "platform/method_channel.h"

#include <QGuiApplication>
#include <QTimer>
#include <memory>

// Nothing may unwind into the host's C code: every entry point stops exceptions here.
struct kelo_module {
    std::unique_ptr<kelo::ModuleHost> host;
};

namespace {
// The application object kelo_app_create made; a host's own is never touched.
std::unique_ptr<QGuiApplication> createdApplication;
} // namespace

extern "C" {

int kelo_app_create(int* argc, char** argv) {
    if (!argc || !argv || QCoreApplication::instance())
        return 0;
    try {
        // What the module's screens expect; a host that knows better sets them first.
        if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
            qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
        createdApplication = std::make_unique<QGuiApplication>(*argc, argv);
        return 1;
    } catch (...) {
        return 0;
    }
}

int kelo_app_exec(void) {
    if (!QCoreApplication::instance())
        return -1;
    try {
        return QCoreApplication::exec();
    } catch (...) {
        return -1;
    }
}

void kelo_app_quit(int code) {
    if (QCoreApplication::instance())
        QCoreApplication::exit(code);
}

void kelo_app_process_events(int max_wait_ms) {
    if (!QCoreApplication::instance())
        return;
    try {
        if (max_wait_ms > 0) {
            // Ends the wait for the next event when nothing else does.
            QTimer wake;
            wake.setSingleShot(true);
            wake.start(max_wait_ms);
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        // Deletions the module schedules happen in the loop that Qt runs itself; a host's
        // own loop has to let them through.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } catch (...) {
    }
}

void kelo_app_destroy(void) {
    try {
        createdApplication.reset();
    } catch (...) {
    }
}

const char* kelo_module_channel_name(void) {
    return kelo::ModuleHost::channelName();
}

kelo_module* kelo_module_create(int width, int height) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    try {
        kelo::ModuleHost::Options options;
        if (width > 0 && height > 0) {
            options.width = width;
            options.height = height;
        }
        auto module = std::make_unique<kelo_module>();
        module->host = std::make_unique<kelo::ModuleHost>(options);
        return module.release();
    } catch (...) {
        return nullptr;
    }
}

void kelo_module_destroy(kelo_module* module) {
    try {
        delete module;
    } catch (...) {
    }
}

void* kelo_module_window(kelo_module* module) {
    return module ? static_cast<void*>(module->host->window()) : nullptr;
}

void kelo_module_deliver_method_call(kelo_module* module, const char* method, const char* argument,
                                     kelo_answer_fn on_answer, void* user_data) {
    const auto answer = [on_answer, user_data](const kelo::MethodCallAnswer& result) {
        if (!on_answer)
            return;
        if (result.success)
            on_answer(user_data, 1, nullptr, nullptr);
        else
            on_answer(user_data, 0, result.errorCode.c_str(), result.errorMessage.c_str());
    };
    if (!module)
        return;
    if (!method || !argument) {
        answer({false, kelo::platform::answer_code::invalidCall, "the method and its argument must be text"});
        return;
    }
    try {
        module->host->deliverMethodCall(method, argument, [answer](const kelo::MethodCallAnswer& result) {
            try {
                answer(result);
            } catch (...) {
            }
        });
    } catch (...) {
        answer({false, kelo::platform::answer_code::error, "the call could not be delivered"});
    }
}

void kelo_module_set_outbound_handler(kelo_module* module, kelo_outbound_fn handler, void* user_data) {
    if (!module)
        return;
    try {
        if (!handler) {
            module->host->setOutboundHandler({});
            return;
        }
        module->host->setOutboundHandler(
            [handler, user_data](const std::string& method, const std::string& argument) {
                handler(user_data, method.c_str(), argument.c_str());
            });
    } catch (...) {
    }
}

void kelo_module_set_close_handler(kelo_module* module, kelo_close_fn handler, void* user_data) {
    if (!module)
        return;
    try {
        module->host->setCloseHandler([handler, user_data] {
            if (handler)
                handler(user_data);
        });
    } catch (...) {
    }
}

void kelo_module_set_keep_awake_handler(kelo_module* module, kelo_keep_awake_fn handler, void* user_data) {
    if (!module)
        return;
    try {
        module->host->setKeepAwakeHandler([handler, user_data](bool keepAwake) {
            if (handler)
                handler(user_data, keepAwake ? 1 : 0);
        });
    } catch (...) {
    }
}

void kelo_module_set_lifecycle_state(kelo_module* module, enum kelo_lifecycle_state state) {
    if (!module)
        return;
    try {
        module->host->setLifecycleState(state == KELO_LIFECYCLE_PAUSED ? kelo::AppLifecycleState::paused
                                                                       : kelo::AppLifecycleState::resumed);
    } catch (...) {
    }
}

void kelo_module_handle_back(kelo_module* module) {
    if (!module)
        return;
    try {
        module->host->handleBack();
    } catch (...) {
    }
}

} // extern "C"
