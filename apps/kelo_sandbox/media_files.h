#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelo::sandbox {

// Maps the part of a request path after "/media/" to a file inside the media folder.
// None for anything that could leave the folder or is not a plain file: empty names,
// ".." or "." segments, absolute or drive-like names, backslashes, control characters,
// and names whose real path (symbolic links followed) lies outside the folder.
std::optional<std::filesystem::path> resolveMediaFile(const std::filesystem::path& mediaDir,
                                                      std::string_view relative);

// By extension; "application/octet-stream" for anything not served on purpose.
std::string mediaContentType(const std::filesystem::path& file);

} // namespace kelo::sandbox
