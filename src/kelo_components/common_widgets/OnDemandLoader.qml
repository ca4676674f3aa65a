import QtQuick
import Kelo.Components

// A Loader of a module type named by text, for what a screen seldom shows. A type written in
// a file is loaded with that file, even inside a Component never made, and so before the
// file's first screen; named here, its file (and the files it uses) loads when the item is
// first made.
Loader {
    property string typeName

    sourceComponent: active && typeName.length > 0 ? KeloModule.screenComponent(typeName) : null
}
