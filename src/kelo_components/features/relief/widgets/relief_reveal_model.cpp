/*
 * Starts a timer on attaching; when it fires, `revealed` turns true for good and a rebuild passes
 * that to the page.
 */
#include "kelo_components/features/relief/widgets/relief_reveal_model.h"

#include "kelo_components/services/platform_providers.h"

namespace kelo::components {

void ReliefRevealModel::onAttached() {
    m_timer = read(clockProvider)->startTimer(m_delayMs, [this] {
        m_revealed = true;
        rebuild();
    });
}

QVariantMap ReliefRevealModel::buildState() {
    return {{QStringLiteral("revealed"), m_revealed}};
}

} // namespace kelo::components
