// Arbitrary bytes as the service's answer to every workout and health score read, through
// the repositories the screens use. The one failure allowed out is api::EnvelopeError, and
// its text must be valid UTF-8: it reaches error states and logs. Anything else aborts, as
// do the sanitizers on memory errors and undefined behaviour.
#include "fuzz_support.h"
#include "kelo_api/envelope.h"
#include "kelo_components/features/health_score/data/health_score_repository.h"
#include "kelo_components/features/workout/data/workout_repository.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <array>
#include <memory>
#include <string>

namespace {

using namespace kelo;

using fuzz::CannedHttpClient;

bool documented() {
    try {
        throw;
    } catch (const api::EnvelopeError& error) {
        fuzz::requireUtf8(error.message);
        return true;
    } catch (...) {
        return false;
    }
}

template <typename T>
void check(QCoro::Task<T> task) {
    fuzz::check(std::move(task), documented);
}

constexpr std::array<int, 4> statuses = {200, 200, 404, 500};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    auto http = std::make_shared<CannedHttpClient>();
    http->response.status = statuses[data[0] % statuses.size()];
    http->response.headers = {{"Content-Type", "application/json"}};
    http->response.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);

    reactive::Container container{{components::httpClientProvider.overrideWithValue(http)}};
    container.notifier(components::moduleKeysManagerProvider)
        ->updateModuleKeys({.apiBaseUrl = "https://api.example.test", .apiKey = "key", .userId = "user"});

    const auto workouts = container.read(workout::workoutRepositoryProvider);
    check(workouts->fetchEquipment());
    check(workouts->fetchTemplateAttributes());
    check(workouts->getWorkoutFromAttributes({{"duration", "10"}, {"available_equipment[0]", "3"}}));
    check(workouts->getPregeneratedWorkouts("user", "core"));
    check(workouts->getWorkout("user", 3));

    const auto scores = container.read(health_score::healthScoreRepositoryProvider);
    check(scores->getUserHealthScore("user"));
    check(scores->getUserBodyFlags("user"));
    return 0;
}
