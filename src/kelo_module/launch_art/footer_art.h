#pragma once

// What the footer pictures of the launch screen and the screen that draws them agree on.
namespace kelo::shell::launch_art {

inline constexpr const char* kText = "Powered by";
// The footer's row: the text, a gap, the logo at this height.
inline constexpr double kRowHeight = 16;
inline constexpr double kGap = 4;
inline constexpr const char* kTextWidthKey = "kelo-text-width";

} // namespace kelo::shell::launch_art
