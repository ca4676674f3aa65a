#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The session builder makes its questions in code; they are written to JSON but never read.
namespace kelo::workout {

struct QuestionAnswer {
    int id = 0; // a list position, an equipment id, or -1 for "None"
    int questionId = 0;
    std::string description; // the label on the choice button
    std::string value;       // what is sent to the service
    bool selected = false;

    friend bool operator==(const QuestionAnswer&, const QuestionAnswer&) = default;
};

nlohmann::ordered_json toJson(const QuestionAnswer& answer);
std::string toString(const QuestionAnswer& answer);

struct WorkoutQuestion {
    int id = 0; // 0 time, 1 equipment, 2 body area, 3 focus
    std::string question;
    std::vector<QuestionAnswer> answers;
    bool expanded = false;
    bool multipleChoice = false;
    std::string type;            // the short title: "Time", "Equipment", "Body Area", "Focus"
    std::string icon;            // asset path
    std::string answersSelected; // descriptions of the selected answers joined by "\n"

    friend bool operator==(const WorkoutQuestion&, const WorkoutQuestion&) = default;
};

nlohmann::ordered_json toJson(const WorkoutQuestion& question);
std::string toString(const WorkoutQuestion& question);

} // namespace kelo::workout

template <>
struct std::hash<kelo::workout::QuestionAnswer> {
    std::size_t operator()(const kelo::workout::QuestionAnswer& answer) const noexcept;
};

template <>
struct std::hash<kelo::workout::WorkoutQuestion> {
    std::size_t operator()(const kelo::workout::WorkoutQuestion& question) const noexcept;
};
