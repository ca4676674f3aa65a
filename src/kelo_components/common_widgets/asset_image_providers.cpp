/*
 * Serves images from the compiled-in Qt resources to QML, either as they are or recoloured with a
 * tint given in the id. Both providers check the id first, then share loadAsset, which renders SVG
 * or decodes a raster file at the requested size. Any failure gives a null image and leaves the
 * reported size untouched. installAssetImageProviders has to run on an engine before its QML asks
 * for these images.
 */
#include "kelo_components/common_widgets/asset_image_providers.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>
#include <algorithm>

namespace kelo::components {

namespace {
constexpr int kLargestSide = 2048;

// Limits each side to kLargestSide; a size with a zero or negative side, such as that of an image
// without dimensions, becomes 24 by 24.
QSize boundedSize(QSize size) {
    return size.isValid() && !size.isEmpty() ? size.boundedTo({kLargestSide, kLargestSide}) : QSize(24, 24);
}

// Only the module's own assets: "assets/" then letters, digits and "_.-/", never "..",
// so no id reaches up or out of the resource tree.
bool isAssetPath(QStringView path) {
    if (!path.startsWith(u"assets/") || path.contains(u".."))
        return false;
    for (const QChar c : path) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'_' || c == u'.' || c == u'/' || c == u'-';
        if (!plain)
            return false;
    }
    return true;
}

// The image's own size, or the largest that keeps its aspect and fits what was asked for;
// a side asked as 0 is free.
QSize targetSize(QSize natural, const QSize& requestedSize) {
    if (requestedSize.width() > 0 || requestedSize.height() > 0) {
        // A free side gets the upper limit, so the other one decides: 100x50 asked for with width
        // 40 and height 0 is fitted into 40x2048 and gives 40x20.
        const QSize wanted(requestedSize.width() > 0 ? requestedSize.width() : kLargestSide,
                           requestedSize.height() > 0 ? requestedSize.height() : kLargestSide);
        natural.scale(wanted, Qt::KeepAspectRatio);
    }
    return boundedSize(natural);
}

QImage loadAsset(const QString& path, const QSize& requestedSize) {
    const QString file = QStringLiteral(":/") + path;
    const QByteArray format = path.section(u'.', -1).toLower().toLatin1();
    if (format == "svg") {
        QSvgRenderer renderer(file);
        if (!renderer.isValid())
            return {};
        // The vector is rendered straight at the target size, so enlarging it costs no sharpness.
        // A new QImage holds undefined pixels, hence the transparent fill.
        QImage image(targetSize(renderer.defaultSize(), requestedSize), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&device, format);
    // The file extension alone picks the decoder; content that does not match it fails to read.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The aspect was already settled in targetSize, so the scaling must hit that size exactly.
    if (const QSize target = targetSize(image.size(), requestedSize); target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Gives raster images the same format as rendered SVGs, one that QPainter can draw on; it
    // cannot paint on indexed images, for example.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage answer(QImage image, QSize* size) {
    if (size && !image.isNull())
        *size = image.size();
    return image;
}
} // namespace

AssetImageProvider::AssetImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage AssetImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    if (!isAssetPath(id))
        return {};
    return answer(loadAsset(id, requestedSize), size);
}

TintedImageProvider::TintedImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage TintedImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // Eight hex digits of colour, a slash, the asset.
    const QStringView tintText = QStringView(id).left(8);
    const bool hexDigits = std::all_of(tintText.begin(), tintText.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
    // The length test comes first so that at(8) is in range and at least one character follows the
    // slash.
    if (id.size() <= 9 || !hexDigits || id.at(8) != u'/' || !isAssetPath(QStringView(id).mid(9)))
        return {};
    // The digits read as alpha, red, green, blue: ff336699 is opaque with red 33, green 66 and
    // blue 99.
    const QRgb tint = tintText.toUInt(nullptr, 16);
    QImage image = loadAsset(id.mid(9), requestedSize);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    // SourceIn replaces the colour but multiplies by the alpha already in the image, so the shape
    // and its soft edges remain and a translucent tint fades the whole.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), QColor::fromRgba(tint));
    // The painter must let go of the image before it is moved out.
    painter.end();
    return answer(std::move(image), size);
}

void installAssetImageProviders(QQmlEngine& engine) {
    // The engine takes ownership of the providers, so they are not deleted here.
    engine.addImageProvider(QStringLiteral("asset"), new AssetImageProvider);
    engine.addImageProvider(QStringLiteral("tinted"), new TintedImageProvider);
}

} // namespace kelo::components
