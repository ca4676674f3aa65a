#pragma once

#include "kelo_api/models/prescriptions/prescribed_exercise.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace kelo::api {

// The prescriptions of one body segment. On the wire the list sits under
// "prescribed_execises" (sic), and only that spelling is accepted.
struct BodySegmentExercise {
    int bodySegmentId = 0;
    std::string status;
    std::string label;
    std::vector<PrescribedExercise> prescribedExercises;

    static BodySegmentExercise fromJson(const nlohmann::json& j);
    friend bool operator==(const BodySegmentExercise&, const BodySegmentExercise&) = default;
};

nlohmann::ordered_json toJson(const BodySegmentExercise& segment);
std::string toString(const BodySegmentExercise& segment);

} // namespace kelo::api
