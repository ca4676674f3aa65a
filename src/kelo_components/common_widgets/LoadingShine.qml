import QtQuick

// The loading shine over placeholders: a highlight moving across from grey 300 to grey
// 100. Placeholders draw their shapes as ShineShape, which take their colours from the
// nearest LoadingShine around them (and are plain white without one).
//
//     LoadingShine { width: parent.width; height: 200; Column { TitlePlaceholder {} ... } }
Item {
    id: root

    default property alias content: shapes.data
    property color baseColor: "#E0E0E0"
    property color highlightColor: "#F5F5F5"
    property int period: 1500
    property real progress: 0
    // Half the width of the highlight.
    readonly property real band: Math.max(90, width * 0.3)
    // Where the highlight's centre is, in this item's coordinates.
    readonly property real center: -band + progress * (width + 2 * band)
    readonly property bool isLoadingShine: true

    implicitWidth: shapes.childrenRect.width
    implicitHeight: shapes.childrenRect.height
    Accessible.role: Accessible.Animation
    Accessible.name: "Loading"

    NumberAnimation on progress {
        from: 0
        to: 1
        duration: root.period
        loops: Animation.Infinite
        running: root.visible
    }

    // The colour at a horizontal position of this item.
    function colorAt(x) {
        const distance = Math.abs(x - center)
        if (distance >= band)
            return baseColor
        const t = distance / band
        return Qt.rgba(highlightColor.r + (baseColor.r - highlightColor.r) * t,
                       highlightColor.g + (baseColor.g - highlightColor.g) * t,
                       highlightColor.b + (baseColor.b - highlightColor.b) * t, 1)
    }

    Item {
        id: shapes
        anchors.fill: parent
    }
}
