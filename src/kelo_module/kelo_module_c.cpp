#include "kelo/kelo_module.h"
#include "kelo/module_host.h"
#include "kelo_module/call_refusal.h"
#include "platform/method_channel.h"

#include <QGuiApplication>
#include <QTimer>
#include <memory>
#include <string>
#include <unordered_set>

// Nothing may unwind into the host's C code: every entry point stops exceptions here.
//
// A handle outlives its module: destroying the module empties the handle, which stays
// allocated for the life of the process. A late call on it is then refused without reading
// freed memory, and no later module is ever handed the same address.
struct kelo_module {
    std::unique_ptr<kelo::ModuleHost> host;
};

namespace {

// The application object kelo_app_create made; a host's own is never touched.
std::unique_ptr<QGuiApplication> createdApplication;

// Every handle kelo_module_create handed out, read on the module's thread alone. Never
// destroyed, as the handles are not.
std::unordered_set<const kelo_module*>& handles() {
    static auto* made = new std::unordered_set<const kelo_module*>;
    return *made;
}

std::string logged(std::string refusal) {
    if (!refusal.empty())
        qWarning("%s", refusal.c_str());
    return refusal;
}

// Why a call is refused, logged; empty when it may go ahead.
std::string refusal(const char* function) {
    return logged(kelo::shell::moduleThreadRefusal(function));
}

// The thread comes first: off the module's thread not even the handles may be read.
std::string refusal(const char* function, const kelo_module* module) {
    std::string why = kelo::shell::moduleThreadRefusal(function);
    if (why.empty() && !module)
        why = std::string(function) + ": the module is NULL";
    else if (why.empty() && (!handles().contains(module) || !module->host))
        why = std::string(function) + ": the module was destroyed, or was not made by kelo_module_create";
    return logged(std::move(why));
}

} // namespace

extern "C" {

int kelo_app_create(int* argc, char** argv) {
    // An application that already exists also gives 0, so 0 does not always mean that Qt is
    // unavailable.
    if (!argc || !argv || QCoreApplication::instance())
        return 0;
    try {
        // What the module's screens expect; a host that knows better sets them first.
        if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
            qputenv("QT_QUICK_CONTROLS_STYLE", "Basic");
        // Qt keeps a reference to argc and goes on using argv, so the host must keep both alive
        // until the application is destroyed.
        createdApplication = std::make_unique<QGuiApplication>(*argc, argv);
        return 1;
    } catch (...) {
        return 0;
    }
}

int kelo_app_exec(void) {
    if (!refusal("kelo_app_exec").empty())
        return -1;
    try {
        return QCoreApplication::exec();
    } catch (...) {
        return -1;
    }
}

int kelo_app_quit(int code) {
    if (!refusal("kelo_app_quit").empty())
        return KELO_INVALID_CALL;
    QCoreApplication::exit(code);
    return KELO_OK;
}

int kelo_app_process_events(int max_wait_ms) {
    if (!refusal("kelo_app_process_events").empty())
        return KELO_INVALID_CALL;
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
        return KELO_OK;
    } catch (...) {
        return KELO_ERROR;
    }
}

int kelo_app_destroy(void) {
    if (!refusal("kelo_app_destroy").empty())
        return KELO_INVALID_CALL;
    try {
        createdApplication.reset();
        return KELO_OK;
    } catch (...) {
        return KELO_ERROR;
    }
}

const char* kelo_module_channel_name(void) {
    return kelo::ModuleHost::channelName();
}

