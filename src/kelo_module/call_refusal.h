#pragma once

#include <string>

namespace kelo::shell {

// The module's windows, timers and objects live on the thread that made the application
// object (the Qt GUI thread) and take no locks, so the host's calls have to come from
// there. Empty on that thread; otherwise why the call to `entryPoint` is refused, naming
// the rule. Both host APIs ask here before doing anything else.
std::string moduleThreadRefusal(const char* entryPoint);

} // namespace kelo::shell
