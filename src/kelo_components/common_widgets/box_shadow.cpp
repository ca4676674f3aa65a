#include "kelo_components/common_widgets/box_shadow.h"

#include <QCache>
#include <QHashFunctions>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace kelo::components {

namespace {

// A box shadow's blur radius as a Gaussian standard deviation, the usual conversion.
qreal sigmaOf(qreal blur) {
    // A blur of 6 gives about 3.96; zero or less gives 0, which makes render() skip its blur
    // passes.
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

// The radius of the box blurs that, three times over, come close to a Gaussian of the
// blur's spread.
int boxRadiusOf(qreal blur) {
    const qreal sigma = sigmaOf(blur);
    return static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0));
}

// The rounded corners' radius the box is drawn with: no more than half its sides.
qreal cornerOf(QSize size, qreal inset, qreal cornerRadius) {
    return std::max<qreal>(0, std::min({cornerRadius, size.width() / 2.0 - inset, size.height() / 2.0 - inset}));
}

// Where, along one axis `length` long, each stretch of the image is drawn. The outer
// `edge` lines on each side differ from line to line (the corners, the fall-off near
// them); everything between is the same line, so the image keeps three of those lines
// (a smooth filter reads a line's neighbours too) and the middle stretches its centre one.
struct Span {
    qreal target0, target1, source0, source1;
};

std::vector<Span> spansOf(int length, int edge, int& imageLength) {
    const int kept = 2 * edge + 3;
    if (length <= kept) {
        imageLength = length;
        return {{0, qreal(length), 0, qreal(length)}};
    }
    imageLength = kept;
    const qreal side = edge + 1;
    return {{0, side, 0, side},
            {side, length - side, side, side + 1},
            {length - side, qreal(length), kept - side, qreal(kept)}};
}

qreal mapped(const Span& span, qreal at) {
    return span.source0 + (at - span.target0) * (span.source1 - span.source0) / (span.target1 - span.target0);
}

// One pass of a running-sum box blur along rows (or columns) of an alpha plane.
void boxBlur(std::vector<float>& plane, int width, int height, int radius, bool rows) {
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    std::vector<float> line(static_cast<std::size_t>(length));
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& {
            const int index = rows ? l * width + i : i * width + l;
            return plane[static_cast<std::size_t>(index)];
        };
        // The line is copied first because the results overwrite the plane: reading it back would
        // mix blurred values into later sums.
        for (int i = 0; i < length; ++i)
            line[static_cast<std::size_t>(i)] = at(i);
        // Pixels beyond the edge count as transparent, so a shadow fades towards the image border
        // and whatever would spill past it is lost.
        auto sample = [&](int i) { return i < 0 || i >= length ? 0.0f : line[static_cast<std::size_t>(i)]; };
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += sample(i);
        for (int i = 0; i < length; ++i) {
            at(i) = sum * scale;
            // Slides the window by one pixel, so the cost does not grow with the radius. With
            // radius 1, after pixel 0 is written from pixels -1 to 1, pixel 2 enters and pixel -1
            // leaves.
            sum += sample(i + radius + 1) - sample(i - radius);
        }
    }
}

// Holds what render() depends on. Lengths compare exactly, so insets of 8 and 8.5 are separate
// entries; a new input to render() must join both the fields and the hash.
struct ShadowKey {
    QSize size;
    qreal inset;
    qreal cornerRadius;
    qreal blur;
    QRgb color;

    friend bool operator==(const ShadowKey&, const ShadowKey&) = default;
    friend size_t qHash(const ShadowKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.size.width(), key.size.height(), key.inset, key.cornerRadius, key.blur,
                          key.color);
    }
};

} // namespace

BoxShadow::BoxShadow(QQuickItem* parent)
    : QQuickItem(parent) {
    // Without this flag the scene graph would not call updatePaintNode().
    setFlag(ItemHasContents);
    connect(this, &QQuickItem::widthChanged, this, &BoxShadow::invalidate);
    connect(this, &QQuickItem::heightChanged, this, &BoxShadow::invalidate);
}

void BoxShadow::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    invalidate();
}

void BoxShadow::setCornerRadius(qreal radius) {
    // The comparison is relative, so starting from 0 any other value counts as a change.
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    invalidate();
}

void BoxShadow::setBlur(qreal blur) {
    if (qFuzzyCompare(blur, m_blur))
        return;
    m_blur = blur;
    invalidate();
}

void BoxShadow::setInset(qreal inset) {
    if (qFuzzyCompare(inset, m_inset))
        return;
    m_inset = inset;
    invalidate();
}

void BoxShadow::setCovered(const QRectF& covered) {
    if (covered == m_covered)
        return;
    m_covered = covered;
    invalidate();
}

void BoxShadow::invalidate() {
    m_stale = true;
    emit changed();
    update();
}

qreal BoxShadow::extent(qreal blur) {
    // Three standard deviations cover nearly the whole Gaussian, rounded up to whole pixels: a
    // blur of 6 gives ceil(11.89) = 12.
    return std::ceil(sigmaOf(blur) * 3);
}

