#pragma once

#include "kelo_components/navigation/navigator.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QJSEngine;
class QQmlEngine;

namespace kelo::components {

// Opens the KeloDialog frame over the current page with a module QML type as its body.
// The result is what the dialog is closed with: false from its close button, null when
// the barrier dismissed it, whatever the body pops otherwise.
struct KeloDialog {
    // The frame and its body as a dialog route.
    static Route route(const QString& body, const QVariantMap& bodyArguments = {},
                       QObject* closeAction = nullptr);
    // With `onClose`, the close button runs it instead of closing the dialog.
    static QCoro::Task<QVariant> show(Navigator& navigator, QString body, QVariantMap bodyArguments = {},
                                      std::function<void()> onClose = {});
};

// What the close button of a dialog runs in place of closing it.
class DialogCloseAction : public QObject {
    Q_OBJECT
public:
    DialogCloseAction(std::function<void()> action, QObject* parent)
        : QObject(parent)
        , m_action(std::move(action)) {}
    Q_INVOKABLE void trigger() const;

private:
    std::function<void()> m_action;
};

// KeloDialog.show for QML, on the module's current navigator. Returns a promise of the
// dialog's result:
//
//     KeloDialogs.show("LeaveConfirmationView", {content: "..."}).then(leave => { ... })
class KeloDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit KeloDialogs(QQmlEngine* engine);
    static KeloDialogs* create(QQmlEngine* engine, QJSEngine*);

    Q_INVOKABLE QJSValue show(const QString& body, const QVariantMap& bodyArguments = {},
                              const QJSValue& onClose = {});

private:
    QPointer<QQmlEngine> m_engine;
};

} // namespace kelo::components
