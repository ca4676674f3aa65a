/*
 * Finds which back action answers for a given route. An action joins its module's list once QML
 * has completed it; a lookup then walks up from each listed action to the nearest route marker and
 * keeps the newest enabled one whose key matches. The list holds weak pointers, so destroyed
 * actions are skipped in lookups and swept out at the next add.
 */
#include "kelo_components/navigation/back_action.h"

#include "kelo_components/view_model/module_context.h"

#include <QQuickItem>
#include <algorithm>

namespace kelo::components {

namespace {
std::uint64_t nextSequence() {
    static std::uint64_t next = 0;
    return next++;
}
} // namespace

BackAction::BackAction(QObject* parent)
    : QObject(parent)
    , m_sequence(nextSequence()) {}

void BackAction::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

void BackAction::componentComplete() {
    if (auto* context = ModuleContext::of(this))
        context->backActions().add(this);
}

void BackActions::add(BackAction* action) {
    std::erase_if(m_actions, [](const QPointer<BackAction>& known) { return known.isNull(); });
    m_actions.emplace_back(action);
}

BackAction* BackActions::forRoute(std::uint64_t routeKey) const {
    BackAction* chosen = nullptr;
    for (const auto& action : m_actions) {
        // keyOf() may return nothing; an empty optional differs from any key, so an action outside
        // every route is never chosen.
        if (!action || !action->isEnabled() || RouteScope::keyOf(action) != routeKey)
            continue;
        if (!chosen || action->sequence() > chosen->sequence())
            chosen = action;
    }
    return chosen;
}

std::optional<std::uint64_t> RouteScope::keyOf(const QObject* object) {
    for (const QObject* at = object; at;) {
        // `false` asks only for a marker that already exists; otherwise the walk would attach one
        // with key 0 to the first object it visits.
        if (const auto* scope = qobject_cast<RouteScope*>(qmlAttachedPropertiesObject<RouteScope>(at, false)))
            return scope->m_key;
        const auto* item = qobject_cast<const QQuickItem*>(at);
        // The visual parent goes first, as an item's QObject parent can be a different object.
        at = item && item->parentItem() ? item->parentItem() : at->parent();
    }
    return std::nullopt;
}

} // namespace kelo::components
