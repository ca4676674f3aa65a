/*
 * Renders a cached file's fields as one string, with the URL in full.
 */
#include "platform/file_cache.h"

namespace kelo::platform {

std::string toString(const CachedFile& file) {
    return "CachedFile(url: " + file.url + ", path: " + file.path +
           ", sizeBytes: " + std::to_string(file.sizeBytes) + ")";
}

} // namespace kelo::platform
