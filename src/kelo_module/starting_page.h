#pragma once

#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/module_keys.h"

#include <string>
#include <vector>

namespace kelo::shell {

// The first screen for the keys' starting page, with the ids current at the time.
// Names are compared exactly; a page that needs an id it did not get opens the
// empty-keys screen, and any name not known opens the directory.
components::Route firstRoute(const components::ModuleKeys& keys);

// The names firstRoute knows, in the order of its table: for the host's documentation.
std::vector<std::string> startingPageNames();

} // namespace kelo::shell
