#pragma once

#include "platform/method_channel.h"
#include "reactive/reactive.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <string>
#include <vector>

namespace kelo::components {

// The host must use the very same name.
inline constexpr char kMethodChannelName[] = "org.kelomodule.test_kelo_module/result";

// A host payload the module cannot take: not JSON, not an object, or a value of the wrong
// type. The message names the key and never quotes a value (the payload holds the API key).
class HostPayloadError : public platform::MethodCallFailure {
public:
    explicit HostPayloadError(const std::string& message)
        : platform::MethodCallFailure(platform::answer_code::invalidPayload, message) {}
};

// A key the module takes from the host's configuration: its name ("theme.colors" for a key
// inside the theme) and the JSON type it must have.
struct ConfigurationKey {
    std::string name;
    std::string type;
};

// Every key of a "getResult" payload, as the payload readers look them up: for the host's
// documentation, which must name the same keys.
std::vector<ConfigurationKey> hostPayloadKeys();
// Every key the module takes from the service's configuration when the host asks it to
// fetch one ("fetchConfiguration").
std::vector<ConfigurationKey> fetchedConfigurationKeys();

// The module's end of the host channel: takes the host's configuration ("getResult") and
// sends the usage report ("receiveResult").
class MethodChannelService : public std::enable_shared_from_this<MethodChannelService> {
public:
    MethodChannelService(reactive::Container& container, std::shared_ptr<platform::MethodChannel> channel);

    // Registers _receiveFromHost as the channel's handler.
    void initChannel();

    // Completes without a value for the host; failures that escape become the host's error
    // answer, except those of the channel itself, which the host could not receive anyway.
    QCoro::Task<> _receiveFromHost(platform::MethodCall call);

    // Never fails: the host's answer to the report changes nothing.
    QCoro::Task<> sendData(std::string report);

    // Called when the container goes away; a configuration still being fetched then
    // changes nothing.
    void detach();

private:
    reactive::Container* m_container;
    std::shared_ptr<platform::MethodChannel> m_channel;
};

// Created once at start-up, before any screen, so that a configuration sent right away
// finds its handler.
extern const reactive::Provider<std::shared_ptr<MethodChannelService>> invokeMethodChannelProvider;

// Leaves the module: sends the usage report to the host without waiting for its answer,
// then asks the platform to close the module's screen stack. Never throws.
void exitSDK(reactive::Container& container);

} // namespace kelo::components
