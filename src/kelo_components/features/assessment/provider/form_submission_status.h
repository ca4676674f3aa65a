#pragma once

#include "reactive/reactive.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <nlohmann/json.hpp>

namespace kelo::components {

// Progress of sending answers. From failure a new confirmation starts over at inProgress;
// nothing leaves success.
enum class FormSubmissionStatus { initial, inProgress, success, failure };

// Sends assessment values for the current user, the one way both the single assessment
// and the series submit. `publish` gets success or failure while the controller behind
// `ref` is still mounted (a controller rebuilt for another user, or dropped with its
// page, keeps its fresh state). After that an accepted submission invalidates the
// assessment list and is counted even when the page is gone, since the service took it.
// The caller keeps the controller alive until this completes.
QCoro::Task<> submitAssessmentValues(reactive::Ref ref, nlohmann::ordered_json values,
                                     std::function<void(FormSubmissionStatus)> publish);

} // namespace kelo::components
