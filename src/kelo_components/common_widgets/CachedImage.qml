import QtQuick
import Kelo.Components

// An image from the network image cache; without an address it shows EmptyImage and
// asks for nothing.
Item {
    id: root

    property string imageUrl
    property int fit: Image.PreserveAspectCrop
    readonly property int status: picture.item ? picture.item.status : Image.Null

    // The size the picture is decoded at: the size that covers the box (with either fill
    // mode), not the picture's own, so a large photo in a small tile does not hold its
    // full-size pixels. Image fetches its address again for every new sourceSize, and a
    // box passes through a few sizes (and the screen's pixel ratio) while its list lays
    // out, so the size is taken once the box has settled and grows only with the box; a
    // later fetch is answered from the cache.
    property size decodedSize: Qt.size(0, 0)
    readonly property real pixelRatio: Screen.devicePixelRatio

    function settle() {
        const wanted = Qt.size(Math.ceil(width * pixelRatio), Math.ceil(height * pixelRatio))
        if (wanted.width > decodedSize.width || wanted.height > decodedSize.height)
            decodedSize = Qt.size(Math.max(wanted.width, decodedSize.width), Math.max(wanted.height, decodedSize.height))
    }

    implicitWidth: 150
    implicitHeight: 100
    onWidthChanged: Qt.callLater(settle)
    onHeightChanged: Qt.callLater(settle)
    onPixelRatioChanged: Qt.callLater(settle)
    Component.onCompleted: Qt.callLater(settle)

    // Made only without an address: hidden, it would still render its picture and lay out
    // its text for every picture of a list.
    OnDemandLoader {
        anchors.fill: parent
        active: root.imageUrl.length === 0
        typeName: "EmptyImage"
    }

    Loader {
        id: picture

        anchors.fill: parent
        active: root.imageUrl.length > 0 && root.decodedSize.width > 0 && root.decodedSize.height > 0
        sourceComponent: Image {
            source: root.imageUrl
            sourceSize: root.decodedSize
            fillMode: root.fit
            asynchronous: true
            cache: true
            smooth: true
            mipmap: true
            clip: true
        }
    }

    // Made only while the picture loads: a list of pictures would otherwise make twelve
    // animated dots for each of them along with the list, before its first frame.
    OnDemandLoader {
        anchors.centerIn: parent
        active: root.status === Image.Loading
        typeName: "LoadingFadingCircle"
    }

    // Made only for a picture that failed: its mark lays out a text of its own.
    Loader {
        anchors.centerIn: parent
        active: root.status === Image.Error
        sourceComponent: Rectangle {
            width: 28
            height: 28
            radius: 14
            color: Theme.error
            Accessible.role: Accessible.Graphic
            Accessible.name: "Image failed to load"

            // Part of the mark, which names itself.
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
}
