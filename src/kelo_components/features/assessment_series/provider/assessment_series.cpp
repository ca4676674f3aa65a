/*
 * Leads the user through the assessments of one series and gathers an answer for each before
 * sending them together. The build step copies the loaded list, finds the wanted series and starts
 * at question 1; answering, moving on and stepping back then each publish a new state made with
 * copyWith. Submitting reports its progress through that same state, so a watcher sees both the
 * questions and the outcome. Completeness is not checked on submission: the caller has to ask
 * isValid first.
 */
#include "kelo_components/features/assessment_series/provider/assessment_series.h"

#include "kelo_components/services/repository_providers.h"

#include <algorithm>

namespace kelo::components {

namespace {

using assessments_repository::AssessmentCategory;
using assessments_repository::AssessmentInfo;

const SeriesAnswers& noAnswers() {
    static const SeriesAnswers empty;
    return empty;
}

// Searches pair by pair, as the answers stand in answering order and not sorted by key.
std::optional<std::string> answerFor(const SeriesAnswers& answers, const std::string& key) {
    const auto it =
        std::find_if(answers.begin(), answers.end(), [&](const auto& entry) { return entry.first == key; });
    if (it == answers.end())
        return std::nullopt;
    return it->second;
}

} // namespace

// Only what Changes offers can differ; the series entry, its assessments and the total stay as
// build set them. An optional holding "" is a real change and blanks the text, while an unset one
// keeps the old value.
AssessmentSeriesState AssessmentSeriesState::copyWith(Changes changes) const {
    return {
        .assessmentInfo = assessmentInfo,
        .currentAssessment =
            changes.currentAssessment ? std::move(*changes.currentAssessment) : currentAssessment,
        .totalQuestions = totalQuestions,
        .currentNumberQuestion = changes.currentNumberQuestion.value_or(currentNumberQuestion),
        .answers = changes.answers ? std::move(*changes.answers) : answers,
        .currentAnswerQuestion =
            changes.currentAnswerQuestion ? std::move(*changes.currentAnswerQuestion) : currentAnswerQuestion,
        .assessmentsSerie = assessmentsSerie,
        .status = changes.status.value_or(status),
    };
}

AssessmentSeriesState AssessmentSeries::build(reactive::Ref& ref) {
    // A snapshot of the list the page was opened from; reading it must not start a fetch
    // of its own when no list is loaded.
    std::vector<AssessmentCategory> categories;
    if (ref.exists(assessmentsProvider)) {
        const auto list = ref.read(assessmentsProvider);
        // Copied because list ends with this block. With no value loaded, categories stays empty
        // and the throw at the end is reached.
        if (const auto* loaded = list.valueOrNull())
            categories = *loaded;
    }

    for (const AssessmentCategory& category : categories) {
        for (const AssessmentInfo& entry : category.assessmentInfos) {
            if (entry.serieId != m_serieId)
                continue;
            // The first entry with the id decides, even an empty one; past this check front() has
            // an element to return.
            if (entry.assessments.empty())
                throw AssessmentSeriesUnavailable();
            return {
                .assessmentInfo = entry,
                .currentAssessment = entry.assessments.front(),
                .totalQuestions = static_cast<int>(entry.assessments.size()),
                .currentNumberQuestion = 1,
                .answers = noAnswers(),
                .currentAnswerQuestion = "",
                .assessmentsSerie = entry.assessments,
                .status = FormSubmissionStatus::initial,
            };
        }
    }
    throw AssessmentSeriesUnavailable();
}

void AssessmentSeries::addAnswer(std::optional<std::string> value) {
    if (!value)
        return;
    const AssessmentSeriesState& current = state();
    SeriesAnswers answers = current.answers;
    const std::string key = std::to_string(current.currentAssessment.id);
    const auto it =
        std::find_if(answers.begin(), answers.end(), [&](const auto& entry) { return entry.first == key; });
    // Overwriting in place keeps the first-answered position and one pair per id, which isValid
    // needs when it compares the number of pairs with the total.
    if (it != answers.end())
        it->second = *value;
    else
        answers.emplace_back(key, *value);
    setState(current.copyWith({.answers = std::move(answers), .currentAnswerQuestion = std::move(*value)}));
}

void AssessmentSeries::setNextAssessment() {
    const AssessmentSeriesState& current = state();
    const int n = current.currentNumberQuestion;
    if (n + 1 > current.totalQuestions)
        return;
    // Question numbers start at 1 and indexes at 0, so n is already the index of the next one:
    // from question 2 of 5, at(2) is the third.
    const api::Assessment& next = current.assessmentsSerie.at(static_cast<std::size_t>(n));
    std::string answer = answerFor(current.answers, std::to_string(next.id)).value_or("");
    setState(current.copyWith({.currentAssessment = next,
                               .currentNumberQuestion = n + 1,
                               .currentAnswerQuestion = std::move(answer)}));
}

void AssessmentSeries::setPreviousAssessment() {
    const AssessmentSeriesState& current = state();
    const int n = current.currentNumberQuestion;
    if (n - 1 <= 0)
        return;
    // Leaving question 3 gives at(1), the second question.
    const api::Assessment& previous = current.assessmentsSerie.at(static_cast<std::size_t>(n - 2));
    // Edited as a copy, so the dropped answer and the step back reach watchers in one setState.
    SeriesAnswers answers = current.answers;
    if (!current.currentAnswerQuestion.empty()) {
        const std::string leaving = std::to_string(current.currentAssessment.id);
        std::erase_if(answers, [&](const auto& entry) { return entry.first == leaving; });
    }
    std::string answer = answerFor(answers, std::to_string(previous.id)).value_or("");
    setState(current.copyWith({.currentAssessment = previous,
                               .currentNumberQuestion = n - 1,
                               .answers = std::move(answers),
                               .currentAnswerQuestion = std::move(answer)}));
}

QCoro::Task<> AssessmentSeries::submitAnswers() {
    // The page may go away while the service answers; this keeps the controller alive.
    const auto self = shared_from_this();
    setState(state().copyWith({.status = FormSubmissionStatus::inProgress}));

    // ordered_json keeps insertion order. The plain json type sorts its keys as text and would put
    // "10" before "9" even if 9 was answered first.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : state().answers)
        values[key] = value;

    const reactive::Ref ref = this->ref();
    // Reads the state afresh at each call, so nothing but the status changes. The captured this
    // stays valid during the await below because self lives in this coroutine.
    std::function<void(FormSubmissionStatus)> publish = [this](FormSubmissionStatus status) {
        setState(state().copyWith({.status = status}));
    };
    co_await submitAssessmentValues(ref, std::move(values), std::move(publish));
}

const reactive::Family<int, reactive::NotifierProvider<AssessmentSeries>> assessmentSeriesProvider =
    reactive::NotifierProvider<AssessmentSeries>::family<int>(
        {.autoDispose = true, .name = "assessmentSeriesProvider"});

} // namespace kelo::components
