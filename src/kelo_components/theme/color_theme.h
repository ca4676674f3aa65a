#pragma once

#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/theme/color.h"
#include "reactive/reactive.h"

#include <optional>
#include <string>
#include <vector>

namespace kelo::components {

// The host's brand colours. Colours with a default are always set; the optional ones are
// empty unless the host sent them, and each screen then picks its own fallback.
struct ColorTheme {
    MaterialColor keloBeige = toMaterialColor(Color{0xFFF9F7F4});
    MaterialColor keloNavy = toMaterialColor(Color{0xFF172957});
    MaterialColor keloBlack = toMaterialColor(Color{0xFF4F4F4F});
    MaterialColor keloGrey = toMaterialColor(Color{0xFF4F4F4F});
    MaterialColor prescriptions = toMaterialColor(Color{0xFF38BFA7});
    MaterialColor prescriptionsLight = toMaterialColor(Color{0xFFEAF9F6});
    MaterialColor assessments = toMaterialColor(Color{0xFF3E66B9});
    MaterialColor assessmentsLight = toMaterialColor(Color{0xFFE7EBF4});
    MaterialColor session = toMaterialColor(Color{0xFFF58E65});
    MaterialColor sessionLight = toMaterialColor(Color{0xFFFEF3EF});
    MaterialColor iconsColor = toMaterialColor(Color{0xFF172957});
    bool hideDropShadow = false;
    bool showAssessmentPreviewCloseIcon = false;
    MaterialColor dashboard = toMaterialColor(Color{0xFFF1EBE3});
    MaterialColor dashboardLight = toMaterialColor(Color{0xFFF5F1EB});
    MaterialColor healthScore = toMaterialColor(Color{0xFF172957});
    MaterialColor healthScoreLight = toMaterialColor(Color{0xFFE7E9EE});
    MaterialColor successState = toMaterialColor(Color{0xFF43BE4D});
    std::optional<MaterialColor> healthScoreBackground;
    std::optional<MaterialColor> prescriptionsBackground;
    std::optional<MaterialColor> dashboardBackground;
    std::optional<MaterialColor> dashboardItemsBackground;
    std::optional<MaterialColor> dashboardIconsColor;
    std::optional<MaterialColor> sliderInputColor;
    std::optional<MaterialColor> sliderInputBackgroundColor;
    std::optional<MaterialColor> sliderInputIconColor;
    std::optional<double> ctaButtonRadius; // empty: buttons use kBigBorderRadiusCircular
    std::optional<MaterialColor> ctaButtonDeactivated;
    std::optional<MaterialColor> ctaButtonActivated;
    std::optional<MaterialColor> assessmentsItemsBackground;
    std::optional<MaterialColor> assessmentsBackground;
    std::optional<MaterialColor> assessmentInputButtonActivated;
    std::optional<MaterialColor> assessmentInputButtonDeactivated;
    std::optional<MaterialColor> assessmentInputDropdownActivated;
    std::optional<MaterialColor> assessmentInputDropdownDeactivated;
    std::optional<MaterialColor> assessmentCompleteBackground;
    std::optional<MaterialColor> assessmentLabelMedium;
    std::optional<MaterialColor> sessionsBackground;
    std::optional<MaterialColor> sessionsItemsBackground;
    std::optional<MaterialColor> sessionPreviewInfoBoxBackground;
    std::optional<MaterialColor> sessionWorkoutBackground;
    std::optional<MaterialColor> sessionWorkoutCountdown;

    friend bool operator==(const ColorTheme&, const ColorTheme&) = default;
};

std::string toString(const ColorTheme& theme);

// A key of the host's "colors" object and the kind of value it sets.
struct HostThemeKey {
    std::string key;
    std::string kind;
};

// Every key of "colors" that the theme reads: for the host's documentation.
std::vector<HostThemeKey> hostColorKeys();

// Built from the host's "colors" object (the module keys' colorTheme). A value the
// theme cannot use (a colour that is not hexadecimal text, a flag that is not a boolean,
// a radius that is not a number) costs only its own field, which keeps its default: a
// host typo must not take the module down.
class ColorThemeNotifier : public kelo::reactive::Notifier<ColorTheme> {
public:
    ColorTheme build(kelo::reactive::Ref& ref) override;
};

inline const kelo::reactive::NotifierProvider<ColorThemeNotifier>
    colorThemeNotifierProvider({.name = "colorThemeNotifierProvider"});

} // namespace kelo::components
