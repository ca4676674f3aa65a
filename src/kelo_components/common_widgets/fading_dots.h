#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// Twelve dots round a circle, each as opaque as a sine of `phase` a twelfth of a cycle
// after the one before it, so the brightest walks round once as `phase` goes from 0 to 1.
// One painted item: a list of pictures shows one for each picture still loading, and
// made of an item per dot (with a binding for each), the six marks of a first list took a
// third as long to make as the list, before its first frame.
class FadingDots : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal phase READ phase WRITE setPhase NOTIFY phaseChanged)

public:
    explicit FadingDots(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal phase() const { return m_phase; }
    void setPhase(qreal phase);

    void paint(QPainter* painter) override;

signals:
    void colorChanged();
    void phaseChanged();

private:
    QColor m_color = Qt::black;
    qreal m_phase = 0;
};

} // namespace kelo::components
