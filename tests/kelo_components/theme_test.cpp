/*
 * Follows colours and text styles given by the host from single values up to the finished themes.
 * Settings go in through updateModuleKeys and come out of the theme providers, while the
 * conversions underneath are also tested by themselves. Two tables pair host keys with theme
 * fields and defaults, and the tests walk them against themselves to show that a key changes its
 * own field and no other. Most themes are built in a container of their own, so settings do not
 * leak between rows. The rebuild tests keep one container and count the notifications.
 */
#include "kelo_components/persistence/module_keys.h"
#include "kelo_components/theme/color.h"
#include "kelo_components/theme/color_theme.h"
#include "kelo_components/theme/text_theme.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelo::components {

// gtest finds these overloads through the type of the argument, which is why they stand in
// kelo::components and not in the unnamed namespace below.
void PrintTo(Color color, std::ostream* os) {
    *os << toString(color);
}
void PrintTo(const MaterialColor& color, std::ostream* os) {
    *os << toString(color);
}
void PrintTo(const TextStyle& style, std::ostream* os) {
    *os << toString(style);
}
void PrintTo(const ColorTheme& theme, std::ostream* os) {
    *os << toString(theme);
}
void PrintTo(const TextTheme& theme, std::ostream* os) {
    *os << toString(theme);
}

namespace {

using kelo::reactive::Container;
using nlohmann::json;

// The container lives only for this call; the theme is returned by value and so outlasts it.
ColorTheme colorThemeFor(const json& colors) {
    Container container;
    container.notifier(moduleKeysManagerProvider)->updateModuleKeys({.colorTheme = colors});
    return container.read(colorThemeNotifierProvider);
}

// Without a font family the theme keeps its default one, which lets the tests set styles and
// family apart from each other.
TextTheme textThemeFor(const json& styles, std::optional<std::string> fontFamily = std::nullopt) {
    Container container;
    container.notifier(moduleKeysManagerProvider)
        ->updateModuleKeys({.fontFamily = fontFamily, .textTheme = styles});
    return container.read(textThemeNotifierProvider);
}

// --- colour conversions ---

TEST(HexColorTest, ReadsHostColourTexts) {
    // The expected value has alpha in its top byte, then red, green and blue. An opaque "ff" is
    // put in front of texts of six or seven characters, counted with the "#", and then one "#" is
    // dropped. So "1234567" becomes ff1234567, of which the low 32 bits are F1234567.
    struct Case {
        const char* text;
        std::uint32_t expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"#3E66B9", 0xFF3E66B9},
        {"3E66B9", 0xFF3E66B9},
        {"#3e66b9", 0xFF3E66B9},
        {"#803E66B9", 0x803E66B9}, // nine characters: the host's own alpha
        {"803E66B9", 0x803E66B9},  // eight characters: no prefix either
        {"#FFF", 0x00000FFF},      // too short for the prefix: fully transparent
        {"12345", 0x00012345},     // five characters: no prefix
        {"3E6#6B9", 0xFF3E66B9},   // the "#" is dropped wherever it stands
        {"#1234567", 0x01234567},  // eight characters with the "#": no prefix
        {"1234567", 0xF1234567},   // seven digits after the prefix: only the low 32 bits count
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hexColorFromHex(c.text), Color{c.expected});
    }
}

