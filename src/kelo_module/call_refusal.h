#pragma once

#include <string>

namespace kelo::shell {

// The error code answering a call that the host APIs refuse: on a NULL or destroyed module,
// without its text, or from the wrong thread.
inline constexpr char kInvalidCall[] = "invalid-call";

// The module's windows, timers and objects live on the thread that made the application
// object (the Qt GUI thread) and take no locks, so the host's calls have to come from
// there. Empty on that thread; otherwise why the call to `entryPoint` is refused, naming
// the rule. Both host APIs ask here before doing anything else.
std::string moduleThreadRefusal(const char* entryPoint);

} // namespace kelo::shell
