import QtQuick
import Kelo.Components

// One of the module's standard shadows (black, no spread). Put it before the box that
// casts it, filling that box:
//
//     StandardShadow { anchors.fill: card; kind: StandardShadow.Card; cornerRadius: card.radius }
//
// It draws nothing while the host hides shadows, unless `forced` (a shadow a caller asked
// for explicitly).
Item {
    id: root

    enum Kind { Button, Card, Mark, Dot }

    property int kind: StandardShadow.Card
    property real cornerRadius: 0
    property color color: kind === StandardShadow.Button ? "#14000000" : "#29000000"
    property real offsetX: kind === StandardShadow.Card ? 2 : 0
    property real offsetY: kind === StandardShadow.Dot ? 2 : 3
    property real blur: kind === StandardShadow.Dot ? 4 : 6
    property bool forced: false
    // The box that casts it is opaque: what it covers of the shadow is left undrawn.
    property bool opaqueBox: false

    visible: forced || !Theme.colors.hideDropShadow

    BoxShadow {
        // Past three standard deviations nothing shows.
        readonly property real pad: Math.ceil((root.blur * 0.57735 + 0.5) * 3)

        x: root.offsetX - pad
        y: root.offsetY - pad
        width: root.width + 2 * pad
        height: root.height + 2 * pad
        inset: pad
        // The box, less its rounded corners: inside a corner of radius r, what lies
        // r (1 - 1/sqrt 2) in from both edges, and a pixel more that the box's edge blends.
        readonly property real cornerCut: root.cornerRadius * (1 - Math.SQRT1_2) + 1
        covered: root.opaqueBox
                 ? Qt.rect(pad - root.offsetX + cornerCut, pad - root.offsetY + cornerCut,
                           Math.max(0, root.width - 2 * cornerCut), Math.max(0, root.height - 2 * cornerCut))
                 : Qt.rect(0, 0, 0, 0)
        cornerRadius: root.cornerRadius
        blur: root.blur
        color: root.color
    }
}
