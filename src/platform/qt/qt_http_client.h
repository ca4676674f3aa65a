#pragma once

#include "platform/http_client.h"

#include <memory>

class QNetworkAccessManager;

namespace kelo::platform {

// HttpClient over Qt Network. Requests go out as given: method, already-encoded URL,
// headers in the caller's spelling and order, body bytes. Qt still adds the transport
// headers it always sends (Host, Connection, Accept-Encoding, Accept-Language, User-Agent,
// and a form content type on a body sent without one); it follows redirects by its default
// policy (no downgrade from https to http), never times out and keeps no cookies.
// Only http and https URLs are sent; anything else fails as a transport error.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient();
    ~QtHttpClient() override;
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

private:
    // Shared with every request in flight, so a request outlives a client dropped mid-way.
    std::shared_ptr<QNetworkAccessManager> m_manager;
};

} // namespace kelo::platform
