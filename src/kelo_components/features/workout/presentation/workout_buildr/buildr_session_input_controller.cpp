/*
 * Turns what the service offers into a list of questions, records taps on it and converts the
 * selected answers into query pairs. The list is the notifier's state: build() fills it,
 * toggleAnswer() replaces it with a new list from toggledAnswer(), and selected() and
 * selectedEquipment() read it through loaded(), which gives null while there is no list to answer.
 * The validity provider watches the same state, so its result follows the taps.
 */
#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_input_controller.h"

#include "kelo_components/features/workout/data/workout_repository.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace kelo::workout {

namespace {

// The first answer wins: later ones for the same key are ignored.
void putIfAbsent(platform::QueryParams& params, std::string key, std::string value) {
    const bool present =
        std::any_of(params.begin(), params.end(), [&key](const auto& entry) { return entry.first == key; });
    if (!present)
        params.emplace_back(std::move(key), std::move(value));
}

// Joins the descriptions of the selected answers with newlines, in list order: "Mat" and "Band"
// give two lines, a single answer gives its text with no newline. With nothing selected the result
// is empty, which the builder page reads as unanswered.
std::string joinedSelection(const std::vector<QuestionAnswer>& answers) {
    std::string joined;
    for (const QuestionAnswer& answer : answers) {
        if (!answer.selected)
            continue;
        if (!joined.empty())
            joined += '\n';
        joined += answer.description;
    }
    return joined;
}

QuestionAnswer answerOf(int question, int id, std::string description, std::string value) {
    return {.id = id,
            .questionId = question,
            .description = std::move(description),
            .value = std::move(value),
            .selected = false};
}

// An answer's id is its index in entries, so the same id turns up in several questions. Only
// questionId and id together name an answer.
std::vector<QuestionAnswer> textAnswers(int question, const std::vector<std::string>& entries) {
    std::vector<QuestionAnswer> answers;
    for (std::size_t i = 0; i < entries.size(); ++i)
        answers.push_back(answerOf(question, static_cast<int>(i), entries[i], entries[i]));
    return answers;
}

// Both the body area and the focus question ask this.
constexpr const char* kAreaQuestionText = "Choose what area to work on this session:";

// Takes the ref by value because the coroutine is still running after its caller returns, when a
// reference parameter could dangle. An exception from the first fetch ends the task before the
// equipment is asked for.
QCoro::Task<std::vector<WorkoutQuestion>> load(reactive::Ref ref) {
    const auto repository = ref.watch(workoutRepositoryProvider);
    const TemplateAttributes attributes = co_await repository->fetchTemplateAttributes();
    const std::vector<Equipment> equipment = co_await repository->fetchEquipment();
    co_return buildWorkoutQuestions(attributes, equipment);
}

} // namespace

std::vector<WorkoutQuestion> buildWorkoutQuestions(const TemplateAttributes& attributes,
                                                   const std::vector<Equipment>& equipment) {
    std::vector<QuestionAnswer> times;
    for (std::size_t i = 0; i < attributes.duration.size(); ++i) {
        // The value is the bare number for the query and the description adds the unit: a duration
        // of 30 at index 1 becomes answer 1, shown as "30 min" and sent as "30".
        const std::string minutes = std::to_string(attributes.duration[i]);
        times.push_back(answerOf(kTimeQuestion, static_cast<int>(i), minutes + " min", minutes));
    }
    std::vector<QuestionAnswer> pieces;
    // Equipment keeps the id the service gave it, unlike the index ids of the other questions,
    // because selectedEquipment() sends that id back.
    for (const Equipment& item : equipment)
        pieces.push_back(answerOf(kEquipmentQuestion, item.id, item.label, item.label));
    // Added even when the service offers no equipment, so this question can still be answered and
    // the build button can still be reached.
    pieces.push_back(answerOf(kEquipmentQuestion, kNoEquipmentAnswer, "None", ""));

    const auto question = [](int id, std::string type, std::string text, std::string icon,
                             bool multipleChoice, std::vector<QuestionAnswer> answers) {
        return WorkoutQuestion{.id = id,
                               .question = std::move(text),
                               .answers = std::move(answers),
                               .expanded = false,
                               .multipleChoice = multipleChoice,
                               .type = std::move(type),
                               .icon = std::move(icon),
                               .answersSelected = ""};
    };
    // The builder page unlocks its tiles in list order, so moving a question here also changes
    // which answer opens the next one.
    return {
        question(kTimeQuestion, "Time", "Select the length of your session:", "assets/clock_icon.svg", false,
                 std::move(times)),
        question(kEquipmentQuestion, "Equipment", "Select the equipment available to you.",
                 "assets/weight_icon.svg", true, std::move(pieces)),
        question(kBodyAreaQuestion, "Body Area", kAreaQuestionText, "assets/icon_body.svg", false,
                 textAnswers(kBodyAreaQuestion, attributes.areaOfBody)),
        question(kFocusQuestion, "Focus", kAreaQuestionText, "assets/type_icon.svg", false,
                 textAnswers(kFocusQuestion, attributes.modality)),
    };
}

