import QtQuick

// Every text the module shows. It is read out by screen readers as what it shows, in the
// order of the screen, as a heading where it titles a screen, a dialog or a section, so
// that a listener can tell where they are and jump between the parts:
//
//     KeloText { text: "Assessments"; heading: true; font: Theme.text.headlineLarge }
//
// A text that shows rich text names itself in plain words (`Accessible.name`).
Text {
    property bool heading: false

    Accessible.role: heading ? Accessible.Heading : Accessible.StaticText
    Accessible.name: text
    // Nothing is read for an empty or hidden text.
    Accessible.ignored: !visible || text.length === 0
}
