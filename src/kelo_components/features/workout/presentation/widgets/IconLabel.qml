import QtQuick
import Kelo.Components

// An icon in the theme's icon colour followed by a label, which wraps beside it.
Item {
    id: root

    property string asset
    property string label
    property real iconSize: 24
    property bool useTextStyleBodyLarge: false

    implicitWidth: iconSize + 8 + text.implicitWidth
    implicitHeight: Math.max(iconSize, text.implicitHeight)

    Image {
        id: icon

        y: Math.max(0, (Math.min(text.lineHeightPx, root.height) - root.iconSize) / 2)
        width: root.iconSize
        height: root.iconSize
        source: root.asset.length > 0 ? Theme.tinted(Theme.colors.iconsColor, root.asset) : ""
        sourceSize: Qt.size(root.iconSize * 3, root.iconSize * 3)
        fillMode: Image.PreserveAspectFit
    }

    KeloText {
        id: text

        // The icon lines up with the first line of a label that wraps.
        readonly property real lineHeightPx: Math.max(root.iconSize, fontInfo.height)

        x: root.iconSize + 8
        width: Math.max(0, root.width - x)
        anchors.verticalCenter: lineCount > 1 ? undefined : parent.verticalCenter
        text: root.label
        font: root.useTextStyleBodyLarge ? Theme.text.bodyLarge : Theme.text.bodyMedium
        color: Theme.textColor
        wrapMode: Text.WordWrap

        FontMetrics {
            id: fontInfo
            font: text.font
        }
    }
}
