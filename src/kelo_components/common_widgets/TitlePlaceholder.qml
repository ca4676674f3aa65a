import QtQuick
import Kelo.Components

// Stands in for a title and its subtitle while they load (under a LoadingShine).
Item {
    implicitWidth: 200 + 32
    implicitHeight: 24 + 8 + 12

    ShineShape {
        x: 16
        width: 200
        height: 24
    }

    ShineShape {
        x: 16
        y: 32
        width: 100
        height: 12
    }
}
