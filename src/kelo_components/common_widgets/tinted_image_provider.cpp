/*
 * Turns an image id into a tinted picture: the id is split into colour and asset path, the asset
 * is loaded from the resources, and the colour is painted through its alpha. SVGs are rasterised
 * straight at the target size, while other formats are decoded and then scaled. An id that does
 * not match or an asset that fails to load gives a null image.
 */
#include "kelo_components/common_widgets/tinted_image_provider.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace kelo::components {

namespace {
constexpr int kLargestSide = 2048;

// An invalid or empty size becomes 24x24. Each side is capped separately, so 4096x1024 becomes
// 2048x1024.
QSize boundedSize(QSize size) {
    return size.isValid() && !size.isEmpty() ? size.boundedTo({kLargestSide, kLargestSide}) : QSize(24, 24);
}

QImage loadAsset(const QString& path, const QSize& requestedSize) {
    const QString file = QStringLiteral(":/") + path;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(file);
        if (!renderer.isValid())
            return {};
        QSize target = renderer.defaultSize();
        // A side that is zero or negative counts as free and is replaced by the cap, so the other
        // side decides. A 24x24 icon requested at width 48 and height 0 is fitted into 48x2048 and
        // comes out as 48x48.
        if (requestedSize.width() > 0 || requestedSize.height() > 0) {
            const QSize wanted(requestedSize.width() > 0 ? requestedSize.width() : kLargestSide,
                               requestedSize.height() > 0 ? requestedSize.height() : kLargestSide);
            target.scale(wanted, Qt::KeepAspectRatio);
        }
        QImage image(boundedSize(target), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so it must be cleared before rendering.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    QImage image(file);
    if (!image.isNull() && (requestedSize.width() > 0 || requestedSize.height() > 0))
        image = image.scaled(boundedSize(requestedSize), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

TintedImageProvider::TintedImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage TintedImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // Only the module's own assets: no way up or out of the resource tree.
    static const QRegularExpression pattern(QStringLiteral("^([0-9A-Fa-f]{8})/(assets/[A-Za-z0-9_./-]+)$"));
    const auto match = pattern.match(id);
    // The pattern allows dots and slashes, which file names need, so it would also match "..",
    // hence the separate test.
    if (!match.hasMatch() || match.captured(2).contains(QLatin1String("..")))
        return {};
    // Eight hex digits fit 32 bits exactly, and fromRgba keeps the alpha: 80ff0000 gives red 255
    // with alpha 128.
    const QColor tint = QColor::fromRgba(match.captured(1).toUInt(nullptr, 16));
    QImage image = loadAsset(match.captured(2), requestedSize);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    // SourceIn keeps the tint only where the image has alpha and multiplies the two: a
    // half-transparent tint over a half-transparent pixel ends up about a quarter opaque.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
    painter.end();
    if (size)
        *size = image.size();
    return image;
}

} // namespace kelo::components
