/*
 * Parses hexadecimal colour text and derives a ten-shade swatch from a single colour. Text goes
 * through hexColorFromHex() to a Color, and MaterialColor's constructor then mixes the shades from
 * it once, so later lookups merely index an array.
 */
#include "kelo_components/theme/color.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace kelo::components {

namespace {

// 0.05 for shade 50, then 0.1 * i: the product, not a literal such as 0.3, because the
// last bit of it decides which way a few components round.
std::array<double, 10> shadeStrengths() {
    std::array<double, 10> strengths{};
    strengths[0] = 0.05;
    for (int i = 1; i <= 9; ++i)
        strengths[static_cast<std::size_t>(i)] = 0.1 * i;
    return strengths;
}

// Moves a component towards 255 for a positive ds and towards 0 for a negative one, by that share
// of the distance left. For 62, ds 0.45 gives 62 + round(193 * 0.45) = 149, and ds -0.4 gives 62 -
// 25 = 37. With ds between -1 and 1 the result stays within 0 to 255.
int tint(int component, double ds) {
    const double towards = ds < 0 ? component : 255 - component;
    return component + static_cast<int>(std::round(towards * ds));
}

Color shadeOf(Color color, double strength) {
    // Strength 0.5 (shade 500) gives ds 0 and so the main colour's own red, green and blue. Its
    // alpha is not carried over: shades are opaque.
    const double ds = 0.5 - strength;
    const auto r = static_cast<std::uint32_t>(tint(color.red(), ds));
    const auto g = static_cast<std::uint32_t>(tint(color.green(), ds));
    const auto b = static_cast<std::uint32_t>(tint(color.blue(), ds));
    return Color{0xFF000000u | r << 16 | g << 8 | b};
}

std::string hexDigits(std::uint32_t value) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", value);
    return buffer;
}

} // namespace

std::string toString(Color color) {
    return "Color(0x" + hexDigits(color.value) + ")";
}

MaterialColor::MaterialColor(Color color)
    : value_(color) {
    const auto strengths = shadeStrengths();
    for (std::size_t i = 0; i < strengths.size(); ++i)
        shades_[i] = shadeOf(color, strengths[i]);
}

Color MaterialColor::shade(int key) const {
    const auto* found = std::find(shadeKeys.begin(), shadeKeys.end(), key);
    if (found == shadeKeys.end())
        throw std::out_of_range("no shade " + std::to_string(key) + " in a swatch");
    // shades_ is filled in the order of shadeKeys, so the key's position is also the index of its
    // shade.
    return shades_[static_cast<std::size_t>(found - shadeKeys.begin())];
}

std::string toString(const MaterialColor& color) {
    return "MaterialColor(value: " + toString(color.value()) + ")";
}

Color hexColorFromHex(std::string_view text) {
    std::string digits;
    // The length is taken with the "#" still in place: "#3E66B9" becomes "ff#3E66B9" and then
    // "ff3E66B9". Eight digits keep the alpha they bring.
    if (text.size() == 6 || text.size() == 7)
        digits = "ff";
    digits += text;
    if (const auto hash = digits.find('#'); hash != std::string::npos)
        digits.erase(hash, 1);

    // Anything but digits (a sign, blanks, a second "#") leaves `end` short of the text.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error == std::errc() && end == digits.data() + digits.size())
        return Color{static_cast<std::uint32_t>(value & 0xFFFFFFFFu)};
    throw std::invalid_argument("not a hexadecimal colour: \"" + std::string(text) + "\"");
}

MaterialColor toMaterialColor(Color color) {
    return MaterialColor(color);
}

} // namespace kelo::components
