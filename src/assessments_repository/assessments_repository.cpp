/*
 * Fetches assessments, the user's recorded values and the category layout from the service, and
 * merges them into the entries a screen lists. The public methods only forward to free coroutines,
 * handing each a copy of the shared client pointer. Those await their requests one after another,
 * then pass the results to plain functions that mark what was answered and group it. A service
 * client error leaves a coroutine nested inside the failure of that operation; other exceptions
 * pass through unchanged.
 */
#include "assessments_repository/assessments_repository.h"

#include "kelo_api/api_client_error.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_set>
#include <utility>

namespace kelo::assessments_repository {

namespace {

using api::Assessment;

std::vector<Assessment> withUserData(std::vector<Assessment> assessments,
                                     const std::vector<api::UserAssessmentValue>& values) {
    // The set makes repeated values for one assessment count once. With values for ids 3 and 3,
    // assessment 3 is marked and assessment 4 is not.
    std::unordered_set<int> answered;
    for (const auto& value : values)
        answered.insert(value.assessmentId);
    // Writes the flag for each assessment, false included, so marks from an earlier pass never
    // survive a newer set of values.
    for (auto& assessment : assessments)
        assessment.hasUserData = answered.contains(assessment.id);
    return assessments;
}

// Entry for a lone assessment: assessmentId is set and serieId is empty, the reverse of
// seriesEntry. The id field cannot tell the two apart, since it holds an assessment id here and a
// series id there.
AssessmentInfo singleEntry(const Assessment& assessment) {
    return {
        .id = assessment.id,
        .name = assessment.label,
        .order = 0,
        .description = assessment.description,
        .thumbnailUrl = assessment.assessmentThumbnail,
        .isComplete = assessment.hasUserData,
        .serieId = std::nullopt,
        .assessmentId = assessment.id,
        .assessments = {},
    };
}

AssessmentInfo seriesEntry(const api::AssessmentSerie& serie, const std::vector<Assessment>& all) {
    // Members are copies in the order of `all`. A series that no assessment names still gives an
    // entry, with an empty list.
    std::vector<Assessment> members;
    std::copy_if(all.begin(), all.end(), std::back_inserter(members),
                 [&](const Assessment& assessment) { return assessment.assessmentSeriesId == serie.id; });
    // One answered member is enough: a series with 1 of 3 answered counts as complete. An empty
    // series is not complete, because any_of is false on an empty range.
    const bool complete = std::any_of(members.begin(), members.end(),
                                      [](const Assessment& member) { return member.hasUserData; });
    return {
        .id = serie.id,
        .name = serie.name,
        .order = serie.order,
        .description = serie.description,
        .thumbnailUrl = serie.thumbnailUrl,
        .isComplete = complete,
        .serieId = serie.id,
        .assessmentId = std::nullopt,
        .assessments = std::move(members),
    };
}

// The service's order is the display order at every level; the `order` fields are
// carried along, never sorted by.
std::vector<AssessmentCategory>
groupIntoCategories(const std::vector<Assessment>& all,
                    const std::vector<api::AssessmentCategory>& wireCategories) {
    if (wireCategories.empty()) {
        // Without any category there is nowhere else to list an assessment, so all of them
        // appear here, thumbnail or not.
        AssessmentCategory everything;
        // Only the entries are filled in; the category's other fields keep their defaults.
        for (const auto& assessment : all)
            everything.assessmentInfos.push_back(singleEntry(assessment));
        return {std::move(everything)};
    }

    std::vector<AssessmentCategory> categories;
    categories.reserve(wireCategories.size());
    for (const auto& wire : wireCategories) {
        AssessmentCategory category{.id = wire.id, .name = wire.name, .order = wire.order};
        // The two forms exclude each other: once a category has a series, assessments outside its
        // series are not listed in it. Two categories without series get the same entries.
        if (!wire.assessmentSeries.empty()) {
            for (const auto& serie : wire.assessmentSeries)
                category.assessmentInfos.push_back(seriesEntry(serie, all));
        } else {
            // A category without series shows every assessment that has a thumbnail,
            // whatever category or series the assessment names itself.
            for (const auto& assessment : all) {
                if (!assessment.assessmentThumbnail.empty())
                    category.assessmentInfos.push_back(singleEntry(assessment));
            }
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

// The operations are free coroutines holding the client by value: a repository replaced
// while a request is in flight must not take the client down with it.

QCoro::Task<std::vector<Assessment>> fetchAssessments(std::shared_ptr<const api::KeloApi> api,
                                                      std::string userId) {
    try {
        std::vector<Assessment> assessments = co_await api->assessmentsResource().getAssessments();
        // Requested only after the list has arrived, so a failed list request ends the operation
        // before this one is sent.
        const auto values = co_await api->assessmentsResource().getUserAssessmentsValues(userId);
        co_return withUserData(std::move(assessments), values);
    } catch (const api::ApiClientError&) {
        // Must run inside the handler: throw_with_nested attaches the exception being handled at
        // that moment.
        std::throw_with_nested(GetAssessmentsFailure());
    }
}

QCoro::Task<std::vector<AssessmentCategory>> fetchCategories(std::shared_ptr<const api::KeloApi> api,
                                                             std::string userId) {
    // Outside the try below: a failure here must stay a GetAssessmentsFailure.
    std::vector<Assessment> assessments = co_await fetchAssessments(api, userId);
    // The call above received copies of api and userId, not moved values, because both are needed
    // again here.
    try {
        const api::AssessmentsDimensions dimensions =
            co_await api->assessmentsResource().getAssessmenstDimensions();
        // The values are read again after the dimensions, and this later answer is the
        // one the completion marks follow.
        const auto values = co_await api->assessmentsResource().getUserAssessmentsValues(userId);
        // Overwrites the marks set by fetchAssessments. A value for assessment 7 recorded between
        // the two reads is missing from the first pass but marked in this one.
        co_return groupIntoCategories(withUserData(std::move(assessments), values),
                                      dimensions.assessmentCategories);
    } catch (const api::ApiClientError&) {
        std::throw_with_nested(GetAssessmentCategoriesFailure());
    }
}

QCoro::Task<Assessment> fetchAssessment(std::shared_ptr<const api::KeloApi> api, int id) {
    // Declared outside the try so that an empty answer can be told from a service error after the
    // handler.
    std::optional<Assessment> assessment;
    try {
        assessment = co_await api->assessmentsResource().getAssessment(id);
    } catch (const api::ApiClientError&) {
        std::throw_with_nested(GetAssessmentFailure());
    }
    // Thrown outside a handler, so this failure has no nested exception, unlike the one raised for
    // a service error.
    if (!assessment)
        throw GetAssessmentFailure();
    co_return std::move(*assessment);
}

QCoro::Task<> submitValues(std::shared_ptr<const api::KeloApi> api, std::string userId,
                           nlohmann::ordered_json values) {
    try {
        // The client takes the values first and the user id second, the reverse of this function's
        // parameters. Both can be moved because nothing reads them afterwards.
        co_await api->assessmentsResource().submitAssessmentValue(std::move(values), std::move(userId));
    } catch (const api::ApiClientError&) {
        std::throw_with_nested(SubmitAssessmentValue());
    }
}

} // namespace

AssessmentsRepository::AssessmentsRepository(std::shared_ptr<const api::KeloApi> apiClient)
    : m_apiClient(std::move(apiClient)) {}

QCoro::Task<std::vector<Assessment>> AssessmentsRepository::getAssessments(std::string userId) const {
    // Returns the task without awaiting it, so this method is not a coroutine and no suspended
    // frame refers to `this`. The member pointer is copied into the coroutine's parameter during
    // the call. The three methods below depend on the same arrangement.
    return fetchAssessments(m_apiClient, std::move(userId));
}

QCoro::Task<std::vector<AssessmentCategory>>
AssessmentsRepository::getAssessmentCategories(std::string userId) const {
    return fetchCategories(m_apiClient, std::move(userId));
}

QCoro::Task<Assessment> AssessmentsRepository::getAssessment(int id) const {
    return fetchAssessment(m_apiClient, id);
}

QCoro::Task<> AssessmentsRepository::submitAssessmentValue(std::string userId,
                                                           nlohmann::ordered_json values) const {
    return submitValues(m_apiClient, std::move(userId), std::move(values));
}

} // namespace kelo::assessments_repository
