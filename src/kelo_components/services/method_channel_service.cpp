#include "kelo_components/services/method_channel_service.h"

#include "kelo_api/kelo_api.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/api_providers.h"
#include "kelo_components/services/platform_providers.h"
#include "platform/async.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace kelo::components {

using nlohmann::json;

namespace {

// Reading the payload. JSON null counts as absent throughout, as it does for the host.

// One JSON object from the host (or from the service, for its configuration) and, while
// the list of the keys the module takes is being made, where to note every key looked up
// in it with the type wanted. The list comes from these readers themselves, so it holds
// exactly the keys they read.
struct Fields {
    const json& object;
    std::vector<ConfigurationKey>* lookups = nullptr;
    std::string prefix; // "theme." for the keys inside the theme

    Fields inside(const json& nested, const char* key) const { return {nested, lookups, prefix + key + "."}; }
};

std::string quoted(const char* key) {
    return std::string("\"") + key + "\"";
}

const json* present(const Fields& fields, const char* key, const char* type) {
    if (fields.lookups)
        fields.lookups->push_back({fields.prefix + key, type});
    const auto found = fields.object.find(key);
    return found == fields.object.end() || found->is_null() ? nullptr : &*found;
}

std::optional<std::string> optionalString(const Fields& fields, const char* key) {
    const json* value = present(fields, key, "string");
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw HostPayloadError(quoted(key) + " must be a string");
    return value->get<std::string>();
}

std::string requiredString(const Fields& fields, const char* key) {
    if (auto value = optionalString(fields, key))
        return std::move(*value);
    throw HostPayloadError(quoted(key) + " is required");
}

std::optional<int> optionalInt(const Fields& fields, const char* key) {
    const json* value = present(fields, key, "integer");
    if (!value)
        return std::nullopt;
    if (value->is_number_unsigned()) {
        if (value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return static_cast<int>(value->get<std::uint64_t>());
    } else if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
    }
    throw HostPayloadError(quoted(key) + " must be an integer");
}

std::optional<bool> optionalBool(const Fields& fields, const char* key) {
    const json* value = present(fields, key, "boolean");
    if (!value)
        return std::nullopt;
    if (!value->is_boolean())
        throw HostPayloadError(quoted(key) + " must be a boolean");
    return value->get<bool>();
}

std::optional<json> optionalObject(const Fields& fields, const char* key) {
    const json* value = present(fields, key, "object");
    if (!value)
        return std::nullopt;
    if (!value->is_object())
        throw HostPayloadError(quoted(key) + " must be an object");
    return *value;
}

std::optional<std::vector<json>> optionalObjectList(const Fields& fields, const char* key) {
    const json* value = present(fields, key, "array of objects");
    if (!value)
        return std::nullopt;
    if (!value->is_array())
        throw HostPayloadError(quoted(key) + " must be an array");
    std::vector<json> items;
    for (const json& item : *value) {
        if (!item.is_object())
            throw HostPayloadError(quoted(key) + " must hold objects only");
        items.push_back(item);
    }
    return items;
}

std::optional<std::vector<std::string>> optionalStringList(const Fields& fields, const char* key) {
    const json* value = present(fields, key, "array of strings");
    if (!value)
        return std::nullopt;
    if (!value->is_array())
        throw HostPayloadError(quoted(key) + " must be an array");
    std::vector<std::string> items;
    for (const json& item : *value) {
        if (!item.is_string())
            throw HostPayloadError(quoted(key) + " must hold strings only");
        items.push_back(item.get<std::string>());
    }
    return items;
}

bool fetchesConfiguration(const Fields& payload) {
    return optionalBool(payload, "fetchConfiguration").value_or(false);
}

// Far deeper than any configuration; a payload nested deeper would exhaust the stack
// when its values are copied.
constexpr int kMaxPayloadDepth = 64;

json decodePayload(const std::string& argument) {
    json payload;
    try {
        payload = json::parse(argument, [](int depth, json::parse_event_t, json&) {
            if (depth > kMaxPayloadDepth)
                throw HostPayloadError("the argument is nested too deeply");
            return true;
        });
    } catch (const json::parse_error& error) {
        // The parser's own message quotes the text around the fault, which may be the key.
        throw HostPayloadError("the argument is not valid JSON (at byte " + std::to_string(error.byte) + ")");
    }
    if (!payload.is_object())
        throw HostPayloadError("the argument must be a JSON object");
    return payload;
}

// Without recursion: the point is not to exhaust the stack on a value that would.
bool nestedDeeperThan(const json& value, int limit) {
    std::vector<std::pair<const json*, int>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured())
            continue;
        if (depth > limit)
            return true;
        for (const json& child : *current)
            pending.emplace_back(&child, depth + 1);
    }
    return false;
}

