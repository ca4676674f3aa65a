/*
 * Pins down the JSON reading helpers and the record helpers for text, copying and hashing. A small
 * Tag record supplies the hooks these templates rely on: a static fromJson, a toString, a toJson
 * and equality. Reads are turned into functions that return text, so a table can compare good
 * values and error messages in the same way. The remaining tests compare lists, written JSON, text
 * forms, changed copies and hashes directly.
 */
#include "kelo_api/models/json.h"
#include "kelo_api/models/record.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace json = kelo::json;
using nlohmann::json_literals::operator""_json;

struct Tag {
    int id = 0;
    std::string name;

    // The list readers call this for each array element. Braced initializers run in order, so an
    // object lacking both members reports id first.
    static Tag fromJson(const nlohmann::json& j) {
        return {.id = json::required<int>(j, "id", "Tag"),
                .name = json::required<std::string>(j, "name", "Tag")};
    }
    friend bool operator==(const Tag&, const Tag&) = default;
};

// Sits beside Tag so that the header templates find it by argument-dependent lookup; the same
// holds for toJson below.
std::string toString(const Tag& tag) {
    return kelo::TextForm("Tag").field("id", tag.id).field("name", tag.name).text();
}

// Writes name before id, the reverse of the field order, so a test can see that this order is
// kept. That needs ordered_json, since the plain type would sort the keys.
nlohmann::ordered_json toJson(const Tag& tag) {
    return {{"name", tag.name}, {"id", tag.id}};
}

// What a read gives, as text: the value's text form, or the failure's message.
template <class T>
std::function<std::string(const nlohmann::json&)> reading(std::function<T(const nlohmann::json&)> read) {
    // Captures read by value, so the returned function stays usable after reading has returned. T
    // has to be named by the caller because it cannot be deduced from a lambda.
    return [read](const nlohmann::json& object) {
        try {
            // Just JsonShapeError becomes text; another exception type would escape and fail the
            // test.
            return kelo::textOf(read(object));
        } catch (const json::JsonShapeError& error) {
            return std::string("error ") + error.what();
        }
    };
}

struct ReadRow {
    std::string what;
    std::function<std::string(const nlohmann::json&)> read;
    nlohmann::json object;
    std::string expected;
};