TEST(HexColorTest, RejectsTextsThatAreNotHexadecimal) {
    // The whole text has to be hexadecimal digits once a single "#" is gone. That leaves nothing
    // of "#" and a stray "#" in "##3E66B9". Blanks, signs and "0x", which the standard number
    // parsers accept in front of a number, are refused as well.
    for (const char* text :
         {"", "#", "navy", "#3E66BZ", "##3E66B9", "+3E66B9", " 3E66B9", "0x3E66B9", "-1"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(hexColorFromHex(text), std::invalid_argument);
    }
}

TEST(MaterialColorTest, ShadesMoveTowardsWhiteBelow500AndTowardsBlackAbove) {
    // The strength of a shade is 0.5 minus a thousandth of its number. Below 500 it is applied to
    // the distance to 255, above 500 to the channel itself. Shade 300 has 0.2, so red 62 gains
    // round(193 * 0.2) = 39 and becomes 101, or 65 in hex. Shade 700 has -0.2, so 62 loses 12 and
    // becomes 50, or 32 in hex.
    struct Case {
        std::uint32_t colour;
        int shade;
        std::uint32_t expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {0xFF3E66B9, 50, 0xFF95ABD9},  // red 62 + round(193 * 0.45) = 149
        {0xFF3E66B9, 300, 0xFF6585C7},
        {0xFF3E66B9, 500, 0xFF3E66B9},
        {0xFF3E66B9, 700, 0xFF325294},
        {0xFF3E66B9, 900, 0xFF253D6F}, // red 62 + round(62 * -0.4) = 37
        {0xFF000000, 200, 0xFF4D4D4D}, // 255 * 0.3 is 76.5: a half rounds up
        {0xFFF5F5F5, 50, 0xFFFAFAFA},  // 10 * 0.45 is 4.5: a half rounds up
        {0xFF050505, 600, 0xFF040404}, // 0.1 * 6 is a hair above 0.6, enough to round 5 * -0.1 down
        {0xFF050505, 800, 0xFF030303},
        {0xFFFFFFFF, 900, 0xFF999999},
        {0x803E66B9, 500, 0xFF3E66B9}, // shades are opaque whatever the colour's alpha
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(Color{c.colour}) + " shade " + std::to_string(c.shade));
        EXPECT_EQ(toMaterialColor(Color{c.colour}).shade(c.shade), Color{c.expected});
    }
}

TEST(MaterialColorTest, KeepsTheGivenColourWithItsAlphaAsMainValue) {
    // value() keeps the alpha of 80 in hex while shade(500) is opaque, so the two differ for a
    // translucent colour.
    EXPECT_EQ(toMaterialColor(Color{0x803E66B9}).value(), Color{0x803E66B9});
    // 450 lies between two steps of the swatch; it is refused and neither rounded nor blended.
    EXPECT_THROW((void)toMaterialColor(Color{0xFF3E66B9}).shade(450), std::out_of_range);
}

// --- colour theme ---

struct ColourRow {
    const char* key;
    // Gives the main value of a field as an optional, so that fields with a default and fields
    // that may be missing can be compared in one loop.
    std::function<std::optional<Color>(const ColorTheme&)> get;
    // Empty for fields that have no default and stay unset until the host gives a colour.
    std::optional<std::uint32_t> fallback;
};

ColourRow colour(const char* key, MaterialColor ColorTheme::*field, std::uint32_t fallback) {
    // The member pointer is captured by value, because the function is used long after this call
    // has returned. The field is always set, so the optional it returns is never empty.
    return {key, [field](const ColorTheme& t) { return std::optional<Color>((t.*field).value()); }, fallback};
}

ColourRow optionalColour(const char* key, std::optional<MaterialColor> ColorTheme::*field) {
    return {key,
            [field](const ColorTheme& t) {
                // Taken by reference to avoid copying the swatch; only its main colour is handed
                // out.
                const auto& value = t.*field;
                return value ? std::optional<Color>(value->value()) : std::nullopt;
            },
            std::nullopt};
}

