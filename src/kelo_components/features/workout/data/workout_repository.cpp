/*
 * Fetches equipment, template attributes, template lists and generated workouts from the service,
 * each as an awaitable task. Every repository method names a path, query, fallback message and
 * converter and passes them to fetch, which takes the REST client from its provider and runs the
 * request through api::fetchEnvelope. The converter turns the JSON result into the model type. The
 * provider at the end hands the repository out through its interface.
 */
#include "kelo_components/features/workout/data/workout_repository.h"

#include "kelo_api/envelope.h"
#include "kelo_api/models/json.h"
#include "kelo_components/services/api_providers.h"

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelo::workout {

namespace {

// Taking the client is part of the operation too: its failure leaves the same way as a
// failed request does.
template <typename Convert>
auto fetch(reactive::Ref ref, std::string path, platform::QueryParams query, std::string fallbackMessage,
           Convert convert) -> QCoro::Task<std::invoke_result_t<Convert, const nlohmann::json&>> {
    // The optional lets the client be built inside the try and used after it. The request itself
    // stays outside, so its errors are not wrapped a second time.
    std::optional<api::RestClient> client;
    try {
        client.emplace(ref.read(components::restClientProvider));
    } catch (const std::exception& error) {
        // Thrown inside the coroutine, so the caller meets it when awaiting the task and not at
        // the call.
        throw api::EnvelopeError(api::textForm(error));
    }
    co_return co_await api::fetchEnvelope(std::move(*client), std::move(path), std::move(query),
                                          std::move(fallbackMessage), convert);
}

std::vector<Equipment> equipmentList(const nlohmann::json& result) {
    return json::listOf<Equipment>(result, "Equipment list");
}

TemplateAttributes templateAttributes(const nlohmann::json& result) {
    return TemplateAttributes::fromJson(result);
}

Workout workout(const nlohmann::json& result) {
    return Workout::fromJson(result);
}

std::vector<WorkoutTemplate> templateList(const nlohmann::json& result) {
    return json::listOf<WorkoutTemplate>(result, "WorkoutTemplate list");
}

} // namespace

// Not a coroutine itself: it returns fetch's task. fetch takes its parameters by value, so they
// live in the coroutine frame and the request does not depend on this call's locals.
QCoro::Task<std::vector<Equipment>> WorkoutRepository::fetchEquipment() const {
    return fetch(m_ref, "/api/v1/exercises/equipment", {}, "Error fetchEquipment", &equipmentList);
}

QCoro::Task<TemplateAttributes> WorkoutRepository::fetchTemplateAttributes() const {
    return fetch(m_ref, "/api/v1/workout_templates/attributes", {}, "Error fetchTemplateAttributes",
                 &templateAttributes);
}

QCoro::Task<Workout> WorkoutRepository::getWorkoutFromAttributes(platform::QueryParams attributes) const {
    return fetch(m_ref, "/api/v1/workout_templates/generate_workout_from_attributes", std::move(attributes),
                 "Error getWorkoutFromAttributes", &workout);
}

QCoro::Task<std::vector<WorkoutTemplate>>
WorkoutRepository::getPregeneratedWorkouts(std::string userId, std::optional<std::string> tags) const {
    platform::QueryParams query{{"user_id", std::move(userId)}};
    // Tests for presence, not content: nullopt leaves "tags" out of the query, while an empty
    // string is still sent.
    if (tags)
        query.emplace_back("tags", std::move(*tags));
    return fetch(m_ref, "/api/v1/workout_templates/list", std::move(query), "Error getPregeneratedWorkouts",
                 &templateList);
}

// The template id goes into the path and the user into the query: id 42 gives
// "/api/v1/workout_templates/42/generate_workout".
QCoro::Task<Workout> WorkoutRepository::getWorkout(std::string userId, int templateId) const {
    return fetch(m_ref, "/api/v1/workout_templates/" + std::to_string(templateId) + "/generate_workout",
                 {{"user_id", std::move(userId)}}, "Error getWorkout", &workout);
}

// Typed as the interface, so users of the provider do not depend on WorkoutRepository.
const reactive::Provider<std::shared_ptr<const IWorkoutRepository>> workoutRepositoryProvider(
    [](reactive::Ref& ref) -> std::shared_ptr<const IWorkoutRepository> {
        return std::make_shared<const WorkoutRepository>(ref);
    },
    {.name = "workoutRepositoryProvider"});

} // namespace kelo::workout
