/*
 * Keeps the shared connection that submitEvent copies into each request, so a started request
 * survives the destruction of this object.
 */
#pragma once

#include "kelo_api/models/events/user_event.h"
#include "kelo_api/service_connection.h"

namespace kelo::api {

class EventsResource {
public:
    explicit EventsResource(std::shared_ptr<const ServiceConnection> connection)
        : m_connection(std::move(connection)) {}

    QCoro::Task<> submitEvent(UserEvent event) const;

private:
    std::shared_ptr<const ServiceConnection> m_connection;
};

} // namespace kelo::api
