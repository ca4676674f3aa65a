#include "kelo_components/features/assessment/provider/form_submission_status.h"

#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/persistence/usage_data.h"
#include "kelo_components/services/repository_providers.h"

#include <utility>

namespace kelo::components {

QCoro::Task<> submitAssessmentValues(reactive::Ref ref, nlohmann::ordered_json values,
                                     std::function<void(FormSubmissionStatus)> publish) {
    bool accepted = false;
    // The usage counters are kept alive with the container, so holding their element
    // reaches the container after the request even when the page, and with it this build,
    // is gone, and tells whether the container itself still stands.
    std::shared_ptr<reactive::ElementBase> usage;
    try {
        const std::string userId = watchUserId(ref);
        const auto repository = ref.read(assessmentsRepositoryProvider);
        usage = ref.container().element(usageDataManagerProvider);
        co_await repository->submitAssessmentValue(userId, std::move(values));
        accepted = true;
    } catch (...) {
        // Whatever went wrong, the answers stay and the user may retry.
    }

    if (ref.mounted())
        publish(accepted ? FormSubmissionStatus::success : FormSubmissionStatus::failure);
    if (!accepted || usage->disposed())
        co_return;
    reactive::Container& container = usage->owner();
    container.invalidate(assessmentsProvider);
    // Read now, not before the request: a "getResult" meanwhile replaced the counters.
    container.notifier(usageDataManagerProvider)->incrementAssessmentsSubmitted();
}

} // namespace kelo::components
