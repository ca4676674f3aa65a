import QtQuick
import Kelo.Components

// Shown when one assessment was submitted: "All Done" when the host opened the module on
// it, otherwise the next assessment of its category (when there is one) and the way back
// to the list.
Rectangle {
    id: root

    required property var assessment

    readonly property var shown: model.state

    color: Theme.colorOr(Theme.colors.assessmentCompleteBackground, Theme.colors.assessmentsLight)

    AssessmentCompleteDialogModel {
        id: model
        assessment: root.assessment
    }

    CompletionLayout {
        anchors.fill: parent
        title: root.shown.title ?? ""
        titleColor: Theme.colorOr(Theme.colors.assessmentLabelMedium, Theme.colors.assessments)

        picture: Component {
            Item {
                Image {
                    anchors.fill: parent
                    visible: !(root.shown.hasVideo ?? false)
                    source: Theme.asset("assets/assessments_thumbnail.png")
                    fillMode: Image.PreserveAspectCrop
                }
                Loader {
                    anchors.fill: parent
                    active: root.shown.hasVideo ?? false
                    sourceComponent: CachedVideoPlayer {
                        url: root.shown.videoUrl ?? ""
                    }
                }
            }
        }

        actions: Component {
            Column {
                spacing: 8

                FilledButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.shown.allDone ?? false
                    text: "All Done"
                    onClicked: model.allDone()
                }

                NextAssessmentButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !(root.shown.allDone ?? false)
                    assessmentId: root.shown.nextAssessmentId ?? -1
                    onPressed: model.continueToNext()
                }

                PlainTextButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Theme.buttons.width
                    visible: !(root.shown.allDone ?? false)
                    text: "See All Assessments"
                    textColor: Theme.colors.assessments
                    onClicked: model.seeAll()
                }
            }
        }
    }
}
