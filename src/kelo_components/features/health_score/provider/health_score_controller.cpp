#include "kelo_components/features/health_score/provider/health_score_controller.h"

#include "kelo_components/features/health_score/data/health_score_repository.h"
#include "kelo_components/persistence/module_keys.h"

#include <string>
#include <utility>

namespace kelo::health_score {

namespace {

// More flags than this and the screen starts collapsed, showing kCollapsedCount.
constexpr std::size_t kShowAllUpTo = 4;
constexpr std::size_t kCollapsedCount = 3;

QCoro::Task<HealthScoreState> load(reactive::Ref ref,
                                   std::shared_ptr<HealthScoreController::FlagLists> lists) {
    const std::string userId = components::watchUserId(ref);
    const auto repository = ref.watch(healthScoreRepositoryProvider);
    // One after the other: a failed score read means the flags are never asked for.
    const int score = co_await repository->getUserHealthScore(userId);
    std::vector<UserBodyFlag> flags = co_await repository->getUserBodyFlags(userId);
    if (!ref.mounted()) {
        // Superseded: the container drops this result, and the lists must not take it.
        co_return HealthScoreState{};
    }

    // Every build starts from empty lists: a rebuild for another user id must not show the
    // earlier user's flags in front of the new ones, nor count them.
    HealthScoreController::FlagLists fresh;
    fresh.originalUserBodyFlags = std::move(flags);
    const auto& original = fresh.originalUserBodyFlags;
    const auto shown = original.size() <= kShowAllUpTo ? original.end() : original.begin() + kCollapsedCount;
    fresh.shortList.assign(original.begin(), shown);
    *lists = std::move(fresh);

    co_return HealthScoreState{
        .score = score,
        .userBodyFlags = lists->shortList,
        .totalBodyFlags = static_cast<int>(lists->originalUserBodyFlags.size()),
    };
}

} // namespace

QCoro::Task<HealthScoreState> HealthScoreController::build(reactive::Ref ref) {
    return load(std::move(ref), m_lists);
}

void HealthScoreController::setList(bool showAll) {
    const HealthScoreState& current = state().value();
    setState(reactive::AsyncValue<HealthScoreState>::data({
        .score = current.score,
        .userBodyFlags = showAll ? m_lists->originalUserBodyFlags : m_lists->shortList,
        .totalBodyFlags = current.totalBodyFlags,
    }));
}

const reactive::AsyncNotifierProvider<HealthScoreController>
    healthScoreControllerProvider({.autoDispose = true, .name = "healthScoreControllerProvider"});

} // namespace kelo::health_score
