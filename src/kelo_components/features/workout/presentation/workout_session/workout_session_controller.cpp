/*
 * Runs a session over a flat list of exercises and publishes which screen comes next. build copies
 * the loaded workout, flattens it and returns the first phase; from then on the screens drive it
 * through the public methods. Changes of position go through moveTo, which updates the index and
 * all the values derived from it, and the show methods then publish a snapshot of those fields. A
 * method that moves must therefore call moveTo before it shows anything.
 */
#include "kelo_components/features/workout/presentation/workout_session/workout_session_controller.h"

#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_loading_controller.h"
#include "kelo_components/persistence/usage_data.h"

#include <stdexcept>

namespace kelo::workout {

WorkoutSessionState WorkoutSessionController::build(reactive::Ref& ref) {
    // Read once: a reload of the overview's workout must not reach a running session.
    m_workout = ref.read(buildrSessionLoadingControllerProvider).value();
    m_totalBlocks = static_cast<int>(m_workout.workoutTemplateBody.workoutBlocks.size());
    setWorkoutExcercices();
    // An empty sequence leaves the position fields unset, so no state may be built from them.
    if (m_workoutExercises.empty())
        throw std::runtime_error("The workout has no exercise to play");
    return WorkoutSessionState::ShowPhase{delay, 1, m_totalBlocks, m_currentWorkoutBloc};
}

void WorkoutSessionController::setWorkoutExcercices() {
    m_workoutExercises.clear();
    for (const auto& block : m_workout.workoutTemplateBody.workoutBlocks) {
        // Rounds repeat the whole block, not each exercise in turn. A block {a, b} with 3
        // repetitions followed by {c} with 1 gives a b a b a b c, 7 entries. A count of 0 adds
        // nothing.
        for (int round = 0; round < block.numberOfRepetitions; ++round) {
            for (WorkoutExercise exercise : block.workoutExercises) {
                // The loop variable is a copy, so the tag does not alter the workout. moveTo and
                // setNextExercise use it to find the block again from the flat list.
                exercise.blockName = block.blockName;
                m_workoutExercises.push_back(std::move(exercise));
            }
        }
    }
    m_totalExercises = static_cast<int>(m_workoutExercises.size());
    if (m_workoutExercises.empty())
        return;
    moveTo(0);
}

// Keeps every position field consistent with the index, so going forward and back in
// turn always lands on the same numbers.
void WorkoutSessionController::moveTo(int index) {
    // The index must be within the list, as it is not checked here. With 7 exercises, index 2
    // gives exercise number 3 and 4 moves to go.
    m_currentExerciseIndex = index;
    m_currentExercise = m_workoutExercises[static_cast<std::size_t>(index)];
    m_currentNumberExercise = index + 1;
    m_movesToGo = m_totalExercises - m_currentNumberExercise;
    const auto& blocks = m_workout.workoutTemplateBody.workoutBlocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].blockName == m_currentExercise.blockName) {
            m_currentNumberBlock = static_cast<int>(i) + 1;
            m_currentWorkoutBloc = blocks[i];
            return;
        }
    }
}

void WorkoutSessionController::setNextExercise() {
    // At the last exercise nothing is published, so the caller has to end the session through
    // showSuccess.
    if (m_currentExerciseIndex + 1 >= m_totalExercises)
        return;
    // Compared before moveTo, which overwrites the current exercise.
    const bool blockChanged =
        m_workoutExercises[static_cast<std::size_t>(m_currentExerciseIndex) + 1].blockName !=
        m_currentExercise.blockName;
    moveTo(m_currentExerciseIndex + 1);
    if (blockChanged)
        showPhase();
    else
        showComingUp();
}

void WorkoutSessionController::setPreviousExercise() {
    if (m_currentExerciseIndex - 1 < 0)
        return;
    // Going back shows the exercise at once, with no phase or pause before it, even when it
    // belongs to the preceding block.
    moveTo(m_currentExerciseIndex - 1);
    showExercise();
}

void WorkoutSessionController::showPhase() {
    setState(WorkoutSessionState::ShowPhase{delay, m_currentNumberBlock, m_totalBlocks, m_currentWorkoutBloc});
}

void WorkoutSessionController::showComingUp() {
    setState(WorkoutSessionState::ComingUp{delay, m_currentExercise, m_workout, m_currentNumberExercise,
                                           m_totalExercises});
}

void WorkoutSessionController::showExercise() {
    setState(WorkoutSessionState::ShowExercise{m_currentExercise, m_workout, m_movesToGo, m_currentNumberExercise,
                                               m_totalExercises, m_currentWorkoutBloc.blockName});
}

void WorkoutSessionController::showSuccess() {
    // Every call adds to the completed count, so it must be called once per finished session.
    setState(WorkoutSessionState::SessionComplete{delay, m_workout, m_totalExercises});
    ref().notifier(components::usageDataManagerProvider)->incrementWorkoutsCompleted();
}

} // namespace kelo::workout
