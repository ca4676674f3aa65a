/*
 * Draws the launch screen straight into the scene graph: a ring of twelve fading dots and a footer
 * picture chosen by the window's pixel ratio. A timer asks for a new frame about every 16 ms, and
 * each frame works out the dots' opacities from the elapsed time, so a late frame does not slow
 * the animation. Nodes and textures are kept from frame to frame until the pixel ratio changes.
 */
#include "kelo_module/launch_splash.h"

#include "kelo_module/launch_art/footer_art.h"

#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGTexture>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace kelo::shell {

namespace {

// The splash page's spinner (LoadingFadingCircle with these settings) and footer.
constexpr int kDots = 12;
constexpr qreal kSpinnerSize = 80;
constexpr qreal kDotSize = kSpinnerSize * 0.15;
constexpr qint64 kCycleMs = 1200;
constexpr QRgb kSpinnerColor = 0xFFF05449;
constexpr qreal kFooterHeight = 60;
constexpr qreal kFooterRowLift = 8; // the row sits this far above the footer's middle

// Owns the two textures every node of the splash shares.
class SplashNode : public QSGNode {
public:
    std::unique_ptr<QSGTexture> dotTexture;
    std::unique_ptr<QSGTexture> footerTexture;
    std::array<QSGOpacityNode*, kDots> dots{};
    QSGImageNode* footer = nullptr;
    qreal scale = 0;
};

QImage dotImage(qreal devicePixelRatio) {
    // A dot is 12 logical units wide, so at a ratio of 1.5 the picture is 18 pixels a side.
    const int side = static_cast<int>(std::ceil(kDotSize * devicePixelRatio));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kSpinnerColor));
    painter.drawEllipse(QRectF(0, 0, side, side));
    return image;
}

// Snapped to the device's pixels, so the pictures are drawn unscaled.
qreal snap(qreal value, qreal devicePixelRatio) {
    // At a ratio of 2, 10.3 becomes 20.6 pixels, rounds to 21 and comes back as 10.5.
    return std::round(value * devicePixelRatio) / devicePixelRatio;
}

} // namespace

DrawnText::DrawnText(QString text, QQuickItem* parent)
    : QQuickItem(parent)
    , m_text(std::move(text)) {}

LaunchSplash::LaunchSplash(QQuickItem* parent)
    : QQuickItem(parent)
    , m_label(new DrawnText(QString::fromUtf8(launch_art::kText), this)) {
    setFlag(ItemHasContents);
    setFocus(true);
    if (parent) {
        setSize(parent->size());
        connect(parent, &QQuickItem::widthChanged, this, [this, parent] { setWidth(parent->width()); });
        connect(parent, &QQuickItem::heightChanged, this, [this, parent] { setHeight(parent->height()); });
    }
    // As often as a frame: the dots' fade is continuous.
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, &QQuickItem::update);
    m_started.start();
    // With a parent already in a window, the window is set while the base constructor runs, when a
    // virtual call cannot reach this class's itemChange(). The footer and the timer are therefore
    // started here as well.
    if (QQuickWindow* shownIn = window()) {
        loadFooter(shownIn->effectiveDevicePixelRatio());
        m_frames.start();
    }
}

void LaunchSplash::loadFooter(qreal devicePixelRatio) {
    // Rounds up so that a picture is shrunk rather than enlarged: 1.25 takes the picture for 2.
    // Ratios above 3 use the one for 3.
    const int scale = std::clamp(static_cast<int>(std::ceil(devicePixelRatio)), 1, 3);
    if (scale == m_footerScale)
        return;
    QFile file(QStringLiteral(":/kelo/launch/powered_by@%1x.rgba").arg(scale));
    std::optional<launch_art::FooterArt> art;
    if (file.open(QIODevice::ReadOnly))
        art = launch_art::read(file);
    // Built into the library: missing only from a broken build, which shows no footer.
    m_footer = art ? art->pixels : QImage();
    m_textWidth = art ? art->textWidth : 0;
    // Recorded even when reading failed, so the same scale is not tried again, and set before
    // footerOrigin(), which snaps to it.
    m_footerScale = scale;
    const QPointF origin = footerOrigin();
    m_label->setPosition(origin);
    // The label covers only the text at the left of the picture; the gap and the logo lie beyond
    // it.
    m_label->setSize(QSizeF(m_textWidth, launch_art::kRowHeight));
}

