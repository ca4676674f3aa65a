#include "kelo_components/features/relief/view/relief_flow_page_model.h"

#include "kelo_components/features/relief/provider/relief_flow_controller.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/view_model/module_context.h"
#include "platform/async.h"

#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>

namespace kelo::components {

namespace {

QString phaseOf(api::PageType type) {
    switch (type) {
    case api::PageType::assessment:
        return QStringLiteral("assessment");
    case api::PageType::prescription:
        return QStringLiteral("prescription");
    case api::PageType::infographic:
        return QStringLiteral("infographic");
    case api::PageType::infoPage:
        return QStringLiteral("infoPage");
    }
    // Reached only by a value outside the enumerators above; the page then shows its error screen.
    return QStringLiteral("error");
}

} // namespace

void ReliefFlowPageModel::onAttached() {
    // Left from the bottom of its stack, the page stays there while the module is closed.
    // The host shows the module again with a configuration; when that keeps this stack,
    // the flow starts again here at its first page. A stack the configuration replaced is
    // on its way out and starts nothing.
    listen(moduleKeysManagerProvider, [this](const ModuleKeys&, const ModuleKeys&) {
        if (!m_left)
            return;
        // Once the configuration has been taken in whole, new stack included.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const ModuleContext* module = ModuleContext::of(this);
                if (!m_left || (module && module->navigator() != navigator()))
                    return;
                m_left = false;
                rebuild();
            },
            Qt::QueuedConnection);
    });
}

QVariantMap ReliefFlowPageModel::buildState() {
    // Leaving reset the flow; this page must not start it again on its way out.
    if (m_left)
        return state();
    const auto flow = watch(reliefFlowControllerProvider(m_reliefId));
    return flow.when(
        [](const api::ReliefResponse& response) -> QVariantMap {
            // Tested before the page, so an answer with neither node nor page counts as finished,
            // not as an error.
            if (!response.nodeId)
                return {{QStringLiteral("phase"), QStringLiteral("finished")}};
            // A node without a page is outside what the service promises; it must not
            // strand the user on an empty screen.
            if (!response.page)
                return {{QStringLiteral("phase"), QStringLiteral("error")}};
            return {{QStringLiteral("phase"), phaseOf(response.page->type)},
                    {QStringLiteral("pageId"), response.page->id},
                    {QStringLiteral("nodeId"), *response.nodeId}};
        },
        [](std::exception_ptr) -> QVariantMap {
            return {{QStringLiteral("phase"), QStringLiteral("error")}};
        },
        []() -> QVariantMap {
            return {{QStringLiteral("phase"), QStringLiteral("loading")}};
        });
}

void ReliefFlowPageModel::advance(const QVariant& given) {
    // After leaving, asking for the notifier could start the flow again, so late steps stop here.
    if (!isAttached() || m_left)
        return;
    // A JavaScript object from QML can arrive wrapped in a `QJSValue`; unwrapped, it becomes the
    // map tested for below.
    const QVariant values =
        given.typeId() == qMetaTypeId<QJSValue>() ? given.value<QJSValue>().toVariant() : given;
    std::optional<nlohmann::ordered_json> answers;
    if (values.typeId() == QMetaType::QVariantMap) {
        // JSON text bridges the Qt and nlohmann types: {"12": 3} becomes {"12":3}, and the
        // controller then stores "3". Anything but a map sends no new answers.
        const QByteArray text =
            QJsonDocument(QJsonObject::fromVariantMap(values.toMap())).toJson(QJsonDocument::Compact);
        answers = nlohmann::ordered_json::parse(text.toStdString());
    }
    platform::fireAndForget(
        container().notifier(reliefFlowControllerProvider(m_reliefId))->fetchNextPage(answers));
}

void ReliefFlowPageModel::leave() {
    if (!isAttached() || m_left)
        return;
    // The flag and the end of watching must precede the reset, or the reset could rebuild this
    // page and so restart the flow at node 0.
    m_left = true;
    stopWatching();
    leaveReliefFlow(container());
}

void ReliefFlowPageModel::leaveAndClose() {
    leave();
    closePage();
}

} // namespace kelo::components
