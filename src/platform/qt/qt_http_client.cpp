#include "platform/qt/qt_http_client.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <stdexcept>

namespace kelo::platform {

namespace {

// Qt objects that may still be emitting signals when the last owner lets go (a reply
// resuming this very coroutine, a manager whose reply does) are deleted from the event loop.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

QByteArray toBytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toStdString(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QNetworkRequest toQtRequest(const HttpRequest& request, const QUrl& url) {
    QNetworkRequest qtRequest(url);
    // The module's requests carry their own authorisation; cookies the service might set
    // must not ride along on later requests.
    qtRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    qtRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    // Qt keeps one value per header name (case-insensitively), so repeated names are
    // folded into one comma-separated value, which HTTP defines as equivalent.
    for (const auto& [name, value] : request.headers) {
        const QByteArray qtName = toBytes(name);
        QByteArray combined = qtRequest.rawHeader(qtName);
        if (qtRequest.hasRawHeader(qtName)) {
            combined += ", ";
        }
        combined += toBytes(value);
        qtRequest.setRawHeader(qtName, combined);
    }
    return qtRequest;
}

QNetworkReply* dispatch(QNetworkAccessManager& manager, const QNetworkRequest& qtRequest,
                        const HttpRequest& request) {
    const QByteArray body = toBytes(request.body);
    // The named operations keep Qt's own handling of those methods (redirects, no body
    // framing on a bodiless GET); any other method goes out verbatim.
    if (request.method == "GET" && body.isEmpty()) {
        return manager.get(qtRequest);
    }
    if (request.method == "POST") {
        return manager.post(qtRequest, body);
    }
    if (request.method == "PUT") {
        return manager.put(qtRequest, body);
    }
    if (request.method == "DELETE" && body.isEmpty()) {
        return manager.deleteResource(qtRequest);
    }
    if (request.method == "HEAD" && body.isEmpty()) {
        return manager.head(qtRequest);
    }
    if (body.isEmpty()) {
        return manager.sendCustomRequest(qtRequest, toBytes(request.method));
    }
    return manager.sendCustomRequest(qtRequest, toBytes(request.method), body);
}

// Errors Qt raises before or instead of a complete HTTP answer; the other error codes
// only restate the status of an answer that did arrive.
bool isTransportFailure(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return code >= 1 && code < 200;
}

} // namespace

QtHttpClient::QtHttpClient()
    : QtHttpClient(Options{}) {}

QtHttpClient::QtHttpClient(Options options)
    : m_options(std::move(options)),
      m_manager(new QNetworkAccessManager, DeleteLater{}) {
    if (m_options.extraCaCertificatesFile.empty())
        return;
    const auto authorities = QSslCertificate::fromPath(QString::fromStdString(m_options.extraCaCertificatesFile),
                                                       QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    if (authorities.isEmpty())
        throw std::invalid_argument("No PEM certificate could be read from " + m_options.extraCaCertificatesFile);
    auto tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(authorities);
    m_tls = std::make_shared<const QSslConfiguration>(std::move(tls));
}

QtHttpClient::~QtHttpClient() = default;

QCoro::Task<HttpResponse> QtHttpClient::send(HttpRequest request) {
    // The reply dies with its manager, so the frame shares the manager: a client dropped
    // while this request is in flight must not take the pending answer with it.
    const std::shared_ptr<QNetworkAccessManager> manager = m_manager;

    // The URL is already percent-encoded; strict parsing sends it as it is instead of
    // "repairing" it.
    const QUrl url = QUrl::fromEncoded(toBytes(request.url), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        throw HttpTransportError("Invalid request URL: " + request.url);
    }
    // QNetworkAccessManager would also read file:, qrc: and data: URLs.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        throw HttpTransportError("Unsupported URL scheme \"" + url.scheme().toStdString() +
                                 "\": only http and https are sent");
    }

    QNetworkRequest qtRequest = toQtRequest(request, url);
    qtRequest.setTransferTimeout(static_cast<int>(m_options.transferTimeout.count()));
    if (m_tls)
        qtRequest.setSslConfiguration(*m_tls);
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(dispatch(*manager, qtRequest, request));
    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isTransportFailure(reply->error())) {
        // Qt reports its own transfer timeout as a cancellation; nobody else cancels here.
        const std::string reason = reply->error() == QNetworkReply::OperationCanceledError
                                       ? "no answer within " + std::to_string(m_options.transferTimeout.count()) + " ms"
                                       : reply->errorString().toStdString();
        throw HttpTransportError(request.method + " " + request.url + " failed: " + reason);
    }

    HttpResponse response;
    response.status = status.toInt();
    for (const auto& [name, value] : reply->rawHeaderPairs()) {
        response.headers.emplace_back(toStdString(name), toStdString(value));
    }
    response.body = toStdString(reply->readAll());
    co_return response;
}

} // namespace kelo::platform
