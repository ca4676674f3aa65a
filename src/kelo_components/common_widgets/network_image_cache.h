#pragma once

#include <QQmlNetworkAccessManagerFactory>

class QQmlEngine;

namespace kelo::components {

// Network images for QML (CachedImage) are fetched once and then served from a disk cache
// on the device, whatever the server's cache headers say.
class NetworkImageCacheFactory final : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager* create(QObject* parent) override;
};

// Gives the engine the caching factory (one for the whole process, it keeps no state).
void installNetworkImageCache(QQmlEngine& engine);

} // namespace kelo::components
