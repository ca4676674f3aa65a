#pragma once

namespace kelo::components {

// Makes the module's own font families (assets/fonts) known by name to every text style.
// Fonts are process-wide: later calls do nothing.
void registerModuleFonts();

} // namespace kelo::components
