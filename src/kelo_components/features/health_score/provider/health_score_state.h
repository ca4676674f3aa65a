#pragma once

#include "kelo_components/features/health_score/data/user_body_flag.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kelo::health_score {

struct HealthScoreState {
    int score = 0;                           // 0..100
    std::vector<UserBodyFlag> userBodyFlags; // the flags shown now, collapsed or all
    int totalBodyFlags = 0;                  // all the user's flags, shown or not

    friend bool operator==(const HealthScoreState&, const HealthScoreState&) = default;
};

std::string toString(const HealthScoreState& state);

} // namespace kelo::health_score

template <>
struct std::hash<kelo::health_score::HealthScoreState> {
    std::size_t operator()(const kelo::health_score::HealthScoreState& state) const noexcept;
};