// Builds a new list and leaves the given one untouched; questions other than the tapped one are
// copied as they are. In a single-choice question with "20 min" selected, tapping "30 min" clears
// the first and sets the second, and tapping "30 min" again leaves nothing selected, so the
// question counts as unanswered once more.
std::vector<WorkoutQuestion> toggledAnswer(const std::vector<WorkoutQuestion>& questions,
                                           const QuestionAnswer& answer, bool multipleChoice) {
    std::vector<WorkoutQuestion> next;
    next.reserve(questions.size());
    for (const WorkoutQuestion& question : questions) {
        if (question.id != answer.questionId) {
            next.push_back(question);
            continue;
        }
        std::vector<QuestionAnswer> answers;
        for (const QuestionAnswer& candidate : question.answers) {
            QuestionAnswer copy = candidate;
            if (candidate.id == answer.id)
                copy.selected = !candidate.selected;
            else if (!multipleChoice)
                copy.selected = false;
            answers.push_back(std::move(copy));
        }
        // Looks at the answer as it was before the tap: unselected means that "None" is being
        // switched on. The other pieces then stay in the list but lose their selection. Switching
        // "None" off skips this step and leaves the other pieces as they were.
        if (answer.id == kNoEquipmentAnswer && !answer.selected) {
            std::vector<QuestionAnswer> onlyNone;
            for (const QuestionAnswer& candidate : answers) {
                if (candidate.questionId != kEquipmentQuestion)
                    continue;
                QuestionAnswer copy = candidate;
                copy.selected = candidate.id == kNoEquipmentAnswer;
                onlyNone.push_back(std::move(copy));
            }
            answers = std::move(onlyNone);
        }
        // The summary text is recomputed from the new answers in the same step, so answersSelected
        // cannot lag behind the selected flags.
        next.push_back(WorkoutQuestion{.id = question.id,
                                       .question = question.question,
                                       .answers = answers,
                                       .expanded = false,
                                       .multipleChoice = question.multipleChoice,
                                       .type = question.type,
                                       .icon = question.icon,
                                       .answersSelected = joinedSelection(answers)});
    }
    return next;
}

QCoro::Task<std::vector<WorkoutQuestion>> BuildrSessionInputController::build(reactive::Ref ref) {
    return load(std::move(ref));
}

// The pointer leads into the notifier's own state, so it holds only until that state is replaced.
// Callers use it within one call and do not keep it.
const std::vector<WorkoutQuestion>* BuildrSessionInputController::loaded() const {
    if (!attached())
        return nullptr;
    const auto& current = state();
    // A list left over from before a rebuild is not the one being answered.
    return current.isLoading() ? nullptr : current.valueOrNull();
}

void BuildrSessionInputController::toggleAnswer(const QuestionAnswer& answer, bool multipleChoice) {
    const auto* questions = loaded();
    if (!questions)
        return;
    // The new list is complete before setState() replaces the old one, so the pointer from
    // loaded() is not read after its target changes.
    setState(reactive::AsyncValue<std::vector<WorkoutQuestion>>::data(
        toggledAnswer(*questions, answer, multipleChoice)));
}

// The pairs follow the order of the questions. With 30 minutes and one body area chosen but no
// focus, the result holds "duration" and "area_of_body" and no "modality" pair.
platform::QueryParams BuildrSessionInputController::selected() const {
    platform::QueryParams params;
    const auto* questions = loaded();
    if (!questions)
        return params;
    for (const WorkoutQuestion& question : *questions) {
        for (const QuestionAnswer& answer : question.answers) {
            if (!answer.selected)
                continue;
            switch (answer.questionId) {
            case kTimeQuestion:
                putIfAbsent(params, "duration", answer.value);
                break;
            case kBodyAreaQuestion:
                putIfAbsent(params, "area_of_body", answer.value);
                break;
            case kFocusQuestion:
                putIfAbsent(params, "modality", answer.value);
                break;
            // Selected equipment ends up here, because selectedEquipment() sends it in a different
            // form, with one key per piece.
            default:
                break;
            }
        }
    }
    return params;
}

platform::QueryParams BuildrSessionInputController::selectedEquipment() const {
    platform::QueryParams params;
    const auto* questions = loaded();
    // No loaded list and an empty list both count as nothing chosen. The exception below is kept
    // for a list that has questions but lacks the equipment one.
    if (!questions || questions->empty())
        return params;
    const auto equipment = std::find_if(questions->begin(), questions->end(),
                                        [](const WorkoutQuestion& q) { return q.id == kEquipmentQuestion; });
    if (equipment == questions->end())
        throw std::logic_error("the builder's questions have no equipment question");
    for (const QuestionAnswer& answer : equipment->answers) {
        if (answer.selected && answer.id != kNoEquipmentAnswer) {
            const std::string id = std::to_string(answer.id);
            // The id appears in both key and value: pieces 4 and 7 give available_equipment[4]=4
            // and available_equipment[7]=7. Two pieces with the same id would give one pair.
            putIfAbsent(params, "available_equipment[" + id + "]", id);
        }
    }
    return params;
}

const reactive::AsyncNotifierProvider<BuildrSessionInputController> buildrSessionInputControllerProvider(
    {.autoDispose = true, .name = "buildrSessionInputControllerProvider"});

// Counting selected answers instead would let several pieces of equipment stand in for
// an unanswered question, and the service would be asked for a workout of no length.
const reactive::Provider<bool> validWorkoutBuildrProvider(
    [](reactive::Ref& ref) {
        const auto questions = ref.watch(buildrSessionInputControllerProvider);
        // A loading state can still carry the list from before a rebuild, so having a value is not
        // enough to allow a build.
        if (questions.isLoading() || !questions.hasValue() || questions.hasError())
            return false;
        const auto& list = questions.value();
        // all_of() is true for an empty list, hence the separate empty check. With time, body area
        // and focus answered, the result stays false until a piece of equipment or "None" is
        // selected.
        return !list.empty() && std::all_of(list.begin(), list.end(), [](const WorkoutQuestion& question) {
            return std::any_of(question.answers.begin(), question.answers.end(),
                               [](const QuestionAnswer& answer) { return answer.selected; });
        });
    },
    {.autoDispose = true, .name = "validWorkoutBuildrProvider"});

} // namespace kelo::workout
