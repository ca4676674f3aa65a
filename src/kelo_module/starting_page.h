#pragma once

#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/module_keys.h"
#include "reactive/reactive.h"

#include <functional>
#include <string>
#include <vector>

namespace kelo::shell {

// The first screen for the keys' starting page, with the ids current at the time.
// Names are compared exactly; a page that needs an id it did not get opens the
// empty-keys screen, and any name not known opens the directory.
components::Route firstRoute(const components::ModuleKeys& keys);

// Starts loading what the first screen for these keys shows, if it comes from one
// provider, and keeps it loaded until the subscription is cancelled: the screen finds it
// on its way, or there, when it is made. `settled` runs when it has loaded or failed (at
// once if it has already); an empty subscription when there is nothing to load.
reactive::Subscription prefetchFirstScreen(const components::ModuleKeys& keys, reactive::Container& container,
                                           std::function<void()> settled);

// The names firstRoute knows, in the order of its table: for the host's documentation.
std::vector<std::string> startingPageNames();

} // namespace kelo::shell
