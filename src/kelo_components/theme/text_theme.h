#pragma once

#include "kelo_components/persistence/module_keys.h"
#include "reactive/reactive.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kelo::components {

// The family is a plain family name ("Montserrat"): the view layer finds the module's own
// fonts by family name.
struct TextStyle {
    std::string family;
    std::optional<double> size; // empty: the view's default size
    int weight = 400;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

std::string toString(const TextStyle& style);

struct TextTheme {
    TextStyle displayLarge{"Montserrat", 56, 700};
    TextStyle displayMedium{"Montserrat", 45, 700};
    TextStyle displaySmall{"Montserrat", 20, 600};
    TextStyle headlineLarge{"Montserrat", 26, 700};
    TextStyle headlineMedium{"Montserrat", 24, 700};
    TextStyle headlineSmall{"Montserrat", 16, 700};
    TextStyle titleLarge{"Montserrat", 16, 700};
    TextStyle titleMedium{"Montserrat", 14, 600};
    TextStyle titleSmall{"Montserrat", 14, 700};
    TextStyle bodyLarge{"Montserrat", 15, 400};
    TextStyle bodyMedium{"Montserrat", 12, 400};
    TextStyle bodySmall{"Montserrat", 11, 400};
    TextStyle labelLarge{"Montserrat", 16, 500};
    TextStyle labelMedium{"Montserrat", 16, 500};
    TextStyle labelSmall{"Montserrat", 10, 700};

    friend bool operator==(const TextTheme&, const TextTheme&) = default;
};

std::string toString(const TextTheme& theme);

// One host entry {"font", "weight", "size"}. The entry stands alone: what it leaves out
// is not taken from the style it replaces. A weight other than 100, 200, ..., 900 (or
// not an integer at all) reads as 400; a size that is not an integer leaves the style
// without a size; a "font" that is not text leaves the family empty.
TextStyle getTextStyle(const nlohmann::json& entry);

// A key of the host's "text_styles" object and the style it stands for when absent.
struct HostTextStyleKey {
    std::string key;
    TextStyle defaultStyle;
};

// Every key of "text_styles" that the theme reads: for the host's documentation.
std::vector<HostTextStyleKey> hostTextStyleKeys();

// Built from the host's "text_styles" object (the module keys' textTheme). Every style
// takes the module keys' fontFamily whatever its entry says, so one family runs through
// all screens.
class TextThemeNotifier : public kelo::reactive::Notifier<TextTheme> {
public:
    TextTheme build(kelo::reactive::Ref& ref) override;
};

inline const kelo::reactive::NotifierProvider<TextThemeNotifier>
    textThemeNotifierProvider({.name = "textThemeNotifierProvider"});

} // namespace kelo::components
