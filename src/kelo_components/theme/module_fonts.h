#pragma once

#include <thread>

namespace kelo::components {

// Reads the system's font configuration (fontconfig's files and its list of fonts) on a
// thread of its own, which ends by itself. The first text of the screens sets up the font
// database on the UI thread and would otherwise wait there for it. An empty thread where
// Qt draws text without fontconfig.
std::jthread prepareFontConfiguration();

// Makes the module's own font families (assets/fonts) known by name to every text style.
// Fonts are process-wide: a font already registered is not registered again.
//
// Each face is handed to the font database where it lies in the resources (stored
// uncompressed for this), so no copy of the file is kept on the heap.
void registerModuleFonts();

// Only the face the splash page draws with (Montserrat Regular), so that making the
// screens parses no other: they are registered when the first other screen is made.
void registerStartupFont();

} // namespace kelo::components
