#pragma once

#include "kelo_api/models/relief/info_page.h"
#include "kelo_api/models/relief/relief_response.h"
#include "kelo_api/service_connection.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace kelo::api {

class ReliefResource {
public:
    explicit ReliefResource(std::shared_ptr<const ServiceConnection> connection)
        : m_connection(std::move(connection)) {}

    // None when the service does not know the id (404).
    QCoro::Task<std::optional<InfoPage>> getInfoPage(int id) const;
    // `currentNodeId` is 0 for the first request of a flow.
    QCoro::Task<ReliefResponse> nextPage(nlohmann::ordered_json values, int currentNodeId, int reliefId) const;

private:
    std::shared_ptr<const ServiceConnection> m_connection;
};

} // namespace kelo::api
