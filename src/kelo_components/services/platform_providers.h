#pragma once

#include "platform/app_lifecycle.h"
#include "platform/app_platform.h"
#include "platform/audio_player.h"
#include "platform/audio_session.h"
#include "platform/clock.h"
#include "platform/keep_awake.h"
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

// The module's one source of time: every count-down, delay and timed screen reads it, so
// that tests and the reference host's virtual-time mode can move time by hand. The default
// is a manual clock that stands still until advanced.
extern const reactive::Provider<std::shared_ptr<platform::Clock>> clockProvider;
// Makes the spoken-audio players of the timed screens. The default's players keep their
// playlist and never make a sound.
extern const reactive::Provider<std::shared_ptr<platform::AudioPlayerFactory>> audioPlayerFactoryProvider;
// The platform's audio session, which the players configure for spoken audio.
extern const reactive::Provider<std::shared_ptr<platform::AudioSession>> audioSessionProvider;
// Whether the display must stay on; the timed screens and the playing clips hold it. The
// entry point tells the host of each change.
extern const reactive::Provider<std::shared_ptr<platform::KeepAwake>> keepAwakeProvider;

} // namespace kelo::components
