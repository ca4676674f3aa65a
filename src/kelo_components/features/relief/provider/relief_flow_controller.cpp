#include "kelo_components/features/relief/provider/relief_flow_controller.h"

#include "kelo_api/api_client_error.h"
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/services/api_providers.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace kelo::components {

namespace {

using api::InfoPage;
using api::ReliefResponse;
using reactive::AsyncValue;
using reactive::Ref;
using Answers = ReliefFlowController::Answers;

std::pair<std::string, std::string> serviceOf(const ModuleKeys& keys) {
    return {keys.apiBaseUrl, keys.apiKey};
}

// The client, followed only as far as the service it talks to: every host configuration
// makes a new client, and one that names the same service again (or changes only
// colours) must leave the open flow and its page where they are.
std::shared_ptr<api::KeloApi> serviceClient(Ref& ref) {
    (void)ref.watch(moduleKeysManagerProvider.select(&serviceOf));
    return ref.read(apiClientProvider);
}

// Answers given by one user must never be sent for the next one.
void keepAnswersOf(Answers& answers, const std::string& userId) {
    // An unchanged id leaves the answers alone, which is what lets them survive a restart by the
    // same user.
    if (answers.userId == userId)
        return;
    answers.userId = userId;
    answers.values = nlohmann::ordered_json::object();
}

// A key already answered keeps its place and takes the new answer.
void merge(Answers& answers, const nlohmann::ordered_json& values) {
    if (!values.is_object())
        return;
    // Strings are stored as they are and other JSON is stored as its text: 3 becomes "3" and true
    // becomes "true".
    for (const auto& [key, value] : values.items())
        answers.values[key] = value.is_string() ? value.get<std::string>() : value.dump();
}

QCoro::Task<ReliefResponse> startFlow(Ref ref, std::shared_ptr<Answers> answers, int reliefId) {
    const auto client = serviceClient(ref);
    keepAnswersOf(*answers, watchUserId(ref));
    ++answers->round;
    answers->fetching = false;
    nlohmann::ordered_json values = answers->values;
    co_return co_await client->reliefResource().nextPage(std::move(values), 0, reliefId);
}

QCoro::Task<InfoPage> loadInfoPage(Ref ref, int infoPageId) {
    const auto client = serviceClient(ref);
    std::optional<InfoPage> page;
    try {
        page = co_await client->reliefResource().getInfoPage(infoPageId);
    } catch (const api::ApiClientError& error) {
        std::throw_with_nested(std::runtime_error(error.what()));
    }
    if (!page)
        throw std::runtime_error("InfoPage not found");
    co_return *page;
}

} // namespace

QCoro::Task<ReliefResponse> ReliefFlowController::build(Ref ref) {
    return startFlow(std::move(ref), m_answers, m_reliefId);
}

QCoro::Task<> ReliefFlowController::fetchNextPage(std::optional<nlohmann::ordered_json> values) {
    // The coroutine is static and takes a shared pointer so that the controller outlives the
    // suspension. This requires the controller to be owned by a `shared_ptr`.
    return requestNext(shared_from_this(), std::move(values));
}

QCoro::Task<> ReliefFlowController::requestNext(std::shared_ptr<ReliefFlowController> self,
                                                std::optional<nlohmann::ordered_json> values) {
    const std::shared_ptr<Answers> answers = self->m_answers;
    // This check comes before the merge, so a dropped call leaves no trace of its values either.
    if (answers->fetching || !self->attached())
        co_return;
    const Ref& ref = self->ref();
    const auto client = ref.read(apiClientProvider);
    // Runs before the merge: if the user has changed, the old answers go first and the new values
    // are stored under the new user.
    keepAnswersOf(*answers, ref.read(moduleKeysManagerProvider).userId);
    if (values)
        merge(*answers, *values);

    self->setState(AsyncValue<ReliefResponse>::loading());
    const std::uint64_t started = answers->round;
    answers->fetching = true;
    // Success and failure are both collected here, so that the round check below applies to errors
    // as well as to pages.
    std::optional<AsyncValue<ReliefResponse>> outcome;
    try {
        // The state was just set to loading, so this relies on the previous value still being
        // readable from it. Without a value or a node the request ends as an error.
        const ReliefResponse* shown = self->state().valueOrNull();
        if (!shown || !shown->nodeId)
            throw std::runtime_error("the relief flow has no current node");
        nlohmann::ordered_json sent = answers->values;
        outcome.emplace(AsyncValue<ReliefResponse>::data(
            co_await client->reliefResource().nextPage(std::move(sent), *shown->nodeId, self->m_reliefId)));
    } catch (...) {
        outcome.emplace(AsyncValue<ReliefResponse>::error(std::current_exception()));
    }
    // A start since then owns the state: this answer belongs to a flow that was left.
    if (answers->round != started)
        co_return;
    // Reached only when the round is unchanged, for example 3 before and after the wait. After a
    // restart to 4 the flag may already belong to a newer request and is left alone.
    answers->fetching = false;
    self->setState(std::move(*outcome));
}

const reactive::Family<int, reactive::AsyncNotifierProvider<ReliefFlowController>>
    reliefFlowControllerProvider = reactive::AsyncNotifierProvider<ReliefFlowController>::family<int>(
        {.name = "reliefFlowControllerProvider"});

const reactive::Family<int, reactive::FutureProvider<InfoPage>> getInfoPageProvider =
    reactive::FutureProvider<InfoPage>::family<int>(&loadInfoPage,
                                                    {.autoDispose = true, .name = "getInfoPageProvider"});

void leaveReliefFlow(reactive::Container& container) {
    container.invalidate(reliefFlowControllerProvider);
}

} // namespace kelo::components
