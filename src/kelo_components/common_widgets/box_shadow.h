#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kelo::components {

// A blurred rounded rectangle: the shadow of a box. Rendered on the CPU, so it looks the
// same with every scene graph backend (shader effects are missing from the software one),
// and drawn as an image node of the shared image: the cards of a list hold one image
// between them instead of a painted buffer each. The item covers the shadow's whole
// extent: the box itself is inset by `inset` on every side.
class BoxShadow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY changed)
    // The blur radius of a box shadow (not a Gaussian sigma).
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY changed)
    // The part an opaque box lies over, in the item's coordinates: left undrawn, since none
    // of it would show. Blending a card's whole shadow under the card, every frame a clip
    // plays, was a good part of what drawing the exercise page cost.
    Q_PROPERTY(QRectF covered READ covered WRITE setCovered NOTIFY changed)

public:
    explicit BoxShadow(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    qreal inset() const { return m_inset; }
    void setInset(qreal inset);
    QRectF covered() const { return m_covered; }
    void setCovered(const QRectF& covered);

    // The shadow image itself, for tests: alpha only, in the colour's hue.
    static QImage render(QSize size, qreal inset, qreal cornerRadius, qreal blur, const QColor& color);
    // render() through a process-wide cache: the cards of a list share a size and style,
    // so they share one image. Bounded by kSharedCacheBytes; safe from any thread.
    static QImage shared(QSize size, qreal inset, qreal cornerRadius, qreal blur, const QColor& color);
    static constexpr qsizetype kSharedCacheBytes = 8 << 20;
    // How far past the box a shadow of this blur still shows.
    static qreal extent(qreal blur);

    // How an item of `size` draws its shadow: from one image of `imageSize`, rendered as
    // render() renders it, each target rectangle of the item from its source rectangle of
    // the image, none inside `covered`. Along a straight edge a box shadow is the same at
    // every point, so a long side is drawn from a few lines of the image, stretched: the
    // image holds the corners only, and boxes of every length share it.
    struct Part {
        QRectF target;
        QRectF source;
    };
    struct Layout {
        QSize imageSize;
        std::vector<Part> parts;
    };
    static Layout layout(QSize size, qreal inset, qreal cornerRadius, qreal blur, const QRectF& covered);

signals:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    void invalidate();

    QColor m_color = QColor(0, 0, 0, 0x29);
    qreal m_cornerRadius = 0;
    qreal m_blur = 6;
    qreal m_inset = 0;
    QRectF m_covered;
    // The node's image no longer matches the item.
    bool m_stale = true;
};

} // namespace kelo::components
