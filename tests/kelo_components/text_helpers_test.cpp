/*
 * Pins the text helpers with tables of inputs and exact results: splitting at the side marker,
 * changing case, writing seconds as minutes, building styled pieces, joining lines and comparing
 * lists. The split and the styled pieces go together, as the pieces follow the parts before, at
 * and after the first marker. The helpers keep nothing between calls that the tests rely on, so
 * rows can be added in any order.
 */
#include "kelo_components/utils/text_helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelo::utils {

// Lets gtest print pieces in failure messages.
void PrintTo(const TextPiece& piece, std::ostream* os) {
    *os << '"' << piece.text << "\"/" << (piece.role == TextStyleRole::Side ? "side" : "normal");
}

namespace {

using ::testing::ElementsAre;

TextPiece normal(std::string text) {
    return {std::move(text), TextStyleRole::Normal};
}

TextPiece side(std::string text) {
    return {std::move(text), TextStyleRole::Side};
}

TEST(TextHelpersTest, ControlledSplitSplitsAtTheFirstMarkerOnly) {
    struct Case {
        std::string text;
        std::vector<std::string> parts;
    };
    // The result has one part without a marker, even for an empty text, and three parts with one.
    // A marker at either end leaves an empty part there, so the marker is found at position 1. It
    // must match exactly: "{Side}" and an unclosed "{side" are plain text.
    const std::vector<Case> cases = {
        {"Raise your arm", {"Raise your arm"}},
        {"", {""}},
        {"{side}", {"", "{side}", ""}},
        {"Raise your {side} arm", {"Raise your ", "{side}", " arm"}},
        {"{side} first", {"", "{side}", " first"}},
        {"a {side} b {side} c", {"a ", "{side}", " b {side} c"}},
        {"{Side} and {side", {"{Side} and {side"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(controlledSplit(c.text), c.parts);
    }
}

TEST(TextHelpersTest, CapitalizingAndTitleCasing) {
    struct Case {
        std::string text;
        std::string capitalized;
        std::string titleCased;
    };
    // Capitalizing touches the first character and lowers all the rest, so " leading" stays as it
    // is. Title casing does the same for each word and shrinks a run of blanks to one: three
    // blanks alone become a single blank. An upper-case "ß" turns into two letters.
    const std::vector<Case> cases = {
        {"", "", ""},
        {"hELLO", "Hello", "Hello"},
        {"h", "H", "H"},
        {"élan VITAL", "Élan vital", "Élan Vital"},
        {"full  BODY   stretch", "Full  body   stretch", "Full Body Stretch"},
        {" leading", " leading", " Leading"},
        {"trailing  ", "Trailing  ", "Trailing "},
        {"   ", "   ", " "},
        {"ÖL straße", "Öl straße", "Öl Straße"},
        {"ßa", "SSa", "SSa"},
        {"1st PLACE", "1st place", "1st Place"},
        {"\xF0\x9D\x90\x80x", "\xF0\x9D\x90\x80x",
         "\xF0\x9D\x90\x80x"},                                  // a character outside the BMP stays whole
        {"tab\tSEPARATED", "Tab\tseparated", "Tab\tseparated"}, // only blanks separate words
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toCapitalized(c.text), c.capitalized);
        EXPECT_EQ(toTitleCase(c.text), c.titleCased);
    }
}

TEST(TextHelpersTest, MinutesFormat) {
    struct Case {
        int seconds;
        std::string text;
    };
    // Minutes are not carried over into hours, so 3600 gives "60:00". Negative times round down to
    // the minute: -5 is -1 minute plus 55 seconds, written "-1:55".
    const std::vector<Case> cases = {
        {0, "0:00"},    {9, "0:09"},     {59, "0:59"},    {60, "1:00"},  {65, "1:05"},
        {600, "10:00"}, {3599, "59:59"}, {3600, "60:00"}, {-5, "-1:55"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(toMinutesFormat(c.seconds), c.text);
    }
}

TEST(TextHelpersTest, GenerateListText) {
    struct Case {
        std::string side;
        bool isBilateral;
        std::string text;
        std::vector<TextPiece> pieces;
    };
    // A marker becomes two pieces, " Left" in the side style and " Side" in the normal one, each
    // with its own leading blank. Without a marker they are added at the end only if the flag is
    // set. Empty parts around a marker give no piece, but an empty text on its own still gives
    // one.
    const std::vector<Case> cases = {
        {"Left",
         false,
         "Raise your {side} arm",
         {normal("Raise your "), side(" Left"), normal(" Side"), normal(" arm")}},
        {"Right",
         true,
         "Balance on one leg",
         {normal("Balance on one leg"), side(" Right"), normal(" Side")}},
        {"Right", false, "Balance on one leg", {normal("Balance on one leg")}},
        {"", true, "Balance on one leg", {normal("Balance on one leg"), side(" "), normal(" Side")}},
        // With a marker the flag adds nothing: the side is already named in place.
        {"Left",
         true,
         "Raise your {side} arm",
         {normal("Raise your "), side(" Left"), normal(" Side"), normal(" arm")}},
        {"Left", false, "{side}", {side(" Left"), normal(" Side")}},
        {"Left", false, "{side} leg first", {side(" Left"), normal(" Side"), normal(" leg first")}},
        // A rest holding a second marker is replaced whole; its other words are lost.
        {"Left",
         false,
         "Turn {side} then {side} again",
         {normal("Turn "), side(" Left"), normal(" Side"), side(" Left"), normal(" Side")}},
        {"Left", false, "", {normal("")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side + (c.isBilateral ? " bilateral: " : ": ") + c.text);
        // In "Turn {side} then {side} again" the split leaves " then {side} again" as its third
        // part; since that holds a marker, the whole part turns into the two side pieces.
        EXPECT_EQ(generateListText(c.side, c.isBilateral, c.text), c.pieces);
    }
}

TEST(TextHelpersTest, AddBreakLinesToList) {
    EXPECT_EQ(addBreakLinesToList({}), "None");
    EXPECT_EQ(addBreakLinesToList({"Dumbbells"}), "Dumbbells");
    // Breaks stand between entries and not after the last one. The empty entry is kept, which
    // gives two breaks in a row.
    EXPECT_EQ(addBreakLinesToList({"Dumbbells", "", "Mat"}), "Dumbbells\n\nMat");
}

TEST(TextHelpersTest, ElementsAppearInBothList) {
    struct Case {
        std::vector<std::string> first;
        std::vector<std::string> second;
        bool shared;
    };
    // One common entry anywhere is enough, and the comparison minds case. An empty list shares
    // nothing, not even with another empty one.
    const std::vector<Case> cases = {
        {{}, {}, false},
        {{"mobility"}, {}, false},
        {{}, {"mobility"}, false},
        {{"mobility", "strength"}, {"cardio", "strength"}, true},
        {{"mobility"}, {"Mobility"}, false},
        {{"a", "b"}, {"c", "d"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.first) + " / " + testing::PrintToString(c.second));
        EXPECT_EQ(elementsAppearInBothList(c.first, c.second), c.shared);
    }
    // The helper takes element types other than strings too.
    EXPECT_TRUE(elementsAppearInBothList(std::vector<int>{1, 2, 3}, std::vector<int>{3}));
}

} // namespace
} // namespace kelo::utils
