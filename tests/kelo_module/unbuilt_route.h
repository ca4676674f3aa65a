#pragma once

#include "kelo_components/navigation/routes.h"

namespace kelo::testing_support {

// A route whose screen does not exist: the stack draws a placeholder naming it.
inline components::Route unbuiltRoute() {
    return {.name = "not-built-yet", .screen = "NotBuiltYet"};
}

} // namespace kelo::testing_support
