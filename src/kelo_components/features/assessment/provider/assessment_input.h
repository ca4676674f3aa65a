#pragma once

#include "kelo_api/models/assessments/assessment.h"
#include "kelo_components/features/assessment/provider/form_submission_status.h"
#include "reactive/reactive.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kelo::components {

struct AssessmentInputState {
    api::Assessment assessment;
    // One-sided: [value]. Two-sided: [left] or [left, right].
    std::vector<std::string> answers;
    // The value picked last on the side on screen; "" until something is picked there.
    std::string answer;
    FormSubmissionStatus status = FormSubmissionStatus::initial;

    struct Changes {
        std::optional<std::vector<std::string>> answers;
        std::optional<std::string> answer;
        std::optional<FormSubmissionStatus> status;
    };
    AssessmentInputState copyWith(Changes changes) const;

    bool isValid() const { return !answer.empty(); }
    // What the service takes for the answers so far: {"<id>": value} for one answer,
    // {"<id>": {"left_value", "right_value"}} for two, {} otherwise.
    nlohmann::ordered_json mapValues() const;

    friend bool operator==(const AssessmentInputState&, const AssessmentInputState&) = default;
};

// The answers of one assessment page: when a two-sided test moves on to its right side,
// what is sent, and how the submission went.
class AssessmentInput : public reactive::Notifier<AssessmentInputState>,
                        public std::enable_shared_from_this<AssessmentInput> {
public:
    explicit AssessmentInput(api::Assessment assessment)
        : m_assessment(std::move(assessment)) {}

    AssessmentInputState build(reactive::Ref& ref) override;

    // Every pick of a value, on either side; an absent value changes nothing.
    void addAnswer(std::optional<std::string> value);
    // Moves a two-sided test to its right side, or submits what has been answered.
    QCoro::Task<> confirmAnswer();
    QCoro::Task<> submitAnswers(nlohmann::ordered_json values);

private:
    api::Assessment m_assessment;
};

// Keyed by the whole record: the same assessment fetched twice is the same controller.
extern const reactive::Family<api::Assessment, reactive::NotifierProvider<AssessmentInput>>
    assessmentInputProvider;

// The words the page shows for the side being answered.
struct AssessmentInputPresentation {
    std::string buttonLabel; // "Confirm", "Confirm Side" or "Confirm Values"
    std::string sideWord;    // "", "Left" or "Right"
    std::string inputKey;    // a new key means a fresh input with nothing picked
};
AssessmentInputPresentation presentationOf(const AssessmentInputState& state);

} // namespace kelo::components
