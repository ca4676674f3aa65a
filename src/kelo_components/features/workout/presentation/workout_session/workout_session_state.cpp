/*
 * Gives the session state its text form and its hash. Both go through `when`, which picks the
 * handler by the alternative held and passes that alternative's fields by position. A field added
 * to an alternative therefore has to be added to the struct, to `when`, and to the matching
 * handler in both functions here; the defaulted equality picks it up by itself.
 */
#include "kelo_components/features/workout/presentation/workout_session/workout_session_state.h"

#include "kelo_api/models/record.h"

namespace kelo::workout {

std::string toString(const WorkoutSessionState& state) {
    // Handlers are matched by position: phase, coming up, exercise, complete. Neighbouring int
    // parameters can be swapped without a compile error, so their order must follow the calls in
    // `when`.
    return state.when(
        [](int seconds, int currentBlock, int totalBlocks, const WorkoutBlock& block) {
            return TextForm("WorkoutSessionState.showPhase")
                .field("seconds", seconds)
                .field("currentBlock", currentBlock)
                .field("totalBlocks", totalBlocks)
                .field("block", block)
                .text();
        },
        [](int seconds, const WorkoutExercise& exercise, const Workout& workout, int currentNumberExercise,
           int totalExercises) {
            return TextForm("WorkoutSessionState.comingUp")
                .field("seconds", seconds)
                .field("workoutExercise", exercise)
                .field("workout", workout)
                .field("currentNumberExercise", currentNumberExercise)
                .field("totalExercises", totalExercises)
                .text();
        },
        [](const WorkoutExercise& exercise, const Workout& workout, int movesToGo, int currentNumberExercise,
           int totalExercises, const std::string& currentBlocName) {
            // Here movesToGo comes before the two exercise counts, and there is no seconds value,
            // unlike in the other three forms.
            return TextForm("WorkoutSessionState.showExercise")
                .field("workoutExercise", exercise)
                .field("workout", workout)
                .field("movesToGo", movesToGo)
                .field("currentNumberExercise", currentNumberExercise)
                .field("totalExercises", totalExercises)
                .field("currentBlocName", currentBlocName)
                .text();
        },
        [](int seconds, const Workout& workout, int totalExercises) {
            return TextForm("WorkoutSessionState.sessionComplete")
                .field("seconds", seconds)
                .field("workout", workout)
                .field("totalExercises", totalExercises)
                .text();
        });
}

} // namespace kelo::workout

std::size_t std::hash<kelo::workout::WorkoutSessionState>::operator()(
    const kelo::workout::WorkoutSessionState& state) const noexcept {
    using namespace kelo::workout;
    // The index of the alternative is hashed along with the fields, so the kind of screen counts
    // towards the hash and not just its values.
    const std::size_t variant = state.value().index();
    // Each handler hashes the same fields that operator== compares, so equal states get equal
    // hashes, as unordered containers require. Leaving a field out would only cost collisions;
    // hashing something equality ignores would break lookups.
    return state.when(
        [&](int seconds, int currentBlock, int totalBlocks, const WorkoutBlock& block) {
            return kelo::hashValues(variant, seconds, currentBlock, totalBlocks, block);
        },
        [&](int seconds, const WorkoutExercise& exercise, const Workout& workout, int number, int total) {
            return kelo::hashValues(variant, seconds, exercise, workout, number, total);
        },
        [&](const WorkoutExercise& exercise, const Workout& workout, int movesToGo, int number, int total,
            const std::string& blocName) {
            return kelo::hashValues(variant, exercise, workout, movesToGo, number, total, blocName);
        },
        [&](int seconds, const Workout& workout, int total) {
            return kelo::hashValues(variant, seconds, workout, total);
        });
}
