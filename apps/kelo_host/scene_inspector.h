#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class QQuickItem;
class QQuickWindow;

namespace kelo::host {

// What a user could see and touch in a Qt Quick window, found the way a person would:
// by the text shown or by the accessible name of a control. Only items that are
// visible, not fully transparent and not clipped away count.
class SceneInspector {
public:
    explicit SceneInspector(QQuickWindow& window)
        : m_window(window) {}

    struct Found {
        QQuickItem* item = nullptr;
        QRectF sceneRect; // the part not clipped away
        QString text;
    };

    // Texts shown, in reading order: top to bottom, then left to right within a line.
    std::vector<Found> visibleTexts() const;
    // The topmost visible, enabled item showing exactly this text, or with this accessible
    // name (a button's text counts as its name when it has no other).
    Found findText(const QString& text) const;
    Found findAccessibleName(const QString& name) const;
    // Visible, enabled sliders in reading order.
    std::vector<Found> sliders() const;
    // Visible video outputs in reading order. The rectangle is where the picture goes (an
    // output fitting a clip of another shape leaves bars beside it), less what is clipped
    // away; an output that has no frame yet counts whole.
    std::vector<Found> videos() const;

    // Press and release (twice for a double tap) at a point of the scene.
    void tap(QPointF scenePoint);
    void doubleTap(QPointF scenePoint);
    // Drags the slider's handle to the value; false when the slider has no handle.
    bool dragSlider(QQuickItem& slider, double value);
    // Press, move in small steps, hold still and release: what the drag moves goes as
    // far as the finger and no further, as a fling would take it.
    void drag(QPointF from, QPointF to);

    static QString accessibleName(const QQuickItem& item);

private:
    template <typename Accept>
    std::vector<Found> collect(Accept accept) const;
    void sendMouse(int type, QPointF scenePoint, bool pressed);

    QQuickWindow& m_window;
    qint64 m_lastTimestamp = 0;
};

} // namespace kelo::host
