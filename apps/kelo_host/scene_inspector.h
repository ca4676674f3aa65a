#pragma once

#include <QAccessible>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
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
    // Visible pictures still on their way (Image.Loading), each with its address.
    std::vector<Found> loadingPictures() const;

    // A control a finger presses: its drawn rectangle whole, the part of it not clipped
    // away, and the scene bounding box of what takes its presses, less what clipping
    // parents cut off (no rectangle when nothing does).
    struct TouchArea {
        QQuickItem* item = nullptr;
        QString name;
        QString role; // as AT-SPI names it: "push button", "check box", "slider"...
        QRectF drawn;
        QRectF shown;
        std::optional<QRectF> press;
    };
    // Every visible, enabled control shown (buttons, check boxes, radio buttons, sliders,
    // combo boxes, links), in reading order. What takes a control's presses are the items
    // taking pointer presses (a MouseArea, a control of Qt Quick Controls, an item with a
    // TapHandler) on the control itself and below it, but not those of the controls
    // within it; without any, the topmost one covering the control's middle.
    std::vector<TouchArea> touchAreas() const;
    // The item with active focus, named by its accessible name or else its text; nothing
    // when no item below the window's root has it.
    Found activeFocus() const;

    // A key's press and release, delivered as the platform delivers a keyboard's: shortcuts
    // first, then the item with active focus, whose Tab and Backtab move the focus on.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers);

    // Press and release (twice for a double tap) at a point of the scene.
    void tap(QPointF scenePoint);
    void doubleTap(QPointF scenePoint);
    // Drags the slider's handle to the value; false when the slider has no handle.
    bool dragSlider(QQuickItem& slider, double value);
    // Press, move in small steps, hold still and release: what the drag moves goes as
    // far as the finger and no further, as a fling would take it.
    void drag(QPointF from, QPointF to);

    static QString accessibleName(const QQuickItem& item);
    // Set in QML (Accessible.role) or, for a Qt Quick Controls type, the one it takes.
    static QAccessible::Role accessibleRole(const QQuickItem& item);

private:
    template <typename Accept>
    std::vector<Found> collect(Accept accept) const;
    void sendMouse(int type, QPointF scenePoint, bool pressed);

    QQuickWindow& m_window;
    qint64 m_lastTimestamp = 0;
};

} // namespace kelo::host
