#pragma once

namespace kelo::components {

// Corner radii shared by every screen; all four corners are rounded alike.
inline constexpr double kSmallBorderRadiusCircular = 10;
inline constexpr double kMediumBorderRadiusCircular = 20;
inline constexpr double kBigBorderRadiusCircular = 50;

} // namespace kelo::components
