#pragma once

#include "kelo_components/features/workout/data/models/equipment.h"
#include "kelo_components/features/workout/data/models/workout_question.h"
#include "kelo_components/features/workout/data/models/workout_template.h"
#include "platform/url.h"
#include "reactive/reactive.h"

#include <QCoro/QCoroTask>
#include <vector>

namespace kelo::workout {

// Question ids, which are also their places in the list.
inline constexpr int kTimeQuestion = 0;
inline constexpr int kEquipmentQuestion = 1;
inline constexpr int kBodyAreaQuestion = 2;
inline constexpr int kFocusQuestion = 3;
// The equipment answer that stands for "no equipment at all".
inline constexpr int kNoEquipmentAnswer = -1;

// The four builder questions, in the order time, equipment, body area, focus, made from
// what the service offers. Every answer starts unselected.
std::vector<WorkoutQuestion> buildWorkoutQuestions(const TemplateAttributes& attributes,
                                                   const std::vector<Equipment>& equipment);

// The questions with `answer` (as it was shown) tapped. A single-choice question keeps at
// most the tapped answer; "None" among the equipment leaves only itself.
std::vector<WorkoutQuestion> toggledAnswer(const std::vector<WorkoutQuestion>& questions,
                                           const QuestionAnswer& answer, bool multipleChoice);

// The user's answers to the session builder. Fetches the template attributes and then
// the equipment, one after the other, and keeps the questions with what is selected.
class BuildrSessionInputController : public reactive::AsyncNotifier<std::vector<WorkoutQuestion>> {
public:
    QCoro::Task<std::vector<WorkoutQuestion>> build(reactive::Ref ref) override;

    // Does nothing until the questions have loaded.
    void toggleAnswer(const QuestionAnswer& answer, bool multipleChoice);

    // "duration", "area_of_body" and "modality" from the single-choice answers, in that
    // order, each present only when answered.
    platform::QueryParams selected() const;
    // One "available_equipment[<id>]" entry per selected piece of equipment; "None" adds
    // nothing. Throws std::logic_error when the loaded list has no equipment question.
    platform::QueryParams selectedEquipment() const;

private:
    const std::vector<WorkoutQuestion>* loaded() const;
};

extern const reactive::AsyncNotifierProvider<BuildrSessionInputController>
    buildrSessionInputControllerProvider;

// Whether "BUILD SESSION" may be pressed: every question has at least one answer. Never
// while the questions load or after they failed to.
extern const reactive::Provider<bool> validWorkoutBuildrProvider;

} // namespace kelo::workout
