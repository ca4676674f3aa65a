/*
 * Converts the service's series and categories, and the record that holds both lists, between JSON
 * and C++ values, and prints them as text. Reading nests: the outer record converts its
 * categories, and each category converts its own series. List order is kept as received, since no
 * code here reorders by the order field.
 */
#include "kelo_api/models/assessments/assessments_dimensions.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

namespace kelo::api {

// Only order has a fallback, 0, so a series with that value may have been sent without one.
// Description and thumbnail are required here, although an Assessment may lack its thumbnail.
AssessmentSerie AssessmentSerie::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "AssessmentSerie";
    return {
        .id = json::required<int>(j, "id", record),
        .name = json::required<std::string>(j, "name", record),
        .order = json::optional<int>(j, "order", 0, record),
        .description = json::required<std::string>(j, "description", record),
        .thumbnailUrl = json::required<std::string>(j, "thumbnail_url", record),
    };
}

nlohmann::ordered_json toJson(const AssessmentSerie& serie) {
    return {
        {"id", serie.id},
        {"name", serie.name},
        {"order", serie.order},
        {"description", serie.description},
        {"thumbnail_url", serie.thumbnailUrl},
    };
}

std::string toString(const AssessmentSerie& serie) {
    return TextForm("AssessmentSerie")
        .field("id", serie.id)
        .field("name", serie.name)
        .field("order", serie.order)
        .field("description", serie.description)
        .field("thumbnailUrl", serie.thumbnailUrl)
        .text();
}

// The series list is required and its elements are read as AssessmentSerie records, so a malformed
// series fails its category as well.
AssessmentCategory AssessmentCategory::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "AssessmentCategory";
    return {
        .id = json::required<int>(j, "id", record),
        .name = json::required<std::string>(j, "name", record),
        .order = json::optional<int>(j, "order", 0, record),
        .assessmentSeries = json::required<std::vector<AssessmentSerie>>(j, "assessment_series", record),
    };
}

nlohmann::ordered_json toJson(const AssessmentCategory& category) {
    return {
        {"id", category.id},
        {"name", category.name},
        {"order", category.order},
        {"assessment_series", json::toJsonValue(category.assessmentSeries)},
    };
}

// The repository's category prints under the same "AssessmentCategory" heading; the last field
// tells them apart, assessmentSeries here and assessmentInfos there.
std::string toString(const AssessmentCategory& category) {
    return TextForm("AssessmentCategory")
        .field("id", category.id)
        .field("name", category.name)
        .field("order", category.order)
        .field("assessmentSeries", category.assessmentSeries)
        .text();
}

// The top-level series and those inside the categories are read independently. Nothing compares
// the two lists, so callers cannot assume that a series found in one is also in the other.
AssessmentsDimensions AssessmentsDimensions::fromJson(const nlohmann::json& j) {
    constexpr std::string_view record = "AssessmentsDimensions";
    return {
        .assessmentSeries = json::required<std::vector<AssessmentSerie>>(j, "assessment_series", record),
        .assessmentCategories =
            json::required<std::vector<AssessmentCategory>>(j, "assessment_categories", record),
    };
}

// Both lists are written in full, so a series present at the top level and in a category appears
// twice in the output.
nlohmann::ordered_json toJson(const AssessmentsDimensions& dimensions) {
    return {
        {"assessment_series", json::toJsonValue(dimensions.assessmentSeries)},
        {"assessment_categories", json::toJsonValue(dimensions.assessmentCategories)},
    };
}

std::string toString(const AssessmentsDimensions& dimensions) {
    return TextForm("AssessmentsDimensions")
        .field("assessmentSeries", dimensions.assessmentSeries)
        .field("assessmentCategories", dimensions.assessmentCategories)
        .text();
}

} // namespace kelo::api