const std::vector<ColourRow>& colourRows() {
    // Built once and kept, so a row has the same address in each call. The test that sets one key
    // at a time relies on that to recognise its own row. A new colour field needs a row here to be
    // covered, and key and field names can differ, as with session_builder and session.
    static const std::vector<ColourRow> rows = {
        colour("kelo_beige", &ColorTheme::keloBeige, 0xFFF9F7F4),
        colour("kelo_navy", &ColorTheme::keloNavy, 0xFF172957),
        colour("kelo_black", &ColorTheme::keloBlack, 0xFF4F4F4F),
        colour("kelo_grey", &ColorTheme::keloGrey, 0xFF4F4F4F),
        colour("prescriptions", &ColorTheme::prescriptions, 0xFF38BFA7),
        colour("prescriptions_light", &ColorTheme::prescriptionsLight, 0xFFEAF9F6),
        colour("assessments", &ColorTheme::assessments, 0xFF3E66B9),
        colour("assessments_light", &ColorTheme::assessmentsLight, 0xFFE7EBF4),
        colour("session_builder", &ColorTheme::session, 0xFFF58E65),
        colour("session_builder_light", &ColorTheme::sessionLight, 0xFFFEF3EF),
        colour("icons_color", &ColorTheme::iconsColor, 0xFF172957),
        colour("dashboard", &ColorTheme::dashboard, 0xFFF1EBE3),
        colour("dashboard_light", &ColorTheme::dashboardLight, 0xFFF5F1EB),
        colour("health_score", &ColorTheme::healthScore, 0xFF172957),
        colour("health_score_light", &ColorTheme::healthScoreLight, 0xFFE7E9EE),
        colour("success_state", &ColorTheme::successState, 0xFF43BE4D),
        optionalColour("health_score_background", &ColorTheme::healthScoreBackground),
        optionalColour("prescriptions_background", &ColorTheme::prescriptionsBackground),
        optionalColour("dashboard_background", &ColorTheme::dashboardBackground),
        optionalColour("dashboard_items_background", &ColorTheme::dashboardItemsBackground),
        optionalColour("dashboard_icons_color", &ColorTheme::dashboardIconsColor),
        optionalColour("slider_input_color", &ColorTheme::sliderInputColor),
        optionalColour("slider_input_background_color", &ColorTheme::sliderInputBackgroundColor),
        optionalColour("slider_input_icon_color", &ColorTheme::sliderInputIconColor),
        optionalColour("cta_button_deactivated", &ColorTheme::ctaButtonDeactivated),
        optionalColour("cta_button_activated", &ColorTheme::ctaButtonActivated),
        optionalColour("assessments_items_background", &ColorTheme::assessmentsItemsBackground),
        optionalColour("assessments_background", &ColorTheme::assessmentsBackground),
        optionalColour("assessment_input_button_activated", &ColorTheme::assessmentInputButtonActivated),
        optionalColour("assessment_input_button_deactivated", &ColorTheme::assessmentInputButtonDeactivated),
        optionalColour("assessment_input_dropdown_activated", &ColorTheme::assessmentInputDropdownActivated),
        optionalColour("assessment_input_dropdown_deactivated",
                       &ColorTheme::assessmentInputDropdownDeactivated),
        optionalColour("assessment_complete_background", &ColorTheme::assessmentCompleteBackground),
        optionalColour("assessment_label_medium", &ColorTheme::assessmentLabelMedium),
        optionalColour("sessions_background", &ColorTheme::sessionsBackground),
        optionalColour("sessions_items_background", &ColorTheme::sessionsItemsBackground),
        optionalColour("session_preview_info_box_background", &ColorTheme::sessionPreviewInfoBoxBackground),
        optionalColour("session_workout_background", &ColorTheme::sessionWorkoutBackground),
        optionalColour("session_workout_countdown", &ColorTheme::sessionWorkoutCountdown),
    };
    return rows;
}

// The colour a field must show when the host says nothing about it, or empty when it has no
// default.
std::optional<Color> fallbackOf(const ColourRow& row) {
    return row.fallback ? std::optional<Color>(Color{*row.fallback}) : std::nullopt;
}

TEST(ColorThemeTest, WithoutHostColoursEveryFieldHasItsDefault) {
    for (const json& colors : {json(nullptr), json::object()}) {
        SCOPED_TRACE(colors.dump());
        Container container;
        // The null row stands for a host that never sent any settings, so no update is made at
        // all; the other row sends an object without keys. Both must end in the same theme.
        if (!colors.is_null())
            container.notifier(moduleKeysManagerProvider)->updateModuleKeys({.colorTheme = colors});
        const ColorTheme theme = container.read(colorThemeNotifierProvider);
        for (const auto& row : colourRows()) {
            SCOPED_TRACE(row.key);
            EXPECT_EQ(row.get(theme), fallbackOf(row));
        }
        // The flags and the radius are not colours and have no row in the table, so they are
        // checked separately.
        EXPECT_FALSE(theme.hideDropShadow);
        EXPECT_FALSE(theme.showAssessmentPreviewCloseIcon);
        EXPECT_EQ(theme.ctaButtonRadius, std::nullopt);
    }
}

