/*
 * Turns the host's text style entries into a full TextTheme, and prints styles and themes as text.
 * One table ties each host key to the theme member it fills; building, printing and listing the
 * keys all walk it, so they cover the same styles in the same order. A build starts from the
 * default styles, replaces those that have an object entry, then sets one family on each.
 */
#include "kelo_components/theme/text_theme.h"

#include "kelo_api/models/record.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kelo::components {

namespace {

using nlohmann::json;

struct StyleField {
    const char* key;
    const char* role;
    TextStyle TextTheme::*field;
};

// A style without a row here would keep its default family and size in every build, and be absent
// from the printed theme and the key list.
const StyleField styleFields[] = {
    {"display_large", "displayLarge", &TextTheme::displayLarge},
    {"display_medium", "displayMedium", &TextTheme::displayMedium},
    {"display_small", "displaySmall", &TextTheme::displaySmall},
    {"headline_large", "headlineLarge", &TextTheme::headlineLarge},
    {"headline_medium", "headlineMedium", &TextTheme::headlineMedium},
    {"headline_small", "headlineSmall", &TextTheme::headlineSmall},
    {"title_large", "titleLarge", &TextTheme::titleLarge},
    {"title_medium", "titleMedium", &TextTheme::titleMedium},
    {"title_small", "titleSmall", &TextTheme::titleSmall},
    {"body_large", "bodyLarge", &TextTheme::bodyLarge},
    {"body_medium", "bodyMedium", &TextTheme::bodyMedium},
    {"body_small", "bodySmall", &TextTheme::bodySmall},
    {"label_large", "labelLarge", &TextTheme::labelLarge},
    {"label_medium", "labelMedium", &TextTheme::labelMedium},
    {"label_small", "labelSmall", &TextTheme::labelSmall},
};

// 400 is left out because weightOf falls back to it anyway.
constexpr std::array<int, 8> namedWeights{100, 200, 300, 500, 600, 700, 800, 900};

// A non-object parent, an absent key and a JSON null all give null. The result points into
// `object`, which must outlive it.
const json* member(const json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

int weightOf(const json* value) {
    if (value == nullptr || !value->is_number_integer())
        return 400;
    // Compared at 64 bits before narrowing, so 4294967396 reads as 400 instead of wrapping to 100.
    const auto weight = value->get<std::int64_t>();
    const bool named = std::find(namedWeights.begin(), namedWeights.end(), weight) != namedWeights.end();
    return named ? static_cast<int>(weight) : 400;
}

// 14 gives 14.0, while 14.5 gives no size; zero and negative integers pass through.
std::optional<double> sizeOf(const json* value) {
    if (value == nullptr || !value->is_number_integer())
        return std::nullopt;
    return value->get<double>();
}

} // namespace

std::vector<HostTextStyleKey> hostTextStyleKeys() {
    const TextTheme defaults;
    std::vector<HostTextStyleKey> keys;
    for (const auto& [key, role, field] : styleFields)
        keys.push_back({key, defaults.*field});
    return keys;
}

TextStyle getTextStyle(const json& entry) {
    const json* font = member(entry, "font");
    return TextStyle{
        .family = font != nullptr && font->is_string() ? font->get<std::string>() : std::string(),
        .size = sizeOf(member(entry, "size")),
        .weight = weightOf(member(entry, "weight")),
    };
}

TextTheme TextThemeNotifier::build(kelo::reactive::Ref& ref) {
    const auto styles =
        ref.watch(moduleKeysManagerProvider.select([](const ModuleKeys& keys) { return keys.textTheme; }));
    const auto family =
        ref.watch(moduleKeysManagerProvider.select([](const ModuleKeys& keys) { return keys.fontFamily; }));

    TextTheme theme;
    // The family is set last because getTextStyle replaces the whole style. For title_large,
    // {"size": 18} gives size 18 and weight 400, not the default 700.
    for (const auto& [key, role, field] : styleFields) {
        // An entry that is not an object is as good as none: the style keeps its default.
        if (const json* entry = styles ? member(*styles, key) : nullptr;
            entry != nullptr && entry->is_object())
            theme.*field = getTextStyle(*entry);
        (theme.*field).family = family;
    }
    return theme;
}

std::string toString(const TextStyle& style) {
    return TextForm("TextStyle")
        .field("family", style.family)
        .field("size", style.size)
        .field("weight", style.weight)
        .text();
}

std::string toString(const TextTheme& theme) {
    TextForm form("TextTheme");
    for (const auto& [key, role, field] : styleFields)
        form.field(role, theme.*field);
    return form.text();
}

} // namespace kelo::components
