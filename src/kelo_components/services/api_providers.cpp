/*
 * Builds the API clients from the stored module keys, over one replaceable HTTP transport. The
 * shared client watches the keys and is rebuilt when they change, while the general client reads
 * them once per build. Neither can be built until httpClientProvider is overridden, because its
 * default throws.
 */
#include "kelo_components/services/api_providers.h"

#include "kelo_components/persistence/module_keys.h"

#include <stdexcept>

namespace kelo::components {

using reactive::Ref;

const reactive::Provider<std::shared_ptr<platform::HttpClient>> httpClientProvider(
    [](Ref&) -> std::shared_ptr<platform::HttpClient> {
        throw std::logic_error("no HTTP client: override httpClientProvider");
    },
    {.name = "httpClientProvider"});

const reactive::Provider<std::shared_ptr<api::KeloApi>> apiClientProvider(
    [](Ref& ref) {
        // The whole record, not just the two fields it uses: every host configuration
        // gets a client of its own.
        const ModuleKeys keys = ref.watch(moduleKeysManagerProvider);
        return std::make_shared<api::KeloApi>(keys.apiKey, keys.apiBaseUrl, ref.watch(httpClientProvider));
    },
    {.name = "apiClientProvider"});

api::RestClient ApiClient::init() const {
    const ModuleKeys keys = m_ref.read(moduleKeysManagerProvider);
    // With the key "abc" the header value is "Apikey abc"; the space belongs to the prefix.
    return api::RestClient(keys.apiBaseUrl, {{"authorization", "Apikey " + keys.apiKey}},
                           m_ref.read(httpClientProvider));
}

// init does not watch the keys, so a client still in use keeps the old ones; disposal after use is
// what lets the next one pick up new keys.
const reactive::Provider<api::RestClient> restClientProvider([](Ref& ref) { return ApiClient(ref).init(); },
                                                             {.autoDispose = true,
                                                              .name = "restClientProvider"});

} // namespace kelo::components
