import QtQuick
import Kelo.Components

// Generates the workout (for at least two seconds) and then gives its place to the
// overview. A failure shows one fixed text, whatever went wrong, and "GO BACK".
Item {
    id: root

    SessionLoadingPageModel { id: viewModel }

    Loader {
        anchors.fill: parent
        sourceComponent: {
            switch (viewModel.state.phase) {
            case "data": return done
            case "error": return failure
            default: return loading
            }
        }
    }

    Component {
        id: loading
        LoadingWidget {
            showDescriptionTexts: true
        }
    }

    Component {
        id: failure

        // White like the loading view it replaces.
        Rectangle {
            color: "white"

            Column {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -30
                width: parent.width - 64
                spacing: 40

                KeloText {
                    heading: true
                    width: parent.width
                    text: "Workout not found with attributes selected"
                    font: Theme.text.headlineSmall
                    color: Theme.colors.keloNavy
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                FilledButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width)
                    text: "GO BACK"
                    backgroundColor: Theme.colorOr(Theme.colors.ctaButtonActivated, Theme.colors.session)
                    onClicked: viewModel.closePage()
                }
            }

            PoweredByBottom {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
            }
        }
    }

    Component {
        id: done
        Rectangle { color: "white" }
    }
}