TEST(ColorThemeTest, EachHostKeySetsItsOwnFieldAndNoOther) {
    for (const auto& set : colourRows()) {
        SCOPED_TRACE(set.key);
        // The colour set here is none of the defaults in the table, so a key that lands in the
        // wrong field shows up as a mismatch there.
        const ColorTheme theme = colorThemeFor(json{{set.key, "#123456"}});
        for (const auto& row : colourRows()) {
            // Rows are told apart by address: the inner loop walks the same table, so only the row
            // whose key was set expects the new colour.
            const auto expected = &row == &set ? std::optional<Color>(Color{0xFF123456}) : fallbackOf(row);
            EXPECT_EQ(row.get(theme), expected) << "reading " << row.key;
        }
    }
}

TEST(ColorThemeTest, HostColoursAreStoredAsTheirSwatch) {
    // One field with a default and one without, one colour with its own alpha and one without "#".
    // Whole swatches are compared here, where the table tests look only at the main colour.
    const ColorTheme theme =
        colorThemeFor(json{{"kelo_navy", "#803E66B9"}, {"sessions_background", "3E66B9"}});
    EXPECT_EQ(theme.keloNavy, toMaterialColor(Color{0x803E66B9}));
    EXPECT_EQ(theme.sessionsBackground, toMaterialColor(Color{0xFF3E66B9}));
}

TEST(ColorThemeTest, AHostValueTheThemeCannotUseFallsBackForThatFieldOnly) {
    // Texts that are no colour, and values that are not texts at all. The number 0x123456 is
    // refused although its digits would make a colour, and so is a colour with a blank in front.
    const std::vector<json> unusable = {
        "navy", "", "#12345G", " #123456", 0x123456, true, json::array(), json::object(), nullptr};
    for (const json& value : unusable) {
        SCOPED_TRACE(value.dump());
        const ColorTheme theme = colorThemeFor(
            json{{"kelo_navy", value}, {"sessions_background", value}, {"kelo_beige", "#010203"}});
        // The same bad value goes to two kinds of field: the one with a default falls back to it,
        // and the optional one stays empty.
        EXPECT_EQ(theme.keloNavy.value(), Color{0xFF172957});
        EXPECT_EQ(theme.sessionsBackground, std::nullopt);
        EXPECT_EQ(theme.keloBeige.value(), Color{0xFF010203}) << "a bad neighbour spoilt a good colour";
    }
}

TEST(ColorThemeTest, AColoursValueThatIsNotAnObjectCountsAsEmpty) {
    for (const json& colors : {json::array({"#123456"}), json("#123456"), json(3)}) {
        SCOPED_TRACE(colors.dump());
        // The whole theme must equal a default one, flags and radius included, and the wrong type
        // must not throw.
        EXPECT_EQ(colorThemeFor(colors), ColorTheme{});
    }
}

