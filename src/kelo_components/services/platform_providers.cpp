/*
 * Defines the platform services that the rest of the module obtains through providers, each with a
 * default that needs no host. A creator runs with no dependency on other providers, since none of
 * them uses its Ref, and hands back a shared pointer to the interface. The classes in the unnamed
 * namespace cannot be named elsewhere, so other code reaches them only through those interfaces.
 */
#include "kelo_components/services/platform_providers.h"

#include "kelo_components/services/method_channel_service.h"
#include "platform/manual_clock.h"
#include "platform/playlist_audio_player.h"

namespace kelo::components {

namespace {

// Registering works and is never called; every outbound call fails the way a channel
// without a host on the other end does.
class UnconnectedMethodChannel final : public platform::MethodChannel {
public:
    std::string name() const override { return kMethodChannelName; }
    void setMethodCallHandler(platform::MethodCallHandler) override {}
    QCoro::Task<> invokeMethod(std::string method, std::string) override {
        // The throw runs before anything is awaited. The unreachable co_return still matters: it
        // makes this function a coroutine, so the error is kept in the task and reaches the caller
        // at its co_await. Without it the exception would leave the call itself.
        throw platform::PlatformChannelError(platform::answer_code::noHost,
                                             "no host listens for \"" + method + "\"");
        co_return;
    }
};

class SilentAudioPlayer final : public platform::PlaylistAudioPlayer {
protected:
    // The output hooks are empty, so whatever the base class does around them still runs, with
    // nothing sent to a device.
    void present(const std::string&, std::int64_t, bool) override {}
    void setOutputPlaying(bool) override {}
    void release() override {}
};

class SilentAudioPlayerFactory final : public platform::AudioPlayerFactory {
public:
    // A new player for each call, so two screens never share one playlist.
    std::shared_ptr<platform::AudioPlayer> create() override { return std::make_shared<SilentAudioPlayer>(); }
};

} // namespace

const reactive::Provider<std::shared_ptr<platform::MethodChannel>> methodChannelProvider(
    [](reactive::Ref&) -> std::shared_ptr<platform::MethodChannel> {
        return std::make_shared<UnconnectedMethodChannel>();
    },
    {.name = "methodChannelProvider"});

const reactive::Provider<std::shared_ptr<platform::AppPlatform>> appPlatformProvider(
    [](reactive::Ref&) -> std::shared_ptr<platform::AppPlatform> {
        return std::make_shared<platform::NullAppPlatform>();
    },
    {.name = "appPlatformProvider"});

const reactive::Provider<std::shared_ptr<platform::AppLifecycle>>
    appLifecycleProvider([](reactive::Ref&) { return std::make_shared<platform::AppLifecycle>(); },
                         {.name = "appLifecycleProvider"});

const reactive::Provider<std::shared_ptr<platform::Clock>> clockProvider(
    [](reactive::Ref&) -> std::shared_ptr<platform::Clock> {
        return std::make_shared<platform::ManualClock>();
    },
    {.name = "clockProvider"});

const reactive::Provider<std::shared_ptr<platform::AudioPlayerFactory>> audioPlayerFactoryProvider(
    [](reactive::Ref&) -> std::shared_ptr<platform::AudioPlayerFactory> {
        return std::make_shared<SilentAudioPlayerFactory>();
    },
    {.name = "audioPlayerFactoryProvider"});

const reactive::Provider<std::shared_ptr<platform::AudioSession>> audioSessionProvider(
    [](reactive::Ref&) -> std::shared_ptr<platform::AudioSession> {
        return std::make_shared<platform::NullAudioSession>();
    },
    {.name = "audioSessionProvider"});

// Built through the class's own create() rather than make_shared, unlike the other defaults here.
const reactive::Provider<std::shared_ptr<platform::KeepAwake>>
    keepAwakeProvider([](reactive::Ref&) { return platform::KeepAwake::create(); },
                      {.name = "keepAwakeProvider"});

} // namespace kelo::components