QPointF LaunchSplash::footerOrigin() const {
    // The scale is still 0 when the constructor first sets the size; 1 stands in so that snap()
    // does not divide by zero.
    const qreal ratio = m_footerScale > 0 ? m_footerScale : 1;
    const qreal rowWidth = m_footer.deviceIndependentSize().width();
    // In a window 800 high the row's middle is at 800 - 30 - 8 = 762, and its top at 754.
    const qreal rowMiddle = height() - kFooterHeight / 2 - kFooterRowLift;
    return {snap((width() - rowWidth) / 2, ratio), snap(rowMiddle - launch_art::kRowHeight / 2, ratio)};
}

void LaunchSplash::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_label->setPosition(footerOrigin());
    update();
}

void LaunchSplash::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) {
        if (value.window) {
            loadFooter(value.window->effectiveDevicePixelRatio());
            m_frames.start();
        } else {
            // Without a window there is nothing to draw, so the timer would only wake the event
            // loop.
            m_frames.stop();
        }
    } else if (change == ItemDevicePixelRatioHasChanged) {
        loadFooter(value.realValue);
        update();
    } else if (change == ItemVisibleHasChanged) {
        if (value.boolValue && window())
            m_frames.start();
        else
            m_frames.stop();
    }
    QQuickItem::itemChange(change, value);
}

void LaunchSplash::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        // Accepting the event keeps the key from travelling on to the parent item.
        event->accept();
        emit backRequested();
        return;
    }
    QQuickItem::keyPressEvent(event);
}

QSGNode* LaunchSplash::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    QQuickWindow* shownIn = window();
    if (!shownIn) {
        delete old;
        return nullptr;
    }
    const qreal ratio = shownIn->effectiveDevicePixelRatio();
    auto* node = static_cast<SplashNode*>(old);
    // The textures are made for one pixel ratio, so a new ratio replaces the whole tree instead of
    // patching it.
    if (!node || node->scale != ratio) {
        delete node;
        node = new SplashNode;
        node->scale = ratio;
        node->dotTexture.reset(shownIn->createTextureFromImage(dotImage(ratio)));
        node->dotTexture->setFiltering(QSGTexture::Linear);
        // Each dot is an opacity node over one image node. A frame then changes only numbers and
        // rectangles, while a single texture serves the whole ring.
        for (auto& dot : node->dots) {
            dot = new QSGOpacityNode;
            QSGImageNode* image = shownIn->createImageNode();
            image->setTexture(node->dotTexture.get());
            image->setFiltering(QSGTexture::Linear);
            dot->appendChildNode(image);
            node->appendChildNode(dot);
        }
        // Without a picture no footer node is made, and the pointer stays null for the check at
        // the end.
        if (!m_footer.isNull()) {
            node->footerTexture.reset(shownIn->createTextureFromImage(m_footer));
            node->footer = shownIn->createImageNode();
            node->footer->setTexture(node->footerTexture.get());
            node->appendChildNode(node->footer);
        }
    }

    // As LoadingFadingCircle: dot i, a twelfth of a turn after dot i - 1, at its brightest
    // a twelfth of a cycle later.
    const qreal phase = static_cast<qreal>(m_started.elapsed() % kCycleMs) / kCycleMs;
    const QPointF centre(width() / 2, height() / 2);
    // The radius runs to the dots' centres: (80 - 12) / 2 = 34 keeps their outer edges within the
    // 80-unit square.
    const qreal radius = (kSpinnerSize - kDotSize) / 2;
    for (int i = 0; i < kDots; ++i) {
        // Angle 0 is at the top and the dots go clockwise: dot 3, at 90 degrees, sits 34 to the
        // right of the centre.
        const qreal angle = qDegreesToRadians(30.0 * i);
        const QPointF dotCentre = centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
        QSGOpacityNode* dot = node->dots[static_cast<std::size_t>(i)];
        // Moves the sine from -1..1 to an opacity of 0..1. At phase 0.25 dot 0 is fully opaque,
        // and dot 6, half a cycle behind, is invisible.
        dot->setOpacity((std::sin((phase - i / 12.0) * 2 * M_PI) + 1) / 2);
        auto* image = static_cast<QSGImageNode*>(dot->firstChild());
        image->setRect(QRectF(dotCentre - QPointF(kDotSize / 2, kDotSize / 2), QSizeF(kDotSize, kDotSize)));
    }
    if (node->footer)
        node->footer->setRect(QRectF(footerOrigin(), m_footer.deviceIndependentSize()));
    return node;
}

} // namespace kelo::shell
