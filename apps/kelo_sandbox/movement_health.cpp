/*
 * Derives body segment flags, an overall score and exercise prescriptions from a user's stored
 * answers. An answer becomes a flag through its assessment's scoring, and segmentFlags merges
 * these per segment, keeping the worst. The score and both JSON lists start from that merged
 * result, so they agree with each other. Nothing is kept between calls.
 */
#include "kelo_sandbox/movement_health.h"

#include <charconv>
#include <cmath>
#include <map>

namespace kelo::sandbox {

namespace {

// Orders flags for comparison. An unknown or empty status ranks 0, below GREEN, which lets
// segmentFlags start from an empty string.
int severity(const std::string& status) {
    if (status == "RED")
        return 3;
    if (status == "YELLOW")
        return 2;
    return status == "GREEN" ? 1 : 0;
}

// Returns a reference to one of its arguments, so both must outlive the use of the result. On a
// tie the first wins.
const std::string& worse(const std::string& a, const std::string& b) {
    return severity(a) >= severity(b) ? a : b;
}

// An exact match in byValue comes before the ranges. Failing that, the whole text must be an
// integer: "12" is tried against the ranges, "12s" gives no flag.
std::optional<std::string> flagOf(const AssessmentScoring& scoring, const std::optional<std::string>& value) {
    if (!value)
        return std::nullopt;
    if (const auto found = scoring.byValue.find(*value); found != scoring.byValue.end())
        return found->second;
    long long number = 0;
    const auto [end, problem] = std::from_chars(value->data(), value->data() + value->size(), number);
    if (problem != std::errc() || end != value->data() + value->size())
        return std::nullopt;
    // Both bounds are inclusive and a range without an upper bound is open-ended. The first match
    // wins, so the order of the ranges matters where they overlap.
    for (const auto& range : scoring.ranges) {
        if (number >= range.from && (!range.to || number <= *range.to))
            return range.status;
    }
    return std::nullopt;
}

// A two-sided test flags by its weaker side.
std::optional<std::string> flagOf(const AssessmentScoring& scoring, const StoredValue& stored) {
    if (stored.value)
        return flagOf(scoring, stored.value);
    const auto left = flagOf(scoring, stored.leftValue);
    const auto right = flagOf(scoring, stored.rightValue);
    if (left && right)
        return worse(*left, *right);
    // With one side unflagged the other side decides; with neither flagged the result is empty.
    return left ? left : right;
}

} // namespace

std::vector<SegmentFlag> segmentFlags(const Content& content, const std::vector<StoredValue>& values) {
    std::map<int, std::string> worst;
    for (const auto& stored : values) {
        for (const auto& scoring : content.scoring) {
            if (scoring.assessmentId != stored.assessmentId)
                continue;
            const auto flag = flagOf(scoring, stored);
            if (!flag)
                continue;
            for (int segmentId : scoring.bodySegmentIds) {
                // A segment seen for the first time gets an empty string here, which ranks 0 and
                // gives way to a GREEN, YELLOW or RED flag.
                auto& current = worst[segmentId];
                current = worse(current, *flag);
            }
        }
    }
    std::vector<SegmentFlag> flags;
    // Walking the content rather than the map gives the content's order and drops ids that name no
    // known segment. The flags point into `content`, which must outlive them.
    for (const auto& segment : content.bodySegments) {
        if (const auto found = worst.find(segment.id); found != worst.end())
            flags.push_back({.segment = &segment, .status = found->second});
    }
    return flags;
}

std::optional<int> movementHealthScore(const Content& content, const std::vector<StoredValue>& values) {
    const auto flags = segmentFlags(content, values);
    if (flags.empty())
        return std::nullopt;
    double total = 0;
    for (const auto& flag : flags)
        total += content.flagPoints.at(flag.status);
    // The mean over flagged segments, with halves rounded away from zero: points of 100 and 45
    // average 72.5 and give 73. Unflagged segments do not count in the divisor.
    return static_cast<int>(std::lround(total / static_cast<double>(flags.size())));
}

Json userBodyFlagsJson(const Content& content, const std::vector<StoredValue>& values) {
    Json list = Json::array();
    for (const auto& flag : segmentFlags(content, values)) {
        list.push_back(Json{
            {"body_segment_id", flag.segment->id}, {"status", flag.status}, {"label", flag.segment->label}});
    }
    return list;
}

Json bodySegmentExercisesJson(const Content& content, const std::vector<StoredValue>& values,
                              bool excludeEquipment) {
    std::map<int, std::string> statusBySegment;
    for (const auto& flag : segmentFlags(content, values))
        statusBySegment[flag.segment->id] = flag.status;

    Json list = Json::array();
    for (const auto& segment : content.bodySegments) {
        const auto found = statusBySegment.find(segment.id);
        const std::string status = found == statusBySegment.end() ? "UNASSESSED" : found->second;
        // Zero for an unassessed segment, so the loop below stops before its first exercise.
        const int wanted = found == statusBySegment.end() ? 0 : content.exercisesPerFlag.at(status);
        Json exercises = Json::array();
        for (int exerciseId : segment.exerciseIds) {
            // Counts exercises already taken, not ids visited, so one skipped for its equipment is
            // replaced by the next in the list.
            if (static_cast<int>(exercises.size()) >= wanted)
                break;
            const Exercise* exercise = content.findExercise(exerciseId);
            if (excludeEquipment && !exercise->equipment.empty())
                continue;
            exercises.push_back(prescribedExerciseJson(*exercise));
        }
        // The misspelt key is the one clients read.
        list.push_back(Json{{"body_segment_id", segment.id},
                            {"status", status},
                            {"label", segment.label},
                            {"prescribed_execises", exercises}});
    }
    return list;
}

} // namespace kelo::sandbox
