/*
 * Supplies the QML engine with network managers that prefer cached data over the network. Each
 * manager rewrites the cache policy of its requests and, where the platform offers a cache
 * location, stores replies on disk.
 */
#include "kelo_components/common_widgets/network_image_cache.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QStandardPaths>

namespace kelo::components {

namespace {

// In bytes: 100 MiB, or 104,857,600.
constexpr qint64 kMaximumCacheSize = 100LL * 1024 * 1024;

class PreferCacheManager final : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& original,
                                 QIODevice* outgoingData) override {
        // The incoming request is const, so the attribute is set on a copy. PreferCache accepts a
        // stale entry too and goes to the network only when there is none.
        QNetworkRequest request(original);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    }
};

} // namespace

QNetworkAccessManager* NetworkImageCacheFactory::create(QObject* parent) {
    auto* manager = new PreferCacheManager(parent);
    const QString location = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Without a writable location the manager still works, but has no disk cache.
    if (!location.isEmpty()) {
        auto* cache = new QNetworkDiskCache(manager);
        cache->setCacheDirectory(QDir(location).filePath(QStringLiteral("kelo_images")));
        cache->setMaximumCacheSize(kMaximumCacheSize);
        // The manager takes ownership of the cache.
        manager->setCache(cache);
    }
    return manager;
}

void installNetworkImageCache(QQmlEngine& engine) {
    // The engine does not own its factory, so the factory is static in order to outlive every
    // engine using it.
    static NetworkImageCacheFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
}

} // namespace kelo::components
