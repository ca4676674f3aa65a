/*
 * Reads a user's health score and body flags from the service. Both methods hand their path,
 * fallback message and converter to one shared coroutine, which gets the client, adds the user id
 * as a query parameter and awaits the reply. They are not coroutines themselves but return its
 * task, so a failure reaches the caller when that task is awaited.
 */
#include "kelo_components/features/health_score/data/health_score_repository.h"

#include "kelo_api/envelope.h"
#include "kelo_api/models/json.h"
#include "kelo_components/services/api_providers.h"

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelo::health_score {

namespace {

int scoreOf(const nlohmann::json& result) {
    return json::optional<int>(result, "movement_health_score", 0, "HealthScore");
}

std::vector<UserBodyFlag> flagsOf(const nlohmann::json& result) {
    return json::listOf<UserBodyFlag>(result, "UserBodyFlag list");
}

// Taking the client belongs to the read: its failure is wrapped like any other.
template <typename Convert>
auto fetch(reactive::Ref ref, std::string path, std::string userId, std::string fallbackMessage,
           Convert convert) -> QCoro::Task<std::invoke_result_t<Convert, const nlohmann::json&>> {
    // An optional lets the client be created inside the try block and used after it. The
    // parameters are taken by value so that the coroutine owns them across the await, after the
    // calling method has returned.
    std::optional<api::RestClient> client;
    try {
        client.emplace(ref.read(components::restClientProvider));
    } catch (const std::exception& error) {
        throw api::EnvelopeError(api::textForm(error));
    }
    platform::QueryParams query{{"user_id", std::move(userId)}};
    // The client, path, query and message are moved because this is their last use.
    co_return co_await api::fetchEnvelope(std::move(*client), std::move(path), std::move(query),
                                          std::move(fallbackMessage), convert);
}

} // namespace

QCoro::Task<int> HealthScoreRepository::getUserHealthScore(std::string userId) const {
    return fetch(m_ref, "/api/v1/movement_health/score", std::move(userId), "Error getUserHealthScore",
                 &scoreOf);
}

QCoro::Task<std::vector<UserBodyFlag>> HealthScoreRepository::getUserBodyFlags(std::string userId) const {
    return fetch(m_ref, "/api/v1/body_segments/user_body_flags", std::move(userId), "Error getUserBodyFlags",
                 &flagsOf);
}

const reactive::Provider<std::shared_ptr<const IHealthScoreRepository>> healthScoreRepositoryProvider(
    [](reactive::Ref& ref) -> std::shared_ptr<const IHealthScoreRepository> {
        // The repository keeps its own Ref, since the reference passed in belongs to the caller.
        return std::make_shared<const HealthScoreRepository>(ref);
    },
    {.autoDispose = true, .name = "healthScoreRepositoryProvider"});

} // namespace kelo::health_score
