#pragma once

#include "kelo_api/service_connection.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace kelo::api {

class ConfigurationResource {
public:
    explicit ConfigurationResource(std::shared_ptr<const ServiceConnection> connection)
        : m_connection(std::move(connection)) {}

    // The raw configuration object under "result"; none when the service has none (404).
    QCoro::Task<std::optional<nlohmann::json>> getConfiguration() const;

private:
    std::shared_ptr<const ServiceConnection> m_connection;
};

} // namespace kelo::api
