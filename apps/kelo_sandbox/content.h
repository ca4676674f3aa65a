#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The sandbox's demo content, read once from the JSON files of the data folder and
// checked for broken references before the server answers anything. Everything here is
// read-only after loading, so request threads share it without locks.
namespace kelo::sandbox {

using Json = nlohmann::ordered_json;

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One exercise of the catalogue. Prescriptions and workouts both draw on it and each
// answers it in its own wire form.
struct Exercise {
    int id = 0;
    std::string name;
    bool isBilateral = false;
    int recommendedDuration = 0; // seconds
    std::string video;
    std::string image;
    std::string audioName;
    std::string audioCue;
    std::vector<std::pair<int, std::string>> cues; // id, label
    std::vector<std::string> tags;
    std::vector<int> equipment;     // equipment ids it needs
    std::vector<std::string> areas; // the builder's body areas it trains
    std::vector<std::string> modalities;
};

struct BodySegment {
    int id = 0;
    std::string label;
    std::vector<int> exerciseIds; // most important first
};

struct ScoreRange {
    long long from = 0;
    std::optional<long long> to; // none: no upper bound
    std::string status;
};

// How one assessment's answers flag body segments: by the exact value text, or by
// ranges of a number (the seconds of a video slider).
struct AssessmentScoring {
    int assessmentId = 0;
    std::vector<int> bodySegmentIds;
    std::map<std::string, std::string> byValue;
    std::vector<ScoreRange> ranges;
};

struct ReliefRule {
    std::optional<int> assessmentId; // none: always taken
    std::vector<std::string> values;
    std::optional<int> to; // none: the flow ends
};

struct ReliefNode {
    int id = 0;
    Json page; // {"type": ..., "id": ...}
    std::vector<ReliefRule> next;
};

struct Relief {
    int id = 0;
    std::string name;
    int start = 0;
    std::map<int, ReliefNode> nodes;
};

struct PlannedExercise {
    int exerciseId = 0;
    int duration = 0;
    int reps = 0;
    int sets = 1;
    int rest = 0;
    bool isTimed = true;
    bool isAmrap = false;
};

struct PlannedBlock {
    std::string name;
    std::string description;
    int repetitions = 1;
    std::vector<PlannedExercise> exercises;
};

struct WorkoutTemplatePlan {
    Json listing; // the template as the list answers it
    std::vector<PlannedBlock> blocks;
};

struct ModalityPlan {
    int duration = 30;
    int reps = 0;
    int rest = 10;
    bool isTimed = true;
    bool isAmrap = false;
};

struct SizePlan {
    int exercises = 3;
    int rounds = 2;
};

struct BuilderPlan {
    std::map<std::string, ModalityPlan> modalities;
    std::map<int, SizePlan> sizes; // by session length in minutes
    PlannedBlock warmUp;
    PlannedBlock coolDown;
};

struct Content {
    Json assessments; // array, in the order answered
    Json dimensions;
    Json configuration;
    Json equipment;
    Json templateAttributes;
    std::map<int, Json> infoPages;
    std::vector<Exercise> exercises;
    std::vector<BodySegment> bodySegments;
    std::vector<AssessmentScoring> scoring;
    std::map<std::string, int> flagPoints;       // what each flag adds to the score
    std::map<std::string, int> exercisesPerFlag; // how many of a segment's exercises a flag prescribes
    std::map<int, Relief> reliefs;
    std::vector<WorkoutTemplatePlan> templates;
    BuilderPlan builder;
    int partnerId = 1;
    std::string catalogueDate; // ISO-8601, stamped on catalogue records that carry dates

    const Json* findAssessment(int id) const;
    const Exercise* findExercise(int id) const;
    const WorkoutTemplatePlan* findTemplate(int id) const;
    std::string equipmentLabel(int id) const; // "" when unknown

    // Throws ContentError naming the file and what is wrong.
    static Content load(const std::filesystem::path& dataDir);
};

// Wire forms of a catalogue exercise.
Json prescribedExerciseJson(const Exercise& exercise);
Json exerciseDataJson(const Exercise& exercise, const Content& content);

} // namespace kelo::sandbox
