/*
 * Turns the host's loosely typed JSON colours into a ColorTheme. Tables pair each JSON key with a
 * pointer to the member it fills, and one loop per table reads the value through a helper that
 * checks its type. The same tables produce the list of supported keys, so reading and listing stay
 * in step. The notifier runs this conversion again when the colour part of the module keys
 * changes.
 */
#include "kelo_components/theme/color_theme.h"

#include "kelo_api/models/record.h"

#include <stdexcept>

namespace kelo::components {

namespace {

using nlohmann::json;

// A JSON key and the member it sets. The pointer to member lets one loop fill any ColorTheme, with
// no code per colour.
struct ColourField {
    const char* key;
    MaterialColor ColorTheme::*field;
};

struct OptionalColourField {
    const char* key;
    std::optional<MaterialColor> ColorTheme::*field;
};

// Colours that have a default. A key need not match its member's name: "session_builder" fills
// session. A row added here is read and listed at once, but toString and the map made for QML name
// their fields by hand and need their own line.
const ColourField colourFields[] = {
    {"kelo_beige", &ColorTheme::keloBeige},
    {"kelo_navy", &ColorTheme::keloNavy},
    {"kelo_black", &ColorTheme::keloBlack},
    {"kelo_grey", &ColorTheme::keloGrey},
    {"prescriptions", &ColorTheme::prescriptions},
    {"prescriptions_light", &ColorTheme::prescriptionsLight},
    {"assessments", &ColorTheme::assessments},
    {"assessments_light", &ColorTheme::assessmentsLight},
    {"session_builder", &ColorTheme::session},
    {"session_builder_light", &ColorTheme::sessionLight},
    {"icons_color", &ColorTheme::iconsColor},
    {"dashboard", &ColorTheme::dashboard},
    {"dashboard_light", &ColorTheme::dashboardLight},
    {"health_score", &ColorTheme::healthScore},
    {"health_score_light", &ColorTheme::healthScoreLight},
    {"success_state", &ColorTheme::successState},
};

// Colours that may stay empty. They need a table of their own because the member type differs, and
// because a missing value is stored as empty instead of leaving a default in place.
const OptionalColourField optionalColourFields[] = {
    {"health_score_background", &ColorTheme::healthScoreBackground},
    {"prescriptions_background", &ColorTheme::prescriptionsBackground},
    {"dashboard_background", &ColorTheme::dashboardBackground},
    {"dashboard_items_background", &ColorTheme::dashboardItemsBackground},
    {"dashboard_icons_color", &ColorTheme::dashboardIconsColor},
    {"slider_input_color", &ColorTheme::sliderInputColor},
    {"slider_input_background_color", &ColorTheme::sliderInputBackgroundColor},
    {"slider_input_icon_color", &ColorTheme::sliderInputIconColor},
    {"cta_button_deactivated", &ColorTheme::ctaButtonDeactivated},
    {"cta_button_activated", &ColorTheme::ctaButtonActivated},
    {"assessments_items_background", &ColorTheme::assessmentsItemsBackground},
    {"assessments_background", &ColorTheme::assessmentsBackground},
    {"assessment_input_button_activated", &ColorTheme::assessmentInputButtonActivated},
    {"assessment_input_button_deactivated", &ColorTheme::assessmentInputButtonDeactivated},
    {"assessment_input_dropdown_activated", &ColorTheme::assessmentInputDropdownActivated},
    {"assessment_input_dropdown_deactivated", &ColorTheme::assessmentInputDropdownDeactivated},
    {"assessment_complete_background", &ColorTheme::assessmentCompleteBackground},
    {"assessment_label_medium", &ColorTheme::assessmentLabelMedium},
    {"sessions_background", &ColorTheme::sessionsBackground},
    {"sessions_items_background", &ColorTheme::sessionsItemsBackground},
    {"session_preview_info_box_background", &ColorTheme::sessionPreviewInfoBoxBackground},
    {"session_workout_background", &ColorTheme::sessionWorkoutBackground},
    {"session_workout_countdown", &ColorTheme::sessionWorkoutCountdown},
};

struct FlagField {
    const char* key;
    bool ColorTheme::*field;
};

const FlagField flagFields[] = {
    {"hide_drop_shadow", &ColorTheme::hideDropShadow},
    {"show_assessment_preview_close_icon", &ColorTheme::showAssessmentPreviewCloseIcon},
};

// Shared by the reader and the key list, so both use the same spelling.
constexpr char kCtaButtonRadiusKey[] = "cta_button_radius";

// Absent and null mean the same: the host did not set it.
const json* hostValue(const json& colors, const char* key) {
    // The result points into colors and is valid only while that object lives unchanged. A null
    // result covers both a missing key and an explicit null, so callers test once.
    const auto found = colors.find(key);
    if (found == colors.end() || found->is_null())
        return nullptr;
    return &*found;
}

// Empty for a missing value, a value that is not a string, or text that does not parse. For
// example "3E66B9" gives a swatch on 0xFF3E66B9, while "red" makes hexColorFromHex throw and ends
// as empty.
std::optional<MaterialColor> hostColour(const json& colors, const char* key) {
    const json* value = hostValue(colors, key);
    if (value == nullptr || !value->is_string())
        return std::nullopt;
    try {
        // The type was checked above, so get_ref can lend the stored string without a copy.
        return toMaterialColor(hexColorFromHex(value->get_ref<const std::string&>()));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// Only a JSON true gives true. The text "true" and the number 1 count as false, the same as a
// missing key.
bool hostFlag(const json& colors, const char* key) {
    const json* value = hostValue(colors, key);
    return value != nullptr && value->is_boolean() && value->get<bool>();
}

// Integers and fractions are both accepted: 8 becomes 8.0. The text "8" is not a number and gives
// empty.
std::optional<double> hostNumber(const json& colors, const char* key) {
    const json* value = hostValue(colors, key);
    if (value == nullptr || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

ColorTheme colorThemeFrom(const json& colors) {
    // Starts from the defaults in the struct, which the loops below then replace where the host
    // sent something usable.
    ColorTheme theme;
    for (const auto& [key, field] : colourFields) {
        // Assigned only when a colour was read, as an unconditional assignment would have no value
        // to put over the default.
        if (auto colour = hostColour(colors, key))
            theme.*field = std::move(*colour);
    }
    // Here the result is assigned even when empty, which changes nothing: these members start
    // empty. The flags below work alike, as false is their default.
    for (const auto& [key, field] : optionalColourFields)
        theme.*field = hostColour(colors, key);
    for (const auto& [key, field] : flagFields)
        theme.*field = hostFlag(colors, key);
    theme.ctaButtonRadius = hostNumber(colors, kCtaButtonRadiusKey);
    return theme;
}

} // namespace

// Lists the keys in table order with the radius last, each with a plain word for the value it
// expects. The texts are copied into the result, so the caller owns them.
std::vector<HostThemeKey> hostColorKeys() {
    std::vector<HostThemeKey> keys;
    for (const auto& [key, field] : colourFields)
        keys.push_back({key, "colour"});
    for (const auto& [key, field] : optionalColourFields)
        keys.push_back({key, "optional colour"});
    for (const auto& [key, field] : flagFields)
        keys.push_back({key, "boolean"});
    keys.push_back({kCtaButtonRadiusKey, "optional number"});
    return keys;
}

ColorTheme ColorThemeNotifier::build(kelo::reactive::Ref& ref) {
    // Selecting only colorTheme keeps a change in another module key, such as the font family,
    // from rebuilding the colours.
    const auto colors =
        ref.watch(moduleKeysManagerProvider.select([](const ModuleKeys& keys) { return keys.colorTheme; }));
    // Missing colours, or JSON that is not an object (an array, say), are read as an empty object.
    // Each lookup then finds nothing and the theme is all defaults.
    return colorThemeFrom(colors && colors->is_object() ? *colors : json::object());
}

// Writes the member names, not the host's keys, in the order the struct declares them. Keep that
// order when adding a field, so the text can be compared with the declaration.
std::string toString(const ColorTheme& theme) {
    return TextForm("ColorTheme")
        .field("keloBeige", theme.keloBeige)
        .field("keloNavy", theme.keloNavy)
        .field("keloBlack", theme.keloBlack)
        .field("keloGrey", theme.keloGrey)
        .field("prescriptions", theme.prescriptions)
        .field("prescriptionsLight", theme.prescriptionsLight)
        .field("assessments", theme.assessments)
        .field("assessmentsLight", theme.assessmentsLight)
        .field("session", theme.session)
        .field("sessionLight", theme.sessionLight)
        .field("iconsColor", theme.iconsColor)
        .field("hideDropShadow", theme.hideDropShadow)
        .field("showAssessmentPreviewCloseIcon", theme.showAssessmentPreviewCloseIcon)
        .field("dashboard", theme.dashboard)
        .field("dashboardLight", theme.dashboardLight)
        .field("healthScore", theme.healthScore)
        .field("healthScoreLight", theme.healthScoreLight)
        .field("successState", theme.successState)
        .field("healthScoreBackground", theme.healthScoreBackground)
        .field("prescriptionsBackground", theme.prescriptionsBackground)
        .field("dashboardBackground", theme.dashboardBackground)
        .field("dashboardItemsBackground", theme.dashboardItemsBackground)
        .field("dashboardIconsColor", theme.dashboardIconsColor)
        .field("sliderInputColor", theme.sliderInputColor)
        .field("sliderInputBackgroundColor", theme.sliderInputBackgroundColor)
        .field("sliderInputIconColor", theme.sliderInputIconColor)
        .field("ctaButtonRadius", theme.ctaButtonRadius)
        .field("ctaButtonDeactivated", theme.ctaButtonDeactivated)
        .field("ctaButtonActivated", theme.ctaButtonActivated)
        .field("assessmentsItemsBackground", theme.assessmentsItemsBackground)
        .field("assessmentsBackground", theme.assessmentsBackground)
        .field("assessmentInputButtonActivated", theme.assessmentInputButtonActivated)
        .field("assessmentInputButtonDeactivated", theme.assessmentInputButtonDeactivated)
        .field("assessmentInputDropdownActivated", theme.assessmentInputDropdownActivated)
        .field("assessmentInputDropdownDeactivated", theme.assessmentInputDropdownDeactivated)
        .field("assessmentCompleteBackground", theme.assessmentCompleteBackground)
        .field("assessmentLabelMedium", theme.assessmentLabelMedium)
        .field("sessionsBackground", theme.sessionsBackground)
        .field("sessionsItemsBackground", theme.sessionsItemsBackground)
        .field("sessionPreviewInfoBoxBackground", theme.sessionPreviewInfoBoxBackground)
        .field("sessionWorkoutBackground", theme.sessionWorkoutBackground)
        .field("sessionWorkoutCountdown", theme.sessionWorkoutCountdown)
        .text();
}

} // namespace kelo::components
