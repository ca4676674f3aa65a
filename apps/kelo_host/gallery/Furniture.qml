import QtQuick
import Kelo.Components

// The layered scaffold with its top row, cards (standard, custom and no shadow), cached
// images, the instructions timeline and the completed mark.
KeloScaffold {
    id: sheet

    component Caption: Text {
        font: Theme.text.labelSmall
        color: Theme.colors.keloGrey
        opacity: 0.8
    }

    width: 390
    height: 844
    backgroundColor: Theme.colors.prescriptionsLight
    heightTop: KeloModule.compact ? 150 : 200
    contentTopPadding: 72

    appBar: Component {
        Item {
            height: 35

            CustomBackButton {
                anchors.left: parent.left
            }

            Row {
                anchors.right: parent.right
                spacing: 12
                RoundedButton { svg: "assets/icon_info.svg"; name: "Info" }
                CustomCloseButton {}
            }
        }
    }

    Column {
        x: 24
        width: parent.width - 48
        spacing: KeloModule.compact ? 12 : 16

        AppBarSpacing {
            height: KeloModule.compact ? 40 : 60
        }

        RoundedContainer {
            width: parent.width
            height: 104
            interactive: true

            Row {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12

                CachedImage {
                    width: 80
                    height: 80
                    imageUrl: Theme.asset("assets/prescriptions_thumbnail.png")
                    layer.enabled: true
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 92 - 32
                    spacing: 4

                    Text {
                        width: parent.width
                        text: "Hip flexor stretch"
                        font: Theme.text.titleLarge
                        color: Theme.colors.keloNavy
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: "3 sets · 30 seconds"
                        font: Theme.text.bodyMedium
                        color: Theme.colors.keloGrey
                    }
                }

                IconStatus {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 24
                }
            }
        }

        Row {
            spacing: 14

            Column {
                spacing: 6
                Caption { text: "CARD SHADOW" }
                RoundedContainer { width: 96; height: 64 }
            }
            Column {
                spacing: 6
                Caption { text: "CUSTOM SHADOW" }
                RoundedContainer {
                    width: 96
                    height: 64
                    boxShadow: ({ color: "#40172957", x: 0, y: 6, blur: 12 })
                }
            }
            Column {
                spacing: 6
                Caption { text: "SMALL RADIUS" }
                RoundedContainer {
                    width: 96
                    height: 64
                    borderRadius: Theme.smallRadius
                    color: Theme.colors.prescriptionsLight
                }
            }
        }

        Caption { text: "CACHED IMAGE · NO ADDRESS" }
        CachedImage {
            width: parent.width
            height: KeloModule.compact ? 90 : 120
            imageUrl: ""
        }

        Caption { text: "INSTRUCTIONS LIST" }
        InstructionsList {
            width: parent.width
            indicatorColor: Theme.colors.prescriptions
            instructions: [
                "Kneel on your right knee with your left foot flat in front of you.",
                "Tuck your pelvis under and shift your weight forward until you feel a stretch.",
                "Hold, breathing slowly, then switch sides."
            ]
        }
    }
}
