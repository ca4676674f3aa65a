import QtQuick
import Kelo.Components

// A clip played from the file cache when it is there; the first showing streams it while
// the cache fills.
Item {
    id: root

    required property string url

    readonly property string status: model.state.status ?? "loading"

    implicitWidth: 300
    implicitHeight: 300

    CachedVideoPlayerModel {
        id: model
        url: root.url
    }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (root.status) {
            case "empty": return empty
            case "ready": return player
            case "error": return failure
            default: return loading
            }
        }
    }

    Component {
        id: player
        KeloVideoPlayer {
            url: root.url
            file: model.state.file ?? null
        }
    }

    Component {
        id: empty
        EmptyVideo {}
    }

    Component {
        id: loading
        VideoLoading {}
    }

    Component {
        id: failure
        Item {
            KeloText {
                anchors.centerIn: parent
                width: parent.width - 32
                text: "Oops, something unexpected happened"
                font: Theme.text.bodyMedium
                color: Theme.textColor
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
    }
}
