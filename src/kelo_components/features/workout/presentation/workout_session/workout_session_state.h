/*
 * Models the session page as a closed choice of four screens, each carrying its own data, so
 * values of one screen cannot be read while another is showing. Code that cares about a single
 * screen asks with `as` and gets null for the others; code that must deal with all of them uses
 * `when`. Equality and the std::hash specialisation work on the whole value, which lets states be
 * compared and used as keys.
 */
#pragma once

#include "kelo_components/features/workout/data/models/workout.h"

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <variant>

namespace kelo::workout {

// The one screen the session page shows at a time, with what that screen needs.
class WorkoutSessionState {
public:
    struct ShowPhase {
        int seconds = 0;
        int currentBlock = 0; // counted from 1
        int totalBlocks = 0;
        WorkoutBlock block;
        friend bool operator==(const ShowPhase&, const ShowPhase&) = default;
    };
    struct ComingUp {
        int seconds = 0;
        WorkoutExercise workoutExercise;
        Workout workout;
        int currentNumberExercise = 0;
        int totalExercises = 0;
        friend bool operator==(const ComingUp&, const ComingUp&) = default;
    };
    struct ShowExercise {
        WorkoutExercise workoutExercise;
        Workout workout;
        // Exercises left after this one; the exercise screen takes 0 as the last move and ends the
        // session from there.
        int movesToGo = 0;
        int currentNumberExercise = 0;
        int totalExercises = 0;
        std::string currentBlocName;
        friend bool operator==(const ShowExercise&, const ShowExercise&) = default;
    };
    struct SessionComplete {
        int seconds = 0;
        Workout workout;
        int totalExercises = 0;
        friend bool operator==(const SessionComplete&, const SessionComplete&) = default;
    };
    using Variant = std::variant<ShowPhase, ComingUp, ShowExercise, SessionComplete>;

    // These constructors are not explicit, so an alternative can be passed or returned where a
    // state is expected. There is no default constructor: a state starts out as a definite screen.
    WorkoutSessionState(ShowPhase v) : m_value(std::move(v)) {}
    WorkoutSessionState(ComingUp v) : m_value(std::move(v)) {}
    WorkoutSessionState(ShowExercise v) : m_value(std::move(v)) {}
    WorkoutSessionState(SessionComplete v) : m_value(std::move(v)) {}

    const Variant& value() const { return m_value; }

    template <class T>
    const T* as() const {
        // The pointer leads into this state, so it is valid only while the state lives and keeps
        // the same alternative; copy the value to keep it longer.
        return std::get_if<T>(&m_value);
    }

    // Calls the handler of the variant held, with that variant's fields in order.
    template <class OnShowPhase, class OnComingUp, class OnShowExercise, class OnSessionComplete>
    auto when(OnShowPhase&& showPhase, OnComingUp&& comingUp, OnShowExercise&& showExercise,
              OnSessionComplete&& sessionComplete) const {
        // The case numbers are the positions in Variant. Reordering the alternatives without
        // changing the cases would make std::get throw std::bad_variant_access. The return type is
        // deduced once for all branches, so the four handlers must return the same type.
        switch (m_value.index()) {
        case 0: {
            const auto& s = std::get<ShowPhase>(m_value);
            return showPhase(s.seconds, s.currentBlock, s.totalBlocks, s.block);
        }
        case 1: {
            const auto& s = std::get<ComingUp>(m_value);
            return comingUp(s.seconds, s.workoutExercise, s.workout, s.currentNumberExercise, s.totalExercises);
        }
        case 2: {
            const auto& s = std::get<ShowExercise>(m_value);
            return showExercise(s.workoutExercise, s.workout, s.movesToGo, s.currentNumberExercise,
                                s.totalExercises, s.currentBlocName);
        }
        default: {
            const auto& s = std::get<SessionComplete>(m_value);
            return sessionComplete(s.seconds, s.workout, s.totalExercises);
        }
        }
    }

    // Two states are equal when they hold the same alternative and all its fields are equal.
    friend bool operator==(const WorkoutSessionState&, const WorkoutSessionState&) = default;

private:
    Variant m_value;
};

std::string toString(const WorkoutSessionState& state);

} // namespace kelo::workout

// Must be declared before the first use of std::hash for this type, for instance in an unordered
// container.
template <>
struct std::hash<kelo::workout::WorkoutSessionState> {
    std::size_t operator()(const kelo::workout::WorkoutSessionState& state) const noexcept;
};
