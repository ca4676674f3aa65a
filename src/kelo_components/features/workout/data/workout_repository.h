#pragma once

#include "kelo_components/features/workout/data/models/equipment.h"
#include "kelo_components/features/workout/data/models/workout.h"
#include "kelo_components/features/workout/data/models/workout_template.h"
#include "platform/url.h"
#include "reactive/reactive.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelo::workout {

// The five workout reads. Each fails with one api::EnvelopeError whose message is the
// text form of whatever went wrong ("Exception: Error getWorkout" for a refusal without
// an "error_message").
class IWorkoutRepository {
public:
    virtual ~IWorkoutRepository() = default;

    virtual QCoro::Task<std::vector<Equipment>> fetchEquipment() const = 0;
    virtual QCoro::Task<TemplateAttributes> fetchTemplateAttributes() const = 0;
    // Sent as the query, pair for pair in the given order.
    virtual QCoro::Task<Workout> getWorkoutFromAttributes(platform::QueryParams attributes) const = 0;
    virtual QCoro::Task<std::vector<WorkoutTemplate>>
    getPregeneratedWorkouts(std::string userId, std::optional<std::string> tags = std::nullopt) const = 0;
    virtual QCoro::Task<Workout> getWorkout(std::string userId, int templateId) const = 0;
};

// Takes the general client from restClientProvider at every call, so new module keys
// apply from the next request on without rebuilding the repository.
class WorkoutRepository final : public IWorkoutRepository {
public:
    explicit WorkoutRepository(reactive::Ref ref)
        : m_ref(std::move(ref)) {}

    QCoro::Task<std::vector<Equipment>> fetchEquipment() const override;
    QCoro::Task<TemplateAttributes> fetchTemplateAttributes() const override;
    QCoro::Task<Workout> getWorkoutFromAttributes(platform::QueryParams attributes) const override;
    QCoro::Task<std::vector<WorkoutTemplate>>
    getPregeneratedWorkouts(std::string userId, std::optional<std::string> tags) const override;
    QCoro::Task<Workout> getWorkout(std::string userId, int templateId) const override;

private:
    reactive::Ref m_ref;
};

// Lives as long as the container and is built once.
extern const reactive::Provider<std::shared_ptr<const IWorkoutRepository>> workoutRepositoryProvider;

} // namespace kelo::workout
