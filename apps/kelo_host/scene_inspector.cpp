#include "scene_inspector.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <algorithm>
#include <cmath>

QT_BEGIN_NAMESPACE
// QtGui's entry for a key event a program makes up (QtTest's key clicks use it): handled
// at once, as the platform's own key events are, shortcuts included.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers modifiers, const QString& text, bool autorepeat,
                                    ushort count);
QT_END_NAMESPACE

namespace kelo::host {

namespace {

bool isTextItem(const QQuickItem& item) {
    // Asked of every item shown, after every frame while a command waits for a text: the
    // answer is kept per type (a QML type's meta-object lives as long as its engine, and
    // the host has one).
    static QHash<const QMetaObject*, bool> known;
    const QMetaObject* type = item.metaObject();
    if (const auto found = known.constFind(type); found != known.cend())
        return *found;
    // The launch screen's texts are part of its pictures (kelo::shell::DrawnText).
    const bool text = item.inherits("QQuickText") || item.inherits("QQuickTextInput") ||
                      item.inherits("QQuickTextEdit") || item.inherits("kelo::shell::DrawnText");
    known.insert(type, text);
    return text;
}

// Children in the order they are painted: by z, then by declaration. Most share one z:
// a walk runs after every frame while a command waits to see a text drawn, so it sorts
// only when it must (its own time is counted in what the benchmarks measure).
QList<QQuickItem*> paintOrder(const QQuickItem& item) {
    QList<QQuickItem*> children = item.childItems();
    const auto byZ = [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); };
    if (!std::is_sorted(children.begin(), children.end(), byZ))
        std::stable_sort(children.begin(), children.end(), byZ);
    return children;
}

// Positioners and layouts place their children when the window polishes, just before
// the next frame. A command may arrive between a change and that frame, when new items
// still sit where they were created; a person never sees that state, so settle it first.
// Children first: a parent's layout depends on its children's sizes. What is hidden shows
// nothing, whatever its layout.
void polishTree(QQuickItem& item) {
    if (!item.isVisible())
        return;
    for (QQuickItem* child : item.childItems())
        polishTree(*child);
    item.ensurePolished();
}

// How long a drag rests at its end before it lets go.
constexpr qint64 kHoldMs = 250;

template <typename Visit>
void walk(QQuickItem& item, QRectF clip, qreal opacity, Visit& visit) {
    if (!item.isVisible())
        return;
    opacity *= item.opacity();
    if (opacity < 0.01)
        return;
    const QRectF rect = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    const QRectF shown = rect.intersected(clip);
    visit(item, shown);
    if (item.clip())
        clip = shown;
    for (QQuickItem* child : paintOrder(item))
        walk(*child, clip, opacity, visit);
}

bool readsBefore(const QRectF& a, const QRectF& b) {
    // Texts whose middles are this close share a line.
    constexpr qreal lineTolerance = 4;
    const qreal ay = a.center().y();
    const qreal by = b.center().y();
    if (std::abs(ay - by) > lineTolerance)
        return ay < by;
    return a.left() < b.left();
}

bool readingOrder(const SceneInspector::Found& a, const SceneInspector::Found& b) {
    return readsBefore(a.sceneRect, b.sceneRect);
}

// The roles of what a finger presses, by the names AT-SPI gives them.
const char* controlRoleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
        return "push button";
    case QAccessible::CheckBox:
        return "check box";
    case QAccessible::RadioButton:
        return "radio button";
    case QAccessible::Slider:
        return "slider";
    case QAccessible::ComboBox:
        return "combo box";
    case QAccessible::Link:
        return "link";
    default:
        return nullptr;
    }
}

bool isControl(const QQuickItem& item) {
    return controlRoleName(SceneInspector::accessibleRole(item)) != nullptr;
}

QRectF sceneRect(const QQuickItem& item) {
    return item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
}

// The margin a TapHandler on the item takes presses in around it, or nothing without one.
std::optional<qreal> tapHandlerMargin(const QQuickItem& item) {
    std::optional<qreal> margin;
    for (const QObject* child : item.children()) {
        if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool())
            margin = std::max(margin.value_or(0), child->property("margin").toReal());
    }
    return margin;
}

// What Qt Quick delivers a press to. A Flickable takes presses to scroll what it holds,
// not to press it.
bool takesPresses(const QQuickItem& item) {
    if (item.inherits("QQuickFlickable"))
        return false;
    return item.acceptedMouseButtons() != Qt::NoButton || item.acceptTouchEvents() ||
           tapHandlerMargin(item).has_value();
}

// Where the item takes presses: Qt Quick delivers none outside a clipping parent.
QRectF pressRect(const QQuickItem& item) {
    const qreal margin = tapHandlerMargin(item).value_or(0);
    QRectF rect = sceneRect(item).adjusted(-margin, -margin, margin, margin);
    for (const QQuickItem* parent = item.parentItem(); parent; parent = parent->parentItem()) {
        if (parent->clip())
            rect = rect.intersected(sceneRect(*parent));
    }
    return rect;
}

