#pragma once

#include "kelo_sandbox/content.h"
#include "kelo_sandbox/user_state.h"

#include <optional>
#include <string>
#include <vector>

// Flags, score and prescriptions follow from the answers a user has given: each answer
// flags the body segments its assessment tests, a segment takes the worst flag it got,
// and the flag decides how many of the segment's exercises are prescribed.
namespace kelo::sandbox {

struct SegmentFlag {
    const BodySegment* segment = nullptr;
    std::string status; // GREEN, YELLOW or RED
};

// Only the segments some answer flagged, in the content's segment order.
std::vector<SegmentFlag> segmentFlags(const Content& content, const std::vector<StoredValue>& values);

// None until some answer flags a segment: a score needs something to stand on.
std::optional<int> movementHealthScore(const Content& content, const std::vector<StoredValue>& values);

Json userBodyFlagsJson(const Content& content, const std::vector<StoredValue>& values);

// Every body segment, unflagged ones with no exercises; `excludeEquipment` leaves out
// exercises that need equipment.
Json bodySegmentExercisesJson(const Content& content, const std::vector<StoredValue>& values,
                              bool excludeEquipment);

} // namespace kelo::sandbox
