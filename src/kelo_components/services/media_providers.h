#pragma once

#include "platform/file_cache.h"
#include "platform/video_player.h"
#include "reactive/reactive.h"

#include <memory>

namespace kelo::components {

// The one on-device cache of downloaded media. The entry point overrides it with the
// platform's cache; the default keeps nothing and refuses to download, so screens stream
// every clip.
extern const reactive::Provider<std::shared_ptr<platform::FileCache>> fileCacheProvider;

// Makes the platform's video players. The entry point overrides it; the default makes
// players that never open anything and fail to initialise.
extern const reactive::Provider<std::shared_ptr<platform::VideoPlayerFactory>> videoPlayerFactoryProvider;

} // namespace kelo::components