// The press rectangles of the item and those below it that press the control, which
// the item is or lies in; a control within presses itself.
void collectPresses(const QQuickItem& item, bool control, std::optional<QRectF>& press) {
    if (!item.isVisible() || !item.isEnabled() || (!control && isControl(item)))
        return;
    if (takesPresses(item)) {
        const QRectF rect = pressRect(item);
        press = press ? press->united(rect) : rect;
    }
    for (const QQuickItem* child : item.childItems())
        collectPresses(*child, false, press);
}

QString keyText(Qt::Key key) {
    switch (key) {
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    default:
        return {};
    }
}

} // namespace

template <typename Accept>
std::vector<SceneInspector::Found> SceneInspector::collect(Accept accept) const {
    polishTree(*m_window.contentItem());
    std::vector<Found> found;
    const QRectF windowRect(0, 0, m_window.width(), m_window.height());
    auto visit = [&](QQuickItem& item, const QRectF& shown) {
        if (shown.isEmpty())
            return;
        if (auto text = accept(item))
            found.push_back(Found{&item, shown, *text});
    };
    walk(*m_window.contentItem(), windowRect, 1.0, visit);
    return found;
}

QString SceneInspector::accessibleName(const QQuickItem& item) {
    // Accessible.name lives in the attached object QML makes as a child of the item.
    for (const QObject* child : item.children()) {
        if (child->inherits("QQuickAccessibleAttached")) {
            const QString name = child->property("name").toString();
            if (!name.isEmpty())
                return name;
        }
    }
    if (item.inherits("QQuickAbstractButton"))
        return item.property("text").toString();
    return {};
}

QAccessible::Role SceneInspector::accessibleRole(const QQuickItem& item) {
    for (const QObject* child : item.children()) {
        if (child->inherits("QQuickAccessibleAttached")) {
            const auto role = static_cast<QAccessible::Role>(child->property("role").toInt());
            if (role != QAccessible::NoRole)
                return role;
        }
    }
    // Qt Quick Controls give the attached object their role only while accessibility is on.
    if (item.inherits("QQuickCheckBox"))
        return QAccessible::CheckBox;
    if (item.inherits("QQuickRadioButton"))
        return QAccessible::RadioButton;
    if (item.inherits("QQuickAbstractButton"))
        return QAccessible::Button;
    if (item.inherits("QQuickSlider"))
        return QAccessible::Slider;
    if (item.inherits("QQuickComboBox"))
        return QAccessible::ComboBox;
    return QAccessible::NoRole;
}

std::vector<SceneInspector::Found> SceneInspector::visibleTexts() const {
    auto texts = collect([](QQuickItem& item) -> std::optional<QString> {
        if (!isTextItem(item))
            return std::nullopt;
        const QString text = item.property("text").toString();
        return text.isEmpty() ? std::nullopt : std::optional(text);
    });
    std::stable_sort(texts.begin(), texts.end(), readingOrder);
    return texts;
}

SceneInspector::Found SceneInspector::findText(const QString& text) const {
    const auto matches = collect([&](QQuickItem& item) -> std::optional<QString> {
        if (!isTextItem(item) || !item.isEnabled() || item.property("text").toString() != text)
            return std::nullopt;
        return text;
    });
    return matches.empty() ? Found{} : matches.back();
}

SceneInspector::Found SceneInspector::findAccessibleName(const QString& name) const {
    const auto matches = collect([&](QQuickItem& item) -> std::optional<QString> {
        if (!item.isEnabled() || accessibleName(item) != name)
            return std::nullopt;
        return name;
    });
    return matches.empty() ? Found{} : matches.back();
}

std::vector<SceneInspector::Found> SceneInspector::sliders() const {
    auto found = collect([](QQuickItem& item) -> std::optional<QString> {
        if (!item.inherits("QQuickSlider") || !item.isEnabled())
            return std::nullopt;
        return QString();
    });
    std::stable_sort(found.begin(), found.end(), readingOrder);
    return found;
}

std::vector<SceneInspector::Found> SceneInspector::videos() const {
    auto found = collect([](QQuickItem& item) -> std::optional<QString> {
        if (!item.inherits("QQuickVideoOutput"))
            return std::nullopt;
        return QString();
    });
    for (Found& video : found) {
        const QRectF picture = video.item->property("contentRect").toRectF();
        if (!picture.isEmpty())
            video.sceneRect = video.item->mapRectToScene(picture).intersected(video.sceneRect);
    }
    std::erase_if(found, [](const Found& video) { return video.sceneRect.isEmpty(); });
    std::stable_sort(found.begin(), found.end(), readingOrder);
    return found;
}

std::vector<SceneInspector::Found> SceneInspector::loadingPictures() const {
    // QQuickImageBase::Loading, read through the property: the type is not public.
    constexpr int loading = 2;
    return collect([](QQuickItem& item) -> std::optional<QString> {
        if (!item.inherits("QQuickImageBase") || item.property("status").toInt() != loading)
            return std::nullopt;
        return item.property("source").toUrl().toString();
    });
}

