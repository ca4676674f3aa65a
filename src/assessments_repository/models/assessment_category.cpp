/*
 * Gives the repository's assessment entries and categories their equality, text form and hash.
 * Equality and hashing of an entry skip its loaded assessments, while the text form prints them. A
 * category's defaulted equality compares its entries with the operator defined here, so two
 * categories that differ only in loaded assessments are equal too.
 */
#include "assessments_repository/models/assessment_category.h"

#include "kelo_api/models/record.h"

namespace kelo::assessments_repository {

// A field added to the struct has to be listed here by hand, or two entries that differ only in it
// count as equal.
bool operator==(const AssessmentInfo& a, const AssessmentInfo& b) {
    return a.id == b.id && a.name == b.name && a.order == b.order && a.description == b.description &&
           a.thumbnailUrl == b.thumbnailUrl && a.isComplete == b.isComplete && a.serieId == b.serieId &&
           a.assessmentId == b.assessmentId;
}

std::string toString(const AssessmentInfo& info) {
    return TextForm("AssessmentInfo")
        .field("id", info.id)
        .field("name", info.name)
        .field("order", info.order)
        .field("description", info.description)
        .field("thumbnailUrl", info.thumbnailUrl)
        .field("isComplete", info.isComplete)
        .field("serieId", info.serieId)
        .field("assessmentId", info.assessmentId)
        .field("assessments", info.assessments)
        .text();
}

std::string toString(const AssessmentCategory& category) {
    return TextForm("AssessmentCategory")
        .field("id", category.id)
        .field("name", category.name)
        .field("order", category.order)
        .field("assessmentInfos", category.assessmentInfos)
        .text();
}

} // namespace kelo::assessments_repository

std::size_t std::hash<kelo::assessments_repository::AssessmentInfo>::operator()(
    const kelo::assessments_repository::AssessmentInfo& info) const noexcept {
    // Takes the same eight fields as operator==. Hashing assessments as well would give equal
    // entries different hashes and break lookups in unordered containers.
    return kelo::hashValues(info.id, info.name, info.order, info.description, info.thumbnailUrl,
                            info.isComplete, info.serieId, info.assessmentId);
}

std::size_t std::hash<kelo::assessments_repository::AssessmentCategory>::operator()(
    const kelo::assessments_repository::AssessmentCategory& category) const noexcept {
    return kelo::hashValues(category.id, category.name, category.order, category.assessmentInfos);
}
