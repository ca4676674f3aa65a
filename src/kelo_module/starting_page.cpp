/*
 * Maps the starting page name in the module keys to the route that opens first and, for some
 * pages, to a provider load that can begin before that screen exists. One constant table serves
 * both lookups, so they agree on which names are known. ModuleRuntime starts the prefetch just
 * before it makes the QML engine and cancels the subscription once the root item stands in the
 * window.
 */
#include "kelo_module/starting_page.h"

#include "kelo_components/services/repository_providers.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace kelo::shell {

namespace routes = components::routes;
using components::ModuleKeys;
using components::Route;

namespace {

struct StartingPage {
    const char* name;
    Route (*open)(const ModuleKeys& keys);
    // What the page shows first, when it comes from one provider; null when it does not.
    reactive::Subscription (*prefetch)(const ModuleKeys& keys, reactive::Container& container,
                                       std::function<void()> settled) = nullptr;
};

// `settled` can run before this returns, when the value is already there, and again on later
// updates. A caller must therefore set up its waiting state first and tolerate repeats, as
// ModuleRuntime does with its pending flag.
template <typename P>
reactive::Subscription keepLoaded(reactive::Container& container, const P& provider,
                                  std::function<void()> settled) {
    return container.listen(
        provider,
        [settled = std::move(settled)](const auto& value) {
            if (!value.isLoading())
                settled();
        },
        /*fireImmediately=*/true);
}

// The entries are plain function pointers, so these lambdas must capture nothing; what they need
// comes in as arguments.
const StartingPage startingPages[] = {
    {"splash-page", [](const ModuleKeys&) { return routes::splashPage(); }},
    {"assessments", [](const ModuleKeys&) { return routes::assessments(); },
     [](const ModuleKeys&, reactive::Container& container, std::function<void()> settled) {
         return keepLoaded(container, components::assessmentsProvider, std::move(settled));
     }},
    {"assessment",
     [](const ModuleKeys& keys) {
         return keys.assessmentId ? routes::assessment(*keys.assessmentId) : routes::emptyKeys();
     },
     [](const ModuleKeys& keys, reactive::Container& container, std::function<void()> settled) {
         // Tests the same id as the route above: without one the empty-keys screen opens, so there
         // is nothing to load and `settled` is never called.
         return keys.assessmentId ? keepLoaded(container, components::getAssessmentProvider(*keys.assessmentId),
                                               std::move(settled))
                                  : reactive::Subscription{};
     }},
    {"prescriptions", [](const ModuleKeys&) { return routes::prescriptions(); },
     [](const ModuleKeys&, reactive::Container& container, std::function<void()> settled) {
         return keepLoaded(container, components::prescriptionsProvider, std::move(settled));
     }},
    {"session-builder", [](const ModuleKeys&) { return routes::sessionBuilder(); }},
    {"minis", [](const ModuleKeys&) { return routes::minis(); }},
    // The loading screen reads the selected workout itself, whether the host gave one or not.
    {"workout", [](const ModuleKeys&) { return routes::buildrSessionLoading(); }},
    {"movement-health-dashboard", [](const ModuleKeys&) { return routes::movementHealthDashboard(); }},
    {"relief",
     [](const ModuleKeys& keys) {
         return keys.reliefId ? routes::relief(*keys.reliefId) : routes::emptyKeys();
     }},
};

const StartingPage* startingPage(const ModuleKeys& keys) {
    const auto page =
        std::find_if(std::begin(startingPages), std::end(startingPages),
                     [&](const StartingPage& known) { return keys.startingPage == known.name; });
    // Points into the static table, so the result stays valid after the call.
    return page == std::end(startingPages) ? nullptr : &*page;
}

} // namespace

Route firstRoute(const ModuleKeys& keys) {
    const StartingPage* page = startingPage(keys);
    return page ? page->open(keys) : routes::directory();
}

reactive::Subscription prefetchFirstScreen(const ModuleKeys& keys, reactive::Container& container,
                                           std::function<void()> settled) {
    const StartingPage* page = startingPage(keys);
    // "minis" has a route but no prefetch, so it yields an empty subscription, just as an unknown
    // name does. The caller must check active() rather than wait for `settled`.
    return page && page->prefetch ? page->prefetch(keys, container, std::move(settled)) : reactive::Subscription{};
}

std::vector<std::string> startingPageNames() {
    std::vector<std::string> names;
    for (const StartingPage& page : startingPages)
        names.emplace_back(page.name);
    return names;
}

} // namespace kelo::shell
