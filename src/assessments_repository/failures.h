#pragma once

#include <exception>

// What the repository raises instead of the service client's errors. None carries a
// message: screens only learn that a read failed. When a service error caused it, that
// error stays reachable as the nested exception (std::rethrow_if_nested), the closest
// thing to keeping its trace.
namespace kelo::assessments_repository {

class GetAssessmentsFailure : public std::exception {
public:
    const char* what() const noexcept override { return "GetAssessmentsFailure"; }
};

class GetAssessmentCategoriesFailure : public std::exception {
public:
    const char* what() const noexcept override { return "GetAssessmentCategoriesFailure"; }
};

class GetAssessmentFailure : public std::exception {
public:
    const char* what() const noexcept override { return "GetAssessmentFailure"; }
};

// Named after the operation, without a "Failure" suffix, as the screens know it.
class SubmitAssessmentValue : public std::exception {
public:
    const char* what() const noexcept override { return "SubmitAssessmentValue"; }
};

} // namespace kelo::assessments_repository