TEST(JsonHelpers, StrictReadsTellAbsentNullAndWrongTypesApart) {
    // All readers look up the member "n" in a record called "Rec", which is why most expected
    // errors begin with "Rec.n".
    const auto requiredInt = reading<int>([](const auto& j) { return json::required<int>(j, "n", "Rec"); });
    const auto requiredDouble =
        reading<double>([](const auto& j) { return json::required<double>(j, "n", "Rec"); });
    const auto requiredString =
        reading<std::string>([](const auto& j) { return json::required<std::string>(j, "n", "Rec"); });
    const auto requiredBool =
        reading<bool>([](const auto& j) { return json::required<bool>(j, "n", "Rec"); });
    // The fallback 7 stands in for an absent or null member. A present 0 is returned as 0, and a
    // wrong type is still an error.
    const auto optionalInt =
        reading<int>([](const auto& j) { return json::optional<int>(j, "n", 7, "Rec"); });
    // Has no fallback: absent and null both give an empty optional, whose text form is "null".
    const auto optionalValueInt =
        reading<std::optional<int>>([](const auto& j) { return json::optionalValue<int>(j, "n", "Rec"); });
    const auto requiredList = reading<std::vector<std::string>>(
        [](const auto& j) { return json::required<std::vector<std::string>>(j, "n", "Rec"); });
    const auto requiredRecords = reading<std::vector<Tag>>(
        [](const auto& j) { return json::required<std::vector<Tag>>(j, "n", "Rec"); });

    // Integers are range checked: 2147483647 fits an int and 2147483648 is an error, not a wrapped
    // value. Numbers convert one way, so 2 is accepted as a double and reads "2.0", while 3.0 is
    // refused as an integer. A bad plain element is reported with its index, "Rec.n[1]", but a
    // failure inside a nested record names that record, "Tag.name", without the outer path.
    const std::vector<ReadRow> rows = {
        {"integer", requiredInt, R"({"n": -3})"_json, "-3"},
        {"integer at the int limit", requiredInt, R"({"n": 2147483647})"_json, "2147483647"},
        {"integer beyond int", requiredInt, R"({"n": 2147483648})"_json,
         "error Rec.n: integer 2147483648 is out of range"},
        {"integer below int", requiredInt, R"({"n": -2147483649})"_json,
         "error Rec.n: integer -2147483649 is out of range"},
        {"float for integer", requiredInt, R"({"n": 3.0})"_json,
         "error Rec.n: expected an integer, got a floating-point number"},
        {"string for integer", requiredInt, R"({"n": "3"})"_json,
         "error Rec.n: expected an integer, got a string"},
        {"boolean for integer", requiredInt, R"({"n": true})"_json,
         "error Rec.n: expected an integer, got a boolean"},
        {"absent required", requiredInt, R"({})"_json, "error Rec.n: missing"},
        {"null required", requiredInt, R"({"n": null})"_json, "error Rec.n: expected an integer, got null"},
        {"integer for double", requiredDouble, R"({"n": 2})"_json, "2.0"},
        {"float for double", requiredDouble, R"({"n": 2.5})"_json, "2.5"},
        {"string for double", requiredDouble, R"({"n": "2.5"})"_json,
         "error Rec.n: expected a number, got a string"},
        {"string", requiredString, R"({"n": "x"})"_json, "x"},
        {"number for string", requiredString, R"({"n": 1})"_json,
         "error Rec.n: expected a string, got an integer"},
        {"boolean", requiredBool, R"({"n": false})"_json, "false"},
        {"integer for boolean", requiredBool, R"({"n": 1})"_json,
         "error Rec.n: expected a boolean, got an integer"},
        {"optional absent", optionalInt, R"({})"_json, "7"},
        {"optional null", optionalInt, R"({"n": null})"_json, "7"},
        {"optional present", optionalInt, R"({"n": 0})"_json, "0"},
        {"optional of the wrong type", optionalInt, R"({"n": "0"})"_json,
         "error Rec.n: expected an integer, got a string"},
        {"optional value absent", optionalValueInt, R"({})"_json, "null"},
        {"optional value null", optionalValueInt, R"({"n": null})"_json, "null"},
        {"optional value present", optionalValueInt, R"({"n": 4})"_json, "4"},
        {"optional value of the wrong type", optionalValueInt, R"({"n": 4.5})"_json,
         "error Rec.n: expected an integer, got a floating-point number"},
        {"list", requiredList, R"({"n": ["a", "b"]})"_json, "[a, b]"},
        {"empty list", requiredList, R"({"n": []})"_json, "[]"},
        {"one bad element", requiredList, R"({"n": ["a", 2]})"_json,
         "error Rec.n[1]: expected a string, got an integer"},
        {"object for list", requiredList, R"({"n": {}})"_json,
         "error Rec.n: expected an array, got an object"},
        {"nested records", requiredRecords, R"({"n": [{"id": 1, "name": "a"}]})"_json,
         "[Tag(id: 1, name: a)]"},
        {"nested record failure names the nested record", requiredRecords,
         R"({"n": [{"id": 1, "name": "a"}, {"id": 2}]})"_json, "error Tag.name: missing"},
        {"nested element that is no object", requiredRecords, R"({"n": [3]})"_json,
         "error Tag: expected an object, got an integer"},
        {"record that is no object", requiredInt, R"([1])"_json,
         "error Rec: expected an object, got an array"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.read(row.object), row.expected) << row.what;
}

TEST(JsonHelpers, ListOfReadsWholeArraysAndWritesListsAndOptionals) {
    // The second argument names the array for error messages, in the place where the other reads
    // take a record name.
    EXPECT_EQ(json::listOf<Tag>(R"([{"id": 1, "name": "a"}, {"id": 2, "name": "b"}])"_json, "result"),
              (std::vector<Tag>{{1, "a"}, {2, "b"}}));
    // A single object is refused and not treated as a list of one.
    EXPECT_THROW(json::listOf<Tag>(R"({"id": 1})"_json, "result"), json::JsonShapeError);

    // Records write through their own toJson, keeping its key order inside arrays.
    EXPECT_EQ(json::toJsonValue(std::vector<Tag>{{1, "a"}}).dump(), R"([{"name":"a","id":1}])");
    // An empty optional is written as null, and a filled one as its plain value without any
    // wrapper.
    EXPECT_EQ(json::toJsonValue(std::optional<Tag>{}).dump(), "null");
    EXPECT_EQ(json::toJsonValue(std::optional<std::vector<int>>{{1, 2}}).dump(), "[1,2]");
}

TEST(RecordText, ValuesTakeTheirTextForms) {
    struct Row {
        std::string actual;
        std::string expected;
    };
    // Whole doubles keep a decimal, "2.0", which sets them apart from integers, and 0.1 prints
    // without rounding digits. Strings appear without quotes, even inside lists and records,
    // whereas a JSON value is dumped as compact JSON in its own key order.
    const std::vector<Row> rows = {
        {kelo::textOf(std::string("Bands")), "Bands"},
        {kelo::textOf(true), "true"},
        {kelo::textOf(-4), "-4"},
        {kelo::textOf(2.0), "2.0"},
        {kelo::textOf(0.1), "0.1"},
        {kelo::textOf(std::optional<int>{}), "null"},
        {kelo::textOf(std::optional<std::string>{"x"}), "x"},
        {kelo::textOf(std::vector<std::vector<int>>{{1, 2}, {}}), "[[1, 2], []]"},
        {kelo::textOf(nlohmann::ordered_json{{"b", 1}, {"a", nullptr}}), R"({"b":1,"a":null})"},
        {kelo::TextForm("Empty").text(), "Empty()"},
        {kelo::TextForm("Pair").field("tag", Tag{3, "x"}).field("tags", std::vector<Tag>{}).text(),
         "Pair(tag: Tag(id: 3, name: x), tags: [])"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.actual, row.expected);
}

// copyWith takes pairs of a member pointer and a new value, in any order: name and id are given in
// reverse here. With no pairs it returns an equal copy, and the last check also shows that the
// original was left unchanged.
TEST(RecordSupport, CopyWithReplacesOnlyTheNamedFields) {
    const Tag original{1, "a"};
    EXPECT_EQ(kelo::copyWith(original, &Tag::name, "b"), (Tag{1, "b"}));
    EXPECT_EQ(kelo::copyWith(original, &Tag::name, "b", &Tag::id, 2), (Tag{2, "b"}));
    EXPECT_EQ(kelo::copyWith(original), original);
}

TEST(RecordSupport, HashesFollowValuesAndListOrder) {
    // Equal values held in separate objects must hash alike, so the hash has to depend on the
    // contents and not on addresses.
    EXPECT_EQ(kelo::hashValues(std::vector<int>{1, 2}, std::string("a")),
              kelo::hashValues(std::vector<int>{1, 2}, std::string("a")));
    // Hash functions may collide in general; these fixed inputs check that position matters, which
    // a plain sum or xor of the element hashes would miss.
    EXPECT_NE(kelo::hashOf(std::vector<int>{1, 2}), kelo::hashOf(std::vector<int>{2, 1}));
    EXPECT_NE(kelo::hashValues(1, 2), kelo::hashValues(2, 1));
}

} // namespace
