#pragma once

// The provider container: declare providers as namespace-scope constants, read and
// listen to them through a Container, and let the container keep them consistent.
#include "reactive/async_value.h"
#include "reactive/container.h"
#include "reactive/notifier.h"
#include "reactive/providers.h"
