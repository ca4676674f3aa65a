#pragma once

#include "kelo_api/resources/assessments_resource.h"
#include "kelo_api/resources/configuration_resource.h"
#include "kelo_api/resources/events_resource.h"
#include "kelo_api/resources/prescriptions_resource.h"
#include "kelo_api/resources/relief_resource.h"
#include "kelo_api/service_connection.h"

#include <memory>
#include <string>

namespace kelo::api {

// The resource-style client of the service. Each resource is made on first use and then
// kept; resources share the client's connection, so one taken from an earlier client
// keeps talking to that client's address and key after the client was replaced.
class KeloApi {
public:
    // Parses the base address but never fails and sends nothing: a base address that is
    // not http(s) fails each request instead (see ServiceConnection).
    KeloApi(std::string apiKey, std::string apiBaseUrl, std::shared_ptr<platform::HttpClient> http);

    // GET of `path` (replacing the base address's path) with "Authorization": "Apikey <key>".
    QCoro::Task<platform::HttpResponse> get(std::string path, platform::QueryParams query = {}) const;
    // POST of a JSON text with "Authorization" and "content-type": "application/json".
    QCoro::Task<platform::HttpResponse> post(std::string path, std::string jsonBody) const;

    const AssessmentsResource& assessmentsResource() const;
    const PrescriptionsResource& prescriptionsResource() const;
    const ReliefResource& reliefResource() const;
    const ConfigurationResource& configurationResource() const;
    const EventsResource& eventsResource() const;

private:
    std::shared_ptr<const ServiceConnection> m_connection;
    mutable std::unique_ptr<AssessmentsResource> m_assessments;
    mutable std::unique_ptr<PrescriptionsResource> m_prescriptions;
    mutable std::unique_ptr<ReliefResource> m_relief;
    mutable std::unique_ptr<ConfigurationResource> m_configuration;
    mutable std::unique_ptr<EventsResource> m_events;
};

} // namespace kelo::api
