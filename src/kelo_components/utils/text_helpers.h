#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kelo::utils {

// Which of the two styles a piece is drawn in; the view layer maps roles to text styles.
enum class TextStyleRole { Normal, Side };

struct TextPiece {
    std::string text;
    TextStyleRole role = TextStyleRole::Normal;

    bool operator==(const TextPiece&) const = default;
};

// Exercise texts name the side to work on with this marker.
inline constexpr std::string_view sideMarker = "{side}";

// {text} without the marker; otherwise {before, "{side}", after}, split at the first marker
// only, so `after` may still hold more markers.
std::vector<std::string> controlledSplit(std::string_view text);

// First character upper case, the rest lower case, with Unicode case mapping.
std::string toCapitalized(std::string_view text);

// Runs of blanks become one blank and every word is capitalised; a leading or trailing
// blank stays as a single blank.
std::string toTitleCase(std::string_view text);

// "m:ss" with unpadded minutes: 65 gives "1:05". Minutes are rounded down, so a negative
// count gives negative minutes and a positive remainder (-5 gives "-1:55").
std::string toMinutesFormat(int seconds);

// The pieces of an exercise line: the marker becomes the side name in the side style
// followed by " Side"; a line without the marker gets the side appended when the exercise
// is bilateral. Only the first marker is honoured: the text after it is replaced whole.
std::vector<TextPiece> generateListText(std::string_view side, bool isBilateral, std::string_view text);

// The entries one per line, or "None" for an empty list.
std::string addBreakLinesToList(const std::vector<std::string>& entries);

// Whether the lists share at least one element.
template <typename T>
bool elementsAppearInBothList(const std::vector<T>& first, const std::vector<T>& second) {
    return std::any_of(first.begin(), first.end(), [&second](const T& element) {
        return std::find(second.begin(), second.end(), element) != second.end();
    });
}

} // namespace kelo::utils
