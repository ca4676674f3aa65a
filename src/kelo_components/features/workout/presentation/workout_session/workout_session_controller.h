#pragma once

#include "kelo_components/features/workout/data/models/workout.h"
#include "kelo_components/features/workout/presentation/workout_session/workout_session_state.h"
#include "reactive/reactive.h"

#include <vector>

namespace kelo::workout {

// Plays the loaded workout as one flat sequence of exercises: every block's exercises,
// repeated as the block says. Blocks are known by their name only, so two blocks that
// share a name count as one phase.
class WorkoutSessionController : public reactive::Notifier<WorkoutSessionState> {
public:
    // Seconds of the phase and coming-up pauses.
    static constexpr int delay = 5;

    // Throws when no workout is loaded or when its sequence is empty: such a workout
    // has nothing to play.
    WorkoutSessionState build(reactive::Ref& ref) override;

    void setNextExercise();
    void setPreviousExercise();
    void showPhase();
    void showComingUp();
    void showExercise();
    // Also counts one completed workout for the host's report.
    void showSuccess();

    int totalBlocks() const { return m_totalBlocks; }
    int totalExercises() const { return m_totalExercises; }
    int currentExerciseIndex() const { return m_currentExerciseIndex; }
    int currentNumberExercise() const { return m_currentNumberExercise; }
    int movesToGo() const { return m_movesToGo; }
    int currentNumberBlock() const { return m_currentNumberBlock; }
    const std::vector<WorkoutExercise>& workoutExercises() const { return m_workoutExercises; }

private:
    void setWorkoutExcercices();
    void moveTo(int index);

    Workout m_workout;
    int m_totalBlocks = 0;
    std::vector<WorkoutExercise> m_workoutExercises;
    int m_totalExercises = 0;
    int m_currentExerciseIndex = 0;
    int m_currentNumberExercise = 0;
    int m_movesToGo = 0;
    int m_currentNumberBlock = 0;
    WorkoutExercise m_currentExercise;
    WorkoutBlock m_currentWorkoutBloc;
};

// Dropped with the session page: opening the session again starts at block 1.
inline const reactive::NotifierProvider<WorkoutSessionController>
    workoutSessionControllerProvider({.autoDispose = true, .name = "workoutSessionControllerProvider"});

} // namespace kelo::workout
