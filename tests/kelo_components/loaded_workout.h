#pragma once

#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_loading_controller.h"

#include <utility>

namespace kelo::testing_support {

// The overview's workout, loaded at once without the service.
class LoadedWorkout final : public workout::BuildrSessionLoadingController {
public:
    explicit LoadedWorkout(workout::Workout workout)
        : m_workout(std::move(workout)) {}
    QCoro::Task<workout::Workout> build(reactive::Ref) override { co_return m_workout; }

private:
    workout::Workout m_workout;
};

} // namespace kelo::testing_support
