/*
 * Gives the health score state a text form and a hash, both taken from its three fields.
 */
#include "kelo_components/features/health_score/provider/health_score_state.h"

#include "kelo_api/models/record.h"

namespace kelo::health_score {

std::string toString(const HealthScoreState& state) {
    return TextForm("HealthScoreState")
        .field("score", state.score)
        .field("userBodyFlags", state.userBodyFlags)
        .field("totalBodyFlags", state.totalBodyFlags)
        .text();
}

} // namespace kelo::health_score

// Must cover no field that operator== ignores, or equal states could hash differently.
std::size_t std::hash<kelo::health_score::HealthScoreState>::operator()(
    const kelo::health_score::HealthScoreState& state) const noexcept {
    return kelo::hashValues(state.score, state.userBodyFlags, state.totalBodyFlags);
}
