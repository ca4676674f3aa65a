/*
 * Pushes a dialog route and hands its result back, as a coroutine in C++ and as a promise in QML.
 * The QML entry point finds the engine's navigator, starts the C++ coroutine without waiting and
 * returns the promise at once. When the dialog closes, the result is converted to a script value
 * and settles that promise. An optional close callback travels with the route as an object whose
 * trigger() the close button can invoke.
 */
#include "kelo_components/common_widgets/kelo_dialog.h"

#include "kelo_components/view_model/module_context.h"
#include "platform/async.h"

#include <QQmlEngine>

namespace kelo::components {

namespace {

// Plain values as plain JavaScript values (not wrapped variants), so a result of false is
// falsy on the QML side.
QJSValue toScript(QQmlEngine& engine, const QVariant& value) {
    // Both an invalid variant and a null one become JavaScript null, never undefined.
    if (!value.isValid() || value.isNull())
        return QJSValue(QJSValue::NullValue);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QJSValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // JavaScript numbers are doubles, so integers beyond 2^53 in magnitude may be rounded.
        return QJSValue(value.toDouble());
    case QMetaType::QString:
        return QJSValue(value.toString());
    default:
        return engine.toScriptValue(value);
    }
}

// The parameters are taken by value because they must live in the coroutine frame while it is
// suspended. The engine is held weakly, since it can be destroyed while the dialog is open, and is
// tested only after the wait.
QCoro::Task<> resolveWhenClosed(QCoro::Task<QVariant> closing, QJSValue resolve,
                                QPointer<QQmlEngine> engine) {
    const QVariant result = co_await std::move(closing);
    if (!engine)
        co_return;
    const QJSValueList arguments{toScript(*engine, result)};
    resolve.call(arguments);
}

} // namespace

Route KeloDialog::route(const QString& body, const QVariantMap& bodyArguments, QObject* closeAction) {
    QVariantMap arguments{{QStringLiteral("body"), body}, {QStringLiteral("bodyArguments"), bodyArguments}};
    // The key is left out altogether when there is no action, rather than passed as null.
    if (closeAction)
        arguments.insert(QStringLiteral("closeAction"), QVariant::fromValue(closeAction));
    return routes::dialog(QStringLiteral("KeloDialog"), std::move(arguments));
}

QCoro::Task<QVariant> KeloDialog::show(Navigator& navigator, QString body, QVariantMap bodyArguments,
                                       std::function<void()> onClose) {
    // Owned by the navigator so that it can never outlive the dialog that calls it.
    QPointer<DialogCloseAction> action;
    if (onClose)
        action = new DialogCloseAction(std::move(onClose), &navigator);
    Route dialog = route(body, bodyArguments, action);
    const QVariant result = co_await navigator.pushForResult(std::move(dialog));
    // The wait may end after the navigator has deleted its children; the QPointer is null then,
    // which avoids touching a dead object. Otherwise the action is released here instead of piling
    // up on the navigator with each dialog.
    if (action)
        action->deleteLater();
    co_return result;
}

void DialogCloseAction::trigger() const {
    // Calling an empty std::function would throw.
    if (m_action)
        m_action();
}

KeloDialogs::KeloDialogs(QQmlEngine* engine)
    : m_engine(engine) {}

KeloDialogs* KeloDialogs::create(QQmlEngine* engine, QJSEngine*) {
    return new KeloDialogs(engine);
}

QJSValue KeloDialogs::show(const QString& body, const QVariantMap& bodyArguments, const QJSValue& onClose) {
    if (!m_engine)
        return {};
    // A promise runs its executor synchronously, so settle is already assigned when the object is
    // returned and the promise can be resolved from outside.
    QJSValue deferred = m_engine->evaluate(QStringLiteral(
        "(function () { let settle; const promise = new Promise(resolve => { settle = resolve; });"
        " return { promise: promise, resolve: settle }; })()"));
    const QJSValue promise = deferred.property(QStringLiteral("promise"));
    const QJSValue resolve = deferred.property(QStringLiteral("resolve"));

    Navigator* navigator = nullptr;
    if (const ModuleContext* context = ModuleContext::ofEngine(m_engine))
        navigator = context->navigator();
    if (!navigator) {
        // Nothing to show the dialog on: it is closed before it opened.
        resolve.call({QJSValue(QJSValue::NullValue)});
        return promise;
    }
    std::function<void()> closeAction;
    // The copy captured here keeps the script function available after this call returns. If
    // onClose is not callable, closeAction stays empty and show() creates no action object.
    if (onClose.isCallable())
        closeAction = [onClose]() mutable { onClose.call(); };
    platform::fireAndForget(resolveWhenClosed(
        KeloDialog::show(*navigator, body, bodyArguments, std::move(closeAction)), resolve, m_engine));
    return promise;
}

} // namespace kelo::components
