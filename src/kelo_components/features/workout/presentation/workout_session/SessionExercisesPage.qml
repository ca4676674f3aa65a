import QtQuick
import Kelo.Components

// The workout being played: the screen the session controller's state names. Each state
// brings a screen of its own; the old one goes first, with its timers and players.
Item {
    id: root

    SessionExercisesPageModel {
        id: model
        onStateChanged: root.showCurrent()
    }

    Component.onCompleted: showCurrent()

    // Reads the model's state itself: a binding on it may not have caught up yet when
    // the state's change signal arrives.
    function showCurrent() {
        const shown = model.state
        const next = shown.phase === "error" ? failure : screens[shown.screen] ?? null
        if (next === screen.sourceComponent && screen.generation === shown.generation)
            return
        screen.sourceComponent = null
        screen.generation = shown.generation ?? -1
        screen.videoUrl = shown.videoUrl ?? ""
        screen.sourceComponent = next
    }

    readonly property var screens: ({
        phase: phaseScreen,
        comingUp: comingUpScreen,
        exercise: exerciseScreen,
        complete: completeScreen
    })

    Loader {
        id: screen
        property int generation: -1
        // Set with each new screen, never bound: a screen's inputs stay as they were when
        // it opened, while the next state is on its way.
        property string videoUrl
        anchors.fill: parent
    }

    Component {
        id: phaseScreen
        WorkoutSessionShowPhaseScreen {}
    }
    Component {
        id: comingUpScreen
        WorkoutSessionComingUpScreen {}
    }
    Component {
        id: exerciseScreen
        WorkoutSessionShowExerciseScreen {
            videoUrl: screen.videoUrl
        }
    }
    Component {
        id: completeScreen
        WorkoutSessionCompleteScreen {}
    }
    Component {
        id: failure
        ErrorScreen {}
    }
}
