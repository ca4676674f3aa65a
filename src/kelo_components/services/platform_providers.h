#pragma once

#include "platform/app_lifecycle.h"
#include "platform/app_platform.h"
#include "platform/method_channel.h"
#include "reactive/reactive.h"

#include <memory>

namespace kelo::components {

// What the host platform gives the module. The entry point overrides each with the host's
// implementation; the defaults stand alone (an unconnected channel, no-op platform
// requests) so that screens and tests run without a host.
extern const reactive::Provider<std::shared_ptr<platform::MethodChannel>> methodChannelProvider;
extern const reactive::Provider<std::shared_ptr<platform::AppPlatform>> appPlatformProvider;
extern const reactive::Provider<std::shared_ptr<platform::AppLifecycle>> appLifecycleProvider;

} // namespace kelo::components
