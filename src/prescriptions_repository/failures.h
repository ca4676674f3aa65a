#pragma once

#include <exception>

// What the repository raises instead of the service client's errors. Neither carries a
// message; a service error that caused one stays reachable as its nested exception
// (std::rethrow_if_nested).
namespace kelo::prescriptions_repository {

class GetBodySegmentExercisesFailure : public std::exception {
public:
    const char* what() const noexcept override { return "GetBodySegmentExercisesFailure"; }
};

class GetPrescribedExerciseFailure : public std::exception {
public:
    const char* what() const noexcept override { return "GetPrescribedExerciseFailure"; }
};

} // namespace kelo::prescriptions_repository
