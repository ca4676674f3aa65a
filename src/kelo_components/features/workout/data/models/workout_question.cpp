/*
 * Writes the session builder's questions and their answers to JSON, and gives both a text form and
 * a hash. A question takes its answers along in each of the three, so the answer functions serve
 * as building blocks for the question ones. The hashes take the same fields as the defaulted ==.
 */
#include "kelo_components/features/workout/data/models/workout_question.h"

#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

namespace kelo::workout {

nlohmann::ordered_json toJson(const QuestionAnswer& answer) {
    return {
        {"id", answer.id},       {"question_id", answer.questionId}, {"description", answer.description},
        {"value", answer.value}, {"selected", answer.selected},
    };
}

std::string toString(const QuestionAnswer& answer) {
    return TextForm("QuestionAnswer")
        .field("id", answer.id)
        .field("questionId", answer.questionId)
        .field("description", answer.description)
        .field("value", answer.value)
        .field("selected", answer.selected)
        .text();
}

// "answers_selected" is copied from its own field and not worked out from the answers' selected
// flags, so whoever changes a flag must also update that text, or the JSON will contradict itself.
nlohmann::ordered_json toJson(const WorkoutQuestion& question) {
    return {
        {"id", question.id},
        {"question", question.question},
        {"answers", json::toJsonValue(question.answers)},
        {"expanded", question.expanded},
        {"multiple_choice", question.multipleChoice},
        {"type", question.type},
        {"icon", question.icon},
        {"answers_selected", question.answersSelected},
    };
}

std::string toString(const WorkoutQuestion& question) {
    return TextForm("WorkoutQuestion")
        .field("id", question.id)
        .field("question", question.question)
        .field("answers", question.answers)
        .field("expanded", question.expanded)
        .field("multipleChoice", question.multipleChoice)
        .field("type", question.type)
        .field("icon", question.icon)
        .field("answersSelected", question.answersSelected)
        .text();
}

} // namespace kelo::workout

// The selected flag counts, so choosing an answer changes both its hash and its equality.
std::size_t
std::hash<kelo::workout::QuestionAnswer>::operator()(const kelo::workout::QuestionAnswer& a) const noexcept {
    return kelo::hashValues(a.id, a.questionId, a.description, a.value, a.selected);
}

// Screen state such as expanded is included: opening a question makes it unequal to its closed
// copy.
std::size_t std::hash<kelo::workout::WorkoutQuestion>::operator()(
    const kelo::workout::WorkoutQuestion& q) const noexcept {
    return kelo::hashValues(q.id, q.question, q.answers, q.expanded, q.multipleChoice, q.type, q.icon,
                            q.answersSelected);
}
