import QtQuick

// One panel of a KeloExpansionPanelList. Panels with the same value open and close
// together. The header component may declare `property bool isExpanded`; the list keeps
// it set to the panel's state.
QtObject {
    required property int value
    property Component headerBuilder
    property Component body
    property bool canTapOnHeader: false
    property color backgroundColor: "white"
    property real elevation: 2
}
