/*
 * Flattens an assessment into the plain map that the value inputs draw from, turning the type enum
 * into a string and each available value into a map of its own, in the record's order.
 */
#include "kelo_components/features/assessment/view/assessment_input_view.h"

namespace kelo::components {

namespace {
QString kindOf(api::AssessmentType type) {
    // Without a default label, compilers can warn when a new enumerator is not handled.
    switch (type) {
    case api::AssessmentType::dropdown:
        return "dropdown";
    case api::AssessmentType::videoSlider:
        return "videoSlider";
    case api::AssessmentType::multipleChoice:
        return "multipleChoice";
    case api::AssessmentType::discreteSlider:
        return "discreteSlider";
    }
    // Reached only by a value outside the listed enumerators, which is then drawn as a dropdown.
    return "dropdown";
}
} // namespace

QVariantMap inputViewOf(const api::Assessment& assessment) {
    QVariantList values;
    for (const api::AvailableAssessmentValue& value : assessment.availableAssessmentValues) {
        values.append(QVariantMap{{"id", value.id},
                                  {"description", qs(value.description)},
                                  {"value", qs(value.value)},
                                  {"image", qs(value.assessmentValueImage)}});
    }
    return {{"kind", kindOf(assessment.assessmentType)},
            {"videoUrl", qs(assessment.assessmentVideo)},
            {"values", values}};
}

} // namespace kelo::components
