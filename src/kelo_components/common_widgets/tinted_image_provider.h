#pragma once

#include <QQuickImageProvider>

namespace kelo::components {

// Serves "image://tinted/<aarrggbb>/<asset path>": the module's asset (SVG or raster)
// with every pixel painted in the colour, keeping the asset's shape and its alpha. SVGs
// are rendered at the requested size, so icons stay sharp at any scale.
class TintedImageProvider : public QQuickImageProvider {
public:
    TintedImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace kelo::components
