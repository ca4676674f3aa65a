#pragma once

#include "reactive/reactive.h"

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace kelo::components {

struct UsageDataChanges;

// What the user did in the module, reported to the host when the user leaves.
struct UsageData {
    int assessmentsStarted = 0;
    int assessmentsSubmitted = 0;
    // Part of the report the host reads, but nothing counts it: always 0.
    int exercisesViewed = 0;
    int workoutsStarted = 0;
    int workoutsCompleted = 0;

    // Fields not given keep their values; exercisesViewed goes back to 0.
    UsageData copyWith(UsageDataChanges changes) const;

    // exercisesViewed carries no information, so it takes no part in identity.
    friend bool operator==(const UsageData& a, const UsageData& b) {
        return a.assessmentsStarted == b.assessmentsStarted &&
               a.assessmentsSubmitted == b.assessmentsSubmitted && a.workoutsStarted == b.workoutsStarted &&
               a.workoutsCompleted == b.workoutsCompleted;
    }
};

struct UsageDataChanges {
    std::optional<int> assessmentsStarted;
    std::optional<int> assessmentsSubmitted;
    std::optional<int> workoutsStarted;
    std::optional<int> workoutsCompleted;
};

// The usage report: the five counters in their fixed key order.
nlohmann::ordered_json toJson(const UsageData& data);
std::string toString(const UsageData& data);

// Each increment counts first and then posts the matching usage event without waiting:
// the count stands whatever becomes of the request.
class UsageDataManager : public reactive::Notifier<UsageData> {
public:
    UsageData build(reactive::Ref&) override { return {}; }

    void incrementAssessmentsStarted();
    void incrementAssessmentsSubmitted();
    void incrementWorkoutsStarted();
    void incrementWorkoutsCompleted();

private:
    void count(UsageDataChanges changes, std::string eventName);
};

inline const reactive::NotifierProvider<UsageDataManager>
    usageDataManagerProvider({.name = "usageDataManagerProvider"});

} // namespace kelo::components

template <>
struct std::hash<kelo::components::UsageData> {
    std::size_t operator()(const kelo::components::UsageData& data) const noexcept;
};
