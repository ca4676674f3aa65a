#pragma once

#include "platform/http_client.h"

#include <chrono>
#include <memory>
#include <string>

class QNetworkAccessManager;
class QSslConfiguration;

namespace kelo::platform {

// HttpClient over Qt Network. Requests go out as given: method, already-encoded URL,
// headers in the caller's spelling and order, body bytes. Qt still adds the transport
// headers it always sends (Host, Connection, Accept-Encoding, Accept-Language, User-Agent,
// and a form content type on a body sent without one); it follows redirects by its default
// policy (no downgrade from https to http) and keeps no cookies. Only http and https URLs
// are sent; anything else fails as a transport error. https peers are verified against the
// system's certificate authorities (plus any the options add); a certificate that does not
// verify is a transport error, never ignored.
class QtHttpClient final : public HttpClient {
public:
    struct Options {
        // A transfer with no progress for this long fails as a transport error, so a
        // service that accepts and never answers cannot hold a screen in loading for ever.
        std::chrono::milliseconds transferTimeout{30'000};
        // PEM file of further certificate authorities to trust, for a service signed by a
        // private one; empty for the system's alone.
        std::string extraCaCertificatesFile;
    };

    QtHttpClient();
    // Throws std::invalid_argument when extraCaCertificatesFile holds no certificate.
    explicit QtHttpClient(Options options);
    ~QtHttpClient() override;
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

private:
    Options m_options;
    std::shared_ptr<const QSslConfiguration> m_tls;
    // Shared with every request in flight, so a request outlives a client dropped mid-way.
    std::shared_ptr<QNetworkAccessManager> m_manager;
};

} // namespace kelo::platform
