#pragma once

#include "kelo_components/navigation/back_action.h"
#include "kelo_components/navigation/navigator.h"
#include "reactive/reactive.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kelo::components {

// What every screen of one module instance shares, attached to the QML engine that draws
// it: the provider container, the navigator of the current app root, the screen size.
// QML sees it as the singleton KeloModule; C++ finds it with ModuleContext::of(object).
class ModuleContext : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KeloModule)
    QML_SINGLETON
    Q_PROPERTY(kelo::components::Navigator* navigator READ navigator NOTIFY navigatorChanged)
    Q_PROPERTY(qreal screenHeight READ screenHeight WRITE setScreenHeight NOTIFY screenHeightChanged)
    // Screens shorter than this use their compact sizes.
    Q_PROPERTY(bool compact READ compact NOTIFY screenHeightChanged)

public:
    static constexpr qreal kCompactHeightLimit = 670;

    // Makes the container reachable from everything the engine creates. Call before
    // loading any QML into the engine.
    static ModuleContext* install(QQmlEngine& engine, reactive::Container& container);
    // The context of the engine that created `object`; null outside a module engine.
    static ModuleContext* of(const QObject* object);
    static ModuleContext* ofEngine(const QQmlEngine* engine);
    // Singleton factory for QML.
    static ModuleContext* create(QQmlEngine* engine, QJSEngine*);

    reactive::Container* container() const { return m_container; }

    Navigator* navigator() const { return m_navigator; }
    void setNavigator(Navigator* navigator);

    qreal screenHeight() const { return m_screenHeight; }
    void setScreenHeight(qreal height);
    bool compact() const { return m_screenHeight > 0 && m_screenHeight < kCompactHeightLimit; }

    // Leaves the module (usage report to the host, then the screen stack closes).
    Q_INVOKABLE void exitSDK();
    // Closes the top route with `result`, or leaves the module when it is the only route.
    // Every close, leave and finish control goes through here (see closePage below).
    Q_INVOKABLE void closePage(const QVariant& result = {});
    // The platform back action: the top route's BackAction when it has an enabled one,
    // otherwise closePage() (a dialog or sheet closes with a null result).
    Q_INVOKABLE void handleBack();
    // Every BackAction made by this module's engine registers here.
    BackActions& backActions() { return m_backActions; }
    // The component drawing a screen type of the module, made once per engine; null when
    // the module has no such screen (yet).
    Q_INVOKABLE QQmlComponent* screenComponent(const QString& screen);

signals:
    void navigatorChanged();
    void screenHeightChanged();

private:
    explicit ModuleContext(QQmlEngine& engine, reactive::Container* container);

    QQmlEngine& m_engine;
    reactive::Container* m_container;
    QPointer<Navigator> m_navigator;
    qreal m_screenHeight = 0;
    QHash<QString, QPointer<QQmlComponent>> m_components;
    BackActions m_backActions;
};

// The one rule for leaving a page. The module is full-screen inside another app, so a
// control that would pop the only route leaves the module instead (usage report to the
// host, then closed): no control can strand the user on an empty screen. Without a
// navigator there is no page to close, so the module leaves; without a container there is
// no module to leave.
void closePage(Navigator* navigator, reactive::Container* container, const QVariant& result = {});

} // namespace kelo::components
