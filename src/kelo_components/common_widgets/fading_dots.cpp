/*
 * Paints a ring of dots whose opacity follows a sine wave. The setters store a changed value,
 * schedule a repaint and notify; paint() then works from the stored colour and phase alone, so the
 * ring moves only when phase is set from outside.
 */
#include "kelo_components/common_widgets/fading_dots.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace kelo::components {

namespace {

constexpr int kDots = 12;
// A dot's width, of the circle's.
constexpr qreal kDotShare = 0.15;

// Dot `index` counts from the top, clockwise.
qreal dotOpacity(int index, qreal phase) {
    // Maps the sine from -1..1 to 0..1: at phase 0.25 dot 0 gives 1, and dot 6, half a cycle
    // behind, gives 0.
    return (std::sin((phase - qreal(index) / kDots) * 2 * M_PI) + 1) / 2;
}

} // namespace

FadingDots::FadingDots(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void FadingDots::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void FadingDots::setPhase(qreal phase) {
    if (qFuzzyCompare(phase, m_phase))
        return;
    m_phase = phase;
    update();
    emit phaseChanged();
}

void FadingDots::paint(QPainter* painter) {
    const qreal size = std::min(width(), height());
    const qreal dot = size * kDotShare;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->translate(width() / 2, height() / 2);
    for (int index = 0; index < kDots; ++index) {
        QColor color = m_color;
        color.setAlphaF(m_color.alphaF() * dotOpacity(index, m_phase));
        painter->setBrush(color);
        // The rectangle stays the same, at the top of the circle; turning the painter 30 degrees
        // afterwards places the next dot clockwise.
        painter->drawEllipse(QRectF(-dot / 2, -size / 2, dot, dot));
        painter->rotate(360.0 / kDots);
    }
}

} // namespace kelo::components