// The two theme objects a configuration carries. Each starts out empty, which resets it;
// a theme object that leaves one out keeps that one's previous value (none here).
struct ThemeObjects {
    std::optional<json> textStyles = json::object();
    std::optional<json> colors = json::object();
};

ThemeObjects themeObjectsOf(const Fields& source) {
    ThemeObjects objects;
    if (const auto theme = optionalObject(source, "theme")) {
        const Fields themeFields = source.inside(*theme, "theme");
        objects.textStyles = optionalObject(themeFields, "text_styles");
        objects.colors = optionalObject(themeFields, "colors");
    }
    return objects;
}

ModuleKeysUpdate directUpdate(const Fields& payload) {
    ThemeObjects theme = themeObjectsOf(payload);
    return {
        .apiBaseUrl = optionalString(payload, "apiBaseUrl"),
        .apiKey = optionalString(payload, "apiKey").value_or(""),
        .assessmentId = optionalInt(payload, "assessmentId"),
        .colorTheme = std::move(theme.colors),
        .dashboardItems = optionalStringList(payload, "dashboard_items"),
        .fontFamily = optionalString(payload, "fontFamily"),
        .isAppBarTransparent = optionalBool(payload, "isAppBarTransparent"),
        .primaryColor = optionalString(payload, "primaryColor"),
        .reliefId = optionalInt(payload, "reliefId"),
        .startingPage = optionalString(payload, "startingPage"),
        .textTheme = std::move(theme.textStyles),
        .userId = optionalString(payload, "userId").value_or(""),
        .workoutCategories = optionalObjectList(payload, "workout_categories").value_or(std::vector<json>{}),
        .workoutId = optionalInt(payload, "workoutId"),
    };
}

// Identity and address come from the host; everything else from the service. Unlike the
// direct branch, absent lists mean empty lists, and the app bar style stays as it was.
ModuleKeysUpdate configurationUpdate(const Fields& payload, std::string apiBaseUrl, std::string apiKey,
                                     const Fields& configuration) {
    if (!configuration.object.is_object())
        throw HostPayloadError("the configuration must be a JSON object");
    ThemeObjects theme = themeObjectsOf(configuration);
    return {
        .apiBaseUrl = std::move(apiBaseUrl),
        .apiKey = std::move(apiKey),
        .assessmentId = optionalInt(configuration, "assessmentId"),
        .colorTheme = std::move(theme.colors),
        .dashboardItems =
            optionalStringList(configuration, "dashboard_items").value_or(std::vector<std::string>{}),
        .fontFamily = optionalString(configuration, "fontFamily"),
        .primaryColor = optionalString(configuration, "primaryColor"),
        .reliefId = optionalInt(configuration, "reliefId"),
        .startingPage = optionalString(configuration, "startingPage"),
        .textTheme = std::move(theme.textStyles),
        .userId = optionalString(payload, "userId").value_or(""),
        .workoutCategories =
            optionalObjectList(configuration, "workout_categories").value_or(std::vector<json>{}),
        .workoutId = optionalInt(configuration, "workoutId"),
    };
}

QCoro::Task<> dispatch(std::weak_ptr<MethodChannelService> weak, platform::MethodCall call) {
    if (const auto service = weak.lock())
        co_await service->_receiveFromHost(std::move(call));
}

} // namespace

