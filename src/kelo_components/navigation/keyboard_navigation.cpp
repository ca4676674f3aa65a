#include "kelo_components/navigation/keyboard_navigation.h"

#include "kelo_components/navigation/route_layer.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <vector>

namespace kelo::components {

namespace {

bool g_active = false;
std::vector<KeyboardNavigation*>& instances() {
    static std::vector<KeyboardNavigation*> all;
    return all;
}

constexpr auto kTabChainName = "kelo-tab-chain";

// The action a key press works on a control: what a screen reader's press, or toggle for
// a check box, would do. None for anything else.
QString actionOf(QQuickItem* item) {
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(item);
    QAccessibleActionInterface* actions = control != nullptr ? control->actionInterface() : nullptr;
    if (actions == nullptr)
        return {};
    const QStringList names = actions->actionNames();
    for (const QString& name : {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        if (names.contains(name))
            return name;
    }
    return {};
}

// What Tab stops at: every control a screen reader could work (press, toggle, move a
// slider), in the order it reads them, which is the order the items are made in. Qt's own
// focus chain knows only the items that ask for it and would walk into a page under a
// dialog, which is still drawn.
bool isControl(QQuickItem* item) {
    if (!item->isEnabled() || item->width() <= 0 || item->height() <= 0)
        return false;
    if (!actionOf(item).isEmpty())
        return true;
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(item);
    QAccessibleActionInterface* actions = control != nullptr ? control->actionInterface() : nullptr;
    return actions != nullptr && actions->actionNames().contains(QAccessibleActionInterface::increaseAction());
}

void collectControls(QQuickItem* item, std::vector<QQuickItem*>& out) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (const auto* layer = qobject_cast<const RouteLayer*>(child); layer != nullptr && !layer->isActive())
            continue;
        if (isControl(child))
            out.push_back(child);
        collectControls(child, out);
    }
}

// Scrolls every list or page the item lies in just far enough to show it whole.
void scrollIntoView(QQuickItem* item) {
    for (QQuickItem* up = item->parentItem(); up != nullptr; up = up->parentItem()) {
        QQmlProperty contentY(up, QStringLiteral("contentY"));
        QQmlProperty contentHeight(up, QStringLiteral("contentHeight"));
        if (!contentY.isWritable() || !contentHeight.isValid())
            continue;
        const QRectF shown = item->mapRectToItem(up, item->boundingRect());
        const qreal y = contentY.read().toReal();
        qreal moved = 0;
        if (shown.top() < 0)
            moved = shown.top();
        else if (shown.bottom() > up->height())
            moved = std::min(shown.bottom() - up->height(), shown.top());
        if (moved != 0)
            contentY.write(y + moved);
    }
}

} // namespace

class TabChain : public QObject {
public:
    explicit TabChain(QQuickWindow* window)
        : QObject(window)
        , m_window(window) {
        setObjectName(QLatin1String(kTabChainName));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            KeyboardNavigation::setActive(false);
            return false;
        case QEvent::KeyPress: {
            const auto& key = *static_cast<QKeyEvent*>(event);
            return tab(key) || press(key);
        }
        default:
            return false;
        }
    }

private:
    bool tab(const QKeyEvent& key) {
        if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0)
            return false;
        const bool backwards = key.key() == Qt::Key_Backtab
                               || (key.key() == Qt::Key_Tab && (key.modifiers() & Qt::ShiftModifier) != 0);
        if (key.key() != Qt::Key_Tab && !backwards)
            return false;
        KeyboardNavigation::setActive(true);
        std::vector<QQuickItem*> controls;
        collectControls(m_window->contentItem(), controls);
        if (controls.empty())
            return true;
        // From the control that has the focus, or holds what has it; from either end when
        // none does.
        const auto count = static_cast<std::ptrdiff_t>(controls.size());
        std::ptrdiff_t at = backwards ? count : -1;
        for (QQuickItem* focused = m_window->activeFocusItem(); focused != nullptr; focused = focused->parentItem()) {
            if (auto found = std::find(controls.begin(), controls.end(), focused); found != controls.end()) {
                at = found - controls.begin();
                break;
            }
        }
        QQuickItem* next = controls[static_cast<std::size_t>(((backwards ? at - 1 : at + 1) + count) % count)];
        next->forceActiveFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        scrollIntoView(next);
        return true;
    }

    // Space, Enter and Return press the control that has the focus, as a tap would.
    bool press(const QKeyEvent& key) {
        if (key.isAutoRepeat() || (key.key() != Qt::Key_Space && key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter))
            return false;
        QQuickItem* focused = m_window->activeFocusItem();
        const QString action = focused != nullptr ? actionOf(focused) : QString();
        if (action.isEmpty())
            return false;
        QAccessible::queryAccessibleInterface(focused)->actionInterface()->doAction(action);
        return true;
    }

    QQuickWindow* m_window;
};

KeyboardNavigation::KeyboardNavigation(QObject* parent)
    : QObject(parent) {
    instances().push_back(this);
}

KeyboardNavigation::~KeyboardNavigation() {
    std::erase(instances(), this);
}

KeyboardNavigation* KeyboardNavigation::create(QQmlEngine*, QJSEngine*) {
    return new KeyboardNavigation;
}

bool KeyboardNavigation::isActive() const {
    return g_active;
}

void KeyboardNavigation::setActive(bool active) {
    if (g_active == active)
        return;
    g_active = active;
    for (KeyboardNavigation* instance : instances())
        emit instance->activeChanged();
}

void KeyboardNavigation::watch(QQuickWindow* window) {
    if (window->findChild<QObject*>(QLatin1String(kTabChainName), Qt::FindDirectChildrenOnly) == nullptr)
        new TabChain(window);
}

} // namespace kelo::components
