import QtQuick

// The height a scaffold's top row takes, kept free at the top of the content.
// One unit wide: positioners skip items without width.
Item {
    implicitWidth: 1
    implicitHeight: 91
}
