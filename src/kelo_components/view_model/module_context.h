#pragma once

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
};

} // namespace kelo::components
