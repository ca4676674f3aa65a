/*
 * Replaces the introduction with the flow page, or resets all relief flows on leaving; without a
 * navigator or while detached, nothing happens.
 */
#include "kelo_components/features/relief/view/relief_page_model.h"

#include "kelo_components/features/relief/provider/relief_flow_controller.h"
#include "kelo_components/navigation/routes.h"

namespace kelo::components {

void ReliefPageModel::getStarted() {
    if (auto* stack = navigator())
        stack->replace(routes::reliefFlow(m_reliefId));
}

void ReliefPageModel::leave() {
    if (isAttached())
        leaveReliefFlow(container());
}

} // namespace kelo::components
