#pragma once

#include "kelo_api/models/relief/info_page.h"
#include "kelo_api/models/relief/relief_response.h"
#include "reactive/reactive.h"

#include <QCoro/QCoroTask>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kelo::components {

// Drives one relief programme: the service names each page, the controller asks for the
// next one with the node shown and every answer given so far.
//
// The answers live as long as the controller: leaving and starting again restarts at
// node 0 but still sends them. They belong to one user, though: once the host names
// another user, the next start sends none of them.
class ReliefFlowController : public reactive::AsyncNotifier<api::ReliefResponse>,
                             public std::enable_shared_from_this<ReliefFlowController> {
public:
    explicit ReliefFlowController(int reliefId)
        : m_reliefId(reliefId) {}

    QCoro::Task<api::ReliefResponse> build(reactive::Ref ref) override;

    // Merges `values` (answer key to answer, each kept as text) into the answers and asks
    // for the page after the current node. A call while one is running is dropped: the
    // step it came from is already done.
    QCoro::Task<> fetchNextPage(std::optional<nlohmann::ordered_json> values = std::nullopt);

    int reliefId() const { return m_reliefId; }
    // Every answer so far, in the order first given: {"<key>": "<text>", ...}.
    const nlohmann::ordered_json& newValues() const { return m_answers->values; }

    struct Answers {
        std::string userId;
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        // Bumped by every start: a next-page answer from before it is dropped.
        std::uint64_t round = 0;
        bool fetching = false;
    };

private:
    static QCoro::Task<> requestNext(std::shared_ptr<ReliefFlowController> self,
                                     std::optional<nlohmann::ordered_json> values);

    int m_reliefId;
    // Shared with running requests, which may end after a restart.
    std::shared_ptr<Answers> m_answers = std::make_shared<Answers>();
};

// Kept alive for the module's life, one per relief id.
extern const reactive::Family<int, reactive::AsyncNotifierProvider<ReliefFlowController>>
    reliefFlowControllerProvider;

// The information page a flow step names; fails with "InfoPage not found" when the
// service does not know it.
extern const reactive::Family<int, reactive::FutureProvider<api::InfoPage>> getInfoPageProvider;

// Leaving the flow anywhere: every relief flow starts again at node 0 the next time a
// screen looks at it.
void leaveReliefFlow(reactive::Container& container);

} // namespace kelo::components