std::vector<SceneInspector::TouchArea> SceneInspector::touchAreas() const {
    const auto controls = collect([](QQuickItem& item) -> std::optional<QString> {
        if (!item.isEnabled() || !isControl(item))
            return std::nullopt;
        return accessibleName(item);
    });
    // For controls pressed by an item that is not theirs: what takes presses, topmost last.
    std::optional<std::vector<const QQuickItem*>> pressable;
    std::vector<TouchArea> areas;
    for (const Found& control : controls) {
        TouchArea area{control.item,
                       control.text,
                       controlRoleName(accessibleRole(*control.item)),
                       sceneRect(*control.item),
                       control.sceneRect,
                       std::nullopt};
        collectPresses(*control.item, true, area.press);
        if (!area.press) {
            if (!pressable) {
                pressable.emplace();
                auto visit = [&](QQuickItem& item, const QRectF&) {
                    if (item.isEnabled() && takesPresses(item))
                        pressable->push_back(&item);
                };
                walk(*m_window.contentItem(), QRectF(0, 0, m_window.width(), m_window.height()), 1.0, visit);
            }
            const QPointF middle = area.drawn.center();
            const auto covering =
                std::find_if(pressable->rbegin(), pressable->rend(),
                             [&](const QQuickItem* item) { return pressRect(*item).contains(middle); });
            if (covering != pressable->rend())
                area.press = pressRect(**covering);
        }
        areas.push_back(std::move(area));
    }
    std::stable_sort(areas.begin(), areas.end(),
                     [](const TouchArea& a, const TouchArea& b) { return readsBefore(a.shown, b.shown); });
    return areas;
}

SceneInspector::Found SceneInspector::activeFocus() const {
    QQuickItem* item = m_window.activeFocusItem();
    if (!item || item == m_window.contentItem())
        return {};
    QString name = accessibleName(*item);
    if (name.isEmpty())
        name = item->property("text").toString();
    return Found{item, sceneRect(*item), name};
}

void SceneInspector::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    const QString text = keyText(key);
    qt_handleKeyEvent(&m_window, QEvent::KeyPress, key, modifiers, text, false, 1);
    qt_handleKeyEvent(&m_window, QEvent::KeyRelease, key, modifiers, text, false, 1);
}

void SceneInspector::sendMouse(int type, QPointF scenePoint, bool pressed) {
    const auto eventType = static_cast<QEvent::Type>(type);
    const Qt::MouseButton button = Qt::LeftButton;
    const Qt::MouseButtons buttons = pressed ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(eventType, scenePoint, scenePoint, m_window.mapToGlobal(scenePoint),
                      eventType == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    // Gestures look at time stamps; each event must come later than the one before.
    m_lastTimestamp = std::max(m_lastTimestamp + 1, QDateTime::currentMSecsSinceEpoch());
    event.setTimestamp(static_cast<quint64>(m_lastTimestamp));
    QCoreApplication::sendEvent(&m_window, &event);
}

void SceneInspector::tap(QPointF scenePoint) {
    sendMouse(QEvent::MouseButtonPress, scenePoint, true);
    sendMouse(QEvent::MouseButtonRelease, scenePoint, false);
}

void SceneInspector::doubleTap(QPointF scenePoint) {
    // The sequence the platform delivers for a double click.
    sendMouse(QEvent::MouseButtonPress, scenePoint, true);
    sendMouse(QEvent::MouseButtonRelease, scenePoint, false);
    sendMouse(QEvent::MouseButtonPress, scenePoint, true);
    sendMouse(QEvent::MouseButtonDblClick, scenePoint, true);
    sendMouse(QEvent::MouseButtonRelease, scenePoint, false);
}

bool SceneInspector::dragSlider(QQuickItem& slider, double value) {
    auto* handle = slider.property("handle").value<QQuickItem*>();
    if (!handle)
        return false;
    const double from = slider.property("from").toDouble();
    const double to = slider.property("to").toDouble();
    const double span = to - from;
    const double position = span == 0 ? 0 : std::clamp((value - from) / span, 0.0, 1.0);
    const qreal left = slider.property("leftPadding").toReal();
    const qreal available = slider.property("availableWidth").toReal();

    // The handle's middle travels from half a handle in from the left to half a handle in
    // from the right.
    const qreal travel = available - handle->width();
    const QPointF start = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2));
    const QPointF end =
        slider.mapToScene(QPointF(left + handle->width() / 2 + position * travel, slider.height() / 2));
    drag(start, end);
    return true;
}

void SceneInspector::drag(QPointF from, QPointF to) {
    constexpr int steps = 12;
    sendMouse(QEvent::MouseButtonPress, from, true);
    for (int i = 1; i <= steps; ++i)
        sendMouse(QEvent::MouseMove, from + (to - from) * (static_cast<double>(i) / steps), true);
    // Flickable flings only what was still moving in the last tenth of a second or so.
    m_lastTimestamp += kHoldMs;
    sendMouse(QEvent::MouseButtonRelease, to, false);
}

} // namespace kelo::host
