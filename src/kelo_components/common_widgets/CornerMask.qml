import QtQuick

// Rounds the corners of what lies under it by painting them over in `color`, the colour
// the box stands on: a real mask would need shader effects, which not every renderer has.
//
//     Item {
//         CachedImage { anchors.fill: parent; ... }
//         CornerMask { anchors.fill: parent; radius: 10; color: card.color }
//     }
//
// The corners are the inside of a ring whose hole is the rounded box, with the part beyond
// the box clipped away. A Shape drew the same corners, but the software renderer lets a
// Shape in a scrolled list paint outside the list's clip, over the page's header.
Item {
    id: root

    property real radius: Theme.mediumRadius
    property color color: "white"

    clip: true

    Rectangle {
        // Wide enough to reach the box's corner from the arc: at least (√2 − 1) radius.
        readonly property real band: Math.ceil(root.radius / 2) + 1

        x: -band
        y: -band
        width: root.width + 2 * band
        height: root.height + 2 * band
        // The hole's radius is the outer one less the border.
        radius: root.radius + band
        color: "transparent"
        border.width: band
        border.color: root.color
        antialiasing: true
    }
}
