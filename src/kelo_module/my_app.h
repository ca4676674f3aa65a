#pragma once

#include "kelo_components/navigation/navigator.h"
#include "reactive/reactive.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace kelo::components {
class ModuleContext;
}

namespace kelo::shell {

// The app root. Its identity is "key-" plus the starting page: a new starting page
// replaces the navigator, and with it the whole stack, by the first route of that page;
// any other change of the keys or the theme leaves the stack alone and reaches the open
// screens through the Theme bindings.
class MyApp : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString identityKey READ identityKey NOTIFY navigatorChanged)
    Q_PROPERTY(kelo::components::Navigator* navigator READ navigator NOTIFY navigatorChanged)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    // Tells `context`, when given, which navigator the screens use.
    MyApp(reactive::Container& container, components::ModuleContext* context, QObject* parent = nullptr);
    ~MyApp() override;

    // The screens' context, from when the screens are made.
    void setContext(components::ModuleContext* context);

    QString identityKey() const { return m_identityKey; }
    components::Navigator* navigator() const { return m_navigator; }
    static QString title() { return QStringLiteral("KELO SDK Module"); }

signals:
    void navigatorChanged();

private:
    void rebuild(const std::string& startingPage);

    reactive::Container& m_container;
    QPointer<components::ModuleContext> m_context;
    QPointer<components::Navigator> m_navigator;
    QString m_identityKey;
    reactive::Subscription m_startingPage;
};

} // namespace kelo::shell
