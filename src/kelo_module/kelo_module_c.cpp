#include "kelo/kelo_module.h"
#include "kelo/module_host.h"

#include <QGuiApplication>
#include <memory>

// Nothing may unwind into the host's C code: every entry point stops exceptions here.
struct kelo_module {
    std::unique_ptr<kelo::ModuleHost> host;
};

extern "C" {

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
        answer({false, "invalid-call", "the method and its argument must be text"});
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
        answer({false, "error", "the call could not be delivered"});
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
