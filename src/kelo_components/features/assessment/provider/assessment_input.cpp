/*
 * Holds the answers for one assessment and drives their submission. Picks arrive through
 * addAnswer, which writes to the side being answered; confirmAnswer then either opens the right
 * side of a two-sided test or sends the values through submitAnswers. The length of the answers
 * list is what tells the sides apart, so addAnswer, confirmAnswer, mapValues and presentationOf
 * must agree on it. Each change goes through copyWith and setState, which replace the state as a
 * whole.
 */
#include "kelo_components/features/assessment/provider/assessment_input.h"

#include <utility>

namespace kelo::components {

namespace {

// Every controller starts from this one list and only ever replaces it.
const std::vector<std::string>& noAnswers() {
    static const std::vector<std::string> empty;
    return empty;
}

} // namespace

// An absent field keeps the current value, while a present but empty one overwrites it: {.answer =
// ""} clears the pick, {.status = inProgress} leaves both answer fields alone.
AssessmentInputState AssessmentInputState::copyWith(Changes changes) const {
    return {
        .assessment = assessment,
        .answers = changes.answers ? std::move(*changes.answers) : answers,
        .answer = changes.answer ? std::move(*changes.answer) : answer,
        .status = changes.status.value_or(status),
    };
}

// The list length picks the shape, not isBilateral. With id 7, ["2"] gives {"7": "2"} and ["2",
// "5"] gives {"7": {"left_value": "2", "right_value": "5"}}.
nlohmann::ordered_json AssessmentInputState::mapValues() const {
    const std::string key = std::to_string(assessment.id);
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    if (answers.size() == 2) {
        nlohmann::ordered_json sides = nlohmann::ordered_json::object();
        sides["left_value"] = answers[0];
        sides["right_value"] = answers[1];
        values[key] = std::move(sides);
    } else if (answers.size() == 1) {
        values[key] = answers[0];
    }
    return values;
}

AssessmentInputState AssessmentInput::build(reactive::Ref&) {
    return {.assessment = m_assessment,
            .answers = noAnswers(),
            .answer = "",
            .status = FormSubmissionStatus::initial};
}

// In a two-sided test, picking "3" then "4" gives ["3"] then ["4"]; confirming makes it ["4", ""],
// and picking "6" gives ["4", "6"]. A one-sided test keeps a single entry that each pick
// overwrites.
void AssessmentInput::addAnswer(std::optional<std::string> value) {
    if (!value)
        return;
    std::vector<std::string> answers = state().answers;
    if (m_assessment.isBilateral) {
        // The side being answered is the last one: the left until it is confirmed, then
        // the right (whose place confirmAnswer reserved with "").
        switch (answers.size()) {
        case 0:
            answers.push_back(*value);
            break;
        case 1:
            answers[0] = *value;
            break;
        case 2:
            answers[1] = *value;
            break;
        default:
            return;
        }
    } else if (answers.empty()) {
        answers.push_back(*value);
    } else {
        answers[0] = *value;
    }
    // The list already holds its own copy of the value, so moving it out here, as its last use, is
    // fine.
    setState(state().copyWith({.answers = std::move(answers), .answer = std::move(*value)}));
}

QCoro::Task<> AssessmentInput::confirmAnswer() {
    // The coroutine frame stores only a raw this, so self keeps the controller alive across the
    // awaits below.
    const auto self = shared_from_this();
    const AssessmentInputState current = state();
    const std::string key = std::to_string(m_assessment.id);
    if (!m_assessment.isBilateral) {
        if (current.answers.empty())
            co_return;
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        values[key] = current.answers[0];
        co_await submitAnswers(std::move(values));
    } else if (current.answers.size() == 1) {
        std::vector<std::string> answers = current.answers;
        // The empty entry raises the length to 2, which sends later picks to the right side;
        // clearing answer makes isValid() false until one is made.
        answers.emplace_back();
        setState(current.copyWith({.answers = std::move(answers), .answer = ""}));
    } else if (current.answers.size() == 2) {
        co_await submitAnswers(current.mapValues());
    }
}

QCoro::Task<> AssessmentInput::submitAnswers(nlohmann::ordered_json values) {
    // The page may go away while the service answers; this keeps the controller alive.
    const auto self = shared_from_this();
    setState(state().copyWith({.status = FormSubmissionStatus::inProgress}));

    const reactive::Ref ref = this->ref();
    // Capturing a bare this relies on self above, which lives until the await ends. The state is
    // read when the result arrives, so a pick made during the request is kept.
    std::function<void(FormSubmissionStatus)> publish = [this](FormSubmissionStatus status) {
        setState(state().copyWith({.status = status}));
    };
    co_await submitAssessmentValues(ref, std::move(values), std::move(publish));
}

const reactive::Family<api::Assessment, reactive::NotifierProvider<AssessmentInput>> assessmentInputProvider =
    reactive::NotifierProvider<AssessmentInput>::family<api::Assessment>(
        {.autoDispose = true, .name = "assessmentInputProvider"});

AssessmentInputPresentation presentationOf(const AssessmentInputState& state) {
    if (!state.assessment.isBilateral)
        return {.buttonLabel = "Confirm", .sideWord = "", .inputKey = "assesment"};
    // Lengths 0 and 1 both mean the left side, since a left pick can still change until it is
    // confirmed; ["4", ""] is already the right side.
    if (state.answers.size() < 2)
        return {.buttonLabel = "Confirm Side", .sideWord = "Left", .inputKey = "assesment-left"};
    return {.buttonLabel = "Confirm Values", .sideWord = "Right", .inputKey = "assesment-right"};
}

} // namespace kelo::components
