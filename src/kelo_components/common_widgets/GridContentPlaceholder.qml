import QtQuick
import Kelo.Components

// Stands in for a heading over a row of tiles while they load (under a LoadingShine).
Item {
    implicitWidth: 3 * 150 + 2 * 8
    implicitHeight: 12 + 16 + 150 + 24

    ShineShape {
        width: 180
        height: 12
    }

    Row {
        y: 12 + 16
        spacing: 8

        Repeater {
            model: 3

            ShineShape {
                width: 150
                height: 150
                radius: 20
            }
        }
    }
}
