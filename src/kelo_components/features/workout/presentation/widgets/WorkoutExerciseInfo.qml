import QtQuick
import Kelo.Components

// The body of an exercise's info dialog: its name above its looping clip.
Column {
    id: root

    property string title
    property string videoUrl

    spacing: 16

    KeloText {
        heading: true
        width: root.width
        text: root.title
        font: Theme.text.headlineSmall
        color: Theme.colors.keloNavy
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    CachedVideoPlayerWidget {
        width: root.width
        height: 300
        url: root.videoUrl
    }
}