TEST(ColorThemeTest, FlagsAreTrueOnlyForABooleanTrue) {
    struct Case {
        json value;
        bool expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {true, true},
        {false, false},
        {nullptr, false},
        {"true", false},
        {1, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        const ColorTheme theme = colorThemeFor(
            json{{"hide_drop_shadow", c.value}, {"show_assessment_preview_close_icon", c.value}});
        EXPECT_EQ(theme.hideDropShadow, c.expected);
        EXPECT_EQ(theme.showAssessmentPreviewCloseIcon, c.expected);
    }
}

TEST(ColorThemeTest, ButtonRadiusTakesAnyNumber) {
    struct Case {
        json value;
        std::optional<double> expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {12, 12.0},
        {12.5, 12.5},
        {0, 0.0},
        {nullptr, std::nullopt},
        {"12", std::nullopt},
        {true, std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(colorThemeFor(json{{"cta_button_radius", c.value}}).ctaButtonRadius, c.expected);
    }
    // A key that is absent gives the same result as one set to null.
    EXPECT_EQ(colorThemeFor(json::object()).ctaButtonRadius, std::nullopt);
}

TEST(ColorThemeTest, IsRebuiltOnlyWhenTheHostColoursChange) {
    Container container;
    auto keys = container.notifier(moduleKeysManagerProvider);
    const json navy = {{"kelo_navy", "#000080"}};
    // Set before listening, so the first theme already has the navy colour and does not count as a
    // rebuild.
    keys->updateModuleKeys({.colorTheme = navy, .userId = "user-1"});
    int builds = 0;
    auto subscription = container.listen(colorThemeNotifierProvider, [&](const ColorTheme&) { ++builds; });

    // The same colours arrive again with another user, which must not notify.
    keys->updateModuleKeys({.colorTheme = navy, .userId = "user-2"});
    // Colours are left out of this update, and the earlier ones have to stay. Were they cleared,
    // navy would go back to its default and the count would rise.
    keys->updateModuleKeys({.fontFamily = "Lato", .startingPage = "relief", .userId = "user-3"});
    EXPECT_EQ(builds, 0);

    // One digit of one colour differs, which is enough for exactly one rebuild.
    keys->updateModuleKeys({.colorTheme = json{{"kelo_navy", "#000081"}}, .userId = "user-3"});
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(container.read(colorThemeNotifierProvider).keloNavy.value(), Color{0xFF000081});
}

// --- text theme ---

TEST(TextStyleTest, ReadsOneHostEntry) {
    struct Case {
        json entry;
        std::optional<double> size;
        int weight;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{{"weight", 400}, {"size", 18}}, 18.0, 400},
        {{{"weight", 450}}, std::nullopt, 400},
        {{{"weight", 100}}, std::nullopt, 100},
        {{{"weight", 200}}, std::nullopt, 200},
        {{{"weight", 300}}, std::nullopt, 300},
        {{{"weight", 500}}, std::nullopt, 500},
        {{{"weight", 600}}, std::nullopt, 600},
        {{{"weight", 700}}, std::nullopt, 700},
        {{{"weight", 800}}, std::nullopt, 800},
        {{{"weight", 900}}, std::nullopt, 900},
        {{{"weight", 0}}, std::nullopt, 400},
        {{{"weight", 1000}}, std::nullopt, 400},
        {{{"weight", -700}}, std::nullopt, 400},
        {json::object(), std::nullopt, 400},
        // Wrong types cost only their own field.
        {{{"weight", "700"}, {"size", 18}}, 18.0, 400},
        {{{"weight", 700.0}}, std::nullopt, 400},
        {{{"weight", 700}, {"size", 18.5}}, std::nullopt, 700},
        {{{"weight", 700}, {"size", "18"}}, std::nullopt, 700},
        {{{"weight", nullptr}, {"size", nullptr}}, std::nullopt, 400},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.dump());
        const TextStyle style = getTextStyle(c.entry);
        EXPECT_EQ(style.size, c.size);
        EXPECT_EQ(style.weight, c.weight);
    }
}

// A font of the wrong type counts as none and gives an empty name. In a finished theme this name
// gives way to the family from the module keys.
TEST(TextStyleTest, FamilyIsTheEntrysFontName) {
    EXPECT_EQ(getTextStyle(json{{"font", "Lato"}}).family, "Lato");
    EXPECT_EQ(getTextStyle(json{{"font", 3}}).family, "");
    EXPECT_EQ(getTextStyle(json::object()).family, "");
}

// Size and weight are the defaults of the style, and the member pointer lets one loop read any of
// the fields in the table.
struct StyleRow {
    const char* key;
    TextStyle TextTheme::*field;
    double size;
    int weight;
};

// Unlike the colour rows, each row here always has a size, so an empty size in a theme can only
// come from a host entry.
const std::vector<StyleRow> styleRows = {
    {"display_large", &TextTheme::displayLarge, 56, 700},
    {"display_medium", &TextTheme::displayMedium, 45, 700},
    {"display_small", &TextTheme::displaySmall, 20, 600},
    {"headline_large", &TextTheme::headlineLarge, 26, 700},
    {"headline_medium", &TextTheme::headlineMedium, 24, 700},
    {"headline_small", &TextTheme::headlineSmall, 16, 700},
    {"title_large", &TextTheme::titleLarge, 16, 700},
    {"title_medium", &TextTheme::titleMedium, 14, 600},
    {"title_small", &TextTheme::titleSmall, 14, 700},
    {"body_large", &TextTheme::bodyLarge, 15, 400},
    {"body_medium", &TextTheme::bodyMedium, 12, 400},
    {"body_small", &TextTheme::bodySmall, 11, 400},
    {"label_large", &TextTheme::labelLarge, 16, 500},
    {"label_medium", &TextTheme::labelMedium, 16, 500},
    {"label_small", &TextTheme::labelSmall, 10, 700},
};

