#pragma once

#include "assessments_repository/models/assessment_category.h"
#include "kelo_components/features/assessment/provider/form_submission_status.h"
#include "reactive/reactive.h"

#include <QCoro/QCoroTask>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelo::components {

// Assessment id in decimal -> picked value, in the order first answered (the order the
// service receives them in).
using SeriesAnswers = std::vector<std::pair<std::string, std::string>>;

struct AssessmentSeriesState {
    assessments_repository::AssessmentInfo assessmentInfo;
    api::Assessment currentAssessment;
    int totalQuestions = 0;
    int currentNumberQuestion = 1; // from 1
    SeriesAnswers answers;
    std::string currentAnswerQuestion; // "" while the question on screen has no answer
    std::vector<api::Assessment> assessmentsSerie;
    FormSubmissionStatus status = FormSubmissionStatus::initial;

    struct Changes {
        std::optional<api::Assessment> currentAssessment;
        std::optional<int> currentNumberQuestion;
        std::optional<SeriesAnswers> answers;
        std::optional<std::string> currentAnswerQuestion;
        std::optional<FormSubmissionStatus> status;
    };
    AssessmentSeriesState copyWith(Changes changes) const;

    // Every assessment of the series has an answer.
    bool isValid() const { return static_cast<int>(answers.size()) == totalQuestions; }

    friend bool operator==(const AssessmentSeriesState&, const AssessmentSeriesState&) = default;
};

// A series whose id the loaded list does not hold, or that holds no assessments: there is
// no question to ask. The page shows the common error screen.
class AssessmentSeriesUnavailable : public std::exception {
public:
    const char* what() const noexcept override { return "AssessmentSeriesUnavailable"; }
};

// Steps through the assessments of one series, one answer each (two-sided tests too),
// and sends all answers in one request. Works on the list as it was loaded when the page
// opened: later reloads do not change the series on screen.
class AssessmentSeries : public reactive::Notifier<AssessmentSeriesState>,
                         public std::enable_shared_from_this<AssessmentSeries> {
public:
    explicit AssessmentSeries(int serieId)
        : m_serieId(serieId) {}

    // Throws AssessmentSeriesUnavailable.
    AssessmentSeriesState build(reactive::Ref& ref) override;

    void addAnswer(std::optional<std::string> value);
    void setNextAssessment();
    // Going back drops the answer of the question being left.
    void setPreviousAssessment();
    QCoro::Task<> submitAnswers();

private:
    int m_serieId;
};

extern const reactive::Family<int, reactive::NotifierProvider<AssessmentSeries>> assessmentSeriesProvider;

} // namespace kelo::components
