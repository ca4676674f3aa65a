/*
 * Builds the shared connection of a client once, in the constructor, and hands it to the raw get
 * and post calls and to the resource objects. Resources are created on demand from that same
 * connection, so address, key and HTTP client are common to them all.
 */
#include "kelo_api/kelo_api.h"

#include <utility>

namespace kelo::api {

namespace {

// Fills a mutable ServiceConnection, then returns it as a pointer to const, so holders cannot
// change it afterwards. Only UrlError is caught; another exception would leave the KeloApi
// constructor.
std::shared_ptr<const ServiceConnection> connect(std::string apiKey, const std::string& apiBaseUrl,
                                                 std::shared_ptr<platform::HttpClient> http) {
    auto connection = std::make_shared<ServiceConnection>();
    connection->apiKey = std::move(apiKey);
    connection->http = std::move(http);
    try {
        connection->baseUrl = platform::BaseUrl::parse(apiBaseUrl);
    } catch (const platform::UrlError& error) {
        // Keys arrive before anyone asks for data (and are replaced wholesale), so a bad
        // address is reported by the requests that would have used it.
        connection->baseUrlProblem = error.what();
    }
    return connection;
}

// Creates the resource in its slot on the first call and returns that same object on later ones.
// The slot keeps ownership, so the returned reference must not outlive the KeloApi that holds it.
template <typename Resource>
const Resource& kept(std::unique_ptr<Resource>& slot,
                     const std::shared_ptr<const ServiceConnection>& connection) {
    if (!slot)
        slot = std::make_unique<Resource>(connection);
    return *slot;
}

} // namespace

KeloApi::KeloApi(std::string apiKey, std::string apiBaseUrl, std::shared_ptr<platform::HttpClient> http)
    : m_connection(connect(std::move(apiKey), apiBaseUrl, std::move(http))) {}

QCoro::Task<platform::HttpResponse> KeloApi::get(std::string path, platform::QueryParams query) const {
    return serviceGet(m_connection, std::move(path), std::move(query));
}

QCoro::Task<platform::HttpResponse> KeloApi::post(std::string path, std::string jsonBody) const {
    return servicePost(m_connection, std::move(path), std::move(jsonBody));
}

// Can fill the slot although the method is const, because the resource members are mutable.
const AssessmentsResource& KeloApi::assessmentsResource() const {
    return kept(m_assessments, m_connection);
}

const PrescriptionsResource& KeloApi::prescriptionsResource() const {
    return kept(m_prescriptions, m_connection);
}

const ReliefResource& KeloApi::reliefResource() const {
    return kept(m_relief, m_connection);
}

const ConfigurationResource& KeloApi::configurationResource() const {
    return kept(m_configuration, m_connection);
}

const EventsResource& KeloApi::eventsResource() const {
    return kept(m_events, m_connection);
}

} // namespace kelo::api
