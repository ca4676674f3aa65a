#pragma once

namespace kelo::components {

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
