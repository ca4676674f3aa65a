#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kelo::sandbox {

// An answer as stored: `value` for a one-sided assessment, the two sides otherwise.
struct StoredValue {
    int id = 0;
    int assessmentId = 0;
    std::optional<std::string> value;
    std::optional<std::string> leftValue;
    std::optional<std::string> rightValue;
};

struct UserSnapshot {
    int keloUserId = 0;
    std::vector<StoredValue> values; // one per assessment, in the order first answered
    std::vector<nlohmann::ordered_json> events;
};

// What users did, in memory only and per user id. Request threads run concurrently, so
// every access holds the lock and readers get copies.
class UserState {
public:
    // A new answer to an assessment replaces the earlier one in place and gets a new id.
    std::vector<StoredValue> storeValues(const std::string& userId, const std::vector<StoredValue>& values);
    int storeEvent(const std::string& userId, nlohmann::ordered_json event);
    UserSnapshot snapshot(const std::string& userId) const;
    nlohmann::ordered_json dump() const;
    void clear();

private:
    UserSnapshot& user(const std::string& userId);

    mutable std::mutex mutex_;
    std::map<std::string, UserSnapshot> users_;
    int nextValueId_ = 1;
    int nextEventId_ = 1;
    int nextKeloUserId_ = 1001;
};

} // namespace kelo::sandbox
