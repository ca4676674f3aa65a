#pragma once

#include "kelo_api/kelo_api.h"
#include "kelo_api/rest_client.h"
#include "reactive/reactive.h"

#include <memory>

namespace kelo::components {

// The transport every service request goes through. The module's entry point overrides
// it with the Qt client; tests override it with a FakeHttpClient.
extern const reactive::Provider<std::shared_ptr<platform::HttpClient>> httpClientProvider;

// The shared KeloApi, rebuilt from apiKey and apiBaseUrl whenever the module keys are replaced.
extern const reactive::Provider<std::shared_ptr<api::KeloApi>> apiClientProvider;

// Hands out the configured general client, built from the keys current at that moment.
class ApiClient {
public:
    explicit ApiClient(reactive::Ref ref)
        : m_ref(std::move(ref)) {}
    // Reads (without watching) apiKey and apiBaseUrl; default header "authorization".
    api::RestClient init() const;

private:
    reactive::Ref m_ref;
};

// Auto-disposed: each use normally gets a client built from the current keys.
extern const reactive::Provider<api::RestClient> restClientProvider;

} // namespace kelo::components