std::vector<ConfigurationKey> hostPayloadKeys() {
    std::vector<ConfigurationKey> keys;
    // With an empty theme object, so that the keys inside it are looked up too.
    const json payload = {{"theme", json::object()}};
    const Fields fields{payload, &keys};
    fetchesConfiguration(fields);
    directUpdate(fields);
    return keys;
}

std::vector<ConfigurationKey> fetchedConfigurationKeys() {
    std::vector<ConfigurationKey> keys;
    const json payload = json::object();
    const json configuration = {{"theme", json::object()}};
    configurationUpdate(Fields{payload}, "", "", Fields{configuration, &keys});
    return keys;
}

MethodChannelService::MethodChannelService(reactive::Container& container,
                                           std::shared_ptr<platform::MethodChannel> channel)
    : m_container(&container)
    , m_channel(std::move(channel)) {}

void MethodChannelService::initChannel() {
    try {
        m_channel->setMethodCallHandler(
            [weak = weak_from_this()](platform::MethodCall call) { return dispatch(weak, std::move(call)); });
    } catch (...) {
        // Without a handler the host's calls go unanswered; the module still runs.
    }
}

void MethodChannelService::detach() {
    m_container = nullptr;
    try {
        m_channel->setMethodCallHandler({});
    } catch (...) {
    }
}

QCoro::Task<> MethodChannelService::_receiveFromHost(platform::MethodCall call) {
    if (call.method != "getResult" || !m_container)
        co_return;
    // A new usage period starts with every configuration, whether or not it is usable.
    m_container->invalidate(usageDataManagerProvider);

    try {
        const json decoded = decodePayload(call.argument);
        const Fields payload{decoded};
        if (!fetchesConfiguration(payload)) {
            ModuleKeysUpdate update = directUpdate(payload);
            m_container->notifier(moduleKeysManagerProvider)->updateModuleKeys(std::move(update));
            co_return;
        }

        std::string apiBaseUrl = requiredString(payload, "apiBaseUrl");
        std::string apiKey = requiredString(payload, "apiKey");
        try {
            // A client of its own: the shared one still points at the previous keys.
            const api::KeloApi api(apiKey, apiBaseUrl, m_container->read(httpClientProvider));
            const std::optional<json> configuration = co_await api.configurationResource().getConfiguration();
            if (!m_container)
                co_return;
            if (configuration && nestedDeeperThan(*configuration, kMaxPayloadDepth))
                throw HostPayloadError("the configuration is nested too deeply");
            const json none = json::object();
            ModuleKeysUpdate update = configurationUpdate(payload, std::move(apiBaseUrl), std::move(apiKey),
                                                          Fields{configuration ? *configuration : none});
            m_container->notifier(moduleKeysManagerProvider)->updateModuleKeys(std::move(update));
        } catch (...) {
            // The host cannot act on a service that is down or misconfigured; the module
            // keeps the keys it had.
        }
    } catch (const platform::PlatformChannelError&) {
        // The channel itself failed: there is nobody to tell.
    }
}

QCoro::Task<> MethodChannelService::sendData(std::string report) {
    const std::shared_ptr<platform::MethodChannel> channel = m_channel;
    try {
        co_await channel->invokeMethod("receiveResult", std::move(report));
    } catch (...) {
        // The report is a courtesy to the host; leaving the module must not depend on it.
    }
}

const reactive::Provider<std::shared_ptr<MethodChannelService>> invokeMethodChannelProvider(
    [](reactive::Ref& ref) {
        auto service =
            std::make_shared<MethodChannelService>(ref.container(), ref.watch(methodChannelProvider));
        service->initChannel();
        ref.onDispose([weak = std::weak_ptr<MethodChannelService>(service)] {
            if (const auto disposed = weak.lock())
                disposed->detach();
        });
        return service;
    },
    {.name = "invokeMethodChannelProvider"});

void exitSDK(reactive::Container& container) {
    try {
        const std::string report = toJson(container.read(usageDataManagerProvider)).dump();
        platform::fireAndForget(container.read(invokeMethodChannelProvider)->sendData(report));
    } catch (...) {
        // Leaving must work even when the report cannot be made.
    }
    try {
        container.read(appPlatformProvider)->closeScreenStack();
    } catch (...) {
    }
}

} // namespace kelo::components
