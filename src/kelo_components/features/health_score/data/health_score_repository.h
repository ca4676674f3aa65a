#pragma once

#include "kelo_components/features/health_score/data/user_body_flag.h"
#include "reactive/reactive.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <string>
#include <vector>

namespace kelo::health_score {

// Both reads fail with one api::EnvelopeError carrying the text form of what went wrong,
// e.g. "Exception: Error getUserHealthScore" when the service refuses without a message.
class IHealthScoreRepository {
public:
    virtual ~IHealthScoreRepository() = default;

    // 0 when the service sends no score.
    virtual QCoro::Task<int> getUserHealthScore(std::string userId) const = 0;
    virtual QCoro::Task<std::vector<UserBodyFlag>> getUserBodyFlags(std::string userId) const = 0;
};

// Takes the general client from restClientProvider at every call.
class HealthScoreRepository final : public IHealthScoreRepository {
public:
    explicit HealthScoreRepository(reactive::Ref ref)
        : m_ref(std::move(ref)) {}

    QCoro::Task<int> getUserHealthScore(std::string userId) const override;
    QCoro::Task<std::vector<UserBodyFlag>> getUserBodyFlags(std::string userId) const override;

private:
    reactive::Ref m_ref;
};

extern const reactive::Provider<std::shared_ptr<const IHealthScoreRepository>> healthScoreRepositoryProvider;

} // namespace kelo::health_score
