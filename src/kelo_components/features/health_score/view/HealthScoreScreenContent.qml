import QtQuick
import Kelo.Components

// The score ring and the body-segment flags. Collapsed: heading, large card, the short
// list. Expanded: no heading, a smaller card, every flag. The two layouts morph into each
// other over `animationDuration`.
StackScaffold {
    id: root

    signal toggleSeeAll()

    // The page model's state: {score, progress, seeAll, canExpand, toggleText, toggleIcon,
    // rows: [{label, color, beige}]}.
    property var healthScoreState: ({})
    readonly property bool seeAll: healthScoreState.seeAll ?? false
    readonly property int animationDuration: 500

    backgroundColor: Theme.colors.healthScoreLight
    foregroundColor: Theme.colors.healthScoreBackground

    Flickable {
        id: scroller

        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 32
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true

        Column {
            id: column

            x: 24
            width: scroller.width - 48

            // 1. The heading, folded away while expanded.
            Item {
                id: heading

                width: parent.width
                height: root.seeAll ? 0 : headingContent.implicitHeight + 16
                opacity: root.seeAll ? 0 : 1
                visible: height > 0
                clip: true
                Behavior on height { NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutCubic } }
                Behavior on opacity { NumberAnimation { duration: root.animationDuration } }

                Column {
                    id: headingContent

                    width: parent.width
                    spacing: 4

                    Image {
                        anchors.horizontalCenter: parent.horizontalCenter
                        source: Theme.asset("assets/kelo_logo_small.png")
                        height: 16
                        width: implicitHeight > 0 ? implicitWidth * height / implicitHeight : 0
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                        mipmap: true
                    }

                    KeloText {
                        heading: true
                        width: parent.width
                        text: "Health Score"
                        font: Theme.text.headlineLarge
                        color: Theme.colors.keloNavy
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }

            // 2. The score card.
            Item {
                width: parent.width
                height: card.height

                RoundedContainer {
                    id: card

                    anchors.horizontalCenter: parent.horizontalCenter
                    width: root.seeAll ? 200 : 275
                    height: root.seeAll ? 180 : 235
                    Behavior on width { NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutCubic } }
                    Behavior on height { NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutCubic } }

                    HealthScoreRing {
                        id: ring

                        anchors.centerIn: parent
                        width: root.seeAll ? 130 : 180
                        height: width
                        strokeWidth: root.seeAll ? 24 : 36
                        progress: root.healthScoreState.progress ?? 0
                        duration: root.animationDuration
                        Behavior on width { NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutCubic } }
                        Behavior on strokeWidth { NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutCubic } }

                        KeloText {
                            anchors.centerIn: parent
                            text: root.healthScoreState.score ?? ""
                            font.family: Theme.text.displayLarge.family
                            font.weight: Theme.text.displayLarge.weight
                            font.pixelSize: root.seeAll ? Theme.text.displayMedium.pixelSize * 0.8
                                                        : Theme.text.displayLarge.pixelSize * 0.8
                            color: Theme.colors.keloNavy
                            Behavior on font.pixelSize { NumberAnimation { duration: root.animationDuration } }
                        }
                    }

                    KeloText {
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 12
                        text: "/100"
                        font: Theme.text.titleMedium
                        color: Theme.colors.keloGrey
                    }
                }
            }

            // 3. A gap, only while collapsed.
            Item {
                width: 1
                height: root.seeAll ? 0 : 32
                Behavior on height { NumberAnimation { duration: root.animationDuration; easing.type: Easing.InOutCubic } }
            }

            // 4. The list's heading and the expand control.
            Item {
                width: parent.width
                height: 48

                KeloText {
                    heading: true
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Body Segments"
                    font: Theme.text.headlineSmall
                    color: Theme.colors.keloNavy
                }

                ButtonBase {
                    id: toggle

                    visible: root.healthScoreState.canExpand ?? false
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    height: 40
                    leftPadding: 12
                    rightPadding: 8
                    text: root.healthScoreState.toggleText ?? ""

                    contentItem: Row {
                        spacing: 4

                        KeloText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: toggle.text
                            font: Theme.text.labelLarge
                            color: Theme.colors.keloNavy
                        }

                        Image {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            source: Theme.tinted(Theme.colors.iconsColor, root.healthScoreState.toggleIcon ?? "assets/icon_arrow_down.svg")
                            sourceSize: Qt.size(60, 60)
                            fillMode: Image.PreserveAspectFit
                            smooth: true
                        }
                    }

                    background: Rectangle {
                        radius: height / 2
                        color: Theme.colors.keloNavy
                        opacity: toggle.down ? 0.1 : 0
                        Behavior on opacity { NumberAnimation { duration: 120 } }
                    }

                    onClicked: root.toggleSeeAll()
                }
            }

            Item { width: 1; height: 8 }

            // 5. The flags; the page scrolls, not the list.
            Column {
                width: parent.width
                spacing: 0

                Repeater {
                    model: root.healthScoreState.rows ?? []

                    delegate: BodyFlagRow {
                        required property var modelData

                        width: parent ? parent.width : 0
                        label: modelData.label
                        flagColor: modelData.color
                        status: modelData.status
                        beige: modelData.beige
                    }
                }
            }
        }
    }
}
