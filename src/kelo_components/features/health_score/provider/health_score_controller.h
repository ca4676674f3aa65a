#pragma once

#include "kelo_components/features/health_score/data/user_body_flag.h"
#include "kelo_components/features/health_score/provider/health_score_state.h"
#include "reactive/reactive.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <vector>

namespace kelo::health_score {

// Loads the score and the flags of the current user and decides how many flags show: all
// of up to four, otherwise three until the user expands the list.
//
// The two lists belong to the controller so that expanding and collapsing need no fetch;
// each build replaces them whole, so a new user id never shows the earlier user's flags.
class HealthScoreController : public reactive::AsyncNotifier<HealthScoreState> {
public:
    struct FlagLists {
        std::vector<UserBodyFlag> originalUserBodyFlags; // every flag fetched, in the order received
        std::vector<UserBodyFlag> shortList;             // what the collapsed list shows
    };

    QCoro::Task<HealthScoreState> build(reactive::Ref ref) override;

    // Shows all flags or the short list at once, without fetching. Rethrows the failure
    // of a build that left no value.
    void setList(bool showAll);

    const std::vector<UserBodyFlag>& originalUserBodyFlags() const { return m_lists->originalUserBodyFlags; }
    const std::vector<UserBodyFlag>& shortList() const { return m_lists->shortList; }

private:
    // Shared with running builds, which may finish after the controller is gone.
    std::shared_ptr<FlagLists> m_lists = std::make_shared<FlagLists>();
};

extern const reactive::AsyncNotifierProvider<HealthScoreController> healthScoreControllerProvider;

} // namespace kelo::health_score
