import QtQuick
import Kelo.Components

// The body of a two-choice dialog: title, text, a filled confirm button and a plain
// cancel button under it.
Column {
    id: root

    signal confirm()
    signal cancel()

    property string title
    property string content
    property string confirmText
    property string cancelText
    property color colorActions: Theme.colors.keloNavy
    property color colorTexts: Theme.colors.keloNavy

    spacing: 0

    KeloText {
        heading: true
        width: root.width
        text: root.title
        font: Theme.text.headlineMedium
        color: root.colorTexts
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Item { width: 1; height: 12 }

    KeloText {
        width: root.width
        text: root.content
        font: Theme.text.bodyLarge
        color: root.colorTexts
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Item { width: 1; height: 16 }

    FilledButton {
        width: root.width
        text: root.confirmText
        backgroundColor: root.colorActions
        onClicked: root.confirm()
    }

    Item { width: 1; height: 4 }

    PlainTextButton {
        width: root.width
        text: root.cancelText
        textColor: root.colorActions
        onClicked: root.cancel()
    }
}
