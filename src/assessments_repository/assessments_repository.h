#pragma once

#include "assessments_repository/failures.h"
#include "assessments_repository/models/assessment_category.h"
#include "kelo_api/kelo_api.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kelo::assessments_repository {

// Joins the service's three assessment reads into the list the assessments screen shows,
// and hides the service client's error type behind the failures of failures.h. Caches
// nothing: every call goes to the service.
//
// Operations may be awaited after the repository itself is gone (it is replaced with new
// module keys); each running operation keeps the client it started with.
class AssessmentsRepository {
public:
    explicit AssessmentsRepository(std::shared_ptr<const api::KeloApi> apiClient);

    // Every assessment, with hasUserData telling whether this user recorded a value for it.
    // Throws GetAssessmentsFailure.
    QCoro::Task<std::vector<api::Assessment>> getAssessments(std::string userId) const;

    // The grouped list. Its four requests go one after the other: assessments, values,
    // dimensions, values again. Throws GetAssessmentsFailure when one of the first two
    // fails, GetAssessmentCategoriesFailure when one of the last two does.
    QCoro::Task<std::vector<AssessmentCategory>> getAssessmentCategories(std::string userId) const;

    // Never absent: an id the service does not know throws GetAssessmentFailure, as does
    // any service error. hasUserData stays false.
    QCoro::Task<api::Assessment> getAssessment(int id) const;

    // `values`: assessment id in decimal -> value text, or {"left_value", "right_value"}.
    // Throws SubmitAssessmentValue.
    QCoro::Task<> submitAssessmentValue(std::string userId, nlohmann::ordered_json values) const;

private:
    std::shared_ptr<const api::KeloApi> m_apiClient;
};

} // namespace kelo::assessments_repository