kelo_module* kelo_module_create(int width, int height) {
    if (!refusal("kelo_module_create").empty() ||
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    try {
        kelo::ModuleHost::Options options;
        if (width > 0 && height > 0) {
            options.width = width;
            options.height = height;
        }
        auto module = std::make_unique<kelo_module>();
        module->host = std::make_unique<kelo::ModuleHost>(options);
        handles().insert(module.get());
        return module.release();
    } catch (...) {
        return nullptr;
    }
}

int kelo_module_destroy(kelo_module* module) {
    if (!refusal("kelo_module_destroy", module).empty())
        return KELO_INVALID_CALL;
    try {
        // Emptied before the module goes: calls from inside its teardown are refused.
        module->host.reset();
        return KELO_OK;
    } catch (...) {
        return KELO_ERROR;
    }
}

void* kelo_module_window(kelo_module* module) {
    if (!refusal("kelo_module_window", module).empty())
        return nullptr;
    try {
        return module->host->window();
    } catch (...) {
        return nullptr;
    }
}

int kelo_module_deliver_method_call(kelo_module* module, const char* method, const char* argument,
                                    kelo_answer_fn on_answer, void* user_data) {
    const auto answer = [on_answer, user_data](const kelo::MethodCallAnswer& result) {
        if (!on_answer)
            return;
        try {
            if (result.success)
                on_answer(user_data, 1, nullptr, nullptr);
            else
                on_answer(user_data, 0, result.errorCode.c_str(), result.errorMessage.c_str());
        } catch (...) {
        }
    };
    std::string why = refusal("kelo_module_deliver_method_call", module);
    if (why.empty() && (!method || !argument))
        why = logged("kelo_module_deliver_method_call: the method and its argument must be text");
    if (!why.empty()) {
        answer({false, kelo::platform::answer_code::invalidCall, why});
        return KELO_INVALID_CALL;
    }
    try {
        module->host->deliverMethodCall(method, argument, answer);
        return KELO_OK;
    } catch (...) {
        answer({false, kelo::platform::answer_code::error, "the call could not be delivered"});
        return KELO_ERROR;
    }
}

int kelo_module_set_outbound_handler(kelo_module* module, kelo_outbound_fn handler, void* user_data) {
    if (!refusal("kelo_module_set_outbound_handler", module).empty())
        return KELO_INVALID_CALL;
    try {
        if (!handler) {
            module->host->setOutboundHandler({});
            return KELO_OK;
        }
        module->host->setOutboundHandler(
            [handler, user_data](const std::string& method, const std::string& argument) {
                handler(user_data, method.c_str(), argument.c_str());
            });
        return KELO_OK;
    } catch (...) {
        return KELO_ERROR;
    }
}

int kelo_module_set_close_handler(kelo_module* module, kelo_close_fn handler, void* user_data) {
    if (!refusal("kelo_module_set_close_handler", module).empty())
        return KELO_INVALID_CALL;
    try {
        module->host->setCloseHandler([handler, user_data] {
            if (handler)
                handler(user_data);
        });
        return KELO_OK;
    } catch (...) {
        return KELO_ERROR;
    }
}

int kelo_module_set_keep_awake_handler(kelo_module* module, kelo_keep_awake_fn handler, void* user_data) {
    if (!refusal("kelo_module_set_keep_awake_handler", module).empty())
        return KELO_INVALID_CALL;
    try {
        module->host->setKeepAwakeHandler([handler, user_data](bool keepAwake) {
            if (handler)
                handler(user_data, keepAwake ? 1 : 0);
        });
        return KELO_OK;
    } catch (...) {
        return KELO_ERROR;
    }
}

int kelo_module_set_lifecycle_state(kelo_module* module, enum kelo_lifecycle_state state) {
    if (!refusal("kelo_module_set_lifecycle_state", module).empty())
        return KELO_INVALID_CALL;
    try {
        module->host->setLifecycleState(state == KELO_LIFECYCLE_PAUSED ? kelo::AppLifecycleState::paused
                                                                       : kelo::AppLifecycleState::resumed);
        return KELO_OK;
    } catch (...) {
        return KELO_ERROR;
    }
}

int kelo_module_handle_back(kelo_module* module) {
    if (!refusal("kelo_module_handle_back", module).empty())
        return KELO_INVALID_CALL;
    try {
        module->host->handleBack();
        return KELO_OK;
    } catch (...) {
        return KELO_ERROR;
    }
}

} // extern "C"