QImage BoxShadow::render(QSize size, qreal inset, qreal cornerRadius, qreal blur,
                                const QColor& color) {
    if (size.isEmpty())
        return {};
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset);
        const qreal radius = cornerOf(size, inset, cornerRadius);
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        painter.fillPath(path, Qt::black);
    }
    const int width = size.width();
    const int height = size.height();
    std::vector<float> alpha(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[static_cast<std::size_t>(y * width + x)] = static_cast<float>(qAlpha(row[x])) / 255.0f;
    }
    // Three box blurs come close to a Gaussian of the same spread.
    const int radius = boxRadiusOf(blur);
    if (radius > 0) {
        for (int pass = 0; pass < 3; ++pass) {
            boxBlur(alpha, width, height, radius, true);
            boxBlur(alpha, width, height, radius, false);
        }
    }
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float a =
                alpha[static_cast<std::size_t>(y * width + x)] * static_cast<float>(color.alphaF());
            const int value = std::clamp(static_cast<int>(std::lround(a * 255.0f)), 0, 255);
            row[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), value));
        }
    }
    return result;
}

QImage BoxShadow::shared(QSize size, qreal inset, qreal cornerRadius, qreal blur, const QColor& color) {
    static std::mutex mutex;
    // Costs in bytes; an image larger than the whole cache is rendered and not kept.
    static QCache<ShadowKey, QImage> cache(kSharedCacheBytes);
    const ShadowKey key{size, inset, cornerRadius, blur, color.rgba()};
    {
        const std::lock_guard lock(mutex);
        // The pointer is valid only under the lock, since another thread's insert may evict the
        // entry; the returned copy shares the pixels and outlives it.
        if (const QImage* found = cache.object(key))
            return *found;
    }
    // Rendered outside the lock so that a slow blur does not hold up other threads. Two threads
    // missing the same key may both render it, and the later insert replaces the earlier one.
    QImage image = render(size, inset, cornerRadius, blur, color);
    const std::lock_guard lock(mutex);
    // The cache takes ownership and may delete the new object at once if it is too large, which is
    // why the local image is returned instead.
    cache.insert(key, new QImage(image), image.sizeInBytes());
    return image;
}

BoxShadow::Layout BoxShadow::layout(QSize size, qreal inset, qreal cornerRadius, qreal blur,
                                    const QRectF& covered) {
    Layout layout;
    if (size.isEmpty())
        return layout;
    // A line is the straight part's once the blur, three passes of its radius, no longer
    // reaches the corner's curve.
    const int edge = static_cast<int>(std::ceil(inset + cornerOf(size, inset, cornerRadius))) + 3 * boxRadiusOf(blur);
    int imageWidth = 0;
    int imageHeight = 0;
    const std::vector<Span> columns = spansOf(size.width(), edge, imageWidth);
    const std::vector<Span> rows = spansOf(size.height(), edge, imageHeight);
    layout.imageSize = QSize(imageWidth, imageHeight);
    const QRectF whole(QPointF(0, 0), QSizeF(size));
    const QRectF hole = covered.intersected(whole).toAlignedRect().intersected(whole.toRect());
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            const QRectF cell(QPointF(column.target0, row.target0), QPointF(column.target1, row.target1));
            const QRectF inside = cell.intersected(hole);
            // The cell less the hole: the bands above and below it, and left and right of it.
            const std::vector<QRectF> pieces = inside.isEmpty()
                ? std::vector<QRectF>{cell}
                : std::vector<QRectF>{{QPointF(cell.left(), cell.top()), QPointF(cell.right(), inside.top())},
                                      {QPointF(cell.left(), inside.bottom()), QPointF(cell.right(), cell.bottom())},
                                      {QPointF(cell.left(), inside.top()), QPointF(inside.left(), inside.bottom())},
                                      {QPointF(inside.right(), inside.top()), QPointF(cell.right(), inside.bottom())}};
            for (const QRectF& piece : pieces) {
                if (piece.isEmpty())
                    continue;
                layout.parts.push_back({piece, QRectF(QPointF(mapped(column, piece.left()), mapped(row, piece.top())),
                                                      QPointF(mapped(column, piece.right()), mapped(row, piece.bottom())))});
            }
        }
    }
    return layout;
}

QSGNode* BoxShadow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (!m_stale && old)
        return old;
    m_stale = false;
    delete old;  // and the texture it owns
    const QSize size(static_cast<int>(std::ceil(width())), static_cast<int>(std::ceil(height())));
    const Layout layout = BoxShadow::layout(size, m_inset, m_cornerRadius, m_blur, m_covered);
    const QImage image = shared(layout.imageSize, m_inset, m_cornerRadius, m_blur, m_color);
    if (image.isNull() || layout.parts.empty())
        return nullptr;
    // The texture shares the cached image's pixels (implicit sharing); only a backend
    // that uploads to the GPU makes a copy, there. In the window's atlas, a page's shadows
    // and icons draw as few batches, since a texture of their own would each break one.
    QSGTexture* texture = window()->createTextureFromImage(image, QQuickWindow::TextureCanUseAtlas);
    QSGNode* root = nullptr;
    bool owner = true;
    for (const Part& part : layout.parts) {
        QSGImageNode* node = window()->createImageNode();
        // One of them deletes the texture, with itself.
        node->setOwnsTexture(owner);
        owner = false;
        node->setTexture(texture);
        node->setFiltering(QSGTexture::Linear);
        node->setRect(part.target);
        node->setSourceRect(part.source);
        if (root == nullptr)
            root = node;
        else
            root->appendChildNode(node);
    }
    return root;
}

} // namespace kelo::components
