import QtQuick

// One shape of a loading placeholder. Under a LoadingShine it shows the part of the
// moving highlight that passes over it; elsewhere it is white. The gradient is computed
// rather than masked, so it needs no shader support.
Rectangle {
    id: root

    property Item shine: null
    // Where this shape starts, in the shine's coordinates; re-read as the highlight moves.
    readonly property real startX: shine ? (shine.progress, mapToItem(shine, 0, 0).x) : 0

    function stop(fraction) {
        return Math.max(0, Math.min(1, fraction))
    }
    function shineX(fraction) {
        return startX + fraction * width
    }
    function fractionOf(x) {
        return width > 0 ? (x - startX) / width : 0
    }

    color: "white"
    gradient: shine ? shineGradient : null

    // The highlight's leading edge, centre and trailing edge, as fractions of this shape.
    readonly property real lead: stop(fractionOf(shine ? shine.center - shine.band : 0))
    readonly property real middle: stop(fractionOf(shine ? shine.center : 0))
    readonly property real trail: stop(fractionOf(shine ? shine.center + shine.band : 0))

    Gradient {
        id: shineGradient

        orientation: Gradient.Horizontal

        GradientStop { position: 0; color: root.shine ? root.shine.colorAt(root.shineX(0)) : "white" }
        GradientStop { position: root.lead; color: root.shine ? root.shine.colorAt(root.shineX(root.lead)) : "white" }
        GradientStop { position: root.middle; color: root.shine ? root.shine.colorAt(root.shineX(root.middle)) : "white" }
        GradientStop { position: root.trail; color: root.shine ? root.shine.colorAt(root.shineX(root.trail)) : "white" }
        GradientStop { position: 1; color: root.shine ? root.shine.colorAt(root.shineX(1)) : "white" }
    }

    Component.onCompleted: {
        for (let item = parent; item; item = item.parent) {
            if (item.isLoadingShine === true) {
                shine = item
                return
            }
        }
    }
}
