import QtQuick

// The look of an ExpandedTile. An inset is one number for all four sides, or an object
// with any of left, top, right, bottom (missing sides are 0), or horizontal and vertical.
QtObject {
    property color headerColor: "white"
    property var headerPadding: ({ horizontal: 16, vertical: 12 })
    property var titlePadding: 0
    property color contentBackgroundColor: "white"
    property var contentPadding: 16

    // One side ("left", "top", "right" or "bottom") of an inset.
    function side(inset, name) {
        if (typeof inset === "number")
            return inset
        if (!inset)
            return 0
        if (inset[name] !== undefined)
            return inset[name]
        const axis = name === "left" || name === "right" ? inset.horizontal : inset.vertical
        return axis ?? 0
    }
}
