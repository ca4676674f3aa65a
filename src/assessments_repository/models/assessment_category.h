#pragma once

#include "kelo_api/models/assessments/assessment.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelo::assessments_repository {

// One entry of the assessments list: a single assessment (assessmentId set) or a series
// (serieId set), never both. Which one it is decides what the screens open.
struct AssessmentInfo {
    int id = 0;
    std::string name;
    int order = 0; // a series' order as sent; 0 for a single assessment
    std::string description;
    std::string thumbnailUrl;
    bool isComplete = false;
    std::optional<int> serieId;
    std::optional<int> assessmentId;
    // A series' assessments. Not part of equality or hashing: an entry stays the same
    // entry (and the same provider key) when its assessments are reloaded.
    std::vector<api::Assessment> assessments;

    friend bool operator==(const AssessmentInfo& a, const AssessmentInfo& b);
};

std::string toString(const AssessmentInfo& info);

// The repository's own category, not the wire record of the same name: id, name and
// order 0/"" mark the nameless category used when the service defines none.
struct AssessmentCategory {
    int id = 0;
    std::string name;
    int order = 0;
    std::vector<AssessmentInfo> assessmentInfos;

    friend bool operator==(const AssessmentCategory&, const AssessmentCategory&) = default;
};

std::string toString(const AssessmentCategory& category);

} // namespace kelo::assessments_repository

template <>
struct std::hash<kelo::assessments_repository::AssessmentInfo> {
    std::size_t operator()(const kelo::assessments_repository::AssessmentInfo& info) const noexcept;
};

template <>
struct std::hash<kelo::assessments_repository::AssessmentCategory> {
    std::size_t operator()(const kelo::assessments_repository::AssessmentCategory& category) const noexcept;
};
