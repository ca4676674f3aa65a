import QtQuick
import Kelo.Components

// Stands in for a list row with a thumbnail while it loads (under a LoadingShine).
Item {
    implicitWidth: 80 + 12 + 200
    implicitHeight: 108 + 12

    ShineShape {
        id: thumbnail

        y: (108 - height) / 2
        width: 80
        height: 80
        radius: 10
    }

    Column {
        x: thumbnail.width + 12
        y: (108 - height) / 2
        spacing: 8

        ShineShape {
            width: 100
            height: 15
        }

        ShineShape {
            width: 200
            height: 10
        }
    }
}
