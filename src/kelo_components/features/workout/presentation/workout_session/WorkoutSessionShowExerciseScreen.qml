import QtQuick
import Kelo.Components

// Looks the exercise's clip up in the file cache, then plays the exercise: from the local
// copy on a hit, streamed while the cache fills on a miss. A blank page meanwhile.
Rectangle {
    id: root

    required property string videoUrl

    color: "white"

    CachedVideoPlayerModel {
        id: lookup
        url: root.videoUrl
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (lookup.state.status) {
            case "ready":
            case "empty": return content
            case "error": return failure
            default: return null
            }
        }
    }

    Component {
        id: content
        WorkoutSessionShowExerciseScreenContent {
            file: lookup.state.file ?? null
        }
    }

    Component {
        id: failure
        ErrorScreen {}
    }
}
