#pragma once

#include "reactive/reactive.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace kelo::components {

// The dashboard shows these, in this order, until the host chooses its own.
std::vector<std::string> defaultDashboardItems();

struct ModuleKeysChanges;

// Everything the host passed in. Replaced whole on every host configuration; readers
// select the one field they need so that unrelated changes leave them alone.
struct ModuleKeys {
    std::string apiKey;
    std::string userId;
    std::optional<int> assessmentId;
    std::optional<bool> isAppBarTransparent = false;
    std::string fontFamily = "Montserrat";
    std::string primaryColor = "#3E66B9";
    std::string startingPage = "splash-page";
    std::string apiBaseUrl;
    std::optional<nlohmann::json> textTheme;
    std::optional<nlohmann::json> colorTheme;
    std::optional<std::vector<nlohmann::json>> workoutCategories;
    std::optional<int> reliefId;
    std::optional<std::vector<std::string>> dashboardItems = defaultDashboardItems();
    std::optional<int> workoutId;

    // apiKey, userId, workoutCategories and dashboardItems take the given values even when
    // left out (a host that stops sending them must not keep the old ones); every other
    // field keeps its value unless one is given.
    ModuleKeys copyWith(ModuleKeysChanges changes) const;

    friend bool operator==(const ModuleKeys&, const ModuleKeys&) = default;
};

// Alphabetical, so designated initialisers name the changes in a predictable order.
struct ModuleKeysChanges {
    std::optional<std::string> apiBaseUrl;
    std::string apiKey;
    std::optional<int> assessmentId;
    std::optional<nlohmann::json> colorTheme;
    std::optional<std::vector<std::string>> dashboardItems;
    std::optional<std::string> fontFamily;
    std::optional<bool> isAppBarTransparent;
    std::optional<std::string> primaryColor;
    std::optional<int> reliefId;
    std::optional<std::string> startingPage;
    std::optional<nlohmann::json> textTheme;
    std::string userId;
    std::optional<std::vector<nlohmann::json>> workoutCategories;
    std::optional<int> workoutId;
};

// The API key appears only as "***" (or "" when there is none): text forms end up in
// test output and crash reports, the key must not.
std::string toString(const ModuleKeys& keys);

// What one host configuration sets; members in alphabetical order.
struct ModuleKeysUpdate {
    std::optional<std::string> apiBaseUrl;
    std::string apiKey;
    std::optional<int> assessmentId;
    std::optional<nlohmann::json> colorTheme;
    // None means the default items; an empty list means a dashboard without items.
    std::optional<std::vector<std::string>> dashboardItems;
    std::optional<std::string> fontFamily;
    std::optional<bool> isAppBarTransparent;
    std::optional<std::string> primaryColor;
    std::optional<int> reliefId;
    std::optional<std::string> startingPage;
    std::optional<nlohmann::json> textTheme;
    std::string userId;
    std::vector<nlohmann::json> workoutCategories;
    std::optional<int> workoutId;
};

// The workout the loading screen fetches: the host's last workout id, or the one the user
// tapped. Invalidating the provider clears it.
class SelectedWorkoutId : public kelo::reactive::Notifier<std::optional<int>> {
public:
    std::optional<int> build(kelo::reactive::Ref&) override { return std::nullopt; }
    void set(std::optional<int> workoutId) { setState(workoutId); }
};

inline const kelo::reactive::NotifierProvider<SelectedWorkoutId>
    selectedWorkoutIdProvider({.name = "selectedWorkoutIdProvider"});

class ModuleKeysManager : public kelo::reactive::Notifier<ModuleKeys> {
public:
    ModuleKeys build(kelo::reactive::Ref&) override { return {}; }

    // A given workoutId also becomes the selected workout; an absent one leaves the
    // selection alone, so a workout the user picked survives a host update.
    void updateModuleKeys(ModuleKeysUpdate update);
};

inline const kelo::reactive::NotifierProvider<ModuleKeysManager>
    moduleKeysManagerProvider({.name = "moduleKeysManagerProvider"});

// The current user's id, for a provider whose data belongs to that user; every such
// provider reads the user here. A change of user rebuilds it from a plain loading state,
// so the last user's data never stands in (and stays tappable) while the new user's
// loads; the container drops the last user's late answer. Other rebuilds keep the value.
std::string watchUserId(const kelo::reactive::Ref& ref);

} // namespace kelo::components
