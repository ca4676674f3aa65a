import QtQuick
import Kelo.Components

// An image from the network image cache; without an address it shows EmptyImage and
// asks for nothing.
Item {
    id: root

    property string imageUrl
    property int fit: Image.PreserveAspectCrop
    readonly property int status: picture.item ? picture.item.status : Image.Null

    implicitWidth: 150
    implicitHeight: 100

    EmptyImage {
        anchors.fill: parent
        visible: root.imageUrl.length === 0
    }

    Loader {
        id: picture

        anchors.fill: parent
        active: root.imageUrl.length > 0
        sourceComponent: Image {
            source: root.imageUrl
            // Decoded at the size that covers the box (with either fill mode), not at the
            // picture's own: a large photo in a small tile would hold its full-size pixels.
            sourceSize: Qt.size(Math.ceil(root.width * Screen.devicePixelRatio),
                                Math.ceil(root.height * Screen.devicePixelRatio))
            fillMode: root.fit
            asynchronous: true
            cache: true
            smooth: true
            mipmap: true
            clip: true
        }
    }

    LoadingFadingCircle {
        anchors.centerIn: parent
        visible: root.status === Image.Loading
    }

    Rectangle {
        anchors.centerIn: parent
        visible: root.status === Image.Error
        width: 28
        height: 28
        radius: 14
        color: Theme.error
        Accessible.role: Accessible.Graphic
        Accessible.name: "Image failed to load"

        Text {
            anchors.centerIn: parent
            text: "!"
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }
    }
}
