/*
 * Keeps users' answers and events in a map guarded by one mutex. Writers reach a record through
 * user(), which creates it on first use, while readers get copies that later requests can't
 * change. Ids come from counters shared by all users, so they are unique across users, not
 * numbered per user.
 */
#include "kelo_sandbox/user_state.h"

#include <algorithm>

namespace kelo::sandbox {

namespace {

nlohmann::ordered_json optionalText(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

} // namespace

// The caller must already hold mutex_; it is not recursive, so locking here would deadlock. Map
// nodes don't move, so the reference survives new users but not clear().
UserSnapshot& UserState::user(const std::string& userId) {
    auto [found, inserted] = users_.try_emplace(userId);
    if (inserted)
        found->second.keloUserId = nextKeloUserId_++;
    return found->second;
}

std::vector<StoredValue> UserState::storeValues(const std::string& userId,
                                                const std::vector<StoredValue>& values) {
    std::lock_guard lock(mutex_);
    UserSnapshot& snapshot = user(userId);
    std::vector<StoredValue> stored;
    // Works on a copy that can take its id. If one call answers assessment 7 twice, the ids may be
    // 1 and 2: the second overwrites the first in the snapshot, yet both are returned.
    for (StoredValue value : values) {
        value.id = nextValueId_++;
        const auto earlier =
            std::find_if(snapshot.values.begin(), snapshot.values.end(),
                         [&](const StoredValue& v) { return v.assessmentId == value.assessmentId; });
        if (earlier == snapshot.values.end())
            snapshot.values.push_back(value);
        else
            *earlier = value;
        stored.push_back(value);
    }
    return stored;
}

int UserState::storeEvent(const std::string& userId, nlohmann::ordered_json event) {
    std::lock_guard lock(mutex_);
    const int id = nextEventId_++;
    event["id"] = id;
    user(userId).events.push_back(std::move(event));
    return id;
}

// Uses find() rather than user(), so reading an unknown id yields keloUserId 0 and empty lists
// without creating a record.
UserSnapshot UserState::snapshot(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto found = users_.find(userId);
    if (found == users_.end())
        return {};
    return found->second;
}

nlohmann::ordered_json UserState::dump() const {
    std::lock_guard lock(mutex_);
    auto users = nlohmann::ordered_json::object();
    for (const auto& [userId, snapshot] : users_) {
        auto values = nlohmann::ordered_json::array();
        for (const auto& value : snapshot.values) {
            values.push_back({{"id", value.id},
                              {"assessment_id", value.assessmentId},
                              {"value", optionalText(value.value)},
                              {"left_value", optionalText(value.leftValue)},
                              {"right_value", optionalText(value.rightValue)}});
        }
        users[userId] = {{"kelo_user_id", snapshot.keloUserId},
                         {"assessment_values", values},
                         {"events", snapshot.events}};
    }
    return users;
}

// The counters keep running, so a returning user gets a new keloUserId.
void UserState::clear() {
    std::lock_guard lock(mutex_);
    users_.clear();
}

} // namespace kelo::sandbox