TEST(TextThemeTest, WithoutHostStylesEveryStyleHasItsDefaultInMontserrat) {
    Container container;
    // Read without any update before it, so this is the theme of a module whose host sent nothing.
    const TextTheme theme = container.read(textThemeNotifierProvider);
    for (const auto& row : styleRows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(theme.*row.field, (TextStyle{"Montserrat", row.size, row.weight}));
    }
}

TEST(TextThemeTest, AHostEntryReplacesItsWholeStyleAndNoOther) {
    for (const auto& set : styleRows) {
        SCOPED_TRACE(set.key);
        // The entry has no size and a weight that is not a whole hundred. If it were merged with
        // the default, the old size would show through.
        const TextTheme theme = textThemeFor(json{{set.key, {{"weight", 450}, {"font", "Lato"}}}});
        for (const auto& row : styleRows) {
            // The size is empty and the weight 400, with nothing left of the default. The font
            // "Lato" of the entry does not count either, since the family comes from the module
            // keys.
            const TextStyle expected = &row == &set ? TextStyle{"Montserrat", std::nullopt, 400}
                                                    : TextStyle{"Montserrat", row.size, row.weight};
            EXPECT_EQ(theme.*row.field, expected) << "reading " << row.key;
        }
    }
}

TEST(TextThemeTest, EveryStyleTakesTheModuleKeysFontFamily) {
    // The entry names "Roboto" and the module keys name "Lato", and the latter wins. The entry
    // still decides the size and the weight of its own style.
    const TextTheme theme =
        textThemeFor(json{{"body_large", {{"weight", 400}, {"size", 18}, {"font", "Roboto"}}}}, "Lato");
    for (const auto& row : styleRows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ((theme.*row.field).family, "Lato");
    }
    EXPECT_EQ(theme.bodyLarge, (TextStyle{"Lato", 18.0, 400}));
}

TEST(TextThemeTest, UnusableHostStylesLeaveTheDefaults) {
    // The value as a whole or a single entry is not an object. Such an entry is skipped and keeps
    // its default, whereas an object with unusable fields replaces the style.
    for (const json& styles : {json::array(), json("styles"), json{{"body_large", "bold"}},
                               json{{"body_large", nullptr}}, json{{"body_large", json::array({18})}}}) {
        SCOPED_TRACE(styles.dump());
        EXPECT_EQ(textThemeFor(styles), TextTheme{});
    }
}

TEST(TextThemeTest, IsRebuiltOnlyWhenTheHostStylesOrTheFontFamilyChange) {
    Container container;
    auto keys = container.notifier(moduleKeysManagerProvider);
    const json styles = {{"body_large", {{"size", 18}}}};
    keys->updateModuleKeys({.fontFamily = "Lato", .textTheme = styles});
    int builds = 0;
    auto subscription = container.listen(textThemeNotifierProvider, [&](const TextTheme&) { ++builds; });

    // Colours and user change while the styles are the same and the family is left out, so the
    // text theme has no reason to be built again.
    keys->updateModuleKeys(
        {.colorTheme = json{{"kelo_navy", "#000080"}}, .textTheme = styles, .userId = "user-2"});
    EXPECT_EQ(builds, 0);

    // Only the family is given; the styles set earlier stay in force.
    keys->updateModuleKeys({.fontFamily = "Roboto"});
    EXPECT_EQ(builds, 1);
    keys->updateModuleKeys({.textTheme = json{{"body_large", {{"size", 19}}}}});
    EXPECT_EQ(builds, 2);
    // The result joins two updates: "Roboto" from the one before and size 19 from the last. The
    // entry has no weight, so that is 400.
    EXPECT_EQ(container.read(textThemeNotifierProvider).bodyLarge, (TextStyle{"Roboto", 19.0, 400}));
}

} // namespace
} // namespace kelo::components
