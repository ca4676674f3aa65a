#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelo::components {

// 32-bit ARGB: alpha in the top byte, then red, green, blue.
struct Color {
    std::uint32_t value = 0;

    constexpr int alpha() const { return static_cast<int>((value >> 24) & 0xFFu); }
    constexpr int red() const { return static_cast<int>((value >> 16) & 0xFFu); }
    constexpr int green() const { return static_cast<int>((value >> 8) & 0xFFu); }
    constexpr int blue() const { return static_cast<int>(value & 0xFFu); }

    friend bool operator==(Color, Color) = default;
};

// "Color(0xff3e66b9)"
std::string toString(Color color);

// A colour with its ten shades, lighter below 500 and darker above. The shades follow
// from the main colour alone, so equal main colours make equal swatches.
class MaterialColor {
public:
    static constexpr std::array<int, 10> shadeKeys{50, 100, 200, 300, 400, 500, 600, 700, 800, 900};

    explicit MaterialColor(Color color);

    Color value() const { return value_; }
    // Throws std::out_of_range for a key not in shadeKeys.
    Color shade(int key) const;

    friend bool operator==(const MaterialColor&, const MaterialColor&) = default;

private:
    Color value_;
    std::array<Color, 10> shades_;
};

// "MaterialColor(value: Color(0xff3e66b9))"
std::string toString(const MaterialColor& color);

// "#3E66B9" and "3E66B9" give 0xFF3E66B9. Six or seven characters get full opacity in
// front; the first "#" is dropped wherever it stands. Throws std::invalid_argument when
// what is left is not hexadecimal digits.
Color hexColorFromHex(std::string_view text);

MaterialColor toMaterialColor(Color color);

} // namespace kelo::components
