#include "kelo_components/features/assessment/provider/form_submission_status.h"

#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/repository_providers.h"

#include <stdexcept>
#include <utility>

namespace kelo::components {

namespace {
std::string userIdOf(const ModuleKeys& keys) {
    return keys.userId;
}
} // namespace

QCoro::Task<> submitAssessmentValues(reactive::Ref ref, nlohmann::ordered_json values,
                                     std::function<void(FormSubmissionStatus)> publish) {
    bool accepted = false;
    std::shared_ptr<UsageDataManager> usage;
    try {
        const std::string userId = ref.watch(moduleKeysManagerProvider.select(&userIdOf));
        const auto repository = ref.read(assessmentsRepositoryProvider);
        usage = ref.notifier(usageDataManagerProvider);
        co_await repository->submitAssessmentValue(userId, std::move(values));
        accepted = true;
    } catch (...) {
        // Whatever went wrong, the answers stay and the user may retry.
    }

    if (ref.mounted()) {
        publish(accepted ? FormSubmissionStatus::success : FormSubmissionStatus::failure);
        if (accepted)
            ref.invalidate(assessmentsProvider);
    }
    if (accepted) {
        try {
            usage->incrementAssessmentsSubmitted();
        } catch (const std::logic_error&) {
            // The counters were reset by a new host configuration meanwhile.
        }
    }
}

} // namespace kelo::components
