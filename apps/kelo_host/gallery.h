#pragma once

#include <QString>

namespace kelo::host {

// Renders every gallery sheet (apps/kelo_host/gallery/*.qml, built in) into `directory`
// as <Sheet>.png, <Sheet>-custom-theme.png (a host theme of its own colours, shadows
// hidden) and <Sheet>-compact.png (a short phone). Needs a QGuiApplication. Returns the
// process exit code.
int renderGallery(const QString& directory);

} // namespace kelo::host
