#pragma once

#include "platform/manual_clock.h"

namespace kelo::platform {

// Tests name the manual clock after its role.
using FakeClock = ManualClock;

} // namespace kelo::platform
