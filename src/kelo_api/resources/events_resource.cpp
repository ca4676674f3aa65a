/*
 * Posts a user event to the service as JSON and fails on any status but 200, ignoring the body of
 * a successful answer.
 */
#include "kelo_api/resources/events_resource.h"

#include "kelo_api/response_handling.h"

#include <utility>

namespace kelo::api {

namespace {

QCoro::Task<> postEvent(std::shared_ptr<const ServiceConnection> connection, UserEvent event) {
    const platform::HttpResponse response =
        co_await servicePost(std::move(connection), "/api/v1/events", requestBody(toJson(event)));
    requireOk("POST /api/v1/events", response);
}

} // namespace

// Copies m_connection into the coroutine, so the returned task does not need this object.
QCoro::Task<> EventsResource::submitEvent(UserEvent event) const {
    return postEvent(m_connection, std::move(event));
}

} // namespace kelo::api
