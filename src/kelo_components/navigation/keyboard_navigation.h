#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class QQuickWindow;

namespace kelo::components {

// Whether the user is moving through the module with the keyboard: from a Tab press until
// the next press of a pointer. Controls draw their focus ring only then, so that a touch
// user sees the screens exactly as they are drawn.
//
//     Rectangle { visible: root.activeFocus && KeyboardNavigation.active }
class KeyboardNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    explicit KeyboardNavigation(QObject* parent = nullptr);
    ~KeyboardNavigation() override;
    static KeyboardNavigation* create(QQmlEngine* engine, QJSEngine*);

    bool isActive() const;

    // Puts the keyboard of the window in the module's hands (once per window): Tab and
    // Backtab move to the next control in reading order that lies in no inactive route
    // (RouteLayer) and scroll it into view; Space, Enter and Return press the focused
    // control through the same action a screen reader uses.
    static void watch(QQuickWindow* window);

signals:
    void activeChanged();

private:
    friend class TabChain;
    static void setActive(bool active);
};

} // namespace kelo::components
