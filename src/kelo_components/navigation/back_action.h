#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelo::components {

// A screen's own answer to the platform back action (Escape or the Back key in the
// module's window, a host's forwarded back button, the automation command `back`).
// Placed anywhere inside a route's screen, it takes the back action while that route is
// the top one:
//
//     BackAction { onTriggered: root.askToLeave() }
//
// Where the top route holds none that is enabled, the back action closes the page
// (KeloModule.closePage). Where it holds several, the one made last answers: a part of
// the screen made later (a Loader's content) before the screen around it, an inner object
// before the one that encloses it.
class BackAction : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

public:
    explicit BackAction(QObject* parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Creation order across the process: larger is newer.
    std::uint64_t sequence() const { return m_sequence; }
    void trigger() { emit triggered(); }

    void classBegin() override {}
    // Registers with the module of the engine that made it.
    void componentComplete() override;

signals:
    void triggered();
    void enabledChanged();

private:
    bool m_enabled = true;
    std::uint64_t m_sequence;
};

// The BackActions of one module. Gone actions drop out by themselves.
class BackActions {
public:
    void add(BackAction* action);
    // The action that answers the back action on the route with this key; null when the
    // route holds no enabled one.
    BackAction* forRoute(std::uint64_t routeKey) const;

private:
    std::vector<QPointer<BackAction>> m_actions;
};

// Marks the item RouteStack makes for each route with that route's key, so that whatever
// a screen holds can tell which route it belongs to, however deep it sits:
//
//     RouteScope.key: key
class RouteScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("RouteScope is attached to the item of a route")
    QML_ATTACHED(RouteScope)
    Q_PROPERTY(qulonglong key MEMBER m_key NOTIFY keyChanged)

public:
    using QObject::QObject;

    static RouteScope* qmlAttachedProperties(QObject* object) { return new RouteScope(object); }
    // The key of the route whose item holds `object`, found through its visual parents
    // (and object parents where it is no item); nothing outside every route.
    static std::optional<std::uint64_t> keyOf(const QObject* object);

signals:
    void keyChanged();

private:
    qulonglong m_key = 0;
};

} // namespace kelo::components
