#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

namespace kelo::components {

// Serves "image://asset/<asset path>": the module's own image (SVG or raster) at the
// requested size, or its own size when none is asked for. Raster assets are decoded as
// the format their name says, so Qt never loads every image-format plugin to guess it:
// that guess is most of the cost of the splash's first picture.
class AssetImageProvider : public QQuickImageProvider {
public:
    AssetImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// Serves "image://tinted/<aarrggbb>/<asset path>": the module's asset (SVG or raster)
// with every pixel painted in the colour, keeping the asset's shape and its alpha. SVGs
// are rendered at the requested size, so icons stay sharp at any scale.
class TintedImageProvider : public QQuickImageProvider {
public:
    TintedImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// Both providers, under the names Theme.asset() and Theme.tinted() address.
void installAssetImageProviders(QQmlEngine& engine);

} // namespace kelo::components
