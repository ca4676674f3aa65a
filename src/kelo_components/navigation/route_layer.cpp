/*
 * Presents a route's item to assistive technology as a pane or modal dialog, and as childless
 * while it is inactive. Qt's accessibility lookup reaches routeLayerFactory, which wraps the layer
 * in a RouteLayerAccessible. That object stores nothing of its own: it reads the layer's flags and
 * gathers the children afresh on each call, so its answers follow setActive and setDialog at once.
 * The constructor installs the factory, and a layer entering a window also starts that window's
 * keyboard handling.
 */
#include "kelo_components/navigation/route_layer.h"

#include "kelo_components/navigation/keyboard_navigation.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickWindow>

namespace kelo::components {

namespace {

// The accessible items directly under `item`, as Qt Quick lists an item's accessible
// children: those that have an interface, and in place of those that have none, theirs.
void collectAccessibleChildren(QQuickItem* item, QList<QQuickItem*>& out) {
    // Descent stops at a child that has an interface, since that interface reports its own
    // children.
    for (QQuickItem* child : item->childItems()) {
        if (QAccessible::queryAccessibleInterface(child) != nullptr)
            out.append(child);
        else
            collectAccessibleChildren(child, out);
    }
}

// Searches depth first, so a heading nested in the first child wins over one that is the second
// child itself. Invisible nodes are skipped with all they hold.
QString firstHeading(QAccessibleInterface* node, int depth = 0) {
    // A screen is a few levels deep; the bound only guards against a cycle in a broken tree.
    if (node == nullptr || depth > 64)
        return {};
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child == nullptr || child->state().invisible)
            continue;
        if (child->role() == QAccessible::Heading)
            return child->text(QAccessible::Name);
        // An empty answer, from a branch with no heading or one whose heading has no name, lets
        // the search go on with the next sibling.
        if (QString found = firstHeading(child, depth + 1); !found.isEmpty())
            return found;
    }
    return {};
}

class RouteLayerAccessible : public QAccessibleObject {
public:
    explicit RouteLayerAccessible(RouteLayer* layer)
        : QAccessibleObject(layer) {}

    RouteLayer* layer() const { return static_cast<RouteLayer*>(object()); }

    QWindow* window() const override { return layer()->window(); }

    QAccessibleInterface* parent() const override {
        QQuickWindow* window = layer()->window();
        for (QQuickItem* up = layer()->parentItem(); up != nullptr; up = up->parentItem()) {
            // The content item is passed over so that the window itself is reported as the parent.
            // A layer in no window and with no accessible ancestor gets null.
            if (window != nullptr && up == window->contentItem())
                break;
            if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(up))
                return found;
        }
        return window != nullptr ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }

    int childCount() const override { return children().size(); }

    QAccessibleInterface* child(int index) const override {
        const QList<QQuickItem*> items = children();
        if (index < 0 || index >= items.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(items.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr)
            return -1;
        // An object that is no item casts to null, which the list does not hold, so the result is
        // -1. The indices match those of child(), as both use the same list.
        return children().indexOf(qobject_cast<QQuickItem*>(child->object()));
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const QList<QQuickItem*> items = children();
        // Walks backwards because later siblings are drawn over earlier ones at equal z, so the
        // first hit is the upper one. Coordinates are in screen space, like rect().
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            QAccessibleInterface* child = QAccessible::queryAccessibleInterface(*it);
            if (child != nullptr && child->rect().contains(x, y))
                return child;
        }
        return nullptr;
    }

    QAccessible::Role role() const override { return layer()->isDialog() ? QAccessible::Dialog : QAccessible::Pane; }

    QString text(QAccessible::Text kind) const override {
        // title() reads the names of headings below this node and not the node's own text, so the
        // two do not call each other endlessly.
        return kind == QAccessible::Name && layer()->isDialog() ? layer()->title() : QString();
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        // A page under a dialog is still drawn, yet counts as invisible here because its layer is
        // inactive.
        state.invisible = !layer()->isActive() || !layer()->isVisible();
        state.modal = layer()->isDialog();
        return state;
    }

    QRect rect() const override {
        const QPointF topLeft = layer()->mapToGlobal(QPointF(0, 0));
        // Rounds outwards to whole pixels: a left edge at 10.4 with width 20.2 ends at 30.6 and
        // becomes 10 to 31.
        return QRectF(topLeft, layer()->size()).toAlignedRect();
    }

private:
    QList<QQuickItem*> children() const {
        QList<QQuickItem*> items;
        if (layer()->isActive())
            collectAccessibleChildren(layer(), items);
        return items;
    }
};

// Asked before Qt Quick's own factory, which answers for every item by its base class.
QAccessibleInterface* routeLayerFactory(const QString& className, QObject* object) {
    // Qt asks with the class name of the object and then of each base class, so types derived from
    // RouteLayer arrive here too. Null passes the question on to the next factory.
    if (className == QLatin1String(RouteLayer::staticMetaObject.className()))
        return new RouteLayerAccessible(static_cast<RouteLayer*>(object));
    return nullptr;
}

} // namespace

RouteLayer::RouteLayer(QQuickItem* parent)
    : QQuickItem(parent) {
    // As a focus scope, each layer remembers which of its items had the focus.
    setFlag(ItemIsFocusScope);
    // The static initializer runs with the first layer made, and only then.
    static const bool installed = [] {
        QAccessible::installFactory(routeLayerFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void RouteLayer::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    // Sent after the flag has changed, because a client reacting to the event asks for state and
    // children, which depend on it.
    if (QAccessible::isActive()) {
        QAccessibleEvent shown(this, active ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&shown);
    }
}

void RouteLayer::setDialog(bool dialog) {
    if (m_dialog == dialog)
        return;
    m_dialog = dialog;
    emit dialogChanged();
}

QString RouteLayer::title() const {
    // The search goes through the layer's accessible children, so an inactive layer has an empty
    // title.
    return firstHeading(QAccessible::queryAccessibleInterface(const_cast<RouteLayer*>(this)));
}

void RouteLayer::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    // The window is null when the item leaves its scene, and watch() dereferences its argument.
    // Repeated calls for one window add nothing, so every layer may make them.
    if (change == ItemSceneChange && data.window != nullptr)
        KeyboardNavigation::watch(data.window);
}

} // namespace kelo::components
