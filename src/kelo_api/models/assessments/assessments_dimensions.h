#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The service's grouping of assessments into series and categories. The `order` fields
// are carried as sent; nothing here sorts by them.
namespace kelo::api {

struct AssessmentSerie {
    int id = 0;
    std::string name;
    int order = 0;
    std::string description;
    std::string thumbnailUrl;

    static AssessmentSerie fromJson(const nlohmann::json& j);
    friend bool operator==(const AssessmentSerie&, const AssessmentSerie&) = default;
};

nlohmann::ordered_json toJson(const AssessmentSerie& serie);
std::string toString(const AssessmentSerie& serie);

// The service's form; the assessments repository has a category record of its own.
struct AssessmentCategory {
    int id = 0;
    std::string name;
    int order = 0;
    std::vector<AssessmentSerie> assessmentSeries;

    static AssessmentCategory fromJson(const nlohmann::json& j);
    friend bool operator==(const AssessmentCategory&, const AssessmentCategory&) = default;
};

nlohmann::ordered_json toJson(const AssessmentCategory& category);
std::string toString(const AssessmentCategory& category);

struct AssessmentsDimensions {
    std::vector<AssessmentSerie> assessmentSeries;
    std::vector<AssessmentCategory> assessmentCategories;

    static AssessmentsDimensions fromJson(const nlohmann::json& j);
    friend bool operator==(const AssessmentsDimensions&, const AssessmentsDimensions&) = default;
};

nlohmann::ordered_json toJson(const AssessmentsDimensions& dimensions);
std::string toString(const AssessmentsDimensions& dimensions);

} // namespace kelo::api
