import QtQuick
import Kelo.Components

// Shown when a whole series was submitted; leads back to the list.
Rectangle {
    id: root

    // The series entry: {id, name, thumbnailUrl}.
    required property var assessmentInfo

    color: Theme.colorOr(Theme.colors.assessmentCompleteBackground, Theme.colors.assessmentsLight)

    AssessmentSeriesCompleteDialogModel {
        id: model
        assessmentInfo: root.assessmentInfo
    }

    CompletionLayout {
        anchors.fill: parent
        title: model.state.title ?? ""
        titleColor: Theme.colorOr(Theme.colors.assessmentLabelMedium, Theme.colors.assessments)

        picture: Component {
            Item {
                CachedImage {
                    anchors.centerIn: parent
                    width: 55
                    height: 55
                    imageUrl: model.state.thumbnailUrl ?? ""
                    fit: Image.PreserveAspectFit
                }
            }
        }

        actions: Component {
            PlainTextButton {
                width: Theme.buttons.width
                text: "See All Assessments"
                textColor: Theme.colors.assessments
                onClicked: model.seeAll()
            }
        }
    }
}
